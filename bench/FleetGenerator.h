#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTextStream>

// The fleet every benchmark runs on: 1,000 vehicles with ten years (2015-2024) of
// records, about a million refuellings. Rows are stored in date order with all
// vehicles mixed, as a fleet enters them; one vehicle has 10,000 refuellings.
namespace FleetGenerator {

// Raised whenever the generated data changes, so that a cached fleet of an older
// generator is never measured.
inline constexpr int Version = 2;
inline constexpr int Vehicles = 1000;
inline constexpr int HeavyVehicle = 1;
inline constexpr int HeavyRefuellings = 10000;
inline constexpr int Refuellings = 1000;  // per vehicle, the heavy one aside

// The folder of the cached fleet of this generator version under cacheRoot.
QString CacheFolder(const QString &cacheRoot);

// Returns the database folder of the cached fleet, generating it first when it is
// not there yet (built beside it under a temporary name, so an interrupted run never
// leaves a half fleet behind). Throws DbError.
QString EnsureFleet(const QString &cacheRoot, QTextStream &log);

// Fills an empty database (a new one's rows aside) with the fleet in one transaction.
void Generate(QSqlDatabase db, int vehicles, QTextStream &log);

}  // namespace FleetGenerator
