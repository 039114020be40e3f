#include "AppError.h"
#include "core/Database.h"
#include "jobs/DatabaseTransfer.h"
#include "JobRecorder.h"
#include "core/Schema.h"
#include "TestBed.h"
#include "core/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString SourceConnection = QStringLiteral("transfer-test-source");
const QString CheckConnection = QStringLiteral("transfer-test-check");

// Rows of the fixture per table; the last AUTOINC key given in every table.
constexpr int FixtureRows = 24;
constexpr qint64 HighestKey = 2100000000;

// Text keys in an order that differs between code points and the Hungarian collation,
// and upper and lower case of the same name.
const QStringList TextKeys = {"ödön", "Ödön", "ÖDÖN", "Zoltán", "Ádám", "adam", "Éva", "eva", "Őze", "Üllő"};

const QList<double> Floats = {0.1, 1234.5, 1e-7, -3.25, 1.0 / 3.0, 123456789.125, 0.0, 2.5e15};
const QStringList Dates = {"2018-05-14", "1999-12-31", "2024-02-29", "1900-01-01"};

// A value of the fixture for field in row r: accents, empty texts and NULLs apart,
// floats that have no exact binary form, dates, negative and large numbers.
QVariant FixtureValue(const TableDef &def, const FieldDef &field, int r, int tableIndex)
{
    const bool key = def.key.contains(field.name);
    if (key) {
        if (field.type == FieldType::AutoInc)
            return r == FixtureRows - 1 ? HighestKey : 1000000 + qint64(r) * r * 7919 + tableIndex;
        if (field.type == FieldType::Char)
            return QString(TextKeys.at(r % TextKeys.size()) + QString::number(r)).left(field.size);
        return 100 + r;
    }
    if (r % 6 == 2)
        return QVariant();
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Int:
        return r % 4 == 3 ? -(r * 1234567 % 2000000000) : r * 1234567 % 2000000000;
    case FieldType::Float:
        return Floats.at(r % Floats.size()) * (r % 2 ? 1 : -1);
    case FieldType::Date:
        return Dates.at(r % Dates.size());
    case FieldType::Char:
        if (r % 6 == 1)
            return QStringLiteral("");
        return QString(QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ őű €%1 ").arg(r)).left(field.size);
    case FieldType::Memo:
        if (r % 6 == 1)
            return QStringLiteral("");
        if (r == 5)
            return QString(QStringLiteral("Hosszú szöveg, ű és ő\r\n")).repeated(500);
        return QStringLiteral("Első sor: Őszi ügyintézés 😀\r\nMásodik sor \"idézet\" 'aposztróf' \\ %1").arg(r);
    }
    return QVariant();
}

void InsertFixture(QSqlDatabase db)
{
    int tableIndex = 0;
    for (const TableDef &def : Schema()) {
        ++tableIndex;
        Database::CreateTable(db, def.name);
        for (int r = 0; r < FixtureRows; ++r) {
            QVariantMap values;
            QStringList names;
            QStringList marks;
            for (const FieldDef &field : def.fields) {
                names.append(QuoteIdentifier(field.name));
                marks.append(QLatin1Char(':') + field.name);
                values.insert(field.name, FixtureValue(def, field, r, tableIndex));
            }
            Database::Exec(db, "INSERT INTO " + QuoteIdentifier(def.name) + " (" + names.join(',') + ") VALUES ("
                                   + marks.join(',') + ")",
                           values);
        }
    }
    // A table of many rows: copied in several groups and read in several chunks.
    {
        Transaction transaction(db);
        for (int i = 0; i < 2500; ++i)
            Database::Exec(db, "INSERT INTO utnyilv (utnyilv, jarmu, datum, kihez, km) VALUES (:k, :j, :d, :n, :km)",
                           {{"k", 3000000 + i}, {"j", i % 7}, {"d", QDate(2018, 5, 14).addDays(i)},
                            {"n", QString("Ügyfél %1").arg(i)}, {"km", i * 13}});
        transaction.commit();
    }
    // A key given and deleted since: a moved database must not give it again.
    Database::Exec(db, "INSERT INTO fogyaszt (fogyaszt, jarmu) VALUES (:k, 1)", {{"k", HighestKey + 50}});
    Database::Exec(db, "DELETE FROM fogyaszt WHERE fogyaszt = :k", {{"k", HighestKey + 50}});
    // A table emptied: its counter goes on after the keys it gave.
    Database::Exec(db, "DELETE FROM jarmutip");
}

