/*
 * Describes the browser of monthly fuel prices as data: Def() builds the definition and the
 * constructor passes it to MasterBrowser. Beside the usual editing it adds one tool, which runs
 * the paste dialog on the same database.
 */
#include "Tfrm_TorzsNavAr.h"

#include "core/DbTable.h"
#include "Tfrm_NavArBeillesztes.h"
#include "Tfrm_TorzsNavAr_Szerkeszt.h"

Tfrm_TorzsNavAr::Tfrm_TorzsNavAr(QWidget *parent) : MasterBrowser(Def(), parent) {}

BrowserDef Tfrm_TorzsNavAr::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsNavAr");
    def.caption = QStringLiteral("NAV üzemanyagárak");
    def.title = def.caption;
    def.table = QStringLiteral("navar");
    def.keyField = QStringLiteral("ev");
    // The year alone does not identify a row: 2024 can stand with months 1 to 12.
    def.moreKeyFields = {QStringLiteral("honap")};
    def.initialOrder = QStringLiteral("ev");
    def.columns = {{QStringLiteral("ev"), QStringLiteral("Év")},
                   {QStringLiteral("honap"), QStringLiteral("Hónap")},
                   {QStringLiteral("esz95"), QStringLiteral("ESZ-95")},
                   {QStringLiteral("gazolaj"), QStringLiteral("Gázolaj")},
                   {QStringLiteral("keverek"), QStringLiteral("Keverék")},
                   {QStringLiteral("lpg"), QStringLiteral("LPG")}};
    // One share per column, in column order; together they make 1 (2 × 0.12 + 4 × 0.19).
    def.widthFractions = {0.12, 0.12, 0.19, 0.19, 0.19, 0.19};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsNavAr_Szerkeszt>();
    def.tools = {{"aBeillesztes", QStringLiteral("Beillesztés"), "beilleszt", [](MasterBrowser &browser) {
                      Tfrm_NavArBeillesztes dialog(browser.table()->database(), &browser);
                      dialog.exec();
                  }}};
    return def;
}

int Tfrm_TorzsNavAr::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsNavAr>(key, picking, parent);
}
