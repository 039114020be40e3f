/*
 * Builds and shows the wider trip settlement, which splits each trip's cost into a tax-free and a
 * taxable amount and prints the norms behind them. Run collects period and fuel pricing,
 * ShowReport constructs the report and RunReport outputs it. The constructor prepares the
 * statement and the settlement for the same trips, then adds the bands in reading order.
 * Calculated row fields such as adomentes and adokoteles are printed in the detail band and added
 * up in the group footer under the same columns.
 */
#include "rpt_Utnyilv2.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

#include <algorithm>

namespace {

// The fuel is the vehicle's own, the employee the one the vehicle is assigned to. The
// trips come per vehicle, as the group needs them, and in the order of their dates
// within it; what they settle is added to each row (AddTripSettlement).
const char *const Sql =
    "SELECT utnyilv.*, jarmu.rendszam, marka.marka_nev, marka.kep, jarmu.fogynormal, jarmu.ktgnorma1ft,"
    " jarmu.ktgnorma2ft, benzin.benzin_nev, benzin.ear, benzin.kategoria, dolgozo.dolgozo_nev, "
    "dolgozo.adoazon"
    " FROM utnyilv"
    " LEFT OUTER JOIN jarmu ON (utnyilv.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " LEFT OUTER JOIN benzin ON (jarmu.benzin = benzin.benzin)"
    " LEFT OUTER JOIN dolgozo ON (jarmu.dolgozo = dolgozo.dolgozo)"
    " WHERE (utnyilv.datum BETWEEN :d1 AND :d2)"
    " ORDER BY utnyilv.jarmu, utnyilv.datum, utnyilv.utnyilv;";

}  // namespace

TqrUtnyilv2::TqrUtnyilv2(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to,
                         FuelPricing pricing)
{
    StartVehicleReport(m_report, QStringLiteral("Útnyilvántartás"), QStringLiteral("Kiküldetési rendelvény"),
                       Sql, vehicle, from, to);
    // Takes the same vehicle and dates as the statement, so that rows and settlement match. The
    // returned prices are used last, in AddPricesSummary, and must be kept until then.
    const auto prices = StartTripSettlement(m_report, db, vehicle, from, to, pricing);

    const QString amount = QLatin1String(IntegerMask);
    const QString decimal = QLatin1String(DecimalMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // The total is 190 as in rpt_Utnyilv.cpp, although two amounts are added. Their 19.5 and 24
    // make 43.5: 39.75 comes from the two address columns, which move to a second line, and 3.75
    // from narrowing "Kihez", "Honnan" and "Hová".
    const QList<ReportColumn> columns = Columns({{"Dátum", 19.75},
                                                 {"Kihez", 23.25},
                                                 {"Honnan", 23.25},
                                                 {"Hová", 23.25},
                                                 {"Km", 16},
                                                 {"Liter", 19.5},
                                                 {"Költség", 21.5},
                                                 {"Adómentes", 19.5},
                                                 {"Adóköteles", 24}},
                                                {left, left, left, left, right, right, right, right, right});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns,
                                         QStringLiteral("Elszámolás")));

    // The norms at the right of the brand and plate, the employee under them.
    ReportBand group = VehicleGroupHeaderBand();
    // The longer labels need 55, leaving 35 for the values; from 100 that again ends at 190, the
    // right edge of the columns.
    const double normsBottom = AddPairs(
        group, 100, 1.5, 55, 35,
        {{QStringLiteral("Fogyasztási norma (liter/100km)"), QStringLiteral("fogynormal")},
         {QStringLiteral("Adómentes költség /km"), QStringLiteral("ktgnorma1ft")},
         {QStringLiteral("Adóköteles költség /km"), QStringLiteral("ktgnorma2ft")},
         {QStringLiteral("üzemanyag típusa"), QStringLiteral("benzin_nev")},
         FuelPricePair(pricing)});
    // These lines start below the logo and end at 28 + 62 = 90, so they stay left of the norms at
    // 100 even where both blocks share the same height.
    const double employeeBottom = AddPairs(group, 0, LogoSize + 3, 28, 62,
                                           {{QStringLiteral("Dolgozó"), QStringLiteral("dolgozo_nev")},
                                            {QStringLiteral("Adóazonosító"), QStringLiteral("adoazon")}});
    // Whichever block reaches lower sets the height, with 1.5 of space after it. The employee
    // lines begin below the logo, so the logo fits in as well.
    group.height = std::max(employeeBottom, normsBottom) + 1.5;
    m_report.bands.append(group);

    // Town and, on a second line under it, the street address of both ends.
    ReportBand detail = DetailBand();
    // The band must be two rows high because the street addresses are placed one RowHeight down;
    // with a single row they would run into the next trip. The other fields stay on the first
    // line.
    detail.height = 2 * RowHeight;
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("kihez")),
        ColumnField(columns[2], QStringLiteral("honnan_varos")),
        ColumnField(columns[2], QStringLiteral("honnan_cim"), RowHeight),
        ColumnField(columns[3], QStringLiteral("hova_varos")),
        ColumnField(columns[3], QStringLiteral("hova_cim"), RowHeight),
        ColumnField(columns[4], QStringLiteral("km")).withMask(amount),
        ColumnField(columns[5], QStringLiteral("liter")).withMask(decimal),
        ColumnField(columns[6], QStringLiteral("koltseg")).withMask(amount),
        ColumnField(columns[7], QStringLiteral("adomentes")).withMask(amount),
        ColumnField(columns[8], QStringLiteral("adokoteles")).withMask(amount),
    };
    m_report.bands.append(detail);

    // The column indexes and masks repeat those of the detail row, so each sum stands under its
    // figures in the same format: litres with decimals, the rest whole.
    ReportBand footer = TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"),
                                   QList<ColumnTotal>{{columns[4], QStringLiteral("km"), amount},
                                                      {columns[5], QStringLiteral("liter"), decimal},
                                                      {columns[6], QStringLiteral("koltseg"), amount},
                                                      {columns[7], QStringLiteral("adomentes"), amount},
                                                      {columns[8], QStringLiteral("adokoteles"), amount}});
    // Works on the local footer and so must come before the append. The lines are aligned with the
    // kilometre column and the last one, the taxable amount.
    AddSettlementLines(footer, columns[4], columns[8]);
    m_report.bands.append(footer);
    // Follows the last group footer and uses the prices fetched at the start, with the same
    // pricing choice, to name the months that have no official price.
    AddPricesSummary(m_report, *prices, pricing);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrUtnyilv2")));
}

void TqrUtnyilv2::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, FuelPricing pricing,
                             QWidget *parent)
{
    const TqrUtnyilv2 report(Database::Default(), vehicle, from, to, pricing);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrUtnyilv2::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    // The dialog starts with the current price and may change the choice; its answer goes
    // unchanged through ShowReport into the constructor.
    FuelPricing pricing = FuelPricing::Current;
    if (AskSettlementPeriod(1, from, to, pricing, parent))
        ShowReport(vehicle, print, from, to, pricing, parent);
}
