/*
 * Lists the benzin rows, the fuels, by name with their unit price, for browsing or picking.
 */
#include "Tfrm_TorzsUzemanyag.h"

#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"

Tfrm_TorzsUzemanyag::Tfrm_TorzsUzemanyag(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsUzemanyag::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsUzemanyag");
    def.caption = QStringLiteral("Üzemanyagok");
    def.title = def.caption;
    def.table = QStringLiteral("benzin");
    def.keyField = QStringLiteral("benzin");
    def.initialOrder = QStringLiteral("benzin_nev");
    // The price is stored as a plain number and formatted only for display: the browser test
    // expects 598.5 to appear as 598,50. A numeric column such as ear is also shown right-aligned.
    def.columns = {{QStringLiteral("benzin_nev"), QStringLiteral("Üzemanyag")},
                    {QStringLiteral("ear"), QStringLiteral("Egységár")}};
    def.widthFractions = {0.7, 0.3};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsUzemanyag_Szerkeszt>();
    return def;
}

int Tfrm_TorzsUzemanyag::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsUzemanyag>(key, picking, parent);
}
