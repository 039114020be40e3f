/*
 * Prints what each vehicle cost from rows already prepared in the table tmpossz. The code here
 * only reads that table, so it has to be filled before ShowReport is called. Captions, subtotals
 * and amounts all arrive as ordinary rows, and a hook on the detail band tells them apart while
 * printing.
 */
#include "rpt_Osszes.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// The inner joins leave out rows whose vehicle or brand is missing. Within a tipus, blokk 0 comes
// before the positive numbers.
const char *const Sql =
    "SELECT tmpossz.tipus, tmpossz.jarmu, jarmu.marka, marka.marka_nev, marka.kep, jarmu.rendszam,"
    " tmpossz.blokk, tmpossz.cim, tmpossz.ar"
    " FROM tmpossz"
    " INNER JOIN jarmu ON (tmpossz.jarmu = jarmu.jarmu)"
    " INNER JOIN marka ON (jarmu.marka = marka.marka)"
    " ORDER BY tmpossz.jarmu,tmpossz.tipus,tmpossz.blokk;";

}  // namespace

TqrOsszes::TqrOsszes(QSqlDatabase db, int vehicle)
{
    StartVehicleReport(m_report, QStringLiteral("Mibe került..."), QStringLiteral("Mibe került..."), Sql, vehicle);
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), QString(), {}));

    // The column headings stand in each vehicle's header, under the brand and plate.
    const QList<ReportColumn> columns = Columns({{"Tétel", 120}, {"ár", 40}}, {Qt::AlignLeft, Qt::AlignRight});
    ReportBand group = VehicleGroupHeaderBand();
    // The band's original height is where the headings begin; the band then grows by one row and
    // 0.5 for the line below.
    const double headingsY = group.height;
    for (const ReportColumn &column : columns)
        group.items.append(ColumnHeading(column, headingsY));
    group.height = headingsY + RowHeight + 0.5;
    group.lineBelow = true;
    m_report.bands.append(group);

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("cim")),
        ColumnField(columns[1], QStringLiteral("ar")).withMask(QLatin1String(IntegerMask)),
    };
    // Heading and total rows (block 0) in bold; a zero amount is not printed at all.
    detail.beforePrint = [](BandPrint &print) {
        const bool heading = print.row.value(QStringLiteral("blokk")).toInt() == 0;
        BandItem *caption = print.item(QStringLiteral("cim"));
        BandItem *amount = print.item(QStringLiteral("ar"));
        caption->bold = heading;
        amount->bold = heading;
        amount->visible = print.row.value(QStringLiteral("ar")).toDouble() != 0;
    };
    m_report.bands.append(detail);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrOsszes")));
}

void TqrOsszes::ShowReport(int vehicle, bool print, QWidget *parent)
{
    const TqrOsszes report(Database::Default(), vehicle);
    RunReport(report.definition(), Database::Default(), print, parent);
}
