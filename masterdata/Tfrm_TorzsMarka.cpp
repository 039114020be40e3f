/*
 * Lists the marka rows by name in a grid with one column, for browsing or picking a brand, and
 * sets the values that a new row starts with.
 */
#include "Tfrm_TorzsMarka.h"

#include "Tfrm_TorzsMarka_Szerkeszt.h"

Tfrm_TorzsMarka::Tfrm_TorzsMarka(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsMarka::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsMarka");
    def.caption = QStringLiteral("Márkák");
    def.title = def.caption;
    def.table = QStringLiteral("marka");
    def.keyField = QStringLiteral("marka");
    def.initialOrder = QStringLiteral("marka_nev");
    def.columns = {{QStringLiteral("marka_nev"), QStringLiteral("Márka")}};
    def.searchField = QStringLiteral("marka_nev");
    // With one column there is no other order to choose. A title click leaves both the order and
    // the search on marka_nev, which the walk test checks.
    def.titleClickSorts = false;
    def.widthFractions = {1.0};
    // A new brand starts with the first logo of the set.
    def.newRowValues = {{QStringLiteral("kep"), 0}};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsMarka_Szerkeszt>();
    return def;
}

int Tfrm_TorzsMarka::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsMarka>(key, picking, parent);
}
