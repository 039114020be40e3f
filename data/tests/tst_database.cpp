/*
 * Runs the Database functions, DbTable and Transaction against a real database that init() creates
 * anew for each test and cleanup() takes away again. A test acts through the member connection
 * m_db or a DbTable on it, then reads the stored rows back with plain SQL through Column() and
 * Count(), so a value merely held in a table object does not pass for a stored one. The _data
 * functions supply the rows of the tests they are named after. The engine is fixed when the test
 * object is built, so one run covers one engine. Connections are known by name, and a QSqlDatabase
 * value must be let go before its name is closed.
 */
#include "core/Database.h"
#include "core/DbTable.h"
#include "core/Schema.h"
#include "core/Transaction.h"
#include "TestBed.h"

#include <QFile>
#include <QMutex>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The tests' connection has a name of its own, so the unnamed main connection stays closed.
// execSqlUsesMainConnection() relies on this when it expects ExecSql() to throw.
const QString Connection = QStringLiteral("database-test");

// Gives the first column of each result row, in result order. With no rows the list is empty, and
// value(0) on it is an invalid QVariant that reads as 0 or as empty text; a caller that must tell
// a missing row from a zero has to check the size.
QVariantList Column(QSqlDatabase db, const QString &sql, const QVariantMap &params = {})
{
    QSqlQuery query = Database::Query(db, sql, params);
    QVariantList values;
    while (query.next())
        values.append(query.value(0));
    return values;
}

// The name is pasted in after FROM, so a condition may follow it, as in valuesAndDates() with
// "javit WHERE ar IS NULL". COUNT(*) returns one row even for an empty table.
int Count(QSqlDatabase db, const QString &table)
{
    // table comes from the tests' own constants
    return Column(db, "SELECT COUNT(*) FROM " + table).value(0).toInt();
}

// Values as text: a DATE column reads as QDate on PostgreSQL, as text on SQLite.
QStringList Texts(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &value : values)
        texts.append(value.toString());
    return texts;
}

// Reads the field in the table's present row order, which is how the sorting tests see the effect
// of orderBy(). Rows that are still pending would be included.
QStringList Names(DbTable &table, const QString &field)
{
    QStringList names;
    for (int row = 0; row < table.recordCount(); ++row)
        names.append(table.value(row, field).toString());
    return names;
}

}  // namespace

// Tests of the SQLite database file itself.
#define REQUIRE_SQLITE() \
    do { \
        if (m_engine != DbEngine::SQLite) \
            QSKIP("about the SQLite database file"); \
    } while (false)

// Every test runs on SQLite and, in the "_pg" run, on PostgreSQL (the test server of
// FLOTTIX_TEST_PG; without it that run is skipped), with the same assertions. The
// few about the SQLite file itself skip on PostgreSQL.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of declaration. init() and cleanup() go round
    // each test, and for a test with a _data function round each data row, so no row sees what the
    // row before it stored.
    void initTestCase();
    void init();
    void cleanup();

    void newDatabaseMatchesSchema();
    void firstConnectionCreatesContent();
    void firstConnectionsAtOnceCreateContentOnce();
    void autoKeyContinuesAfterImportedKeys_data();
    void autoKeyContinuesAfterImportedKeys();
    void hungarianSearch_data();
    void hungarianSearch();
    void unreachableServer_data();
    void unreachableServer();

    void openMissingFile();
    void openDamagedFile();
    void openSetsConnection_data();
    void openSetsConnection();
    void execSqlUsesMainConnection();
    void seedRows();
    void seedFuelsAndBrands();

    void autoIncFirstKeyReadableAfterPost();
    void autoIncKeyFoundWhenRowsMove();
    void autoIncNeverReused();
    void primaryKeyRefusesDuplicate_data();
    void primaryKeyRefusesDuplicate();
    void columnsCompareExactly();

    void collation_data();
    void collation();
    void hungarianOrder();
    void caseTiesInKeyOrder_data();
    void caseTiesInKeyOrder();
    void orderBy_data();
    void orderBy();
    void orderByUnknownFieldThrows();
    void locate_data();
    void locate();
    void vehicleFilter();
    void recordCountFetchesAll();

    void textCutAtCharacterBoundary();
    void createNewLeavesOnlyTheComplete_data();
    void createNewLeavesOnlyTheComplete();
    void holdsDatabase_data();
    void holdsDatabase();
    void cancelNewRow();
    void cancelEdit();
    void postEdit();
    void deleteRow();
    void valuesAndDates();
    void charFieldsAreCut();
    void lostConnectionFoundAndOpenedAgain();
    void typedTextStoredAlike_data();
    void typedTextStoredAlike();

    void execWithParameters_data();
    void execWithParameters();
    void execErrorCarriesEngineMessage();
    void execAllRunsInOrder_data();
    void execAllRunsInOrder();
    void appendByPosition();
    void transactionRollback();
    void transactionCommit();
    void secondWorkstationNoSilentOverwrite();
    void secondWorkstationWaitsForHeldRow();

private:
    // The engine's own wording of a message.
    QString engineText(const QString &sqlite, const QString &postgres) const
    {
        return m_engine == DbEngine::SQLite ? sqlite : postgres;
    }
    // The names go in one by one, so in a dolgozo table without rows they get the keys 1, 2, 3 and
    // so on in list order. Tests that expect fixed keys depend on that.
    void addEmployees(const QStringList &names, const QString &field = "dolgozo_nev");
    void addRefuellings();

    // Set when the object is constructed, before any slot runs, because init() needs it to build
    // the bed.
    const DbEngine m_engine = TestBed::RunEngine();
    // Holds the place where the database lives. It must outlive the connections to it, so
    // cleanup() resets it last.
    std::unique_ptr<TestBed> m_bed;
    // A QSqlDatabase is a shared handle, and a copy still alive keeps the connection in use. Hence
    // cleanup() assigns an empty one before closing by name.
    QSqlDatabase m_db;
};

void TestDatabase::initTestCase()
{
    qInfo("engine: %s", m_engine == DbEngine::SQLite ? "SQLite" : "PostgreSQL");
}

// The bed starts without a database, so CreateNew() itself is exercised before each test. It has
// to come before Open(), which throws FileMissing when there is no SQLite file, as
// openMissingFile() shows.
void TestDatabase::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, m_engine);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    Database::CreateNew(m_bed->location());
    m_db = Database::Open(m_bed->location(), Connection);
}

// The tables, their fields in order and the secondary indexes of the description.
void TestDatabase::newDatabaseMatchesSchema()
{
    // Neither list is sorted before the comparison, so TableNames() must give the shipped tables
    // in the same order as Schema() describes them, with none extra or repeated.
    QStringList shipped;
    for (const TableDef &def : Schema()) {
        if (def.shipped)
            shipped.append(def.name);
    }
    QCOMPARE(Database::TableNames(m_db), shipped);
    for (const TableDef &def : Schema()) {
        if (!def.shipped)
            continue;
        QCOMPARE(Database::FieldNames(m_db, def.name), def.fieldNames());
        // IndexNames() answers in sorted order while the description has its own, so the expected
        // names are sorted first. StoredIndexName() joins table and index name; the index jarmu of
        // fogyaszt becomes fogyaszt__jarmu.
        QStringList indexes;
        for (const IndexDef &index : def.storedIndexes())
            indexes.append(StoredIndexName(def.name, index.name));
        indexes.sort();
        QCOMPARE(Database::IndexNames(m_db, def.name), indexes);
    }
    // One name written out in full, since the loop above builds its expected names with
    // StoredIndexName() and would not notice a change in the naming. The next line covers a table
    // with no secondary index.
    QVERIFY(Database::IndexNames(m_db, "fogyaszt").contains("fogyaszt__jarmu"));
    QCOMPARE(Database::IndexNames(m_db, "jarmu"), QStringList());

    // A table made on request gets its indexes too, and the index rebuild keeps them.
    QVERIFY(Database::CreateTable(m_db, "programok"));
    QVERIFY(Database::TableNames(m_db).contains("programok"));
    // Five is the number of stored indexes of dolgozo. The same number after the rebuild shows
    // that none was lost or doubled, and DropIndexes() then leaves an empty list.
    Database::RebuildIndexes(m_db, "dolgozo");
    QCOMPARE(Database::IndexNames(m_db, "dolgozo").size(), 5);
    Database::DropIndexes(m_db, "dolgozo");
    QCOMPARE(Database::IndexNames(m_db, "dolgozo"), QStringList());
}

