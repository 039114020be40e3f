/*
 * Lists the jarmutip rows in a grid with a single column, for browsing or for picking a type. The
 * settings from Def() reach MasterBrowser through the constructor.
 */
#include "Tfrm_TorzsGkTipus.h"

#include "Tfrm_TorzsGkTipus_Szerkeszt.h"

Tfrm_TorzsGkTipus::Tfrm_TorzsGkTipus(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsGkTipus::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsGkTipus");
    def.caption = QStringLiteral("Jármű típusok");
    def.title = def.caption;
    def.table = QStringLiteral("jarmutip");
    def.keyField = QStringLiteral("jarmutip");
    // By key: the types stand in the order they were created.
    def.initialOrder = QStringLiteral("jarmutip");
    def.columns = {{QStringLiteral("jarmutip_nev"), QStringLiteral("Típus")}};
    // The rows are ordered by key, so the search column is named separately: typed text is looked
    // up in the type's name, not in its number.
    def.searchField = QStringLiteral("jarmutip_nev");
    def.titleClickSorts = false;
    def.widthFractions = {1.0};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsGkTipus_Szerkeszt>();
    return def;
}

int Tfrm_TorzsGkTipus::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsGkTipus>(key, picking, parent);
}