// A new SQLite database with the fixture in folder.
void CreateSource(const QString &folder)
{
    Database::CreateNew(folder);
    {
        QSqlDatabase db = Database::Open(folder, SourceConnection);
        InsertFixture(db);
    }
    Database::Close(SourceConnection);
}

// Every row of every table of db as text (NULL marked), in key order.
QMap<QString, QStringList> AllRows(QSqlDatabase db)
{
    QMap<QString, QStringList> tables;
    for (const QString &table : Database::TableNames(db)) {
        const TableDef *def = FindTable(table);
        QStringList keys;
        for (const QString &key : def->key)
            keys.append(QuoteIdentifier(key));
        QSqlQuery query =
            Database::Query(db, "SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY " + keys.join(','));
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < def->fields.size(); ++i)
                values.append(query.isNull(i) ? QStringLiteral("<NULL>")
                                              : QString::fromLatin1(query.value(i).typeName()) + ':'
                                        + query.value(i).toString());
            rows.append(values.join('|'));
        }
        tables.insert(table, rows);
    }
    return tables;
}

// A file's bytes and time of change.
QString FileState(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()) + '@'
        + QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

// The checksum of every table of location that the schema knows.
QMap<QString, TableChecksum> Checksums(const DbLocation &location)
{
    QMap<QString, TableChecksum> sums;
    {
        QSqlDatabase db = Database::Connect(location, CheckConnection);
        for (const QString &table : Database::TableNames(db)) {
            if (const TableDef *def = FindTable(table))
                sums.insert(table, ChecksumTable(db, *def));
        }
    }
    Database::Close(CheckConnection);
    return sums;
}

QStringList TablesOf(const DbLocation &location)
{
    QStringList tables;
    {
        QSqlDatabase db = Database::Connect(location, CheckConnection);
        tables = Database::TableNames(db);
    }
    Database::Close(CheckConnection);
    return tables;
}

// The key a new row of table gets (the row is stored).
qint64 NextKey(const DbLocation &location, const QString &table, const QString &nameField)
{
    qint64 key = 0;
    {
        QSqlDatabase db = Database::Connect(location, CheckConnection);
        const QString keyField = FindTable(table)->key.first();
        Database::Exec(db, "INSERT INTO " + table + " (" + nameField + ") VALUES ('új')");
        QSqlQuery query = Database::Query(db, "SELECT MAX(" + keyField + ") FROM " + table);
        key = query.next() ? query.value(0).toLongLong() : -1;
    }
    Database::Close(CheckConnection);
    return key;
}

// A job whose window fails after a number of steps: the move stops midway.
class FailingProgress : public JobRecorder
{
public:
    explicit FailingProgress(int failAt) : m_failAt(failAt) {}
    void advance(int steps) override
    {
        JobRecorder::advance(steps);
        if (++m_calls == m_failAt)
            throw AppError(QStringLiteral("Megszakítva"));
    }

private:
    int m_failAt;
    int m_calls = 0;
};

}  // namespace

// Cases with a server skip without the test server (FLOTTIX_TEST_PG).
#define REQUIRE_SERVER() \
    do { \
        if (!m_server) \
            QSKIP(qPrintable(TestBed::Unavailable(DbEngine::PostgreSQL))); \
    } while (false)

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sqliteToPostgresAndBack();
    void sqliteToSqlite();
    void progressAndStatus();
    void occupiedTargetRefused_data();
    void occupiedTargetRefused();
    void failureMidwayLeavesNoTarget_data();
    void failureMidwayLeavesNoTarget();
    void changedSourceRefused_data();
    void changedSourceRefused();
    void checksumCanonical();

private:
    DbLocation sqlite(const QString &name) const { return DbLocation::SQLiteFolder(m_bed->filePath(name)); }

    std::unique_ptr<TestBed> m_bed;
    bool m_server = false;
};

void TestTransfer::init()
{
    m_server = TestBed::Unavailable(DbEngine::PostgreSQL).isEmpty();
    // The bed's own database is an empty one on the test server: the target of a move.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase,
                                      m_server ? DbEngine::PostgreSQL : DbEngine::SQLite);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
}

void TestTransfer::cleanup()
{
    Database::Close(SourceConnection);
    Database::Close(CheckConnection);
    m_bed.reset();
}