// A new SQLite file comes from CreateNew; an empty server database is filled by the
// first connection.
void TestDatabase::firstConnectionCreatesContent()
{
    if (m_engine == DbEngine::SQLite)
        QSKIP("a new SQLite file is made by CreateNew");
    // The test's database emptied: its schema (with the collation) made anew.
    const QStringList tables = Database::TableNames(m_db);
    // CASCADE takes the tables and whatever else lives in the schema. The table list was read
    // beforehand, because it is the expected value for the refilled database. m_db stays connected
    // throughout; only its contents go.
    Database::Exec(m_db, "DROP SCHEMA public CASCADE");
    Database::Exec(m_db, "CREATE SCHEMA public");
    QCOMPARE(Database::TableNames(m_db), QStringList());
    {
        // The block ends the handle's life before Close("first") runs. Inside it, Open() alone
        // must have made the tables and the seed rows: three vehicle types and one settings row.
        QSqlDatabase db = Database::Open(m_bed->location(), "first");
        QCOMPARE(Database::TableNames(db), tables);
        QCOMPARE(Count(db, "jarmutip"), 3);
        QCOMPARE(Count(db, "beallit"), 1);
        // Once a server database has its content, CreateNew() must throw and not fill it a second
        // time.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::CreateNew(m_bed->location()));
    }
    Database::Close("first");
    {
        // Opened again, nothing is added.
        QSqlDatabase db = Database::Open(m_bed->location(), "again");
        QCOMPARE(Count(db, "jarmutip"), 3);
    }
    Database::Close("again");
}

// Workstations started together on one empty server database: each opens it, and
// the content is made once (no error for the later ones, the new-install rows once).
void TestDatabase::firstConnectionsAtOnceCreateContentOnce()
{
    if (m_engine == DbEngine::SQLite)
        QSKIP("a new SQLite file is made by CreateNew");
    const QStringList tables = Database::TableNames(m_db);
    constexpr int Workstations = 3;
    // Whether the threads really collide depends on timing, so the race is run three times, each
    // time from an emptied schema.
    for (int round = 0; round < 3; ++round) {
        Database::Exec(m_db, "DROP SCHEMA public CASCADE");
        Database::Exec(m_db, "CREATE SCHEMA public");
        QStringList errors;
        QMutex errorsGuard;
        std::vector<std::unique_ptr<QThread>> starts;
        for (int i = 0; i < Workstations; ++i) {
            const QString name = QStringLiteral("workstation-%1").arg(i);
            // The name is captured by value because the loop variable is gone before the thread
            // runs. The rest is captured by reference and lives until the threads have been waited
            // for. Qt allows a connection to be used only in the thread that made it, so each
            // thread opens and closes its own.
            starts.emplace_back(QThread::create([&, name] {
                try {
                    Database::Open(m_bed->location(), name);
                } catch (const DbError &e) {
                    const QMutexLocker lock(&errorsGuard);
                    errors.append(e.message());
                }
                Database::Close(name);
            }));
        }
        // Starting and waiting are separate loops. Waiting right after each start would run the
        // workstations one after another, and nothing would happen at once.
        for (auto &start : starts)
            start->start();
        for (auto &start : starts)
            QVERIFY(start->wait(60000));
        // The threads have ended by now, so the list is read without the mutex. The counts that
        // follow would be 6 or 9 types and 2 or 3 settings rows if more than one workstation had
        // added the seed rows.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(Database::TableNames(m_db), tables);
        QCOMPARE(Count(m_db, "jarmutip"), 3);
        QCOMPARE(Count(m_db, "beallit"), 1);
    }
}

// The imported keys 3, 100, 42 are out of order on purpose: the next key follows the highest, 101,
// and not the last written, 43, or the number of rows, 4. With nothing imported, the three seeded
// vehicle types lead to 4.
void TestDatabase::autoKeyContinuesAfterImportedKeys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QList<int>>("imported");  // keys written with the rows
    QTest::addColumn<int>("next");

    QTest::newRow("vehicles") << "jarmu" << "rendszam" << QList<int>{3, 100, 42} << 101;
    QTest::newRow("seeded postcodes, one imported") << "irsz" << "varos" << QList<int>{5000} << 5001;
    QTest::newRow("seeded types, nothing imported") << "jarmutip" << "jarmutip_nev" << QList<int>{} << 4;
}

void TestDatabase::autoKeyContinuesAfterImportedKeys()
{
    QFETCH(QString, table);
    QFETCH(QString, nameField);
    QFETCH(QList<int>, imported);
    QFETCH(int, next);
    // The key field's name comes from the schema description, so the same test serves tables with
    // differently named keys.
    const QString key = FindTable(table)->key.first();
    for (int k : imported)
        Database::Exec(m_db, "INSERT INTO " + table + " (" + key + ", " + nameField + ") VALUES (:k, 'x')",
                       {{"k", k}});
    // Rows written with their own keys do not move a PostgreSQL sequence. Without this step the
    // next automatic key could be one that an imported row already has.
    Database::AdvanceAutoKey(m_db, table);

    DbTable records(table, nullptr, m_db);
    records.open();
    records.insertNew({{nameField, "Új"}});
    records.post();
    QCOMPARE(records.lastInsertKey().toInt(), next);
    QCOMPARE(records.value(records.lastInsertRow(), key).toInt(), next);

    // The counter never moves back: the deleted highest key is not given again.
    records.deleteRow(records.lastInsertRow());
    // In the vehicles row, key 101 is deleted and the highest stored key is 100 again, yet after
    // this call the next key must be 102. AdvanceAutoKey() may therefore raise the counter but not
    // lower it.
    Database::AdvanceAutoKey(m_db, table);
    records.insertNew({{nameField, "Újabb"}});
    records.post();
    QCOMPARE(records.lastInsertKey().toInt(), next + 1);

    // A row given its own key reports that key.
    records.insertNew({{key, next + 10}, {nameField, "Saját"}});
    records.post();
    QCOMPARE(records.lastInsertKey().toInt(), next + 10);
}

// A term must match a whole name. "ÖDÖN" finds keys 2 and 3, which differ from it only in case;
// "odon" finds nothing, because o and ö are different letters; "ŐZE" finds "Őze" but not "Ozé".
void TestDatabase::hungarianSearch_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("found");  // ordered by key
    QTest::newRow("capitals find both cases") << "ÖDÖN" << QStringList{"ödön", "Ödön"};
    QTest::newRow("accents count") << "odon" << QStringList{};
    QTest::newRow("é is not e") << "ÉVA" << QStringList{"Éva"};
    QTest::newRow("e is not é") << "EVA" << QStringList{"eva"};
    QTest::newRow("ő is not ö") << "ŐZE" << QStringList{"Őze"};
}

// Comparing with the Hungarian collation ignores case but not accents.
void TestDatabase::hungarianSearch()
{
    QFETCH(QString, term);
    QFETCH(QStringList, found);
    addEmployees({"Olló", "ödön", "Ödön", "Éva", "eva", "Őze", "Ozé"});
    // The collation has to be named in the comparison, because the column by itself compares
    // exactly, as columnsCompareExactly() shows. Ordering by the key column makes the result list
    // definite, since "ödön" and "Ödön" are equal under the collation.
    const QString sql = QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo_nev = :n COLLATE ")
        + HuCollation + " ORDER BY dolgozo";
    QCOMPARE(Texts(Column(m_db, sql, {{"n", term}})), found);
}

// The kind of error is carried as an int and cast back for comparison. The last row has a second
// option inside the SSL mode: it must be refused as an unknown mode, with kind Engine, and not be
// taken as a host to connect to.
void TestDatabase::unreachableServer_data()
{
    QTest::addColumn<QString>("sslMode");
    QTest::addColumn<QString>("database");
    QTest::addColumn<int>("kind");
    QTest::newRow("no server") << "" << "flottix" << int(DbError::Kind::Connection);
    QTest::newRow("no database named") << "" << "" << int(DbError::Kind::Connection);
    QTest::newRow("unknown ssl mode") << "require host=elsewhere" << "flottix" << int(DbError::Kind::Engine);
}

// No server behind the address: a Hungarian message the caller can show, and no
// connection left behind.
void TestDatabase::unreachableServer()
{
    QFETCH(QString, sslMode);
    QFETCH(QString, database);
    QFETCH(int, kind);
    // The PostgreSQL client library takes a host that begins with a slash as the directory of a
    // Unix socket. An empty temporary folder therefore has no server behind it, and the failure
    // comes without any network traffic.
    QTemporaryDir noServer;
    DbLocation location;
    location.engine = DbEngine::PostgreSQL;
    location.host = noServer.path();
    location.database = database;
    location.sslMode = sslMode;
    try {
        Database::Open(location, "unreachable");
        QFAIL("no exception");
    } catch (const DbError &e) {
        QCOMPARE(int(e.kind()), kind);
        // The wording and the address are checked only when a database was named and the failure
        // is one of connecting. The other two rows need just their kind and a message that is not
        // empty.
        if (e.kind() == DbError::Kind::Connection && !database.isEmpty()) {
            QVERIFY2(e.message().startsWith("Nem sikerült kapcsolódni az adatbázis-kiszolgálóhoz ("),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(noServer.path()), qPrintable(e.message()));
        }
        QVERIFY(!e.message().isEmpty());
    }
    // An Open() that throws must also take back the connection name it registered, or a later
    // attempt under the same name would meet a leftover.
    QVERIFY(!QSqlDatabase::contains("unreachable"));
}

