// Generates a fleet of 1,000 vehicles with ten years of records in a temporary
// database and times the totals rebuild and the opening of a long refuelling list.
// Run by hand: bench_totals [vehicles]
#include "Database.h"
#include "DbTable.h"
#include "Globals.h"
#include "TotalsLogic.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Generate() gives this vehicle the long list and main() opens it by the same key, so the key has
// to exist in jarmu.
constexpr int LongListVehicle = 1;
constexpr int LongListRows = 10000;

// One stream serves the whole program; it buffers, hence the flush() calls that make progress
// visible before long steps.
QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

// Appends perVehicle rows (LongListRows for the first vehicle when longList) to every
// vehicle, interleaved in time as a fleet enters them. The select list may use n.i
// (0-based row of the vehicle), cnt (rows of the vehicle) and jarmu.jarmu.
void Generate(QSqlDatabase db, const QString &table, const QString &columns, const QString &select,
              int perVehicle, bool longList = false)
{
    QElapsedTimer timer;
    timer.start();
    // The row count per vehicle as SQL text: a plain number, or a CASE that yields 10000 for
    // vehicle 1 and perVehicle for the others.
    const QString count = longList ? QStringLiteral("CASE WHEN jarmu.jarmu=%1 THEN %2 ELSE %3 END")
                                         .arg(LongListVehicle).arg(LongListRows).arg(perVehicle)
                                   : QString::number(perVehicle);
    // The recursion counts from 0 to maxRows - 1, enough for the longest list, and the join
    // condition cuts each vehicle off at its own count. With 1,000 vehicles and 1,000 rows each,
    // the long list makes it 999 * 1,000 + 10,000 = 1,009,000 rows. Ordering by n.i first gives
    // the interleaving: row 0 of every vehicle, then row 1. The subquery is named n again, so
    // select lists can read n.i, n.cnt and n.jarmu.
    const int maxRows = longList ? LongListRows : perVehicle;
    // Statement text from the benchmark's own constants only.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
        "INSERT INTO %2 (%3) SELECT %4 FROM (SELECT n.i AS i, jarmu.jarmu AS jarmu, %5 AS cnt "
        "FROM n JOIN jarmu ON n.i < %5 ORDER BY n.i, jarmu.jarmu) AS n")
        .arg(maxRows - 1).arg(table, columns, select, count);
    Database::Exec(db, sql);
    QSqlQuery rows = Database::Query(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    rows.next();
    Out() << "  " << table << ": " << rows.value(0).toLongLong() << " rows, "
          << timer.elapsed() << " ms\n";
    Out().flush();
}

// A day of the ten years 2015-2024 for row i of cnt.
QString Day(const QString &offset = QString())
{
    // Integer division spreads the rows evenly: with cnt 1000, row 1 falls 3 days and row 999
    // falls 3646 days after the start. The offset is a further date() modifier and brings its own
    // leading comma.
    return QStringLiteral("date('2015-01-01', '+' || (n.i * 3650 / n.cnt) || ' days'%1)").arg(offset);
}

void GenerateFleet(QSqlDatabase db, int vehicles)
{
    // One transaction covers all the inserts, sparing a commit for each statement.
    Transaction transaction(db);
    // Vehicles come first because Generate() joins every other table to jarmu. The recursion
    // yields 1 before it tests the limit, so even a count of 0 inserts one vehicle.
    Database::Exec(db, QStringLiteral(
        "WITH RECURSIVE v(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM v WHERE i<:count) "
        "INSERT INTO jarmu (marka, tipus, rendszam, kmora, benzin) "
        "SELECT 1 + i % 26, 'Teszt', printf('TST-%04d', i), 0, 1 + i % 3 FROM v"),
        {{QStringLiteral("count"), vehicles}});
    // Each refuelling opens at the reading where the previous one closed: row 2 runs from 1000 to
    // 1500. Its total is litres times 600, so 37 litres cost 22200.
    Generate(db, QStringLiteral("fogyaszt"),
             QStringLiteral("jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter, ear, ar, szlaszam"),
             QStringLiteral("n.jarmu, %1, n.i * 500, n.i * 500 + 500, 1, 35 + n.i % 10, 600, "
                            "(35 + n.i % 10) * 600, 'SZ-' || n.i").arg(Day()),
             1000, true);
    Generate(db, QStringLiteral("javit"), QStringLiteral("jarmu, rovid, szerviz, datum, ar"),
             QStringLiteral("n.jarmu, 'Javítás', 1, %1, 20000 + n.i * 100").arg(Day()), 50);
    Generate(db, QStringLiteral("autopalya"), QStringLiteral("jarmu, datum_tol, datum_ig, megj, ar"),
             QStringLiteral("n.jarmu, %1, %2, 'Heti', 5000").arg(Day(), Day(QStringLiteral(", '+9 days'"))),
             20);
    Generate(db, QStringLiteral("egyeb"), QStringLiteral("jarmu, rovid, datum, ar"),
             QStringLiteral("n.jarmu, 'Mosás', %1, 3000").arg(Day()), 30);
    Generate(db, QStringLiteral("jarmu_kotelezo_datum"),
             QStringLiteral("jarmu, kotelezo, datum, dat_lejar, ar"),
             QStringLiteral("n.jarmu, 1 + n.i % 5, %1, %2, 40000")
                 .arg(Day(), Day(QStringLiteral(", '+1 year'"))), 30);
    Generate(db, QStringLiteral("jarmu_muvelet_datum"),
             QStringLiteral("jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar"),
             QStringLiteral("n.jarmu, 1 + n.i % 4, %1, %2, n.i * 1000, n.i * 1000 + 15000, 25000")
                 .arg(Day(), Day(QStringLiteral(", '+1 year'"))), 40);
    transaction.commit();
}

template<typename Fn>
qint64 TimeMs(Fn fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return timer.elapsed();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    G().ProgramFolder = QCoreApplication::applicationDirPath();
    const int vehicles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    // Declared outside the try block, so the folder outlives the database handle and is deleted
    // only when main() returns.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    try {
        Database::CreateNew(dir.path());
        QSqlDatabase db = Database::Open(dir.path());

        Out() << "Generating " << vehicles << " vehicles with ten years of records...\n";
        Out().flush();
        GenerateFleet(db, vehicles);

        const QString folder = TotalsSqlFolder();
        for (int run = 1; run <= 3; ++run) {
            // Only the rebuild is timed; the row count is read afterwards.
            const qint64 ms = TimeMs([&] { RebuildTotals(db, 2024, folder); });
            QSqlQuery rows = Database::Query(db, QStringLiteral("SELECT COUNT(*) FROM tmpossz"));
            rows.next();
            Out() << "RebuildTotals run " << run << ": " << ms << " ms (" << rows.value(0).toInt()
                  << " rows)\n";
        }

        for (int run = 1; run <= 3; ++run) {
            int rows = 0;
            const qint64 ms = TimeMs([&] {
                // The table is created and destroyed within the timed call, so each run opens the
                // list afresh.
                DbTable refuellings(QStringLiteral("fogyaszt.DB"), nullptr, db);
                refuellings.orderBy(QStringLiteral("fogyaszt"));
                refuellings.setVehicleFilter(LongListVehicle);
                refuellings.open();
                rows = refuellings.recordCount();
            });
            Out() << "Open refuelling list of vehicle " << LongListVehicle << " run " << run << ": "
                  << ms << " ms (" << rows << " rows)\n";
        }
    } catch (const DbError &error) {
        Out() << "Error: " << error.message() << "\n";
        return 1;
    }
    Database::Close();
    return 0;
}
