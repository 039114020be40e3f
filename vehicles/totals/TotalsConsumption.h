#pragma once

#include "MemoryDataset.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QVariant>

#include <memory>

// The consumption figures of a vehicle over all its refuellings.
struct ConsumptionFigures
{
    bool present = false;      // false: the vehicle has no refuelling, nothing to show
    double openingReading = 0; // lowest opening reading
    double closingReading = 0; // highest closing reading
    double litres = 0;
    double price = 0;
    double distance = 0;       // closing - opening
    double litresPer100 = 0;   // 0 when the distance is 0
    double pricePer100 = 0;    // 0 when the distance is 0
};

// The figures from the summed values; blanks count as 0.
ConsumptionFigures ComputeConsumption(const QVariant &opening, const QVariant &closing,
                                      const QVariant &litres, const QVariant &price);
// The figures of one vehicle from its refuellings.
ConsumptionFigures VehicleConsumption(QSqlDatabase db, int vehicle);

// Rounds to one decimal, halves going to the even neighbour (7.25 -> 7.2).
double RoundOneDecimalHalfEven(double value);
// Litres per 100 km of one refuelling: 0 when it covers no distance.
double RefuellingAverage(const QVariant &distance, const QVariant &litres);
// The consumption of each refuelling of the vehicle whose date lies in from..to, in
// order of entry, rounded with RoundOneDecimalHalfEven.
QList<double> ConsumptionBars(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);
// The rows behind those bars (fogyaszt, jarmu, megtettkm, liter), for the chart's
// "Adatexport". Throws DbError.
std::unique_ptr<MemoryDataset> ConsumptionRows(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);