// The order matters: first the handle is let go, then the named connection is closed, then the
// main one that execSqlUsesMainConnection() may have left open after a failed check, and last the
// bed under them. Qt Test calls this after a failed test too.
void TestDatabase::cleanup()
{
    m_db = QSqlDatabase();
    Database::Close(Connection);
    Database::Close();
    m_bed.reset();
}

// The value is bound, so names with quotes or accents need no care. The field name is pasted into
// the statement and has to come from the test itself.
void TestDatabase::addEmployees(const QStringList &names, const QString &field)
{
    for (const QString &name : names)
        Database::Exec(m_db, "INSERT INTO dolgozo (" + field + ") VALUES (:v)", {{"v", name}});
}

// The rows get the keys 1 to 6 in this order: vehicle 1 has 1, 2 and 4, vehicle 2 has 3 and 5,
// vehicle 3 has 6. vehicleFilter(), execWithParameters() and appendByPosition() build their
// expected keys, counts and sums on this list, so a change here changes them as well.
void TestDatabase::addRefuellings()
{
    const QList<std::tuple<int, QDate, double>> rows = {
        {1, QDate(2024, 1, 5), 10000.0},  {1, QDate(2024, 2, 10), 12000.0},
        {2, QDate(2024, 2, 15), 8000.0},  {1, QDate(2024, 3, 1), 11000.0},
        {2, QDate(2024, 3, 31), 9000.0},  {3, QDate(2023, 12, 31), 5000.0},
    };
    for (const auto &[vehicle, date, price] : rows) {
        Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, ar) VALUES (:j, :d, :a)",
                       {{"j", vehicle}, {"d", date}, {"a", price}});
    }
}

// SQLite by itself creates an empty file when asked to open one that is not there. Open() must
// report the missing file with its path instead, and leave neither a file nor a connection name
// behind.
void TestDatabase::openMissingFile()
{
    REQUIRE_SQLITE();
    QTemporaryDir empty;
    try {
        Database::Open(empty.path(), "missing");
        QFAIL("no exception");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::Kind::FileMissing);
        QVERIFY2(e.message().contains(Database::FilePath(empty.path())), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(Database::FilePath(empty.path())));
    QVERIFY(!QSqlDatabase::contains("missing"));
}

void TestDatabase::openDamagedFile()
{
    REQUIRE_SQLITE();
    QTemporaryDir dir;
    {
        // The inner block closes the file, so its bytes are on disk before Open() looks at them.
        QFile file(Database::FilePath(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    // SQLite does not read a file's header until the first access, so Open() has to touch the
    // contents to notice the damage here and not at some later statement. The engine's own words
    // must survive in the message.
    try {
        Database::Open(dir.path(), "damaged");
        QFAIL("no exception");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::Kind::Damaged);
        QVERIFY2(e.message().contains("not a database"), qPrintable(e.message()));
    }
    QVERIFY(!QSqlDatabase::contains("damaged"));
}

void TestDatabase::openSetsConnection_data()
{
    QTest::addColumn<QString>("pragma");
    QTest::addColumn<QString>("expected");
    QTest::newRow("journal") << "journal_mode" << "delete";
    QTest::newRow("synchronous") << "synchronous" << "2";
    QTest::newRow("busy time-out") << "busy_timeout" << "5000";
}

void TestDatabase::openSetsConnection()
{
    REQUIRE_SQLITE();
    QFETCH(QString, pragma);
    QFETCH(QString, expected);
    // The synchronous level and the busy time-out belong to a connection and not to the file, so
    // they are read through m_db, the connection that Open() returned.
    QCOMPARE(Column(m_db, "PRAGMA " + pragma).value(0).toString(), expected);
}

// ExecSql() takes no connection and must throw while the main one is closed, even though the
// tests' named connection is open. Open() without a name makes it work, and Close() without a name
// ends that again. The closing semicolon in the statement is accepted.
void TestDatabase::execSqlUsesMainConnection()
{
    QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("DELETE FROM tmpossz"));
    Database::Open(m_bed->location());
    ExecSql("INSERT INTO tmpossz (tipus, jarmu, blokk, cim, ar) VALUES (1, 1, 1, 'x', 2.5);");
    QCOMPARE(Count(m_db, "tmpossz"), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("INSERT INTO nincs VALUES (1)"));
    Database::Close();
    QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("DELETE FROM tmpossz"));
}

// Exact counts stand where other code depends on them, lower bounds where the seed list may grow.
// autoKeyContinuesAfterImportedKeys() and cancelEdit() count on the vehicle types checked here. A
// new database has no users and no vehicles.
void TestDatabase::seedRows()
{
    QCOMPARE(Column(m_db, "SELECT jarmutip FROM jarmutip ORDER BY jarmutip"),
             (QVariantList{1, 2, 3}));
    QCOMPARE(Column(m_db, "SELECT jarmutip_nev FROM jarmutip ORDER BY jarmutip"),
             (QVariantList{"Személygépkocsi", "Teherautó", "Munkagép"}));
    QCOMPARE(Count(m_db, "beallit"), 1);
    QCOMPARE(Column(m_db, "SELECT vanbelep FROM beallit").value(0).toString(), QString("N"));
    QCOMPARE(Column(m_db, "SELECT archivnap FROM beallit").value(0).toInt(), 5);
    QCOMPARE(Count(m_db, "tulajdonos"), 1);
    QVERIFY(!Column(m_db, "SELECT tulajdonos FROM tulajdonos").value(0).toString().isEmpty());
    QCOMPARE(Count(m_db, "felhasznalo"), 0);
    QVERIFY(Count(m_db, "kotelezo") > 0);
    QVERIFY(Count(m_db, "muvelet") > 0);
    QVERIFY(Count(m_db, "irsz") >= 50);
    QCOMPARE(Count(m_db, "jarmu"), 0);
    const QVariantList codes = Column(m_db, "SELECT irsz FROM irsz");
    // Each postcode must be four digits without a leading zero. Reading it as text lets the check
    // work whether the column gives a number or a string. The distinct count after it rules out a
    // code seeded twice.
    for (const QVariant &code : codes)
        QVERIFY2(QRegularExpression("^[1-9][0-9]{3}$").match(code.toString()).hasMatch(),
                 qPrintable(code.toString()));
    QCOMPARE(Column(m_db, "SELECT COUNT(DISTINCT irsz) FROM irsz").value(0).toInt(), codes.size());
}

void TestDatabase::seedFuelsAndBrands()
{
    const QVariantList fuels = Column(m_db, "SELECT benzin_nev FROM benzin ORDER BY benzin");
    QVERIFY(fuels.contains("Benzin 95"));
    QVERIFY(fuels.contains("Gázolaj"));
    // The query counts the offending rows, so 0 means that each fuel has a price and that it is
    // above zero.
    QCOMPARE(Column(m_db, "SELECT COUNT(*) FROM benzin WHERE ear IS NULL OR ear <= 0").value(0).toInt(), 0);

    const QVariantList logos = Column(m_db, "SELECT kep FROM marka");
    QVERIFY(logos.size() >= 20);
    // The set drops repeated values, so equal sizes prove that no two brands share a picture
    // number. With 20 brands of which two had number 7, the set would hold 19.
    QSet<int> distinct;
    for (const QVariant &logo : logos) {
        QVERIFY(logo.toInt() >= 0 && logo.toInt() <= 42);
        distinct.insert(logo.toInt());
    }
    QCOMPARE(distinct.size(), logos.size());

    // Every seeded name fits its CHAR size.
    for (const char *table : {"marka", "benzin", "kotelezo", "muvelet", "jarmutip", "irsz"}) {
        const TableDef *def = FindTable(table);
        for (const FieldDef &f : def->fields) {
            if (f.type != FieldType::Char)
                continue;
            // length() counts characters and not bytes, the same measure as the field's size, so
            // accented names are not counted double. For a table without rows MAX gives NULL,
            // which reads as 0 and passes.
            const QVariantList longest = Column(
                m_db, "SELECT MAX(length(" + QuoteIdentifier(f.name) + ")) FROM " + def->name);
            QVERIFY2(longest.value(0).toInt() <= f.size, qPrintable(def->name + "." + f.name));
        }
    }
}