// SQLite → PostgreSQL → SQLite: every table arrives with its keys and values, compares
// equal by count, checksum and row by row, and the key counters go on where the source
// left them.
void TestTransfer::sqliteToPostgresAndBack()
{
    REQUIRE_SERVER();
    const DbLocation first = sqlite("elso");
    const DbLocation server = m_bed->location();
    const DbLocation second = sqlite("masodik");
    CreateSource(first.folder);
    const QString sourceFile = Database::FilePath(first.folder);
    const QString before = FileState(sourceFile);

    JobRecorder progress;
    const QList<TransferredTable> there = TransferDatabase(first, server, progress);
    QCOMPARE(progress.errors, QStringList());
    QCOMPARE(FileState(sourceFile), before);
    QVERIFY(!QFileInfo::exists(sourceFile + "-journal"));
    const QMap<QString, TableChecksum> onServer = Checksums(server);

    JobRecorder back;
    const QList<TransferredTable> home = TransferDatabase(server, second, back);
    // The server, now the source, is as it was.
    const QMap<QString, TableChecksum> serverAfter = Checksums(server);
    QCOMPARE(serverAfter.keys(), onServer.keys());
    for (const QString &table : onServer.keys())
        QCOMPARE(serverAfter.value(table).sha256, onServer.value(table).sha256);

    QStringList all;
    for (const TableDef &def : Schema())
        all.append(def.name);
    for (const QList<TransferredTable> *results : {&there, &home}) {
        QStringList tables;
        for (const TransferredTable &table : *results) {
            tables.append(table.table);
            QVERIFY2(table.equal(), qPrintable(table.table));
            QCOMPARE(table.sourceChecksum.size(), 64);
        }
        QCOMPARE(tables, all);
    }

    // Table by table: the first file, the server and the second file agree.
    const QMap<QString, TableChecksum> original = Checksums(first);
    const QMap<QString, TableChecksum> returned = Checksums(second);
    QCOMPARE(original.keys(), all);
    QCOMPARE(returned.keys(), all);
    for (const QString &table : all) {
        QCOMPARE(onServer.value(table).rows, original.value(table).rows);
        QCOMPARE(onServer.value(table).sha256, original.value(table).sha256);
        QCOMPARE(returned.value(table).rows, original.value(table).rows);
        QCOMPARE(returned.value(table).sha256, original.value(table).sha256);
    }
    QCOMPARE(original.value("fogyaszt").rows, qint64(FixtureRows));
    QCOMPARE(original.value("jarmutip").rows, qint64(0));
    QCOMPARE(original.value("utnyilv").rows, qint64(FixtureRows + 2500));

    // Row by row, with the types Qt reads (both are SQLite files).
    QMap<QString, QStringList> a;
    QMap<QString, QStringList> b;
    {
        QSqlDatabase one = Database::Open(first.folder, SourceConnection);
        QSqlDatabase two = Database::Open(second.folder, CheckConnection);
        a = AllRows(one);
        b = AllRows(two);
        QCOMPARE(Database::IndexNames(two, "dolgozo"), Database::IndexNames(one, "dolgozo"));
        QCOMPARE(Database::IndexNames(two, "fogyaszt"), Database::IndexNames(one, "fogyaszt"));
    }
    Database::Close(SourceConnection);
    Database::Close(CheckConnection);
    QCOMPARE(b.keys(), a.keys());
    for (const QString &table : a.keys())
        QCOMPARE(b.value(table), a.value(table));
    QVERIFY(a.value("fogyaszt").join('\n').contains("Árvíztűrő tükörfúrógép ŐŰ"));
    QVERIFY(a.value("jarmu_kotelezo_datum").join('\n').contains("😀"));

    // A new row gets the next key: neither a stored one nor the deleted one.
    QCOMPARE(NextKey(second, "fogyaszt", "szlaszam"), HighestKey + 51);
    QCOMPARE(NextKey(server, "fogyaszt", "szlaszam"), HighestKey + 51);
    QCOMPARE(NextKey(second, "benzin", "benzin_nev"), HighestKey + 1);
    QCOMPARE(NextKey(server, "jarmutip", "jarmutip_nev"), HighestKey + 1);
    QCOMPARE(NextKey(second, "jarmutip", "jarmutip_nev"), HighestKey + 1);
}

