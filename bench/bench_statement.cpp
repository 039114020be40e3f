// Times the import of a fuel-card statement of 10,000 lines over 500 vehicles: the
// preview (the file read, its lines read, vehicles and fuels found, every line
// judged) and the storing of the accepted lines as one batch, beside a bare SQLite
// insert of the same rows, and prints the figures and their ratio. Run by
// scripts/bench.sh; by hand: bench_statement [lines] [vehicles].

#include "core/Database.h"
#include "Globals.h"
#include "TableFile.h"
#include "statement/StatementBatch.h"
#include "statement/StatementColumns.h"
#include "statement/StatementLine.h"
#include "statement/StatementMatcher.h"
#include "statement/StatementPreview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// The values of one refuelling before formatting: WriteStatement turns them into statement text,
// BareInsert binds them directly, so both sides time the same data.
struct Row
{
    int vehicle;
    QDate day;
    double litres;
    double price;
    QString invoice;
    int odometer;
};

// Line i of the statement: the vehicles in turn, each a line every few days of the
// month, the odometer growing.
Row RowOf(int i, int vehicles)
{
    const int vehicle = i % vehicles + 1;
    const int round = i / vehicles;
    // The integer division spreads the rounds over the month: 10,000 lines over 500 vehicles make
    // rounds 0 to 19, and round 19 lands 19 * 29 / 20 = 27 days on, on 28 November. More than 21
    // rounds run into December. The odometer rises by 400 a round, so vehicle 1 reads 100401, then
    // 100801. The invoice number is padded to ten digits and differs on each line.
    return {vehicle,
            QDate(2026, 11, 1).addDays(round * 29 / 20),
            30.0 + (i * 7) % 30 + 0.37,
            600.0 + (i % 9) * 1.5,
            QStringLiteral("MOL-2026/%1").arg(i, 10, 10, QChar(u'0')),
            100000 + (round + 1) * 400 + vehicle};
}

bool WriteStatement(const QString &path, int lines, int vehicles)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // These headings are what StatementColumns::ForHeader gets to work out the columns from, so
    // their order must agree with the fields written below.
    QByteArray text = "Dátum;Rendszám;Termék;Mennyiség;Egységár;Bruttó összeg;Számlaszám;Kút;Km óra\r\n";
    for (int i = 0; i < lines; ++i) {
        const Row row = RowOf(i, vehicles);
        text += QStringLiteral("%1 07:%2;MFL-%3;Gázolaj;%4;%5;%6;%7;MOL Székesfehérvár, Budai út 1.;%8\r\n")
                    .arg(row.day.toString(QStringLiteral("yyyy.MM.dd")))
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(row.vehicle + 1000)
                    .arg(QString::number(row.litres, 'f', 2).replace(u'.', u','))
                    .arg(QString::number(row.price, 'f', 2).replace(u'.', u','))
                    .arg(QString::number(row.litres * row.price, 'f', 2).replace(u'.', u','))
                    .arg(row.invoice)
                    .arg(row.odometer)
                    .toUtf8();
    }
    return file.write(text) == text.size();
}

bool Check(int rc, sqlite3 *db)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    return false;
}

