/*
 * Builds a cost list for a period, grouped by vehicle, and hands it to RunReport for printing or
 * preview. Run obtains the dates and passes them to ShowReport, which constructs a report object
 * just for that call. The constructor fills m_report from top to bottom: page header, vehicle
 * header, cost rows, the two totals and the page footer.
 */
#include "rpt_Egyeb.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// The sort starts with jarmu because the group bands need the rows of one vehicle together; within
// a vehicle the key egyeb decides, not the date. The outer joins keep a cost even when its vehicle
// or brand row is missing.
const char *const Sql =
    "SELECT egyeb.*, jarmu.rendszam, marka.marka_nev, marka.kep"
    " FROM egyeb"
    " LEFT OUTER JOIN jarmu ON (egyeb.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " WHERE (egyeb.datum BETWEEN :d1 AND :d2)"
    " ORDER BY egyeb.jarmu, egyeb.egyeb;";

}  // namespace

TqrEgyeb::TqrEgyeb(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    StartVehicleReport(m_report, QStringLiteral("Egyéb költségek"), QStringLiteral("Egyéb költségek"),
                       Sql, vehicle, from, to);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    // The widths add up to 190. Fields and totals pick their column by index, so inserting a
    // column here means renumbering the uses below.
    const QList<ReportColumn> columns = Columns({{"Dátum", 22}, {"Rövid leírás", 60}, {"ár", 28}, {"Leírás", 80}}, {left, left, Qt::AlignRight, left});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));
    m_report.bands.append(VehicleGroupHeaderBand());

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("rovid")),
        ColumnField(columns[2], QStringLiteral("ar")).withMask(amount).withBold(),
        ColumnField(columns[3], QStringLiteral("leiras")).wrapped(),
    };
    m_report.bands.append(detail);

    const QList<QPair<ReportColumn, QString>> sums = {{columns[2], QStringLiteral("ar")}};
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"), sums, amount));
    m_report.bands.append(TotalsBand(BandKind::Summary, QStringLiteral("Mindösszesen"), sums, amount));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrEgyeb")));
}

void TqrEgyeb::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    const TqrEgyeb report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrEgyeb::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    if (AskReportPeriod(12, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
