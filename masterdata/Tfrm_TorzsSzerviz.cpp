/*
 * Lists the szerviz rows by name with their telephone numbers, for browsing or picking a workshop,
 * using the window that MasterBrowser provides.
 */
#include "Tfrm_TorzsSzerviz.h"

#include "Tfrm_TorzsSzerviz_Szerkeszt.h"

Tfrm_TorzsSzerviz::Tfrm_TorzsSzerviz(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsSzerviz::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsSzerviz");
    def.caption = QStringLiteral("Szervízek");
    // The heading above the grid has a text of its own here instead of a copy of the caption. The
    // walk test compares both, so a change to either needs one there.
    def.title = QStringLiteral("Szervizek");
    def.table = QStringLiteral("szerviz");
    def.keyField = QStringLiteral("szerviz");
    def.initialOrder = QStringLiteral("szerviz_nev");
    def.columns = {{QStringLiteral("szerviz_nev"), QStringLiteral("Szerviz")},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("mobil"), QStringLiteral("Mobil")}};
    def.widthFractions = {0.5, 0.25, 0.25};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsSzerviz_Szerkeszt>();
    return def;
}

int Tfrm_TorzsSzerviz::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsSzerviz>(key, picking, parent);
}
