#pragma once

#include "core/Database.h"
#include "TestHelpers.h"
#include "statement/StatementLine.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cmath>

// A statement line as a fuel-card statement gives it: the gross amount is litres ×
// unit price rounded to the fillér.
inline StatementLine MakeStatementLine(int number, const QString &plate, const QDateTime &when,
                                       const QString &product, double litres, double unitPrice,
                                       const QVariant &odometer = QVariant(), const QString &invoice = QString())
{
    StatementLine line;
    line.line = number;
    line.registration = plate;
    line.when = when;
    line.product = product;
    line.litres = litres;
    line.unitPrice = unitPrice;
    line.gross = std::round(litres * unitPrice * 100.0) / 100.0;
    line.odometer = odometer;
    line.invoice = invoice;
    return line;
}

// A day of the statement's month (November 2026) at an hour.
inline QDateTime StatementDay(int day, int hour = 8)
{
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

// The fleet of the statement tests: diesel at 598.5 and LPG at 309.9; ABC-123 (diesel)
// at 184 000 km with a refuelling stored on the 20th (so the statement's earlier lines
// are older ones), XYZ-987 (LPG) at xyzOdometer (null: blank).
struct StatementFleet
{
    int diesel = 0;
    int lpg = 0;
    int abc = 0;
    int xyz = 0;
};

inline StatementFleet AddStatementFleet(QSqlDatabase db, const QVariant &xyzOdometer)
{
    StatementFleet fleet;
    fleet.diesel = Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'Gázolaj'").toInt();
    fleet.lpg = Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'LPG/Autógáz'").toInt();
    Database::Exec(db, "UPDATE benzin SET ear = 598.5 WHERE benzin = :d", {{"d", fleet.diesel}});
    Database::Exec(db, "UPDATE benzin SET ear = 309.9 WHERE benzin = :l", {{"l", fleet.lpg}});
    Database::Exec(db, "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('ABC-123', 184000, :b)",
                   {{"b", fleet.diesel}});
    fleet.abc = Scalar("SELECT MAX(jarmu) FROM jarmu").toInt();
    Database::Exec(db, "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('XYZ-987', :k, :b)",
                   {{"k", xyzOdometer}, {"b", fleet.lpg}});
    fleet.xyz = Scalar("SELECT MAX(jarmu) FROM jarmu").toInt();
    Database::Exec(db,
                   "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, ear, ar, liter) "
                   "VALUES (:j, '2026-11-20', 183500, 184000, :b, 598.5, 23940, 40)",
                   {{"j", fleet.abc}, {"b", fleet.diesel}});
    return fleet;
}