// The table name with its extension and the field name with a capital letter are both accepted.
// insertNew() gives the row number of a row that is only pending; post() stores it, and the key
// the engine gave, 1, can then be read from the row without opening the table again.
void TestDatabase::autoIncFirstKeyReadableAfterPost()
{
    DbTable table("jarmu.DB", nullptr, m_db);
    table.open();
    QCOMPARE(table.recordCount(), 0);
    const int row = table.insertNew({{"Rendszam", "ABC-123"}, {"kmora", 1000}});
    QCOMPARE(row, 0);
    table.post();
    QCOMPARE(table.lastInsertKey().toInt(), 1);
    QCOMPARE(table.lastInsertRow(), 0);
    QCOMPARE(table.value(0, "jarmu").toInt(), 1);
    QCOMPARE(table.value(0, "rendszam").toString(), QString("ABC-123"));
    QCOMPARE(Column(m_db, "SELECT jarmu FROM jarmu WHERE rendszam = 'ABC-123'"), QVariantList{1});
}

// The pending row goes to the end, row 3 after rows 0 to 2. Posting sorts the table again and
// "Aladár" moves to row 0, so the number from insertNew() no longer points at it. After a post,
// the new record is found through lastInsertRow().
void TestDatabase::autoIncKeyFoundWhenRowsMove()
{
    addEmployees({"Bence", "Cili", "Dénes"});
    DbTable table("dolgozo", nullptr, m_db);
    table.orderBy("dolgozo_nev");
    table.open();
    const int row = table.insertNew({{"dolgozo_nev", "Aladár"}});
    QCOMPARE(row, 3);
    table.post();
    QCOMPARE(table.lastInsertKey().toInt(), 4);
    QCOMPARE(table.lastInsertRow(), 0);
    QCOMPARE(table.value(table.lastInsertRow(), "dolgozo").toInt(), 4);
    QCOMPARE(table.value(table.lastInsertRow(), "dolgozo_nev").toString(), QString("Aladár"));
}

// One post() stores both pending rows, in the order they were added. Deleting key 2, the highest,
// is the telling case: an engine that takes the highest key plus one would give 2 again, but the
// next vehicle must get 3, so nothing that still refers to 2 points at a different vehicle.
void TestDatabase::autoIncNeverReused()
{
    DbTable table("jarmu", nullptr, m_db);
    table.open();
    table.insertNew({{"rendszam", "AAA-111"}});
    table.insertNew({{"rendszam", "BBB-222"}});
    table.post();
    QCOMPARE(Column(m_db, "SELECT jarmu FROM jarmu ORDER BY jarmu"), (QVariantList{1, 2}));

    table.deleteRow(table.locate("jarmu", 2, DbTable::Match::Exact));
    QCOMPARE(table.recordCount(), 1);
    table.insertNew({{"rendszam", "CCC-333"}});
    table.post();
    QCOMPARE(table.lastInsertKey().toInt(), 3);
    QCOMPARE(Column(m_db, "SELECT jarmu FROM jarmu ORDER BY jarmu"), (QVariantList{1, 3}));
}

// In both tables the vehicle and the item form the key together: vehicle 7 may have items 2 and 3,
// but not item 2 twice.
void TestDatabase::primaryKeyRefusesDuplicate_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("itemField");
    QTest::newRow("mandatory items") << "jarmu_kotelezo" << "kotelezo";
    QTest::newRow("service operations") << "jarmu_muvelet" << "muvelet";
}

void TestDatabase::primaryKeyRefusesDuplicate()
{
    QFETCH(QString, table);
    QFETCH(QString, itemField);
    Database::Exec(m_db, "INSERT INTO jarmu (jarmu) VALUES (7)");
    DbTable records(table, nullptr, m_db);
    records.setVehicleFilter(7);
    records.open();
    records.insertNew({{"jarmu", 7}, {itemField, 2}, {"ar", 100.0}});
    records.post();
    records.insertNew({{"jarmu", 7}, {itemField, 3}});
    records.post();
    QCOMPARE(records.recordCount(), 2);

    const int row = records.insertNew({{"jarmu", 7}, {itemField, 2}, {"ar", 200.0}});
    try {
        records.post();
        QFAIL("the duplicate was posted");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::Kind::Engine);
        // Each engine words the refusal in its own way, so a characteristic part of the message is
        // looked for.
        QVERIFY2(e.message().contains(engineText("UNIQUE constraint failed",
                                                 "duplicate key value violates unique constraint")),
                 qPrintable(e.message()));
    }
    // The refused row stays pending until the user cancels it.
    QCOMPARE(records.recordCount(), 3);
    QCOMPARE(records.value(row, "ar").toDouble(), 200.0);
    // Three rows are shown but two are stored. That this query runs at all also shows that the
    // failed post() left no open transaction, since PostgreSQL refuses statements in a failed one
    // until it is rolled back.
    QCOMPARE(Count(m_db, table), 2);
    records.cancel();
    QCOMPARE(records.recordCount(), 2);
    QCOMPARE(Count(m_db, table), 2);
}

// Without a named collation the columns tell capitals from small letters. User names rely on this:
// 'Admin' and 'admin' are two different keys, and a lookup of one must not return the other.
void TestDatabase::columnsCompareExactly()
{
    addEmployees({"Ödön", "ödön"});
    QCOMPARE(Column(m_db, "SELECT COUNT(*) FROM dolgozo WHERE dolgozo_nev = 'ödön'").value(0).toInt(), 1);
    Database::Exec(m_db, "INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev) VALUES ('Admin', 'A')");
    Database::Exec(m_db, "INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev) VALUES ('admin', 'a')");
    QCOMPARE(Count(m_db, "felhasznalo"), 2);
    QCOMPARE(Column(m_db, "SELECT felhasznalo_nev FROM felhasznalo WHERE felhasznalo = :k",
                    {{"k", "admin"}}),
             QVariantList{"a"});
}

// The sign is that of a compared with b. The last two rows depend on Hungarian letters made of two
// characters: cs is a letter after c, so "Czakó" comes before "Csaba" although s precedes z, and
// zs comes after z, so "Zsolt" follows "Zuzana".
void TestDatabase::collation_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("ö = Ö") << "ödön" << "Ödön" << 0;
    QTest::newRow("é = É") << "év" << "ÉV" << 0;
    QTest::newRow("ő = Ő") << "ős" << "Ős" << 0;
    QTest::newRow("ű = Ű") << "űr" << "ŰR" << 0;
    QTest::newRow("o before ö") << "Olló" << "ödön" << -1;
    QTest::newRow("ö before ő") << "öt" << "őt" << -1;
    QTest::newRow("e before é") << "eva" << "Éva" << -1;
    QTest::newRow("á with a") << "Árpád" << "Bem" << -1;
    QTest::newRow("cz before cs") << "Czakó" << "Csaba" << -1;
    QTest::newRow("zs after z") << "Zsolt" << "Zuzana" << 1;
}

void TestDatabase::collation()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // The casts mark the bound values as text, so the comparison is one of strings under
    // HU_NOCASE. Each parameter stands twice in the statement but is given once.
    const QString sql = "SELECT CASE WHEN CAST(:a AS TEXT) < CAST(:b AS TEXT) COLLATE HU_NOCASE THEN -1 "
                        "WHEN CAST(:a AS TEXT) = CAST(:b AS TEXT) COLLATE HU_NOCASE THEN 0 ELSE 1 END";
    QCOMPARE(Column(m_db, sql, {{"a", a}, {"b", b}}).value(0).toInt(), sign);
    // The swapped pair must give the opposite sign, and 0 must stay 0. A collation that answered
    // inconsistently would make sorted results and indexes unreliable.
    QCOMPARE(Column(m_db, sql, {{"a", b}, {"b", a}}).value(0).toInt(), -sign);
}

// The order is set before open() here, while orderBy() below sets it on an open table; both ways
// must work. A field name in capitals is accepted, and orderField() returns it as the schema
// spells it.
void TestDatabase::hungarianOrder()
{
    addEmployees({"Olló", "ödön", "Ödön", "Anna", "Éva", "eva", "Csaba", "Czakó", "Őze", "Zoltán"});
    DbTable table("dolgozo", nullptr, m_db);
    table.orderBy("DOLGOZO_NEV");
    table.open();
    QCOMPARE(table.orderField(), QString("dolgozo_nev"));
    QStringList names = Names(table, "dolgozo_nev");
    // Names equal but for case come in either order; compare them folded.
    QStringList folded;
    for (const QString &name : names)
        folded.append(name.toLower());
    QCOMPARE(folded, (QStringList{"anna", "czakó", "csaba", "eva", "éva", "olló", "ödön", "ödön",
                                  "őze", "zoltán"}));

    // Sorting an open table again takes effect at once. Downwards the order is Zoltán, Őze and
    // then the two spellings of ödön, which is why rows 2 and 3 are compared in lower case.
    table.orderBy("dolgozo_nev", Qt::DescendingOrder);
    names = Names(table, "dolgozo_nev");
    QCOMPARE(names.first(), QString("Zoltán"));
    QCOMPARE(names.last(), QString("Anna"));
    QCOMPARE(names.at(2).toLower(), QString("ödön"));
    QCOMPARE(names.at(3).toLower(), QString("ödön"));
}

