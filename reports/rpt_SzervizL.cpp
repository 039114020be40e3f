/*
 * Builds and shows the service operations completed in a period, with totals per vehicle and for
 * the whole report. Run asks for the period and passes it to ShowReport, which constructs the
 * report and gives its definition to RunReport. The constructor adds the bands in reading order,
 * and the same column list places the headings, the row fields and the totals, so they stay
 * aligned.
 */
#include "rpt_SzervizL.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// BETWEEN takes in both end days, and a completion without a date fails it and stays out. Sorting
// by vehicle first keeps each vehicle's rows together, which the group header and the group total
// rely on.
const char *const Sql =
    "SELECT jarmu_muvelet_datum.jarmu, jarmu_muvelet_datum.muvelet, muvelet.muvelet_nev,"
    " jarmu_muvelet_datum.datum, jarmu_muvelet_datum.dat_lejar, jarmu_muvelet_datum.km,"
    " jarmu_muvelet_datum.km_lejar, jarmu_muvelet_datum.ar, jarmu.marka, marka.marka_nev, marka.kep,"
    " jarmu.rendszam, jarmu.kmora, jarmu_muvelet_datum.megjegyzes"
    " FROM jarmu_muvelet_datum"
    " LEFT OUTER JOIN muvelet ON (jarmu_muvelet_datum.muvelet = muvelet.muvelet)"
    " LEFT OUTER JOIN jarmu ON (jarmu_muvelet_datum.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " WHERE jarmu_muvelet_datum.datum BETWEEN :d1 AND :d2"
    " ORDER BY jarmu_muvelet_datum.jarmu, jarmu_muvelet_datum.datum;";

}  // namespace

TqrSzervizL::TqrSzervizL(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    StartVehicleReport(m_report, QStringLiteral("Szervíz műveletek"), QStringLiteral("Szerviz műveletek"),
                       Sql, vehicle, from, to);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const QList<ReportColumn> columns =
        Columns({{"Szervíz tétel", 55}, {"Legutóbb", 24}, {"Esedékes", 24}, {"Km.óra legutóbb", 29},
                 {"Km.óra esedékes", 29}, {"ár", 29}},
                {left, left, left, right, right, right});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));
    m_report.bands.append(VehicleOdometerGroupHeaderBand());

    ReportBand detail = DetailBand();
    // The list refers to columns by index, so its order must follow the column list above: index 5
    // is the price here and in the totals. The remark takes its extent from the column positions
    // and moves with them when widths change.
    detail.items = {
        ColumnField(columns[0], QStringLiteral("muvelet_nev")),
        ColumnField(columns[1], QStringLiteral("datum")).asDate(),
        ColumnField(columns[2], QStringLiteral("dat_lejar")).asDate(),
        ColumnField(columns[3], QStringLiteral("km")).withMask(amount),
        ColumnField(columns[4], QStringLiteral("km_lejar")).withMask(amount),
        ColumnField(columns[5], QStringLiteral("ar")).withMask(amount).withBold(),
        // The remark on a second line under the row, as many lines as it needs.
        MemoLine(columns[0].x + 1, columns[5].x - 2, QStringLiteral("megjegyzes")),
    };
    m_report.bands.append(detail);

    // One list serves both totals bands, so the vehicle total and the report total add up the same
    // field under the same column.
    const QList<QPair<ReportColumn, QString>> sums = {{columns[5], QStringLiteral("ar")}};
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"), sums, amount));
    m_report.bands.append(TotalsBand(BandKind::Summary, QStringLiteral("Mindösszesen"), sums, amount));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrSzervizL")));
}

void TqrSzervizL::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    const TqrSzervizL report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrSzervizL::Run(int vehicle, bool print, QWidget *parent)
{
    // Both dates start out invalid and are filled in by the dialog; they may be used only when it
    // returns true.
    QDate from;
    QDate to;
    if (AskReportPeriod(1, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
