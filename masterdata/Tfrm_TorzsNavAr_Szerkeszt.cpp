/*
 * Lets one month's fuel prices be edited and guards the year and month before the base class saves
 * them. accept() checks in turn the year, the month and whether another row holds that month; the
 * first failure shows a message, sets the focus and returns with the dialog still open.
 */
#include "Tfrm_TorzsNavAr_Szerkeszt.h"

#include "core/Database.h"
#include "core/DbTable.h"
#include "Dates.h"
#include "FuelPricePaste.h"
#include "Messages.h"
#include "NumberFormat.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsNavAr_Szerkeszt");
    def.caption = QStringLiteral("NAV üzemanyagár");
    def.fields = {{QStringLiteral("ev"), QStringLiteral("Év")},
                  {QStringLiteral("honap"), QStringLiteral("Hónap (1–12)")},
                  {QStringLiteral("esz95"), QStringLiteral("ESZ-95 (Ft/l)"), QStringLiteral("Árak")},
                  {QStringLiteral("gazolaj"), QStringLiteral("Gázolaj (Ft/l)")},
                  {QStringLiteral("keverek"), QStringLiteral("Keverék (Ft/l)")},
                  {QStringLiteral("lpg"), QStringLiteral("LPG (Ft/l)")}};
    return def;
}

// Works on the text in the box, not the row's value. A result of 0 fails both range checks in
// accept().
int NumberIn(const QLineEdit *edit)
{
    return ParseNumber(edit->text(), true).toInt();
}

}  // namespace

Tfrm_TorzsNavAr_Szerkeszt::Tfrm_TorzsNavAr_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{}

void Tfrm_TorzsNavAr_Szerkeszt::accept()
{
    QLineEdit *yearEdit = fieldEdit(QStringLiteral("ev"));
    QLineEdit *monthEdit = fieldEdit(QStringLiteral("honap"));
    const int year = NumberIn(yearEdit);
    const int month = NumberIn(monthEdit);
    // With both boxes wrong, only the year is reported; the month's turn comes at the next OK.
    if (year < 1990 || year > 2100) {
        ShowError(QStringLiteral("Adja meg az évet (1990 és 2100 között)."), this);
        yearEdit->setFocus();
        return;
    }
    if (month < 1 || month > 12) {
        ShowError(QStringLiteral("A hónap 1 és 12 közötti szám legyen."), this);
        monthEdit->setFocus();
        return;
    }
    // Another row of the same month: named, not left to the engine's message.
    const bool same = !table()->isNewRow(row()) && table()->value(row(), QStringLiteral("ev")).toInt() == year
                      && table()->value(row(), QStringLiteral("honap")).toInt() == month;
    // A row that keeps its own month skips the query, which would find the row itself and refuse
    // it. Changing 2024/3 to 2024/4 does look for 2024/4.
    if (!same) {
        QSqlQuery query = Database::Query(
            table()->database(), QStringLiteral("SELECT 1 FROM navar WHERE ev = :ev AND honap = :honap"),
            {{QStringLiteral("ev"), year}, {QStringLiteral("honap"), month}});
        if (query.next()) {
            ShowError(MonthText(year, month) + QStringLiteral(" árai már szerepelnek a táblában."), this);
            monthEdit->setFocus();
            return;
        }
    }
    // Reached only when all checks have passed, as this call does the saving.
    MasterEditDialog::accept();
}
