#include "Tfrm_UgyfelValaszt.h"

#include "Tfrm_TorzsUgyfel.h"

Tfrm_UgyfelValaszt::Tfrm_UgyfelValaszt(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_UgyfelValaszt::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_UgyfelValaszt");
    spec.caption = QStringLiteral("Üzembentartó választása");
    spec.title = QStringLiteral("Üzembentartók");
    spec.table = QStringLiteral("ugyfel");
    spec.keyField = QStringLiteral("ugyfel");
    spec.initialOrder = QStringLiteral("ugyfel_nev");
    spec.columns = {{QStringLiteral("ugyfel_nev"), QStringLiteral("Üzembentartó")},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("cim_varos"), QStringLiteral("Város")},
                    {QStringLiteral("cim_cim"), QStringLiteral("Cím")}};
    spec.widthFractions = {0.3, 0.2, 0.2, 0.3};
    spec.newCaption = QStringLiteral("Új ügyfél");
    spec.deleteCaption = QStringLiteral("Töröl");
    // Every user may keep the operators.
    spec.needsEditRight = false;
    spec.dialogFirst = true;
    spec.savesBounds = true;
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsUgyfel>();
    return spec;
}

int Tfrm_UgyfelValaszt::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_UgyfelValaszt>(key, picking, parent);
}
