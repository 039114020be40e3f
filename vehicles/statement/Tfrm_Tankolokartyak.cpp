/*
 * Describes the fuel-card table to the generic MasterBrowser, which does the work of the browser.
 * Def fills one BrowserDef with table, key, captions, order and edit dialog; the constructor
 * passes it to the base class, and ShowBrowser leaves opening and picking to the shared
 * ShowBrowserOf template.
 */
#include "statement/Tfrm_Tankolokartyak.h"

#include "costs/CostDialog.h"

Tfrm_Tankolokartyak::Tfrm_Tankolokartyak(QWidget *parent) : MasterBrowser(Def(), parent) {}

BrowserDef Tfrm_Tankolokartyak::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_Tankolokartyak");
    def.caption = QStringLiteral("Tankolókártyák");
    def.title = def.caption;
    def.table = QStringLiteral("tankolokartya");
    def.keyField = QStringLiteral("tankolokartya");
    def.initialOrder = QStringLiteral("kartyaszam");
    def.columns = {{QStringLiteral("kartyaszam"), QStringLiteral("Kártyaszám")},
                   {QStringLiteral("jarmu"), QStringLiteral("Jármű")},
                   {QStringLiteral("ervenyes_tol"), QStringLiteral("Érvényes ettől")},
                   {QStringLiteral("ervenyes_ig"), QStringLiteral("Érvényes eddig")}};
    // The vehicle column shows registrations but holds keys: no sorting by it.
    def.searchField = QStringLiteral("kartyaszam");
    def.titleClickSorts = false;
    // One fraction per entry of def.columns, in the same order; 0.4 + 0.24 + 0.18 + 0.18 makes 1.
    def.widthFractions = {0.4, 0.24, 0.18, 0.18};
    // The lambda captures nothing, so it may outlive Def. The dialog is passed on as a unique_ptr,
    // so whoever calls this owns it.
    def.editDialog = [](DbTable *table, int row, QWidget *parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<CostDialog>(
            QStringLiteral("frm_TankolokartyaSzerkeszt"), QStringLiteral("Tankolókártya"), table, row,
            QList<CostDialog::Field>{{QStringLiteral("Kártyaszám"), QStringLiteral("kartyaszam")},
                                     {QStringLiteral("Jármű"), QStringLiteral("jarmu")},
                                     {QStringLiteral("Érvényes ettől"), QStringLiteral("ervenyes_tol"), true},
                                     {QStringLiteral("Érvényes eddig"), QStringLiteral("ervenyes_ig"), true}},
            parent);
    };
    return def;
}

int Tfrm_Tankolokartyak::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_Tankolokartyak>(key, picking, parent);
}