void TestDatabase::caseTiesInKeyOrder_data()
{
    QTest::addColumn<bool>("descending");
    QTest::newRow("ascending") << false;
    QTest::newRow("descending") << true;
}

// Names equal but for case come in the order of their keys on both engines, in the
// browsers' tables and in the lookups' lists; stored out of key order here.
void TestDatabase::caseTiesInKeyOrder()
{
    QFETCH(bool, descending);
    for (const auto &[key, name] : QList<std::pair<int, QString>>{
             {7, "NAGY ÖDÖN"}, {3, "Nagy Ödön"}, {9, "Kovács Béla"}, {5, "nagy ödön"}})
        Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo, dolgozo_nev) VALUES (:k, :n)",
                       {{"k", key}, {"n", name}});
    // Kovács comes first with key 9. The three spellings of Nagy Ödön are equal under the
    // collation, so their keys 3, 5, 7 decide, although they were stored as 7, 3, 5.
    QVariantList expected{9, 3, 5, 7};
    DbTable table("dolgozo", nullptr, m_db);
    table.orderBy("dolgozo_nev", descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    table.open();
    QVariantList keys;
    for (int row = 0; row < table.rowCount(); ++row)
        keys.append(table.value(row, "dolgozo").toInt());
    // The descending order is the exact mirror, 7, 5, 3, 9: the keys of equal names run backwards
    // too, and not only the names.
    if (descending)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(keys, expected);

    // The lookup's statement has its own order, which the descending flag does not touch, so it is
    // compared once. Its first column is the key.
    if (!descending) {
        const LookupDef *lookup = FindLookup("jarmu", "dolgozo");
        QVERIFY(lookup);
        QVariantList listed;
        for (const QVariant &key : Column(m_db, LookupSql(*lookup)))
            listed.append(key.toInt());
        QCOMPARE(listed, expected);
    }
}

// The shown field differs from the sorted one for the fuels, where names in order of price are
// easier to read than the prices. For the months it is the sorted field itself, so the order among
// equal values cannot affect the result.
void TestDatabase::orderBy_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("address") << "dolgozo" << "lakcim" << "lakcim"
                             << QStringList{"ady utca 1", "Árpád út 2", "Bem tér 3", "Zrínyi u. 4"};
    QTest::newRow("unit price") << "benzin" << "ear" << "benzin_nev"
                                << QStringList{"Elektromos (kWh)", "LPG/Autógáz", "Benzin 95",
                                               "Gázolaj", "Benzin 100"};
    QTest::newRow("months") << "kotelezo" << "honap" << "honap"
                            << QStringList{"12", "12", "12", "12", "24", "24", "60"};
}

// The employees are added for each data row although only the address row reads them; the other
// two sort seeded tables.
void TestDatabase::orderBy()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QStringList, expected);
    addEmployees({"Zrínyi u. 4", "Bem tér 3", "Árpád út 2", "ady utca 1"}, "lakcim");
    DbTable records(table, nullptr, m_db);
    records.open();
    records.orderBy(field);
    QCOMPARE(Names(records, shown), expected);
}

// orderBy() takes the name of one existing field and nothing else. A refused name must leave the
// table as it was, with no order field set, and the text after the semicolon must not reach the
// engine.
void TestDatabase::orderByUnknownFieldThrows()
{
    DbTable table("dolgozo", nullptr, m_db);
    table.open();
    QVERIFY_THROWS_EXCEPTION(DbError, table.orderBy("dolgozo_nev; DROP TABLE jarmu"));
    QVERIFY_THROWS_EXCEPTION(DbError, table.orderBy("nincs"));
    QVERIFY(table.orderField().isEmpty());
    QVERIFY(Database::TableNames(m_db).contains("jarmu"));
}

// Without an order the rows stand by key, so row number and key differ by one. Starting at row 2
// skips "ödön" in row 1 and finds "Ödön", key 3. Starting at row 1 for "Olló" finds nothing, since
// the search does not wrap round to row 0. "EV" finds "eva" and not "Éva": a partial match ignores
// case but not accents.
void TestDatabase::locate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("expectedKey");  // -1: not found

    // Keys: 1 Olló, 2 ödön, 3 Ödön, 4 Anna, 5 Éva, 6 eva, 7 Csaba
    QTest::newRow("exact name") << "dolgozo_nev" << QVariant("Olló") << false << 0 << 1;
    QTest::newRow("exact keeps case") << "dolgozo_nev" << QVariant("Ödön") << false << 0 << 3;
    QTest::newRow("exact lower case") << "dolgozo_nev" << QVariant("ödön") << false << 0 << 2;
    QTest::newRow("exact needs whole value") << "dolgozo_nev" << QVariant("Oll") << false << 0 << -1;
    QTest::newRow("partial ö finds Ödön") << "dolgozo_nev" << QVariant("ö") << true << 2 << 3;
    QTest::newRow("partial Ö finds ödön") << "dolgozo_nev" << QVariant("Ö") << true << 0 << 2;
    QTest::newRow("partial upper case") << "dolgozo_nev" << QVariant("OL") << true << 0 << 1;
    QTest::newRow("partial accented") << "dolgozo_nev" << QVariant("é") << true << 0 << 5;
    QTest::newRow("partial unaccented") << "dolgozo_nev" << QVariant("EV") << true << 0 << 6;
    QTest::newRow("partial none") << "dolgozo_nev" << QVariant("x") << true << 0 << -1;
    QTest::newRow("key as number") << "dolgozo" << QVariant(7) << false << 0 << 7;
    QTest::newRow("key as text") << "DOLGOZO" << QVariant("4") << false << 0 << 4;
    QTest::newRow("key as double") << "dolgozo" << QVariant(6.0) << false << 0 << 6;
    QTest::newRow("missing key") << "dolgozo" << QVariant(70) << false << 0 << -1;
    QTest::newRow("past the start") << "dolgozo_nev" << QVariant("Olló") << false << 1 << -1;
}

void TestDatabase::locate()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, partial);
    QFETCH(int, fromRow);
    QFETCH(int, expectedKey);
    addEmployees({"Olló", "ödön", "Ödön", "Anna", "Éva", "eva", "Csaba"});
    DbTable table("dolgozo", nullptr, m_db);
    table.open();
    const int row = table.locate(field, value,
                                 partial ? DbTable::Match::PartialNoCase : DbTable::Match::Exact,
                                 fromRow);
    // The key of the found row is compared and not the row number. When nothing was found the row
    // is negative, and no value may be read from it.
    QCOMPARE(row < 0 ? -1 : table.value(row, "dolgozo").toInt(), expectedKey);
}

// Each filter acts at once on the open table and replaces the one before: 3 rows for vehicle 1, 2
// for vehicle 2, none for the unknown 99, and 6 again once cleared. A table that cannot be
// filtered by vehicle must throw and not quietly show everything.
void TestDatabase::vehicleFilter()
{
    addRefuellings();
    DbTable table("fogyaszt", nullptr, m_db);
    table.open();
    QCOMPARE(table.recordCount(), 6);
    table.setVehicleFilter(1);
    QCOMPARE(table.recordCount(), 3);
    for (int row = 0; row < table.recordCount(); ++row)
        QCOMPARE(table.value(row, "jarmu").toInt(), 1);
    table.setVehicleFilter(2);
    QCOMPARE(table.recordCount(), 2);
    table.setVehicleFilter(99);
    QCOMPARE(table.recordCount(), 0);
    table.clearFilter();
    QCOMPARE(table.recordCount(), 6);

    DbTable brands("marka", nullptr, m_db);
    QVERIFY_THROWS_EXCEPTION(DbError, brands.setVehicleFilter(1));
}

void TestDatabase::recordCountFetchesAll()
{
    {
        // One transaction round the 701 inserts saves a commit for each of them, which is slow on
        // SQLite because each commit waits for the disk.
        Transaction transaction(m_db);
        Database::Exec(m_db, "INSERT INTO jarmu (jarmu) VALUES (1)");
        for (int i = 1; i <= 700; ++i)
            Database::Exec(m_db, "INSERT INTO utnyilv (jarmu, km) VALUES (1, :km)", {{"km", i}});
        transaction.commit();
    }
    DbTable table("utnyilv", nullptr, m_db);
    table.open();
    // Qt's query models load 256 rows at a time when the driver does not report a size, so 700
    // rows would show a count taken after the first block only. The full number must be there
    // right after open().
    QCOMPARE(table.rowCount(), 700);
    QCOMPARE(table.recordCount(), 700);
    // Rows count from 0, so km 650 stands in row 649, well past a first block of 256. By the same
    // count the row added below gets number 700 and, once posted, key 701.
    QCOMPARE(table.locate("km", 650, DbTable::Match::Exact), 649);
    const int row = table.insertNew({{"jarmu", 1}, {"km", 701}});
    QCOMPARE(row, 700);
    table.post();
    QCOMPARE(table.lastInsertKey().toInt(), 701);
    QCOMPARE(table.value(table.lastInsertRow(), "km").toInt(), 701);
    QCOMPARE(table.recordCount(), 701);
}

