/*
 * Describes the browser of consumption norms as data for MasterBrowser: Def() names the table, its
 * key, the columns and the edit dialog, and ShowBrowser() passes the call on to the shared
 * template.
 */
#include "Tfrm_TorzsNavNorma.h"

#include "Tfrm_TorzsNavNorma_Szerkeszt.h"

Tfrm_TorzsNavNorma::Tfrm_TorzsNavNorma(QWidget *parent) : MasterBrowser(Def(), parent) {}

BrowserDef Tfrm_TorzsNavNorma::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsNavNorma");
    def.caption = QStringLiteral("NAV fogyasztási normák");
    def.title = def.caption;
    def.table = QStringLiteral("navnorma");
    def.keyField = QStringLiteral("navnorma");
    // Sorting by category keeps the engine-size bounds of one category together.
    def.initialOrder = QStringLiteral("kategoria");
    def.columns = {{QStringLiteral("kategoria"), QStringLiteral("Kategória")},
                   {QStringLiteral("cm3_ig"), QStringLiteral("Motortérfogat cm³-ig (üres: felette)")},
                   {QStringLiteral("norma"), QStringLiteral("Norma l/100 km")}};
    // Shares of the three columns in order, adding up to 1.
    def.widthFractions = {0.3, 0.4, 0.3};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsNavNorma_Szerkeszt>();
    return def;
}

int Tfrm_TorzsNavNorma::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsNavNorma>(key, picking, parent);
}
