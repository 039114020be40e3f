/*
 * Lists the mandatory items recorded in jarmu_kotelezo_datum during a period, with cost totals by
 * vehicle and overall. The rows come from a different table than the list of current items, so one
 * item of a vehicle can appear several times, once for each record. Run asks for the period and
 * calls ShowReport, which builds the definition and runs it.
 */
#include "rpt_KotelezoL.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// The period is tested against datum, not the due date dat_lejar, and BETWEEN includes both end
// days. A record without a datum never matches. No detail column shows jarmu.kmora, so look at the
// vehicle header before removing it from the query.
const char *const Sql =
    "SELECT jarmu_kotelezo_datum.jarmu, jarmu_kotelezo_datum.kotelezo, kotelezo.kotelezo_nev,"
    " jarmu_kotelezo_datum.datum, jarmu_kotelezo_datum.dat_lejar, jarmu_kotelezo_datum.ar, jarmu.marka,"
    " marka.marka_nev, marka.kep, jarmu.rendszam, jarmu.kmora, jarmu_kotelezo_datum.megjegyzes"
    " FROM jarmu_kotelezo_datum"
    " LEFT OUTER JOIN kotelezo ON (jarmu_kotelezo_datum.kotelezo = kotelezo.kotelezo)"
    " LEFT OUTER JOIN jarmu ON (jarmu_kotelezo_datum.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " WHERE jarmu_kotelezo_datum.datum BETWEEN :d1 AND :d2"
    " ORDER BY jarmu_kotelezo_datum.jarmu, jarmu_kotelezo_datum.datum;";

}  // namespace

TqrKotelezoL::TqrKotelezoL(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    StartVehicleReport(m_report, QStringLiteral("Kötelező tételek"), QStringLiteral("Kötelező tételek"),
                       Sql, vehicle, from, to);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const QList<ReportColumn> columns = Columns({{"Kötelező tétel", 80}, {"Legutóbb", 35}, {"Esedékes", 35}, {"Ár", 40}},
                                                {left, left, left, Qt::AlignRight});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));
    m_report.bands.append(VehicleOdometerGroupHeaderBand());

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("kotelezo_nev")),
        ColumnField(columns[1], QStringLiteral("datum")).asDate(),
        ColumnField(columns[2], QStringLiteral("dat_lejar")).asDate(),
        ColumnField(columns[3], QStringLiteral("ar")).withMask(amount).withBold(),
        // The remark on a second line under the row, as many lines as it needs.
        MemoLine(columns[0].x + 1, columns[3].x - 2, QStringLiteral("megjegyzes")),
    };
    m_report.bands.append(detail);

    // The sum takes over columns[3] itself, so the totals stand under the costs and follow them if
    // the widths change.
    const QList<QPair<ReportColumn, QString>> sums = {{columns[3], QStringLiteral("ar")}};
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"), sums, amount));
    m_report.bands.append(TotalsBand(BandKind::Summary, QStringLiteral("Mindösszesen"), sums, amount));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrKotelezoL")));
}

void TqrKotelezoL::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    const TqrKotelezoL report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrKotelezoL::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    // The 1 is the number of months the offered period goes back.
    if (AskReportPeriod(1, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