// The same refuellings through SQLite's own interface: one transaction, one prepared
// statement, the readings worked out beforehand.
qint64 BareInsert(const QString &folder, int lines, int vehicles)
{
    Database::CreateNew(folder);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(Database::FilePath(folder)).constData(), &db) != SQLITE_OK)
        return -1;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, ear, ar, szlaszam, "
        "liter, tankimport) VALUES (?,?,?,?,1,?,?,?,?,1)",
        -1, &insert, nullptr);
    // The last closing reading of each vehicle, indexed by its number; vehicles count from 1, so
    // slot 0 stays unused. It starts at 100000, the reading main gives each vehicle.
    QList<int> last(vehicles + 1, 100000);
    for (int i = 0; i < lines; ++i) {
        const Row row = RowOf(i, vehicles);
        const QByteArray day = row.day.toString(Qt::ISODate).toUtf8();
        const QByteArray invoice = row.invoice.toUtf8();
        sqlite3_bind_int(insert, 1, row.vehicle);
        sqlite3_bind_text(insert, 2, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        // The opening reading is the vehicle's previous closing one: vehicle 1 gets 100000 to
        // 100401, then 100401 to 100801. This relies on the rows of a vehicle coming in ascending
        // order.
        sqlite3_bind_int(insert, 3, last.at(row.vehicle));
        sqlite3_bind_int(insert, 4, row.odometer);
        sqlite3_bind_double(insert, 5, row.price);
        sqlite3_bind_double(insert, 6, row.litres * row.price);
        sqlite3_bind_text(insert, 7, invoice.constData(), int(invoice.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 8, row.litres);
        if (!Check(sqlite3_step(insert), db))
            return -1;
        // A stepped statement has to be reset before new values can be bound to it.
        sqlite3_reset(insert);
        last[row.vehicle] = row.odometer;
    }
    // Finalizing comes before the close, since sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 elapsed = timer.elapsed();
    sqlite3_close(db);
    return elapsed;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int vehicles = argc > 2 ? QByteArray(argv[2]).toInt() : 500;
    QTemporaryDir work;
    // Points the settings at the temporary folder before the first database call, so the run does
    // not depend on an ini file of the user.
    G().IniFileName = work.filePath(QStringLiteral("flottix.ini"));
    const QString statement = work.filePath(QStringLiteral("kivonat.csv"));
    if (!WriteStatement(statement, lines, vehicles))
        return 1;

    const QString folder = work.filePath(QStringLiteral("adat"));
    Database::CreateNew(folder);
    QSqlDatabase db = Database::Open(folder);
    // One transaction around the whole fleet saves a commit per vehicle. This setup is not timed.
    Database::Exec(db, QStringLiteral("BEGIN"));
    // Plates run from MFL-1001 upwards to match the statement. The fuel key is looked up by name,
    // so it need not be known here.
    for (int v = 1; v <= vehicles; ++v)
        Database::Exec(db,
                       QStringLiteral("INSERT INTO jarmu (rendszam, kmora, benzin) VALUES (:r, 100000, "
                                      "(SELECT benzin FROM benzin WHERE benzin_nev = 'Gázolaj'))"),
                       {{QStringLiteral("r"), QStringLiteral("MFL-%1").arg(v + 1000)}});
    Database::Exec(db, QStringLiteral("COMMIT"));

    try {
        QElapsedTimer timer;
        // The preview figure covers everything from reading the file to judging the lines,
        // including the construction of the matcher.
        timer.start();
        const TableFile table = TableFile::Read(statement, {});
        const StatementColumns columns = StatementColumns::ForHeader(table.header);
        QList<StatementLine> read;
        read.reserve(table.rows.size());
        for (const ReadRow &row : table.rows)
            read.append(StatementLine::Read(row, columns));
        // Built on the open database, so the vehicles have to be stored by now for the plates to
        // be found.
        const StatementMatcher matcher(db);
        const StatementPreview preview(db, matcher, read);
        const qint64 previewed = timer.elapsed();
        QList<StatementPreview::Line> accepted;
        for (const StatementPreview::Line &line : preview.lines()) {
            if (line.status == StatementPreview::New || line.status == StatementPreview::Older)
                accepted.append(line);
        }
        // The store is compared with a bare insert of all lines, so a single line left out would
        // make the two figures incomparable; the run ends instead.
        if (accepted.size() != lines) {
            std::fprintf(stderr, "only %lld of %d lines accepted: %s\n", static_cast<long long>(accepted.size()), lines,
                         qPrintable(preview.lines().first().reason));
            return 1;
        }
        timer.restart();
        // The file's hash is worked out while the arguments are built, after the restart, so it
        // counts towards the storing time.
        StoreStatement(
            db, {QStringLiteral("kivonat.csv"), FileSha256(statement), QStringLiteral("bench"), lines, {}},
            accepted);
        const qint64 stored = timer.elapsed();
        const qint64 bare = BareInsert(work.filePath(QStringLiteral("nyers")), lines, vehicles);
        std::printf("statement of %d lines over %d vehicles\n", lines, vehicles);
        std::printf("  preview (read, match, judge): %lld ms (goal <= 1000 ms)\n", static_cast<long long>(previewed));
        std::printf("  store as one batch:           %lld ms (goal <= 2000 ms)\n", static_cast<long long>(stored));
        std::printf("  bare SQLite insert:           %lld ms\n", static_cast<long long>(bare));
        // A failed bare insert (-1) or one under a millisecond (0) gives no ratio.
        if (bare > 0)
            std::printf("  ratio store / bare insert:    %.1f\n", double(stored) / double(bare));
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    // Lets go of this handle first, because Qt complains when a connection is removed while a
    // QSqlDatabase copy still refers to it.
    db = QSqlDatabase();
    Database::Close();
    return 0;
}
