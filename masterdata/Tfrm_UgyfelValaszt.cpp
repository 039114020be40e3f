/*
 * Lists the ugyfel rows by name so that one can be picked or edited. It differs from the other
 * browsers in its own button captions, in needing no edit right and in storing its window size.
 */
#include "Tfrm_UgyfelValaszt.h"

#include "Tfrm_TorzsUgyfel.h"

Tfrm_UgyfelValaszt::Tfrm_UgyfelValaszt(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_UgyfelValaszt::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_UgyfelValaszt");
    def.caption = QStringLiteral("Üzembentartó választása");
    def.title = QStringLiteral("Üzembentartók");
    def.table = QStringLiteral("ugyfel");
    def.keyField = QStringLiteral("ugyfel");
    def.initialOrder = QStringLiteral("ugyfel_nev");
    def.columns = {{QStringLiteral("ugyfel_nev"), QStringLiteral("Üzembentartó")},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("cim_varos"), QStringLiteral("Város")},
                    {QStringLiteral("cim_cim"), QStringLiteral("Cím")}};
    def.widthFractions = {0.3, 0.2, 0.2, 0.3};
    def.newCaption = QStringLiteral("Új ügyfél");
    def.deleteCaption = QStringLiteral("Töröl");
    // Every user may keep the operators.
    def.needsEditRight = false;
    def.dialogFirst = true;
    // The placement test shows the effect: after a resize to 610 by 410 this browser stores that
    // size, while the employee browser leaves the stored one alone.
    def.savesBounds = true;
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsUgyfel>();
    return def;
}

int Tfrm_UgyfelValaszt::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_UgyfelValaszt>(key, picking, parent);
}
