/*
 * Works out fuel consumption in two ways: as one set of figures over all refuellings of a vehicle,
 * and refuelling by refuelling within a period. For the first, the database does the summing and
 * ComputeConsumption derives the distance and the per-100 km values. For the second,
 * ConsumptionBars and ConsumptionRows run the same query, so bar i and row i belong to the same
 * refuelling as long as the data does not change between the two calls.
 */
#include "totals/TotalsConsumption.h"

#include "Conversions.h"
#include "core/Database.h"

#include <QSqlQuery>

#include <cfenv>
#include <cmath>

ConsumptionFigures ComputeConsumption(const QVariant &opening, const QVariant &closing,
                                      const QVariant &litres, const QVariant &price)
{
    ConsumptionFigures figures;
    figures.present = true;
    figures.openingReading = NullToFloat(opening);
    figures.closingReading = NullToFloat(closing);
    figures.litres = NullToFloat(litres);
    figures.price = NullToFloat(price);
    figures.distance = figures.closingReading - figures.openingReading;
    // Without distance the per-100 values keep their initial 0 instead of dividing by zero.
    // Readings 12000 and 12500 with 35 litres give 500 km and 35 / 5 = 7 litres per 100 km.
    if (figures.distance != 0) {
        figures.litresPer100 = figures.litres / (figures.distance / 100);
        figures.pricePer100 = figures.price / (figures.distance / 100);
    }
    return figures;
}

ConsumptionFigures VehicleConsumption(QSqlDatabase db, int vehicle)
{
    // The GROUP BY matters although only one vehicle is selected: without it a vehicle with no
    // refuelling would still yield one row of NULLs, and present would become true.
    QSqlQuery query = Database::Query(db, QStringLiteral(
        "SELECT fogyaszt.jarmu, MIN(fogyaszt.kmora_nyito) AS kmora_nyito,"
        " MAX(fogyaszt.kmora_zaro) AS kmora_zaro, SUM(liter) AS liter, SUM(ar) AS ar"
        " FROM fogyaszt WHERE fogyaszt.jarmu=:jarmu GROUP BY fogyaszt.jarmu;"),
        {{QStringLiteral("jarmu"), vehicle}});
    if (!query.next())
        return {};
    return ComputeConsumption(query.value(1), query.value(2), query.value(3), query.value(4));
}

double RoundOneDecimalHalfEven(double value)
{
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    const int mode = std::fegetround();
    // 7.25 becomes 72.5, then 72 and 7.2, while 7.75 becomes 77.5, then 78 and 7.8. The caller's
    // rounding mode is put back afterwards, since it affects the thread's later arithmetic too.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * 10) / 10;
    std::fesetround(mode);
    return rounded;
}

double RefuellingAverage(const QVariant &distance, const QVariant &litres)
{
    const double km = NullToFloat(distance);
    return km == 0 ? 0 : NullToFloat(litres) / km * 100;
}

namespace {

// Both ends of the period are included. Callers read the columns by position, so the order of the
// select list must stay as it is.
QSqlQuery ConsumptionQuery(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    return Database::Query(db, QStringLiteral(
        "SELECT fogyaszt, jarmu, kmora_zaro-kmora_nyito AS megtettkm, liter"
        " FROM fogyaszt"
        " WHERE (jarmu=:pjarmu) AND (datum BETWEEN :pd1 AND :pd2)"
        " ORDER BY fogyaszt;"),
        {{QStringLiteral("pjarmu"), vehicle}, {QStringLiteral("pd1"), from}, {QStringLiteral("pd2"), to}});
}

}  // namespace

std::unique_ptr<MemoryDataset> ConsumptionRows(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    auto rows = std::make_unique<MemoryDataset>(QList<ExportField>{
        {QStringLiteral("fogyaszt"), QStringLiteral("fogyaszt"), ExportFieldKind::Integer},
        {QStringLiteral("jarmu"), QStringLiteral("jarmu"), ExportFieldKind::Integer},
        {QStringLiteral("megtettkm"), QStringLiteral("megtettkm"), ExportFieldKind::Integer},
        {QStringLiteral("liter"), QStringLiteral("liter"), ExportFieldKind::Float}});
    QSqlQuery query = ConsumptionQuery(db, vehicle, from, to);
    while (query.next())
        rows->addRecord({query.value(0), query.value(1), query.value(2), query.value(3)});
    return rows;
}

QList<double> ConsumptionBars(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    QSqlQuery query = ConsumptionQuery(db, vehicle, from, to);
    QList<double> bars;
    while (query.next())
        bars.append(RoundOneDecimalHalfEven(RefuellingAverage(query.value(2), query.value(3))));
    return bars;
}
