#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The cost table tmpossz, rebuilt from the statement files "ossz01.sql" …
// "ossz16.sql": for every vehicle (the report of all vehicles) or for one (the card).

// The folder of the statement files: ProgramFolder + "/SQL", the folder installed
// with the program (the build copies them next to the executables).
QString TotalsSqlFolder();

// Empties tmpossz and appends the rows of every statement file, in the fixed order,
// with the current-year files run for 1 January .. 31 December of year and the
// all-time files for 1977-01-01 .. 2100-12-31. All or nothing: a missing file, a
// statement error or a period file that lacks :d1 or :d2 throws DbError and leaves
// tmpossz as it was.
void RebuildTotals(QSqlDatabase db, int year, const QString &folder = TotalsSqlFolder());

// The same for one vehicle: its rows of tmpossz replaced by what the statements give
// for it, the other vehicles' rows left as they are. The statements run unchanged,
// but every table that has a jarmu field (and jarmu itself) shows them only the
// vehicle's rows, so they read no other vehicle's records. All or nothing, as above.
void RebuildVehicleTotals(QSqlDatabase db, int vehicle, int year,
                          const QString &folder = TotalsSqlFolder());

// One cost block of one vehicle as the current-year statements give it: blokk 1
// Kötelező tételek, 2 Szerviz, 3 Tankolás, 4 Javítások, 5 Autópálya, 6 Egyéb költségek.
struct PeriodCost
{
    int vehicle = 0;
    int block = 0;
    QString title;  // the statement's cim
    double amount = 0;
};

// What the current year's cost statements give for from..to, read without storing
// anything (tmpossz is left alone): one row per vehicle and block, in the order of the
// statements. The same files and checks as RebuildTotals; throws DbError.
QList<PeriodCost> ReadPeriodCosts(QSqlDatabase db, const QDate &from, const QDate &to,
                                  const QString &folder = TotalsSqlFolder());

// What a period's cost statements give: one row per vehicle and block, or the fleet's
// sums, one row per block (vehicle 0, the amounts of every vehicle added).
enum class CostRows { PerVehicle, FleetSums };

// The same for consecutive periods, one list per period: the i-th from starts[i] to
// the day before starts[i + 1], the last one to last. A statement that reads one table
// with a jarmu field and limits its period once by one of that table's fields runs
// once for all the periods: through temporary views it sees every vehicle of jarmu
// once per period under a key of its own, and that table's rows of those vehicles in
// the whole time under the key of their period (rows of a vehicle that jarmu does not
// hold are not seen; the cost summary's statements read from jarmu). Any other
// statement runs once per period.
QList<QList<PeriodCost>> ReadCostsOfPeriods(QSqlDatabase db, const QList<QDate> &starts, const QDate &last,
                                            const QString &folder = TotalsSqlFolder(),
                                            CostRows rows = CostRows::PerVehicle);

// The calendar months from the one of firstMonth on, as above.
QList<QList<PeriodCost>> ReadMonthlyCosts(QSqlDatabase db, const QDate &firstMonth, int months,
                                          const QString &folder = TotalsSqlFolder(),
                                          CostRows rows = CostRows::PerVehicle);