// An emoji at the last position of a CHAR(25) field is left out whole: the stored
// text stays valid UTF-8.
void TestDatabase::textCutAtCharacterBoundary()
{
    // This one character takes two units in a QString. After 24 digits they are units 25 and 26,
    // so a plain cut at 25 would keep half of it. Leaving out both halves gives 24 digits, and the
    // "2" after them goes too.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\x97");
    DbTable table("szerviz", nullptr, m_db);
    table.open();
    const int row = table.insertNew({{"szerviz_nev", "Gyors"}, {"telefon", QString(24, '1') + emoji + "2"}});
    // The cut already happens when the value is set, so the user sees the text as it will be
    // stored.
    QCOMPARE(table.value(row, "telefon").toString(), QString(24, '1'));
    table.post();
    QCOMPARE(Texts(Column(m_db, "SELECT telefon FROM szerviz")), QStringList{QString(24, '1')});
    if (m_engine == DbEngine::SQLite) {
        // PostgreSQL refuses invalid UTF-8 by itself; SQLite stores any bytes.
        const QByteArray stored =
            Column(m_db, "SELECT CAST(telefon AS BLOB) FROM szerviz").value(0).toByteArray();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Decoding takes place when the result is turned into a QString, so this comparison has to
        // come before hasError() is asked.
        QCOMPARE(QString(utf8.decode(stored)), QString(24, '1'));
        QVERIFY(!utf8.hasError());
    }
}

// What an interrupted creation leaves (a temporary file and its journal) does not
// stop the next one, and only the complete file bears the database's name.
void TestDatabase::createNewLeavesOnlyTheComplete_data()
{
    QTest::addColumn<QByteArray>("leftover");  // the temporary file's bytes; null: none
    QTest::addColumn<QByteArray>("journal");   // its journal's bytes; null: none

    QTest::newRow("nothing left") << QByteArray() << QByteArray();
    // The length 16 is given because the text ends in a NUL that belongs to the header. Without a
    // length the array would stop before it, at 15 bytes.
    QTest::newRow("half-written temporary file") << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x01')
                                                 << QByteArray();
    QTest::newRow("temporary file with its journal") << QByteArray(1024, '\0') << QByteArray(2048, '\x07');
}

