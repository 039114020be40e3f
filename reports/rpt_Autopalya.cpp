/*
 * Builds and runs the report of motorway stickers, grouped by vehicle. Run asks for the period and
 * hands over to ShowReport, which constructs the report and passes its definition to RunReport for
 * printing or preview. The constructor fills m_report in the order of the page: headers, detail
 * row, group total, grand total, page footer.
 */
#include "rpt_Autopalya.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// Rows of one vehicle must come together for the vehicle groups, hence jarmu first in the order.
// The start date alone decides: a sticker that begins within the period is listed even if it runs
// out after it.
const char *const Sql =
    "SELECT autopalya.*, jarmu.rendszam, marka.marka_nev, marka.kep"
    " FROM autopalya"
    " LEFT OUTER JOIN jarmu ON (autopalya.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " WHERE (autopalya.datum_tol BETWEEN :d1 AND :d2)"
    " ORDER BY autopalya.jarmu, autopalya.autopalya;";

}  // namespace

TqrAutopalya::TqrAutopalya(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    StartVehicleReport(m_report, QStringLiteral("Autópálya matricák"), QStringLiteral("Autópálya matricák"),
                       Sql, vehicle, from, to);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const QList<ReportColumn> columns = Columns({{"Dátum-tól", 30}, {"Dátum-ig", 30}, {"Megjegyzés", 95}, {"ár", 35}}, {left, left, left, Qt::AlignRight});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));
    m_report.bands.append(VehicleGroupHeaderBand());

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum_tol")).asDate(),
        ColumnField(columns[1], QStringLiteral("datum_ig")).asDate(),
        ColumnField(columns[2], QStringLiteral("megj")),
        // The amount as the data layer shows it, without a pattern.
        ColumnField(columns[3], QStringLiteral("ar")).withBold(),
    };
    m_report.bands.append(detail);

    // The totals stand under the last column, so ar has to remain the last one in columns.
    const QList<QPair<ReportColumn, QString>> sums = {{columns.last(), QStringLiteral("ar")}};
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"), sums, amount));
    m_report.bands.append(TotalsBand(BandKind::Summary, QStringLiteral("Mindösszesen"), sums, amount));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrAutopalya")));
}

void TqrAutopalya::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    // The report is a local that outlives the RunReport call, which returns after the printing or
    // when the preview closes.
    const TqrAutopalya report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrAutopalya::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    if (AskReportPeriod(12, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
