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

// The same for each of `months` calendar months from the one of firstMonth on, one
// list per month, each as ReadPeriodCosts gives it for that month. A statement that
// reads one table with a jarmu field and limits its period once by one of that table's
// fields runs once for all the months (it sees every vehicle once per month, under a
// key of its own, through temporary views); any other runs once per month.
QList<QList<PeriodCost>> ReadMonthlyCosts(QSqlDatabase db, const QDate &firstMonth, int months,
                                          const QString &folder = TotalsSqlFolder());