void TestDatabase::createNewLeavesOnlyTheComplete()
{
    REQUIRE_SQLITE();
    QFETCH(QByteArray, leftover);
    QFETCH(QByteArray, journal);
    const QString folder = m_bed->filePath("uj");
    QVERIFY(QDir().mkpath(folder));
    // The temporary file has the database's name with ".new" added, and SQLite names a rollback
    // journal after its file with "-journal". SQLite may play back a journal it finds beside a
    // file, so an old one left there could spoil the newly written database.
    const QString temporary = Database::FilePath(folder) + ".new";
    // A null array means that no file is made, which is different from an empty one.
    const auto put = [](const QString &path, const QByteArray &bytes) {
        if (bytes.isNull())
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(temporary, leftover);
    put(temporary + "-journal", journal);

    Database::CreateNew(folder);
    // The folder must hold the finished database alone: neither the temporary file nor a journal
    // may remain, whether they were left over or made by this run.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{Database::FileName});
    QSqlDatabase db = Database::Open(folder, "uj");
    QVERIFY(Count(db, "beallit") >= 1);
    QCOMPARE(Database::TableNames(db).size(), Database::TableNames(m_db).size());
    db = QSqlDatabase();
    Database::Close("uj");
    QVERIFY(Database::HoldsDatabase(folder));
}

// QByteArray() is null and makes no file, while QByteArray("") is empty but not null and makes a
// file of 0 bytes. The empty file does not count as a database. The garbage does, so it is not
// mistaken for an unfinished creation and is left for Open() to report.
void TestDatabase::holdsDatabase_data()
{
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::addColumn<bool>("holds");

    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray("") << false;
    QTest::newRow("garbage: the engine reports it when opened") << QByteArray(8192, 'x') << true;
}

void TestDatabase::holdsDatabase()
{
    REQUIRE_SQLITE();
    QFETCH(QByteArray, content);
    QFETCH(bool, holds);
    const QString folder = m_bed->filePath("vizsgalt");
    QVERIFY(QDir().mkpath(folder));
    if (!content.isNull()) {
        QFile file(Database::FilePath(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(Database::HoldsDatabase(folder), holds);
    Database::RemoveIncomplete(folder);
    // RemoveIncomplete() deletes the empty file and leaves the garbage, so after it a file exists
    // exactly when HoldsDatabase() had said yes.
    QCOMPARE(QFileInfo::exists(Database::FilePath(folder)), holds);
    QVERIFY(Database::HoldsDatabase(m_bed->location().folder));
}

// cancel() drops the pending row from the table. The post() after it finds nothing to save, and
// the count shows that no trace of the row reached the database.
void TestDatabase::cancelNewRow()
{
    DbTable table("szerviz", nullptr, m_db);
    table.open();
    table.insertNew({{"szerviz_nev", "Gyors Szerviz Kft."}});
    QCOMPARE(table.recordCount(), 1);
    table.cancel();
    QCOMPARE(table.recordCount(), 0);
    table.post();
    QCOMPARE(Count(m_db, "szerviz"), 0);
}

// An edit shows at once in the table but stays pending. cancel() brings back the value read from
// the database, and a later post() must not write the dropped one.
void TestDatabase::cancelEdit()
{
    DbTable table("jarmutip", nullptr, m_db);
    table.open();
    table.setValue(0, "jarmutip_nev", "Busz");
    QCOMPARE(table.value(0, "jarmutip_nev").toString(), QString("Busz"));
    table.cancel();
    QCOMPARE(table.value(0, "jarmutip_nev").toString(), QString("Személygépkocsi"));
    table.post();
    QCOMPARE(Column(m_db, "SELECT jarmutip_nev FROM jarmutip WHERE jarmutip = 1"),
             QVariantList{"Személygépkocsi"});
}

// Two fields of one row are saved by a single post(), one of them named in capitals. The second
// DbTable reads the row anew, so it cannot be showing the first one's memory.
void TestDatabase::postEdit()
{
    DbTable table("beallit", nullptr, m_db);
    table.open();
    table.setValue(0, "vanbelep", "I");
    table.setValue(0, "ARCHIVNAP", 9);
    table.post();
    QCOMPARE(Column(m_db, "SELECT vanbelep FROM beallit"), QVariantList{"I"});
    DbTable again("beallit", nullptr, m_db);
    again.open();
    QCOMPARE(again.value(0, "archivnap").toInt(), 9);
}

// deleteRow() acts on the database at once; unlike an edit, it needs no post().
void TestDatabase::deleteRow()
{
    DbTable table("jarmutip", nullptr, m_db);
    table.open();
    table.deleteRow(table.locate("jarmutip_nev", "Teherautó", DbTable::Match::Exact));
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(Column(m_db, "SELECT jarmutip FROM jarmutip ORDER BY jarmutip"), (QVariantList{1, 3}));
}

void TestDatabase::valuesAndDates()
{
    Database::Exec(m_db, "INSERT INTO jarmu (jarmu) VALUES (1)");
    DbTable table("javit", nullptr, m_db);
    table.open();
    table.insertNew({{"jarmu", 1}, {"datum", QDate(2024, 2, 29)}, {"rovid", ""}});
    table.post();
    const int row = table.lastInsertRow();
    QCOMPARE(table.dateValue(row, "datum"), QDate(2024, 2, 29));
    // The empty text given for rovid is stored as NULL, like the fields that were given no value,
    // so "nothing entered" has one form in the table. A name that is no field throws and does not
    // read as NULL.
    QVERIFY(table.value(row, "rovid").isNull());
    QVERIFY(table.value(row, "ar").isNull());
    QVERIFY(table.value(row, "leiras").isNull());
    QVERIFY(!table.dateValue(row, "datum").isNull());
    QVERIFY_THROWS_EXCEPTION(DbError, table.value(row, "nincs"));
    QCOMPARE(Texts(Column(m_db, "SELECT datum FROM javit")), QStringList{"2024-02-29"});
    QCOMPARE(Count(m_db, "javit WHERE ar IS NULL"), 1);

    // The row that was just inserted can be edited again without opening the table anew. The line
    // break in the text must come back unchanged.
    table.setValue(row, "datum", QDate(2025, 1, 2));
    table.setValue(row, "leiras", "Fékbetét csere\nelöl");
    table.post();
    QCOMPARE(Texts(Column(m_db, "SELECT datum FROM javit")), QStringList{"2025-01-02"});
    QCOMPARE(table.value(0, "leiras").toString(), QString("Fékbetét csere\nelöl"));
}

// The limit counts characters and not bytes. The 15 letters of the number plate are cut to 10, and
// the 7 accented letters to 5, which take 10 bytes in UTF-8.
void TestDatabase::charFieldsAreCut()
{
    DbTable table("jarmu", nullptr, m_db);
    table.open();
    const int row = table.insertNew({{"rendszam", "ABCDEFGHIJKLMNO"}, {"azon", "ŐŰÁÉÍÓÖ"}});
    QCOMPARE(table.value(row, "rendszam").toString(), QString("ABCDEFGHIJ"));
    table.post();
    QCOMPARE(Column(m_db, "SELECT rendszam FROM jarmu"), QVariantList{"ABCDEFGHIJ"});
    QCOMPARE(Column(m_db, "SELECT azon FROM jarmu"), QVariantList{"ŐŰÁÉÍ"});
}

// A connection is lost when its server session ends or its file leaves its place; a
// failed statement or transaction does not make it lost. Opened again, the same
// connection (and a table on it) works; a file not back is never made anew.
void TestDatabase::lostConnectionFoundAndOpenedAgain()
{
    DbTable table("marka", nullptr, m_db);
    table.open();
    table.insertNew({{"marka_nev", "Tatra"}});
    table.post();
    QVERIFY(!Database::ConnectionLost(m_db));
    // QSqlQuery is used directly because it returns false on an error where Database::Exec() would
    // throw. The statement fails, but the connection behind it is sound.
    QVERIFY(!QSqlQuery(m_db).exec("SELECT nincs_ilyen FROM marka"));
    QVERIFY(!Database::ConnectionLost(m_db));
    {
        // In PostgreSQL a failed statement blocks the transaction, and further statements are
        // refused until it is rolled back. ConnectionLost() must not take that for a lost
        // connection. The transaction is undone at the end of the block, as it was not committed.
        Transaction failed(m_db);
        QVERIFY(!QSqlQuery(m_db).exec("SELECT 1/0 FROM nincs_ilyen"));
        QVERIFY(!Database::ConnectionLost(m_db));
    }

    const QString path = m_db.databaseName();
    QVERIFY(m_bed->loseDatabase());
    QVERIFY(Database::ConnectionLost(m_db));
    if (m_engine == DbEngine::SQLite) {
        // While the file is away Reconnect() has to fail and must not let SQLite create an empty
        // file in its place, which would look like a database that had lost its contents.
        QVERIFY(!Database::Reconnect(m_db));
        QVERIFY(!QFile::exists(path));
        QVERIFY(Database::ConnectionLost(m_db));
    }
    QVERIFY(m_bed->bringBackDatabase());
    QVERIFY(Database::Reconnect(m_db));
    QVERIFY(!Database::ConnectionLost(m_db));

    // The table saves through the connection opened again.
    const int row = table.locate("marka_nev", "Tatra", DbTable::Match::Exact);
    QVERIFY(row >= 0);
    table.setValue(row, "marka_nev", "Tatra Kopřivnice Rt.");
    table.post();
    QCOMPARE(Column(m_db, "SELECT marka_nev FROM marka WHERE marka_nev LIKE 'Tatra%'"),
             QVariantList{"Tatra Kopřivnice Rt."});
}

// Two things are removed, and the text on both sides of them is kept: NUL characters, which
// PostgreSQL cannot store in a text, and surrogates without their partner, which have no valid
// form in UTF-8. A complete pair stays. A text of a single NUL becomes empty.
void TestDatabase::typedTextStoredAlike_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QString car = QString::fromUtf8("\xF0\x9F\x9A\x97");
    QTest::newRow("NUL inside") << QStringLiteral("Kovács") + QChar(0) + QStringLiteral("és Társa Kft.")
                                << QStringLiteral("Kovácsés Társa Kft.");
    QTest::newRow("NUL before a quote") << QStringLiteral("O") + QChar(0) + QStringLiteral("'Brien Autóház")
                                        << QStringLiteral("O'Brien Autóház");
    QTest::newRow("lone high surrogate before a letter")
        << QStringLiteral("Hódmezővásárhelyi ") + QChar(0xD83D) + QStringLiteral("Szerviz")
        << QStringLiteral("Hódmezővásárhelyi Szerviz");
    QTest::newRow("lone high surrogate before a quote")
        << QStringLiteral("Bp") + QChar(0xD800) + QStringLiteral("'s") << QStringLiteral("Bp's");
    QTest::newRow("lone low surrogate")
        << QChar(0xDC00) + QStringLiteral("Győri Gumiszerviz") << QStringLiteral("Győri Gumiszerviz");
    QTest::newRow("lone high surrogate at the end")
        << QStringLiteral("Szombathely") + QChar(0xDBFF) << QStringLiteral("Szombathely");
    QTest::newRow("pair kept") << car + QStringLiteral(" Kecskeméti Flotta")
                               << car + QStringLiteral(" Kecskeméti Flotta");
    QTest::newRow("only a NUL") << QString(QChar(0)) << QString();
}

// A typed text goes to either engine in one form, through a table and through a
// statement's parameters alike, and is read back as stored.
void TestDatabase::typedTextStoredAlike()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    DbTable table("szerviz", nullptr, m_db);
    table.open();
    table.insertNew({{"szerviz_nev", "tábla"}, {"cim_cim", typed}});
    table.post();
    // The same typed text goes in once through the table and once as a parameter. Both rows must
    // give the same result, so their order in the query below does not matter.
    Database::Exec(m_db, "INSERT INTO szerviz (szerviz_nev, cim_cim) VALUES ('paraméter', :c)",
                   {{"c", typed}});
    const QVariantList values = Column(m_db, "SELECT cim_cim FROM szerviz ORDER BY szerviz_nev");
    QCOMPARE(values.size(), 2);
    for (const QVariant &value : values)
        QCOMPARE(value.toString(), stored);
    if (m_engine == DbEngine::SQLite) {
        // What another reader of the file finds: valid UTF-8, the same text.
        for (const QVariant &bytes : Column(m_db, "SELECT CAST(cim_cim AS BLOB) FROM szerviz")) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            QCOMPARE(QString(utf8.decode(bytes.toByteArray())), stored);
            QVERIFY(!utf8.hasError());
        }
    }
}

// The keys are those given by addRefuellings(). For February and vehicle 1 only key 2 remains, as
// key 3 in the same month belongs to vehicle 2. Keys 3 and 5 lie exactly on the bounds of their
// period and are still found.
void TestDatabase::execWithParameters_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("vehicle");
    QTest::addColumn<QVariantList>("keys");
    QTest::newRow("first quarter, vehicle 1")
        << QDate(2024, 1, 1) << QDate(2024, 3, 31) << 1 << QVariantList{1, 2, 4};
    QTest::newRow("bounds included") << QDate(2024, 2, 15) << QDate(2024, 3, 31) << 2
                                     << QVariantList{3, 5};
    QTest::newRow("one month") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << 1 << QVariantList{2};
    QTest::newRow("year end") << QDate(2023, 12, 31) << QDate(2023, 12, 31) << 3 << QVariantList{6};
    QTest::newRow("nothing") << QDate(2024, 4, 1) << QDate(2024, 12, 31) << 1 << QVariantList{};
}

void TestDatabase::execWithParameters()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, vehicle);
    QFETCH(QVariantList, keys);
    addRefuellings();
    // Parameter names work with the leading colon and without it, so both forms are mixed here.
    const QVariantMap params = {{"d1", from}, {":d2", to}, {"pjarmu", vehicle}};
    QCOMPARE(Column(m_db,
                    "SELECT fogyaszt FROM fogyaszt WHERE (datum BETWEEN :d1 AND :d2) "
                    "AND jarmu=:pjarmu ORDER BY fogyaszt;",
                    params),
             keys);

    // The same parameters drive a statement without result.
    Database::Exec(m_db, "DELETE FROM fogyaszt WHERE datum BETWEEN :d1 AND :d2 AND jarmu=:pjarmu",
                   params);
    // The deletion must hit exactly the rows the query found: in the first case 3 of the 6,
    // leaving 3. If the parameters were ignored, the count would differ.
    QCOMPARE(Count(m_db, "fogyaszt"), 6 - int(keys.size()));
}

void TestDatabase::execErrorCarriesEngineMessage()
{
    try {
        Database::Exec(m_db, "SELECT * FROM nincs_ilyen");
        QFAIL("no exception");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::Kind::Engine);
        QVERIFY2(e.message().contains(engineText("no such table: nincs_ilyen",
                                                 "relation \"nincs_ilyen\" does not exist")),
                 qPrintable(e.message()));
    }
    // A bound text is data, never SQL.
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev) VALUES (:n)",
                   {{"n", "x'); DROP TABLE jarmu; --"}});
    QVERIFY(Database::TableNames(m_db).contains("jarmu"));
    QCOMPARE(Column(m_db, "SELECT dolgozo_nev FROM dolgozo"),
             QVariantList{"x'); DROP TABLE jarmu; --"});
}

