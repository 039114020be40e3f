/*
 * Lists the repairs of a period by vehicle, each with its workshop, short text and cost, and its
 * long description beneath. The constructor prepares m_report and appends the bands in the order
 * they are meant to appear, with the totals after the detail. Run leads to ShowReport once a
 * period has been chosen, and ShowReport can also be called directly with known dates.
 */
#include "rpt_Javit.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// Repairs come in date order within each vehicle; those of the same day have no fixed order among
// themselves. A repair without a workshop is kept, with szerviz_nev empty.
const char *const Sql =
    "SELECT javit.javit, javit.jarmu, javit.rovid, javit.szerviz, szerviz.szerviz_nev, javit.leiras, javit.datum,"
    " javit.ar, jarmu.rendszam, marka.marka_nev, marka.kep"
    " FROM javit"
    " LEFT OUTER JOIN jarmu ON (javit.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " LEFT OUTER JOIN szerviz ON (javit.szerviz = szerviz.szerviz)"
    " WHERE (javit.datum BETWEEN :d1 AND :d2)"
    " ORDER BY javit.jarmu, javit.datum;";

}  // namespace

TqrJavit::TqrJavit(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    StartVehicleReport(m_report, QStringLiteral("Javítások"), QStringLiteral("Javítások"),
                       Sql, vehicle, from, to);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const QList<ReportColumn> columns = Columns({{"Dátum", 25}, {"Szervíz", 50}, {"Rövid", 85}, {"ár", 30}}, {left, left, left, Qt::AlignRight});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));
    m_report.bands.append(VehicleGroupHeaderBand());

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("szerviz_nev")),
        ColumnField(columns[2], QStringLiteral("rovid")),
        ColumnField(columns[3], QStringLiteral("ar")).withMask(amount).withBold(),
    };
    // The long description on a second line under the row, as many lines as it needs.
    detail.items.append(
        MemoLine(columns[1].x + 1, columns[1].width + columns[2].width - 2, QStringLiteral("leiras")));
    m_report.bands.append(detail);

    // last() is the cost column only while that stands at the end; a column added after it would
    // move the totals there.
    const QList<QPair<ReportColumn, QString>> sums = {{columns.last(), QStringLiteral("ar")}};
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"), sums, amount));
    m_report.bands.append(TotalsBand(BandKind::Summary, QStringLiteral("Mindösszesen"), sums, amount));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrJavit")));
}

void TqrJavit::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    // definition() returns a reference into report, so the object has to live until RunReport
    // returns.
    const TqrJavit report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrJavit::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    if (AskReportPeriod(12, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
