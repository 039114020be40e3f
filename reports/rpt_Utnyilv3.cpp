/*
 * Builds and shows the trips of a period grouped by the driver of each trip, on a landscape page.
 * Run asks for the period, ShowReport constructs the report and RunReport outputs it. The sort
 * order of the statement and the group field set in the constructor belong together: a driver's
 * rows must arrive side by side, or the driver would get several headers and totals.
 */
#include "rpt_Utnyilv3.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "core/OwnerData.h"
#include "ReportParts.h"
#include "ReportRunner.h"
#include "core/Schema.h"

namespace {

// The driver is the trip's own. Drivers in Hungarian name order; two drivers of the
// same name stay apart, each with its own trips in the order of entry.
QString Sql()
{
    // The name alone would not keep groups whole. If drivers 3 and 7 share a name and made trips
    // 1, 2 and 3 in the order 3, 7, 3, sorting by the key next gives trips 1 and 3, then trip 2.
    // The blank after COLLATE separates it from the collation name appended to it.
    return QStringLiteral("SELECT utnyilv.*, dolgozo.dolgozo_nev, jarmu.rendszam"
                          " FROM utnyilv"
                          " LEFT OUTER JOIN dolgozo ON (utnyilv.dolgozo=dolgozo.dolgozo)"
                          " LEFT OUTER JOIN jarmu ON (utnyilv.jarmu=jarmu.jarmu)"
                          " WHERE (utnyilv.datum BETWEEN :d1 AND :d2)"
                          " ORDER BY dolgozo.dolgozo_nev COLLATE ")
         + QLatin1String(HuCollation) + QStringLiteral(",utnyilv.dolgozo,utnyilv.utnyilv;");
}

// Town and street address of a trip end, under one heading.
constexpr double TownWidth = 32;

}  // namespace

TqrUtnyilv3::TqrUtnyilv3(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    m_report.orientation = QPageLayout::Landscape;
    StartVehicleReport(m_report, QStringLiteral("Útnyilvántartás dolgozónként"),
                       QStringLiteral("Útnyilvántartás dolgozónként"), Sql(), vehicle, from, to);
    // Set after StartVehicleReport so that this value stands. It is the driver key from the trip
    // row and not the name, which keeps namesakes in separate groups.
    m_report.groupField = QStringLiteral("dolgozo");

    const QSqlRecord ownerRow = ReadOwnerRow(db);
    OwnerBlock owner;
    owner.name = ownerRow.value(QStringLiteral("tulajdonos")).toString();
    owner.lines = {{OwnerAddressLine(ownerRow), false}, {ownerRow.value(QStringLiteral("telefon")).toString(), false}};

    const Qt::Alignment left = Qt::AlignLeft;
    // The widths add up to 277 for the landscape page, against 190 in the reports that leave the
    // orientation alone.
    const QList<ReportColumn> columns = Columns(
        {{"Dátum", 20}, {"Rendszám", 24.5}, {"Kihez", 42}, {"Honnan", 87}, {"Hová", 87}, {"Km", 16.5}},
        {left, left, left, left, left, Qt::AlignRight});
    m_report.bands.append(PageHeaderBand(m_report, owner, PeriodLine(from, to), columns));

    // The driver's name begins at 1.5 and is 6 high, so it ends at 7.5 within the band's 8.
    ReportBand group;
    group.kind = BandKind::GroupHeader;
    group.height = 8;
    group.items.append(BandItem::MakeField(QRectF(1, 1.5, 150, 6), QStringLiteral("dolgozo_nev")).withSize(11).withBold());
    m_report.bands.append(group);

    const QString amount = QLatin1String(IntegerMask);
    // Cuts a slice out of a column, x being counted from the column's left edge; heading and
    // alignment are kept. For "Honnan", 87 wide, the town takes 0 to 32 and the address the
    // remaining 55.
    const auto part = [](const ReportColumn &column, double x, double width) {
        return ReportColumn{column.x + x, width, column.heading, column.align};
    };
    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("rendszam")),
        ColumnField(columns[2], QStringLiteral("kihez")),
        ColumnField(part(columns[3], 0, TownWidth), QStringLiteral("honnan_varos")),
        ColumnField(part(columns[3], TownWidth, columns[3].width - TownWidth), QStringLiteral("honnan_cim")),
        ColumnField(part(columns[4], 0, TownWidth), QStringLiteral("hova_varos")),
        ColumnField(part(columns[4], TownWidth, columns[4].width - TownWidth), QStringLiteral("hova_cim")),
        ColumnField(columns[5], QStringLiteral("km")).withMask(amount),
    };
    m_report.bands.append(detail);

    // The entry under "Kihez" has no field to sum: it gives the number of trips with its suffix,
    // such as "12 alkalom". The kilometres are added up as usual.
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"),
                                     QList<ColumnTotal>{{columns[2], QString(), amount, QStringLiteral(" alkalom")},
                                                        {columns[5], QStringLiteral("km"), amount}}));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrUtnyilv3")));
}

QString TqrUtnyilv3::OwnerAddressLine(const QSqlRecord &owner)
{
    // The separators are added whether or not the values are filled, so an owner without postcode
    // and town still gets the blank and the comma before the street address.
    return owner.value(QStringLiteral("irsz")).toString() + QLatin1Char(' ') + owner.value(QStringLiteral("varos")).toString()
         + QStringLiteral(", ") + owner.value(QStringLiteral("cim")).toString();
}

void TqrUtnyilv3::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    const TqrUtnyilv3 report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrUtnyilv3::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    if (AskReportPeriod(1, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
