/*
 * Builds a synthetic fleet in a database and keeps it in a cache folder for later runs.
 * EnsureFleet returns a cached folder whose schema is current, or else has Generate fill a new
 * database beside it and renames that into place. Generate inserts the vehicles first, because
 * Append and AddCurrentDueItems take their rows from a join with jarmu. Day, Pick and FromToday
 * return SQL text, not values, so SQLite works out dates and choices while it inserts. No random
 * numbers are used: values follow from row and vehicle numbers, and the current due items also
 * from the day of generation.
 */
#include "FleetGenerator.h"

#include "core/Database.h"
#include "core/DbError.h"
#include "core/Transaction.h"
#include "jobs/VersionUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>

namespace FleetGenerator {

namespace {

// Appends perVehicle rows (HeavyRefuellings for the heavy vehicle when heavy) to
// every vehicle. The rows are stored ordered by their day and then by vehicle, so the
// vehicles are mixed in the file as in a fleet's daily entry. The select list may use
// n.i (0-based row of the vehicle), n.cnt (rows of the vehicle), n.d (day of the row
// within the ten years) and n.jarmu.
void Append(QSqlDatabase db, QTextStream &log, const QString &table, const QString &columns,
            const QString &select, int perVehicle, bool heavy = false)
{
    QElapsedTimer timer;
    timer.start();
    // SQL text for a vehicle's row count, which also serves as the divisor spreading its rows over
    // 3650 days. With 1,000 rows, row 1 falls on day 3 and row 999 on day 3646; with the heavy
    // vehicle's 10,000, row 9999 falls on day 3649.
    const QString count = heavy ? QStringLiteral("CASE WHEN jarmu.jarmu=%1 THEN %2 ELSE %3 END")
                                      .arg(HeavyVehicle).arg(HeavyRefuellings).arg(perVehicle)
                                : QString::number(perVehicle);
    // The number series has to reach the largest count; the join condition then cuts it short for
    // the other vehicles.
    const int maxRows = heavy ? HeavyRefuellings : perVehicle;
    // Loading without the secondary indexes and building them afterwards sorts once
    // instead of updating them row by row.
    Database::DropIndexes(db, table);
    // Statement text from the generator's own constants only.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
        "INSERT INTO %2 (%3) SELECT %4 FROM ("
        "SELECT n.i AS i, jarmu.jarmu AS jarmu, %5 AS cnt, n.i * 3650 / (%5) AS d "
        "FROM n JOIN jarmu ON n.i < %5) AS n ORDER BY n.d, n.jarmu")
        .arg(maxRows - 1).arg(table, columns, select, count);
    Database::Exec(db, sql);
    Database::RebuildIndexes(db, table);
    QSqlQuery rows = Database::Query(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    rows.next();
    log << "  " << table << ": " << rows.value(0).toLongLong() << " rows, " << timer.elapsed() << " ms\n";
    log.flush();
}

// The day of a row, optionally moved by a date modifier such as ", '+1 year'".
QString Day(const QString &modifier = QString())
{
    // SQLite applies date modifiers from left to right: day 3 with '+1 year' gives 2015-01-04 and
    // then 2016-01-04.
    return QStringLiteral("date('2015-01-01', '+' || n.d || ' days'%1)").arg(modifier);
}

// An SQL expression choosing one of texts by the whole number expression index.
QString Pick(const QStringList &texts, const QString &index)
{
    // The parentheses keep a sum such as n.jarmu + n.i + 1 together before the modulo. The texts
    // go between quotes unescaped, so they must not hold an apostrophe, and a negative remainder
    // would match no branch and give NULL.
    QString sql = QStringLiteral("CASE (%1) % %2").arg(index).arg(texts.size());
    for (int i = 0; i < texts.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(texts.at(i));
    return sql + QStringLiteral(" END");
}

// A day counted from the day of generation: days may be negative.
QString FromToday(const QString &days)
{
    // %+d writes the sign in both directions: -35 becomes '-35 days' and 364 becomes '+364 days'.
    return QStringLiteral("date('now', printf('%+d days', %1))").arg(days);
}

// The drivers of the trip log.
void AddEmployees(QSqlDatabase db)
{
    const QStringList surnames = {QStringLiteral("Kovács"),       QStringLiteral("Szabó"),
                                  QStringLiteral("Tóth"),         QStringLiteral("Varga"),
                                  QStringLiteral("Horváth-Nagy"), QStringLiteral("Kiss-Ötvös"),
                                  QStringLiteral("Molnár"),       QStringLiteral("Németh")};
    const QStringList givenNames = {QStringLiteral("Árpád Zsolt"), QStringLiteral("Erzsébet"),
                                    QStringLiteral("Győző"), QStringLiteral("Ildikó Éva"),
                                    QStringLiteral("Ödön")};
    // Eight surnames and five given names have no common factor, so the pairs would first repeat
    // after 40 employees, exactly the number created here.
    for (int i = 0; i < Employees; ++i) {
        Database::Exec(
            db, QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, lakcim, szulhely) VALUES (:n, :c, :h)"),
            {{QStringLiteral("n"),
              surnames.at(i % surnames.size()) + QLatin1Char(' ') + givenNames.at(i % givenNames.size())},
             {QStringLiteral("c"), QStringLiteral("8000 Székesfehérvár, Palotai út %1.").arg(i + 1)},
             {QStringLiteral("h"), QStringLiteral("Hódmezővásárhely")}});
    }
}

// The current mandatory items (the first five kinds) and service operations (the
// first four) of every vehicle, due from a month ago to a year ahead of today.
void AddCurrentDueItems(QSqlDatabase db, QTextStream &log)
{
    QElapsedTimer timer;
    timer.start();
    const QString kinds = QStringLiteral(
        "WITH RECURSIVE k(k) AS (SELECT 1 UNION ALL SELECT k+1 FROM k WHERE k<%1) ");
    // The remainder runs from 0 to 399, so an item starts 400 to 1 days ago and expires 365 days
    // after its start. Vehicle 1 with kind 1 has remainder 138: started 262 days ago, due in 103
    // days.
    Database::Exec(db,
                   kinds.arg(5)
                       + QStringLiteral("INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar, ar) "
                                        "SELECT jarmu, k, %1, %2, 40000 FROM jarmu JOIN k ORDER BY jarmu, k")
                             .arg(FromToday(QStringLiteral("(jarmu * 37 + k * 101) % 400 - 400")),
                                  FromToday(QStringLiteral("(jarmu * 37 + k * 101) % 400 - 35"))));
    // The two dates lie 460 days apart, and the distance limit falls between 3,000 below and
    // 36,999 above kmora, so an operation can be overdue by distance while its date is still
    // ahead. Vehicle 1 with operation 1 shows it: due in 42 days, yet its limit is 2,916 below
    // kmora.
    Database::Exec(
        db, kinds.arg(4)
                + QStringLiteral(
                      "INSERT INTO jarmu_muvelet (jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar) "
                      "SELECT jarmu, k, %1, %2, kmora - 12000, kmora + (jarmu * 71 + k * 13) % 40000 - 3000, "
                      "25000 FROM jarmu JOIN k ORDER BY jarmu, k")
                      .arg(FromToday(QStringLiteral("(jarmu * 53 + k * 29) % 500 - 500")),
                           FromToday(QStringLiteral("(jarmu * 53 + k * 29) % 500 - 40"))));
    log << "  current mandatory items and service operations: " << timer.elapsed() << " ms\n";
    log.flush();
}

}  // namespace

QString CacheFolder(const QString &cacheRoot, int vehicles)
{
    return QDir(cacheRoot).filePath(QStringLiteral("fleet-v%1-%2").arg(Version).arg(vehicles));
}

QString EnsureFleet(const QString &cacheRoot, int vehicles, QTextStream &log)
{
    const QString folder = CacheFolder(cacheRoot, vehicles);
    if (Database::HoldsDatabase(folder)) {
        // A fleet generated before the schema last grew is generated anew: the
        // statements measured name the new tables and fields.
        bool current = false;
        {
            QSqlDatabase db = Database::Open(folder, QStringLiteral("FleetGenerator"));
            current = !UpgradeNeeded(db);
        }
        // Closed only after the inner block has destroyed its QSqlDatabase, since Qt expects no
        // copy in use when a connection is removed. The same connection name is needed again for
        // the build below.
        Database::Close(QStringLiteral("FleetGenerator"));
        if (current)
            return folder;
        log << "The fleet in " << folder << " is of an older schema\n";
    }

    const QString building = folder + QStringLiteral(".part");
    QDir(building).removeRecursively();
    Database::CreateNew(building);
    {
        QSqlDatabase db = Database::Open(building, QStringLiteral("FleetGenerator"));
        log << "Generating " << vehicles << " vehicles with ten years of records into " << folder << "\n";
        log.flush();
        Generate(db, vehicles, log);
    }
    Database::Close(QStringLiteral("FleetGenerator"));
    // The old fleet is kept until the new one is complete, but has to go before the move because
    // QDir::rename does not replace an existing folder.
    QDir(folder).removeRecursively();
    if (!QDir().rename(building, folder))
        throw DbError(QStringLiteral("Cannot move the generated fleet to ") + folder);
    return folder;
}

void Generate(QSqlDatabase db, int vehicles, QTextStream &log)
{
    QElapsedTimer timer;
    timer.start();
    Transaction transaction(db);
    // kmora equals the closing reading of the vehicle's last refuelling: 1,000 * 500 = 500,000, or
    // 5,000,000 for the heavy vehicle. The recursion starts from row 1, so a count below 1 still
    // creates one vehicle.
    Database::Exec(
        db,
        QStringLiteral("WITH RECURSIVE v(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM v WHERE i<:count) "
                       "INSERT INTO jarmu (marka, tipus, rendszam, kmora, benzin, dolgozo) "
                       "SELECT 1 + i % 26, 'Teszt', printf('TST-%05d', i), "
                       "CASE WHEN i = :heavy THEN :heavyRefuellings ELSE :refuellings END * 500, 1 + i % 3, "
                       "1 + i % :employees "
                       "FROM v"),
        {{QStringLiteral("count"), vehicles},
         {QStringLiteral("heavy"), HeavyVehicle},
         {QStringLiteral("heavyRefuellings"), HeavyRefuellings},
         {QStringLiteral("refuellings"), Refuellings},
         {QStringLiteral("employees"), Employees}});
    AddEmployees(db);
    // Each row opens at the reading where the vehicle's previous one closed, and the price follows
    // the litres: row 3 has 38 litres and costs 22,800. The space after the SQL modulo sign
    // matters, since QString::arg would read %10 as a placeholder.
    Append(db, log, QStringLiteral("fogyaszt"),
           QStringLiteral("jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter, ear, ar, szlaszam"),
           QStringLiteral("n.jarmu, %1, n.i * 500, n.i * 500 + 500, 1, 35 + n.i % 10, 600, "
                          "(35 + n.i % 10) * 600, 'SZ-' || n.i").arg(Day()),
           Refuellings, true);
    Append(db, log, QStringLiteral("javit"), QStringLiteral("jarmu, rovid, szerviz, datum, ar"),
           QStringLiteral("n.jarmu, 'Javítás', 1, %1, 20000 + n.i * 100").arg(Day()), 50);
    Append(db, log, QStringLiteral("autopalya"), QStringLiteral("jarmu, datum_tol, datum_ig, megj, ar"),
           QStringLiteral("n.jarmu, %1, %2, 'Heti', 5000").arg(Day(), Day(QStringLiteral(", '+9 days'"))), 20);
    Append(db, log, QStringLiteral("egyeb"), QStringLiteral("jarmu, rovid, datum, ar"),
           QStringLiteral("n.jarmu, 'Mosás', %1, 3000").arg(Day()), 30);
    Append(db, log, QStringLiteral("jarmu_kotelezo_datum"), QStringLiteral("jarmu, kotelezo, datum, dat_lejar, ar"),
           QStringLiteral("n.jarmu, 1 + n.i % 5, %1, %2, 40000").arg(Day(), Day(QStringLiteral(", '+1 year'"))),
           30);
    Append(db, log, QStringLiteral("jarmu_muvelet_datum"),
           QStringLiteral("jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar"),
           QStringLiteral("n.jarmu, 1 + n.i % 4, %1, %2, n.i * 1000, n.i * 1000 + 15000, 25000")
               .arg(Day(), Day(QStringLiteral(", '+1 year'"))),
           40);
    AddCurrentDueItems(db, log);
    const QStringList towns = {QStringLiteral("Székesfehérvár"), QStringLiteral("Hódmezővásárhely"),
                               QStringLiteral("Balatonfüred"), QStringLiteral("Nyíregyháza"),
                               QStringLiteral("Kiskunfélegyháza")};
    const QStringList customers = {QStringLiteral("Dunántúli Építőipari Kft."),
                                   QStringLiteral("Alföldi Mezőgazdasági Zrt."),
                                   QStringLiteral("Kovács és Társa Kereskedelmi Bt.")};
    // The departure town depends on the vehicle alone, the destination on the row too: vehicle 7
    // leaves from towns[2], its row 0 goes to towns[3], and every fifth row leads back to the
    // departure town. Drivers advance by one per row and wrap within 1 to 40, the range the
    // vehicles' own dolgozo uses.
    Append(db, log, QStringLiteral("utnyilv"),
           QStringLiteral("jarmu, datum, kihez, honnan_varos, honnan_cim, hova_varos, hova_cim, km, dolgozo"),
           QStringLiteral("n.jarmu, %1, %2, %3, 'Palotai út 112.', %4, 'Szabadság tér 7.', 20 + n.i % 300, "
                          "1 + (n.jarmu + n.i) % %5")
               .arg(Day(), Pick(customers, QStringLiteral("n.i")), Pick(towns, QStringLiteral("n.jarmu")),
                    Pick(towns, QStringLiteral("n.jarmu + n.i + 1")))
               .arg(Employees),
           Trips);
    transaction.commit();
    log << "  generated in " << timer.elapsed() << " ms\n";
    log.flush();
}

}  // namespace FleetGenerator