// To another SQLite folder (made when missing); the move needs no server.
void TestTransfer::sqliteToSqlite()
{
    const DbLocation source = sqlite("forras");
    const DbLocation target = sqlite("uj/mappa");
    CreateSource(source.folder);
    // A table of the user's own: not the program's, it stays behind and is named.
    {
        QSqlDatabase db = Database::Open(source.folder, SourceConnection);
        Database::Exec(db, "CREATE TABLE sajat (a TEXT)");
    }
    Database::Close(SourceConnection);
    JobRecorder progress;
    const QList<TransferredTable> results = TransferDatabase(source, target, progress);
    QCOMPARE(results.size(), Schema().size());
    QCOMPARE(progress.infos, QStringList{"A forrás adatbázis következő tábláit a program nem ismeri, ezek nem "
                                         "kerültek át: sajat"});
    QCOMPARE(Checksums(target).keys(), Checksums(source).keys());
    QCOMPARE(TablesOf(target).size(), Schema().size());
    for (const TransferredTable &table : results)
        QVERIFY2(table.equal(), qPrintable(table.table));
    // Only the database file: nothing of the building left beside it.
    QCOMPARE(QDir(target.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{Database::FileName});
    QCOMPARE(NextKey(target, "fogyaszt", "szlaszam"), HighestKey + 51);
}

// The bar counts every row twice (copy and check), the status line names the table.
void TestTransfer::progressAndStatus()
{
    const DbLocation source = sqlite("forras");
    CreateSource(source.folder);
    qint64 rows = 0;
    for (const TableChecksum &sum : Checksums(source))
        rows += sum.rows;
    JobRecorder progress;
    TransferDatabase(source, sqlite("cel"), progress);
    QCOMPARE(progress.maximumSet, int(2 * rows));
    QCOMPARE(progress.position, 1 + int(2 * rows));
    QVERIFY(progress.statuses.contains("Áttöltés: fogyaszt"));
    QVERIFY(progress.statuses.contains("Ellenőrzés: fogyaszt"));
    QVERIFY(progress.statuses.indexOf("Áttöltés: utnyilv") < progress.statuses.indexOf("Ellenőrzés: autopalya"));
}

void TestTransfer::occupiedTargetRefused_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("SQLite file") << false;
    QTest::newRow("server database with tables") << true;
}

// A target that holds a database is refused and stays as it was.
void TestTransfer::occupiedTargetRefused()
{
    QFETCH(bool, server);
    if (server)
        REQUIRE_SERVER();
    const DbLocation source = sqlite("forras");
    CreateSource(source.folder);
    const DbLocation target = server ? m_bed->location() : sqlite("cel");
    Database::CreateNew(target);
    const QMap<QString, TableChecksum> before = Checksums(target);
    const QString fileBefore = server ? QString() : FileState(Database::FilePath(target.folder));

    JobRecorder progress;
    try {
        TransferDatabase(source, target, progress);
        QFAIL("an occupied target was written");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(server ? "már tartalmaz táblákat" : "már van adatbázis"), qPrintable(e.message()));
    }
    const QMap<QString, TableChecksum> after = Checksums(target);
    QCOMPARE(after.keys(), before.keys());
    for (const QString &table : before.keys())
        QCOMPARE(after.value(table).sha256, before.value(table).sha256);
    if (!server) {
        QCOMPARE(FileState(Database::FilePath(target.folder)), fileBefore);
        QCOMPARE(QDir(target.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{Database::FileName});
    }
}

void TestTransfer::failureMidwayLeavesNoTarget_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("new SQLite folder") << false << false;
    QTest::newRow("existing SQLite folder") << false << true;
    QTest::newRow("server") << true << false;
}