void TestDatabase::execAllRunsInOrder_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("error");  // a part of the engine's message; empty: none
    QTest::addColumn<QStringList>("stored");

    const QString first = "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Kovácsné Szabó Erzsébet')";
    // The semicolon and the quotes inside the text would break this statement if the batch were
    // joined and split at semicolons.
    const QString second = "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Ürögdi-Nagy Örs; \"Jr.\"')";
    const QString renamed = "UPDATE dolgozo SET dolgozo_nev = dolgozo_nev || ' (Székesfehérvár)'";
    const QString broken = "INSERT INTO nincs_ilyen VALUES (1)";
    QTest::newRow("one") << QStringList{first} << QString() << QStringList{"Kovácsné Szabó Erzsébet"};
    QTest::newRow("in order, each seeing the one before")
        << QStringList{first, second, renamed} << QString()
        << QStringList{"Kovácsné Szabó Erzsébet (Székesfehérvár)",
                       "Ürögdi-Nagy Örs; \"Jr.\" (Székesfehérvár)"};
    // The failing statement stands first, in the middle and last. In each case nothing may remain,
    // not even the rows that went in before the error.
    QTest::newRow("failing first") << QStringList{broken, first} << "nincs_ilyen" << QStringList{};
    QTest::newRow("failing in the middle")
        << QStringList{first, broken, second} << "nincs_ilyen" << QStringList{};
    QTest::newRow("failing last") << QStringList{first, second, broken} << "nincs_ilyen" << QStringList{};
}

void TestDatabase::execAllRunsInOrder()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);

    QString message;
    // When a statement throws, the transaction object is destroyed before the catch block runs,
    // and without a commit that undoes the batch. The query below therefore already sees the
    // rolled-back state.
    try {
        Transaction transaction(m_db);
        Database::ExecAll(m_db, statements);
        transaction.commit();
    } catch (const DbError &e) {
        message = e.message();
    }
    if (error.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(error), qPrintable(message));
    QStringList names;
    for (const QVariant &name : Column(m_db, "SELECT dolgozo_nev FROM dolgozo ORDER BY dolgozo"))
        names.append(name.toString());
    QCOMPARE(names, stored);
    // The connection goes on after a batch, failed or not.
    Database::Exec(m_db, "DELETE FROM dolgozo");
}

void TestDatabase::appendByPosition()
{
    addRefuellings();
    // Adding and deleting a row first shows that the append works on a table that has been used
    // and emptied. The old row must not come back in the result.
    Database::Exec(m_db, "INSERT INTO tmpossz VALUES (9, 9, 9, 'régi', 1)");
    Database::Exec(m_db, "DELETE FROM tmpossz;");
    // The columns of the SELECT go into the table by their position, so its unnamed constants and
    // the sum need no aliases. The target's name is accepted in capitals.
    Database::AppendByPosition(
        m_db,
        "SELECT 1, jarmu, 2, 'Tankolás', SUM(ar) FROM fogyaszt "
        "WHERE datum BETWEEN :d1 AND :d2 GROUP BY jarmu;",
        {{"d1", QDate(2024, 1, 1)}, {"d2", QDate(2024, 12, 31)}}, "TMPOSSZ");

    QSqlQuery rows = Database::Query(m_db, "SELECT * FROM tmpossz ORDER BY jarmu");
    QList<QVariantList> got;
    while (rows.next()) {
        QVariantList row;
        for (int i = 0; i < 5; ++i)
            row.append(rows.value(i));
        got.append(row);
    }
    QCOMPARE(got.size(), 2);
    // Vehicle 1 has 10000 + 12000 + 11000 = 33000 in 2024 and vehicle 2 has 8000 + 9000 = 17000.
    // The only refuelling of vehicle 3 is on the last day of 2023, so it gets no row.
    QCOMPARE(got.at(0), (QVariantList{1, 1, 2, "Tankolás", 33000.0}));
    QCOMPARE(got.at(1), (QVariantList{1, 2, 2, "Tankolás", 17000.0}));

    // The target must be the name of a table. Further text after it is refused before anything
    // runs.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             Database::AppendByPosition(m_db, "SELECT 1", {}, "tmpossz; DROP TABLE jarmu"));
    QVERIFY(Database::TableNames(m_db).contains("jarmu"));
}

void TestDatabase::transactionRollback()
{
    try {
        Transaction transaction(m_db);
        Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('ROLL-1')");
        Database::Exec(m_db, "UPDATE benzin SET ear = 1");
        // There is no such table, so this statement throws, commit() is skipped and the
        // transaction is destroyed uncommitted. Both the insert and the update before it must be
        // undone.
        Database::Exec(m_db, "INSERT INTO nincs VALUES (1)");
        transaction.commit();
        QFAIL("no exception");
    } catch (const DbError &) {
    }
    QCOMPARE(Count(m_db, "jarmu"), 0);
    QCOMPARE(Column(m_db, "SELECT COUNT(*) FROM benzin WHERE ear = 1").value(0).toInt(), 0);
    // The connection is usable again.
    Transaction next(m_db);
    next.commit();
}

void TestDatabase::transactionCommit()
{
    {
        Transaction transaction(m_db);
        Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('KEEP-1')");
        transaction.commit();
    }
    // Once committed, the destructor at the end of the block must not undo the work.
    QCOMPARE(Count(m_db, "jarmu"), 1);
    {
        Transaction outer(m_db);
        // A connection carries one transaction at a time. A second one throws instead of silently
        // joining the first, where its commit would seem to save what the outer one could still
        // undo.
        QVERIFY_THROWS_EXCEPTION(DbError, Transaction inner(m_db));
    }
}

// Two workstations on one database: the second save of a row the first changed since
// it was read stores nothing and names what changed.
void TestDatabase::secondWorkstationNoSilentOverwrite()
{
    Database::Exec(m_db, "INSERT INTO jarmu (jarmu, rendszam, szin) VALUES (1, 'ABC-123', 'piros')");
    QSqlDatabase other = Database::Connect(m_bed->location(), "other-workstation");
    DbTable mine("jarmu", nullptr, m_db);
    // The table now remembers "piros" as the colour it read. The other connection then stores
    // "zöld", so at post() the stored value is no longer the one the edit started from.
    mine.open();
    mine.setValue(0, "szin", "kék");
    Database::Exec(other, "UPDATE jarmu SET szin = 'zöld' WHERE jarmu = 1");
    try {
        mine.post();
        QFAIL("the second save went through");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::Kind::Conflict);
        QVERIFY2(e.message().contains("zöld"), qPrintable(e.message()));
    }
    // Read through the other connection, so the check shows what is stored and not what the table
    // object holds.
    QCOMPARE(Texts(Column(other, "SELECT szin FROM jarmu")), QStringList{"zöld"});
    // Saved again after the message, the typed value counts.
    mine.post();
    QCOMPARE(Texts(Column(other, "SELECT szin FROM jarmu")), QStringList{"kék"});
    // The handle must be emptied before the connection is closed under its name, as in cleanup().
    other = QSqlDatabase();
    Database::Close("other-workstation");
}

// A row that another workstation is writing right now: the save waits for it, then
// gives the busy message and stores nothing.
void TestDatabase::secondWorkstationWaitsForHeldRow()
{
    Database::Exec(m_db, "INSERT INTO jarmu (jarmu, rendszam, szin) VALUES (1, 'ABC-123', 'piros')");
    QSqlDatabase other = Database::Connect(m_bed->location(), "other-workstation");
    DbTable mine("jarmu", nullptr, m_db);
    mine.open();
    mine.setValue(0, "szin", "kék");
    {
        // An immediate transaction takes SQLite's write lock at the start; on PostgreSQL the
        // UPDATE below locks the row. Both last until the commit, and as this same thread commits
        // only after post() has returned, the wait can end only by running out of time.
        Transaction held(other, Transaction::Lock::Immediate);
        Database::Exec(other, "UPDATE jarmu SET megjegyzes = 'javítás alatt' WHERE jarmu = 1");
        try {
            mine.post();
            QFAIL("the save did not wait for the held row");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Busy);
            QCOMPARE(e.message(), DbError::busyMessage());
        }
        held.commit();
    }
    // The other workstation changed only megjegyzes, so "piros" shows that the refused save left
    // the colour alone, even after the lock was released.
    QCOMPARE(Texts(Column(other, "SELECT szin FROM jarmu")), QStringList{"piros"});
    other = QSqlDatabase();
    Database::Close("other-workstation");
}

// The main() made here creates a QCoreApplication, so the tests run without a display. The
// included moc file is needed because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
