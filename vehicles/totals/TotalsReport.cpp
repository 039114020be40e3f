/*
 * Refreshes the stored totals first, because the report is opened only after the rebuild has
 * succeeded.
 */
#include "totals/TotalsReport.h"

#include "core/Database.h"
#include "rpt_Osszes.h"
#include "totals/TotalsLogic.h"

#include <QDate>

void ShowTotalsReport(int vehicle, bool print, QWidget *parent)
{
    RebuildTotals(Database::Default(), QDate::currentDate().year());
    TqrOsszes::ShowReport(vehicle, print, parent);
}