// Stopped midway: the target has no table (no file, and a folder made for it is gone);
// the source is untouched.
void TestTransfer::failureMidwayLeavesNoTarget()
{
    QFETCH(bool, server);
    QFETCH(bool, folderExists);
    if (server)
        REQUIRE_SERVER();
    const DbLocation source = sqlite("forras");
    CreateSource(source.folder);
    const QString before = FileState(Database::FilePath(source.folder));
    const DbLocation target = server ? m_bed->location() : sqlite("cel");
    if (folderExists)
        QVERIFY(QDir().mkpath(target.folder));

    FailingProgress progress(10);
    try {
        TransferDatabase(source, target, progress);
        QFAIL("the move went on");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QString("Megszakítva"));
    }
    QVERIFY(progress.statuses.contains("Áttöltés: huk"));
    if (server) {
        QCOMPARE(TablesOf(target), QStringList());
    } else {
        QCOMPARE(QFileInfo(target.folder).isDir(), folderExists);
        if (folderExists)
            QCOMPARE(QDir(target.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
    }
    QCOMPARE(FileState(Database::FilePath(source.folder)), before);
    // The target takes a move afterwards.
    JobRecorder again;
    TransferDatabase(source, target, again);
    QCOMPARE(TablesOf(target).size(), Schema().size());
}

void TestTransfer::changedSourceRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("message");
    // A row the server refuses: a text longer than its field, which SQLite keeps.
    QTest::newRow("row the server refuses")
        << "UPDATE jarmu SET rendszam = 'ABC-123-TÚL-HOSSZÚ' WHERE jarmu = 2100000000" << true
        << "Az áttöltés nem sikerült: a(z) „jarmu” tábla adatai nem írhatók a cél adatbázisba.\r\n";
    // A value the server stores otherwise than the source holds it (a date SQLite
    // keeps as typed): the tables compare unequal.
    QTest::newRow("value changed on the way")
        << "UPDATE fogyaszt SET datum = '2018-5-4' WHERE fogyaszt = 2100000000" << true
        << "Az áttöltött adatok eltérnek a forrástól:\r\nfogyaszt: forrás 24 sor (";
    // Tables that are not the program's would lose data: refused before anything.
    QTest::newRow("older version") << "ALTER TABLE jarmu DROP COLUMN tartozek" << false
                                   << "A forrás adatbázis „jarmu” táblájából hiányzik a következő mező: tartozek\r\n";
    QTest::newRow("unknown field") << "ALTER TABLE benzin ADD COLUMN kedvezmeny REAL" << false
                                   << "A forrás adatbázis „benzin” táblájában a program számára ismeretlen mező van: "
                                      "kedvezmeny\r\n";
}

// A source the move cannot carry as it is: the message names the table, the target
// stays without tables (no file), nothing is committed.
void TestTransfer::changedSourceRefused()
{
    QFETCH(QString, change);
    QFETCH(bool, server);
    QFETCH(QString, message);
    if (server)
        REQUIRE_SERVER();
    const DbLocation source = sqlite("forras");
    CreateSource(source.folder);
    {
        QSqlDatabase db = Database::Open(source.folder, SourceConnection);
        Database::Exec(db, change);
    }
    Database::Close(SourceConnection);
    const DbLocation target = server ? m_bed->location() : sqlite("cel");
    JobRecorder progress;
    try {
        TransferDatabase(source, target, progress);
        QFAIL("the move went through");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        if (server)
            QVERIFY(e.message().endsWith("\r\nA cél adatbázisba nem került semmi, a forrás nem változott."));
    }
    if (server)
        QCOMPARE(TablesOf(target), QStringList());
    else
        QVERIFY(!QFileInfo::exists(target.folder));
}

// The canonical form: the same values give the same checksum whatever Qt's type; NULL
// differs from an empty text, 0.1 from 0.1000000001, the order of rows counts.
void TestTransfer::checksumCanonical()
{
    const DbLocation location = sqlite("egy");
    Database::CreateNew(location);
    QSqlDatabase db = Database::Open(location.folder, SourceConnection);
    const TableDef &def = *FindTable("benzin");
    const auto sum = [&] { return ChecksumTable(db, def).sha256; };
    Database::Exec(db, "DELETE FROM benzin");
    const QString empty = sum();
    QCOMPARE(empty, QString(QCryptographicHash::hash("", QCryptographicHash::Sha256).toHex()));
    Database::Exec(db, "INSERT INTO benzin (benzin, benzin_nev, ear) VALUES (1, '', 0.1)");
    const QString emptyText = sum();
    Database::Exec(db, "UPDATE benzin SET benzin_nev = NULL");
    const QString nullText = sum();
    QVERIFY(nullText != emptyText);
    Database::Exec(db, "UPDATE benzin SET benzin_nev = '', ear = 0.1000000001");
    QVERIFY(sum() != emptyText);
    Database::Exec(db, "UPDATE benzin SET ear = 1.0 / 10");
    QCOMPARE(sum(), emptyText);
    // An integer in a REAL column reads as the same number.
    Database::Exec(db, "UPDATE benzin SET ear = 1000");
    const QString thousand = sum();
    Database::Exec(db, "UPDATE benzin SET ear = 1000.0");
    QCOMPARE(sum(), thousand);
    Database::Exec(db, "INSERT INTO benzin (benzin, benzin_nev, ear) VALUES (2, 'b', 2)");
    const QString two = sum();
    Database::Exec(db, "UPDATE benzin SET benzin = 3 WHERE benzin = 1");
    QVERIFY(sum() != two);
    QCOMPARE(ChecksumTable(db, def).rows, qint64(2));
    db = QSqlDatabase();
    Database::Close(SourceConnection);
}

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
