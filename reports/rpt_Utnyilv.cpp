/*
 * Builds and shows a trip settlement for a period: per vehicle its trips with litres and cost,
 * then totals and the settled amounts. Run asks for the period and the fuel pricing, ShowReport
 * constructs the report and RunReport prints or previews it. In the constructor the statement is
 * set up first, then the settlement for the same vehicle and dates, then the bands from top to
 * bottom. The price data obtained at the start is needed again at the end for the closing summary.
 */
#include "rpt_Utnyilv.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "core/OwnerData.h"
#include "ReportParts.h"
#include "ReportRunner.h"

#include <algorithm>

namespace {

// The employee is the one the vehicle is assigned to, the fuel the vehicle's own. The
// trips come per vehicle, as the group needs them, and in the order of their dates
// within it; what they settle is added to each row (AddTripSettlement).
const char *const Sql =
    "SELECT utnyilv.*, dolgozo.dolgozo_nev, dolgozo.telefon, dolgozo.mobil, dolgozo.lakcim, dolgozo.szulhely,"
    " dolgozo.anya, dolgozo.adoazon, jarmu.rendszam, marka.marka_nev, marka.kep, jarmu.fogynormal,"
    " jarmu.ktgnorma1ft, jarmu.ktgnorma2ft, benzin.benzin_nev, benzin.ear, benzin.kategoria"
    " FROM utnyilv"
    " LEFT OUTER JOIN jarmu ON (utnyilv.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " LEFT OUTER JOIN benzin ON (jarmu.benzin = benzin.benzin)"
    " LEFT OUTER JOIN dolgozo ON (jarmu.dolgozo = dolgozo.dolgozo)"
    " WHERE (utnyilv.datum BETWEEN :d1 AND :d2)"
    " ORDER BY utnyilv.jarmu, utnyilv.datum, utnyilv.utnyilv;";

// The owner's name, town, address and, in place of the phone, the tax number in bold.
OwnerBlock TravelOrderOwner(QSqlDatabase db)
{
    // The block is put together from the owner's row instead of coming from ReadOwnerBlock,
    // because its third line differs. The flag beside each line stands for bold, so the tax number
    // alone has it.
    const QSqlRecord owner = ReadOwnerRow(db);
    OwnerBlock block;
    block.name = owner.value(QStringLiteral("tulajdonos")).toString();
    block.lines = {{OwnerCityLine(owner), false},
                   {owner.value(QStringLiteral("cim")).toString(), false},
                   {owner.value(QStringLiteral("adoszam")).toString(), true}};
    return block;
}

}  // namespace

TqrUtnyilv::TqrUtnyilv(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to, FuelPricing pricing)
{
    StartVehicleReport(m_report, QStringLiteral("Útnyilvántartás"), QStringLiteral("Kiküldetési rendelvény"),
                       Sql, vehicle, from, to);
    // Vehicle and dates must be the same as in the call above, so that the settlement covers the
    // trips the statement returns. The litres and cost printed in the rows come from this
    // settlement, and the result is kept for AddPricesSummary further down.
    const auto prices = StartTripSettlement(m_report, db, vehicle, from, to, pricing);

    const QString amount = QLatin1String(IntegerMask);
    const QString decimal = QLatin1String(DecimalMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // The widths add up to 190. Two columns are headed "Cím": the first holds the street address
    // of the departure, the second that of the arrival, each to the right of its town.
    const QList<ReportColumn> columns = Columns({{"Dátum", 19.75},
                                                 {"Kihez", 25.5},
                                                 {"Honnan", 24},
                                                 {"Cím", 20},
                                                 {"Hová", 24},
                                                 {"Cím", 19.75},
                                                 {"Km", 16},
                                                 {"Liter", 19.5},
                                                 {"Költség", 21.5}},
                                                {left, left, left, left, left, left, right, right, right});
    m_report.bands.append(PageHeaderBand(m_report, TravelOrderOwner(db), PeriodLine(from, to), columns));

    // The employee at the right; the fuel and its norm under the brand and plate.
    ReportBand group = VehicleGroupHeaderBand();
    // The block starts at 100 and its two widths, 28 and 62, take it to 190, the right edge of the
    // columns. AddPairs returns where the block ends, which the band height below needs.
    const double employeeBottom =
        AddPairs(group, 100, 1.5, 28, 62,
                 {{QStringLiteral("Dolgozó"), QStringLiteral("dolgozo_nev")},
                  {QStringLiteral("Lakcím"), QStringLiteral("lakcim")},
                  {QStringLiteral("Született"), QStringLiteral("szulhely")},
                  {QStringLiteral("Anyja neve"), QStringLiteral("anya")},
                  {QStringLiteral("Adóazonosító"), QStringLiteral("adoazon")}});
    // Starting 3 below the logo's height keeps these lines clear of it. The widths 54 and 40 end
    // the block at 94, short of the employee block at 100, so the two can stand side by side.
    const double fuelBottom = AddPairs(group, 0, LogoSize + 3, 54, 40,
                                       {{QStringLiteral("üzemanyag típusa"), QStringLiteral("benzin_nev")},
                                        {QStringLiteral("Fogyasztási norma (liter/100km)"),
                                         QStringLiteral("fogynormal"), QStringLiteral("### ##0.0")},
                                        FuelPricePair(pricing, QStringLiteral("### ##0.00"))});
    // The taller block decides the height: if the employee ended at 27 and the fuel at 30, the
    // band would be 32 high. The fuel block begins below the logo, so this height covers the logo
    // as well.
    group.height = std::max(employeeBottom, fuelBottom) + 2;
    m_report.bands.append(group);

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("kihez")),
        ColumnField(columns[2], QStringLiteral("honnan_varos")),
        ColumnField(columns[3], QStringLiteral("honnan_cim")),
        ColumnField(columns[4], QStringLiteral("hova_varos")),
        ColumnField(columns[5], QStringLiteral("hova_cim")),
        ColumnField(columns[6], QStringLiteral("km")).withMask(amount),
        ColumnField(columns[7], QStringLiteral("liter")).withMask(decimal),
        ColumnField(columns[8], QStringLiteral("koltseg")).withMask(amount),
    };
    m_report.bands.append(detail);

    // Each total carries its own mask, since litres are printed with decimals while kilometres and
    // cost are whole numbers.
    ReportBand footer = TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"),
                                   QList<ColumnTotal>{{columns[6], QStringLiteral("km"), amount},
                                                      {columns[7], QStringLiteral("liter"), decimal},
                                                      {columns[8], QStringLiteral("koltseg"), amount}});
    // The settlement lines go under the totals, aligned with the kilometre and cost columns. They
    // have to be added before the footer is appended, because the report keeps a copy.
    AddSettlementLines(footer, columns[6], columns[8]);
    m_report.bands.append(footer);
    AddPricesSummary(m_report, *prices, pricing);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrUtnyilv")));
}

void TqrUtnyilv::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, FuelPricing pricing,
                            QWidget *parent)
{
    const TqrUtnyilv report(Database::Default(), vehicle, from, to, pricing);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrUtnyilv::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    // The current price is the preset; the dialog can replace it along with the dates. When it
    // returns false, no report is built.
    FuelPricing pricing = FuelPricing::Current;
    if (AskSettlementPeriod(1, from, to, pricing, parent))
        ShowReport(vehicle, print, from, to, pricing, parent);
}
