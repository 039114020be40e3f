// Times the Paradox import of a generated folder (1,000 vehicles, 1,000,000
// refuellings written by pxlib) beside a bare SQLite insert of the same rows, and
// prints both and their ratio. A program to run by hand:
//   cmake -S . -B build -DFLOTTIX_BENCH=ON && cmake --build build --target bench_paradox
//   build/fuzz/bench/bench_paradox [refuellings]

#include "core/Database.h"
#include "core/JobProgress.h"
#include "ParadoxFixture.h"
#include "paradox/ParadoxImport.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Swallows progress reports so that no console output is paid for inside the timed import, while
// errors still reach stderr.
class Quiet : public JobProgress
{
public:
    void start(int) override {}
    void advance(int) override {}
    void status(const QString &) override {}
    void error(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void info(const QString &) override {}
};

// The row depends on i alone, so the Paradox fixture and the bare insert get equal data without
// sharing a list. The values stand in the order of the INSERT columns in BareInsert, which picks
// them by index; moving one here means changing the binds there.
QVariantList Refuelling(int i)
{
    // Runs from 1 to 1000 and starts over: i = 999 gives 1000, i = 1000 gives 1 again. The range
    // has to match the vehicles that main writes.
    const int vehicle = i % 1000 + 1;
    // 300 refuellings share a day, so i = 999,999 falls 3333 days after the start, on 16 February
    // 2019.
    const QDate day = QDate(2010, 1, 1).addDays(i / 300);
    return {i + 1, vehicle, day, 1000 + i, 1400 + i, i % 3 + 1, 480.5, 19220.0 + i % 100, "SZ-" + QString::number(i), 40.0};
}

bool Check(int rc, sqlite3 *db)
{
    // A finished INSERT step reports SQLITE_DONE, not SQLITE_OK, so both count as success.
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    return false;
}

// The same rows through SQLite's own interface: one transaction, one prepared statement.
qint64 BareInsert(const QString &folder, int count)
{
    // The empty database is made before the timer starts, so creating it is not part of the
    // figure.
    Database::CreateNew(folder);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(Database::FilePath(folder)).constData(), &db) != SQLITE_OK)
        return -1;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO fogyaszt (fogyaszt, jarmu, datum, kmora_nyito, kmora_zaro, benzin, ear, ar, "
                       "szlaszam, liter) VALUES (?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        // Building the row and converting its date happen inside the timed loop, so their cost is
        // included in the result.
        const QVariantList row = Refuelling(i);
        const QByteArray day = row.at(2).toDate().toString(Qt::ISODate).toUtf8();
        const QByteArray invoice = row.at(8).toString().toUtf8();
        sqlite3_bind_int(insert, 1, row.at(0).toInt());
        sqlite3_bind_int(insert, 2, row.at(1).toInt());
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the byte array dies at the end of
        // this pass while the binding lasts until the next one replaces it.
        sqlite3_bind_text(insert, 3, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, row.at(3).toInt());
        sqlite3_bind_int(insert, 5, row.at(4).toInt());
        sqlite3_bind_int(insert, 6, row.at(5).toInt());
        sqlite3_bind_double(insert, 7, row.at(6).toDouble());
        sqlite3_bind_double(insert, 8, row.at(7).toDouble());
        sqlite3_bind_text(insert, 9, invoice.constData(), int(invoice.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 10, row.at(9).toDouble());
        if (!Check(sqlite3_step(insert), db))
            return -1;
        // Without the reset, the binds of the next row would be rejected as misuse.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The commit belongs to the measured time, because with synchronous=FULL this is where the
    // data is forced to disk.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 elapsed = timer.elapsed();
    sqlite3_close(db);
    return elapsed;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir work;
    const QString old = work.filePath(QStringLiteral("regi"));
    QDir().mkpath(old);

    QElapsedTimer timer;
    timer.start();
    QList<QVariantList> vehicles;
    for (int v = 1; v <= 1000; ++v)
        vehicles.append({v, 1, QStringLiteral("Típus %1").arg(v), QStringLiteral("ABC-%1").arg(v)});
    if (!fixture::WriteTable(old + QStringLiteral("/jarmu.DB"),
                             {{"jarmu", pxfAutoInc, 4}, {"marka", pxfLong, 4}, {"tipus", pxfAlpha, 25}, {"rendszam", pxfAlpha, 10}},
                             vehicles))
        return 1;
    QList<QVariantList> refuellings;
    refuellings.reserve(count);
    for (int i = 0; i < count; ++i)
        refuellings.append(Refuelling(i));
    if (!fixture::WriteTable(old + QStringLiteral("/fogyaszt.DB"), fixture::FieldsOf(*FindTable(QStringLiteral("fogyaszt"))),
                             refuellings))
        return 1;
    // Frees the generated rows before the import is timed, so they do not take up memory beside
    // it.
    refuellings.clear();
    std::printf("folder written by pxlib: %lld ms\n", static_cast<long long>(timer.elapsed()));

    const QString target = work.filePath(QStringLiteral("uj"));
    Database::CreateNew(target);
    Quiet progress;
    timer.restart();
    // The callback answers yes to every question, so the import runs through without anyone at the
    // keyboard.
    const ImportResult result = RunParadoxImport(target, old, progress,
                                                 [](ImportQuestion, const QString &) { return true; });
    const qint64 imported = timer.elapsed();
    qint64 rows = 0;
    for (const ImportedTable &table : result.tables)
        rows += table.written;
    const qint64 bare = BareInsert(work.filePath(QStringLiteral("nyers")), count);
    std::printf("import of %lld rows (%d refuellings): %lld ms\n", static_cast<long long>(rows), count,
                static_cast<long long>(imported));
    std::printf("bare SQLite insert of the refuellings: %lld ms\n", static_cast<long long>(bare));
    // No ratio is printed when the bare insert failed (-1) or took less than a millisecond (0),
    // which also avoids dividing by zero. 6000 ms against 2000 ms would print 3.00.
    if (bare > 0)
        std::printf("ratio import / bare insert: %.2f\n", double(imported) / double(bare));
    return 0;
}
