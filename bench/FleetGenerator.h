#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTextStream>

// The fleets the benchmarks run on: 1,000 vehicles (or ten times as many) with ten
// years (2015-2024) of records, about a thousand refuellings per vehicle, the current
// mandatory items and service operations of every vehicle (some of them expired or
// due within a month of the day the fleet was generated) and a trip log. Rows are
// stored in date order with all vehicles mixed, as a fleet enters them; one vehicle
// has 10,000 refuellings.
namespace FleetGenerator {

// Raised whenever the generated data changes, so that a cached fleet of an older
// generator is never measured.
inline constexpr int Version = 3;
inline constexpr int Vehicles = 1000;  // the first fleet; the second has ten times as many
inline constexpr int HeavyVehicle = 1;
inline constexpr int HeavyRefuellings = 10000;
inline constexpr int Refuellings = 1000;  // per vehicle, the heavy one aside
inline constexpr int Trips = 200;         // trip-log rows per vehicle
inline constexpr int Employees = 40;

// The folder of the cached fleet of this generator version and size under cacheRoot.
QString CacheFolder(const QString &cacheRoot, int vehicles);

// Returns the database folder of the cached fleet of that many vehicles, generating
// it first when it is not there yet (built beside it under a temporary name, so an
// interrupted run never leaves a half fleet behind). Throws DbError.
QString EnsureFleet(const QString &cacheRoot, int vehicles, QTextStream &log);

// Fills an empty database (a new one's rows aside) with the fleet in one transaction.
void Generate(QSqlDatabase db, int vehicles, QTextStream &log);

}  // namespace FleetGenerator
