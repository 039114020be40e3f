/*
 * Tests the job that rebuilds the database's indexes, on a real SQLite file or a real PostgreSQL
 * database. A typical test damages, locks or ages a fresh database through its own connection
 * m_db, runs the job with run(), and compares the recorded messages, status lines and bar with the
 * expected ones. What the job left behind is read from the engine's own catalogue by
 * StoredIndexes() and set against the names the schema asks for. Tests that touch the file from
 * outside first drop m_db and close the connection; those that go on working with the database
 * then open it again under the same name.
 */
#include "JobFaults.h"
#include "JobRecorder.h"

#include "core/Database.h"
#include "jobs/IndexMaintenance.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"
#include "TestBed.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// cleanup() closes the connection by this name, also after a test that has closed or reopened it
// itself.
const QString Connection = QStringLiteral("maintenance-test");
// Compared by equality together with the native path that follows it, so spelling and line end
// must match the job's text to the letter. The server's message in lockedDatabase() is a different
// text with its own spelling.
const QString BusyMessage = QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:\r\n");

// Every secondary index of the database: table -> name -> SQL.
QMap<QString, QMap<QString, QString>> StoredIndexes(QSqlDatabase db)
{
    const bool postgres = SqlDialect::EngineOf(db) == DbEngine::PostgreSQL;
    // Indexes the engine makes for its own needs are left out: SQLite stores no SQL text for the
    // automatic ones, and on PostgreSQL the primary keys are filtered by indisprimary.
    QSqlQuery query = Database::Query(
        db, postgres ? "SELECT i.tablename, i.indexname, i.indexdef FROM pg_indexes i "
                       "JOIN pg_class c ON c.relname = i.indexname JOIN pg_index x ON x.indexrelid = c.oid "
                       "WHERE i.schemaname = current_schema() AND NOT x.indisprimary"
                     : "SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    // QMap keeps its keys sorted, so keys() can be compared directly with the sorted list of
    // ExpectedIndexNames(). A table without indexes has no entry, and value() then gives an empty
    // map.
    QMap<QString, QMap<QString, QString>> result;
    while (query.next())
        result[query.value(0).toString()].insert(query.value(1).toString(), query.value(2).toString());
    return result;
}

// The index names the schema wants for a table, in the form they have in the database. The table
// must be in the schema, since the result of FindTable() is used unchecked;
// maintainedTablesInOrder() verifies that for the maintained ones.
QStringList ExpectedIndexNames(const QString &table)
{
    QStringList names;
    for (const IndexDef &index : FindTable(table)->storedIndexes())
        names.append(StoredIndexName(table, index.name));
    names.sort();
    return names;
}

// Connection arguments of psql for a server database.
QStringList PsqlArguments(const DbLocation &location)
{
    // -X keeps a user's psqlrc from changing how the session behaves, -q keeps it quiet. No
    // password is passed; if the server wants one, psql has to find it in its environment or
    // password file.
    QStringList arguments = {"-X", "-q", "-h", location.host, "-p", QString::number(location.port), "-d",
                             location.database};
    if (!location.user.isEmpty())
        arguments << "-U" << location.user;
    return arguments;
}

// Whether another session holds a lock on a table of the server database.
bool TableLockedElsewhere(QSqlDatabase db, const QString &table)
{
    // The test's own session is excluded by its backend pid, so that its earlier work on the table
    // cannot be taken for the other session's lock.
    QSqlQuery query = Database::Query(db, "SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                          "WHERE c.relname = :t AND l.granted AND l.pid <> pg_backend_pid()",
                                      {{"t", table}});
    return query.next() && query.value(0).toInt() > 0;
}

// Runs the sqlite3 command line on the folder's database; its output, or "exit N: "
// and its error text when it fails.
QString SqliteCli(const QString &folder, const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), QStringList{Database::FilePath(folder)} + arguments);
    // False both when the program could not be started and when it still runs after 60 seconds;
    // the text then begins with "not run: ".
    if (!cli.waitForFinished(60000))
        return QStringLiteral("not run: ") + cli.errorString();
    const QByteArray errors = cli.readAllStandardError();
    // Text on the error channel counts as a failure even with exit code 0, so the result can also
    // begin with "exit 0: ".
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0 || !errors.isEmpty())
        return QStringLiteral("exit %1: ").arg(cli.exitCode()) + QString::fromUtf8(errors);
    return QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
}

// Turns the file into the form an earlier version wrote: the text columns of the
// indexes in the program's own Hungarian collation, the index on jarmu on jarmu alone.
void MakeOldForm(QSqlDatabase db)
{
    for (const TableDef &def : Schema()) {
        if (!def.shipped)
            continue;
        // The old indexes get the same names as the present ones, so these must go first or CREATE
        // INDEX would fail on the duplicate name.
        Database::DropIndexes(db, def.name);
        for (const IndexDef &index : def.storedIndexes()) {
            const bool text = IsTextType(def.field(index.field)->type);
            // A text field gives ("field" COLLATE HU_NOCASE), any other type just ("field"). The
            // connection must know HU_NOCASE, or SQLite refuses the statement. The arg() call with
            // several strings fills all places in one pass, so a name containing a percent sign is
            // not expanded again.
            Database::Exec(db, QStringLiteral("CREATE INDEX %1 ON %2 (%3%4)")
                                   .arg(QuoteIdentifier(StoredIndexName(def.name, index.name)),
                                        QuoteIdentifier(def.name), QuoteIdentifier(index.field),
                                        text ? QStringLiteral(" COLLATE HU_NOCASE") : QString()));
        }
    }
}

}  // namespace

// Tests of the SQLite database file itself.
#define REQUIRE_SQLITE() \
    do { \
        if (m_engine != DbEngine::SQLite) \
            QSKIP("about the SQLite database file"); \
    } while (false)

// Every test runs on SQLite and, in the "_pg" run, on PostgreSQL (the test server of
// FLOTTIX_TEST_PG; without it that run is skipped).
class TestIndexMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around every test function and
    // every data row. So each row of a _data() table starts with a new database too.
    void initTestCase();
    void init();
    void cleanup();

    void maintainedTablesInOrder();
    void rebuildsExactlyTheSchemaIndexes();
    void twiceSameAsOnce();
    void statusLineAndBar();
    void missingTableReportedAndJobGoesOn();
    void lockedDatabase_data();
    void lockedDatabase();
    void damagedFile();
    void fileThatIsNoDatabase();
    void fullDiskStopsAtTheFirstTable();
    void missingFolder();
    void folderWithTrailingSlash();
    void standardToolsWork_data();
    void standardToolsWork();
    void oldFormFileServesTheProgram();
    void statisticsRefreshedOnServer();

private:
    JobRecorder run(const QString &folderText = QString());
    // The SQLite database's folder.
    QString folder() const { return m_bed->location().folder; }

    // Chosen once per process; the two engines are therefore tested in separate runs of the
    // program.
    const DbEngine m_engine = TestBed::RunEngine();
    std::unique_ptr<TestBed> m_bed;
    // Any copy of this handle, and any query made from it, should be gone before the connection is
    // closed: Qt wants no live user of a connection that is removed.
    QSqlDatabase m_db;
};

void TestIndexMaintenance::initTestCase()
{
    qInfo("engine: %s", m_engine == DbEngine::SQLite ? "SQLite" : "PostgreSQL");
}

void TestIndexMaintenance::init()
{
    // The bed only provides the location here; the database is made by CreateNew() and has to
    // exist before Open(). If the check fails, Qt Test leaves out the test function that would
    // follow.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, m_engine);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    Database::CreateNew(m_bed->location());
    m_db = Database::Open(m_bed->location(), Connection);
}

void TestIndexMaintenance::cleanup()
{
    // The order matters: first the handle, then the connection, and last the bed, so that nothing
    // is still open on its location when it is destroyed.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    m_bed.reset();
}

// Runs the job and returns all it reported. A null text means the bed's own location, on either
// engine; any other text, an empty one included, goes to the overload that takes a folder as text.
JobRecorder TestIndexMaintenance::run(const QString &folderText)
{
    JobRecorder recorder;
    if (folderText.isNull())
        RunIndexMaintenance(m_bed->location(), recorder);
    else
        RunIndexMaintenance(folderText, recorder);
    return recorder;
}

void TestIndexMaintenance::maintainedTablesInOrder()
{
    const QStringList tables = MaintainedTables();
    // A table added to the job changes this number, the positions below it, and the 29 steps in
    // statusLineAndBar().
    QCOMPARE(tables.size(), 28);
    // The order is not alphabetical ("dolgozo" follows "felhasznalo"), so it is pinned by
    // position.
    QCOMPARE(tables.mid(0, 7), (QStringList{"autopalya", "beallit", "benzin", "egyeb", "felhasznalo", "dolgozo",
                                             "fogyaszt"}));
    QCOMPARE(tables.at(19), QString("navar"));
    QCOMPARE(tables.at(20), QString("navnorma"));
    QCOMPARE(tables.at(22), QString("tankimport"));
    QCOMPARE(tables.at(23), QString("tankolokartya"));
    QCOMPARE(tables.at(26), QString("ugyfel"));
    // The trip log's index on jarmu is rebuilt too, after the others.
    QCOMPARE(tables.last(), QString("utnyilv"));
    QVERIFY(!tables.contains("programok"));
    for (const QString &table : tables)
        QVERIFY2(FindTable(table), qPrintable(table));
}

void TestIndexMaintenance::rebuildsExactlyTheSchemaIndexes()
{
    // Created here so that the database holds a table with an index that the job has to pass over.
    Database::CreateTable(m_db, "programok");
    // Lost, stray and foreign indexes (utnyilv's among them); programok is left alone.
    Database::Exec(m_db, "DROP INDEX dolgozo__idx_mobil");
    Database::Exec(m_db, "DROP INDEX fogyaszt__jarmu");
    Database::Exec(m_db, "CREATE INDEX stray ON jarmu (rendszam)");
    Database::Exec(m_db, "CREATE INDEX utnyilv_extra ON utnyilv (datum)");
    Database::Exec(m_db, "DROP INDEX utnyilv__jarmu");
    Database::Exec(m_db, "CREATE INDEX programok_extra ON programok (kategoria)");

    const JobRecorder recorder = run();
    QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join('|')));
    QCOMPARE(recorder.infos, QStringList{"Indexek újraépítése kész."});

    const auto stored = StoredIndexes(m_db);
    // Comparing whole key lists catches both kinds of error: an index still missing, such as
    // fogyaszt__jarmu, and one that should have gone, such as stray on jarmu.
    for (const QString &table : MaintainedTables())
        QCOMPARE(stored.value(table).keys(), ExpectedIndexNames(table));
    QCOMPARE(stored.value("utnyilv").keys(), QStringList{"utnyilv__jarmu"});
    QCOMPARE(stored.value("programok").keys(), QStringList{"programok_extra"});
    // Text fields are indexed case-insensitively: with a collation every SQLite tool
    // has, on PostgreSQL with the Hungarian one of the database.
    if (m_engine == DbEngine::PostgreSQL) {
        QVERIFY(stored.value("dolgozo").value("dolgozo__idx_mobil").contains("COLLATE hu_nocase"));
        return;
    }
    // "COLLATE HU_NOCASE" does not contain "COLLATE NOCASE", so the old collation cannot satisfy
    // this check.
    QVERIFY(stored.value("dolgozo").value("dolgozo__idx_mobil").contains("COLLATE NOCASE"));
    for (const auto &indexes : stored) {
        for (const QString &sql : indexes)
            QVERIFY2(!sql.contains("HU_NOCASE"), qPrintable(sql));
    }
}

void TestIndexMaintenance::twiceSameAsOnce()
{
    run();
    // The map holds the SQL texts as well as the names, so a second run that changed only a
    // definition would be noticed too.
    const auto once = StoredIndexes(m_db);
    run();
    QCOMPARE(StoredIndexes(m_db), once);
}

void TestIndexMaintenance::statusLineAndBar()
{
    const JobRecorder recorder = run();
    // 28 tables and one closing step. The bar has 29 steps on the server as well, although only
    // SQLite shows a status line for the last one.
    QCOMPARE(recorder.maximumSet, 29);
    QCOMPARE(recorder.position, 29);
    QStringList expected;
    for (const QString &table : MaintainedTables())
        expected.append("Index készítés: " + table + ".DB");
    // SQLite's file check follows; a server keeps its files whole itself.
    if (m_engine == DbEngine::SQLite)
        expected.append("Adatbázis ellenőrzése");
    QCOMPARE(recorder.statuses, expected);
    QCOMPARE(recorder.infos, QStringList{"Indexek újraépítése kész."});
}

void TestIndexMaintenance::missingTableReportedAndJobGoesOn()
{
    Database::Exec(m_db, "DROP TABLE jarmutip");
    // An index lost on a table that comes after jarmutip: finding it again proves that the job
    // went past the error.
    Database::Exec(m_db, "DROP INDEX marka__idx_marka_nev");
    const JobRecorder recorder = run();
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY(recorder.errors.first().startsWith("Ismeretlen hiba: jarmutip.DB\r\n"));
    QVERIFY(recorder.errors.first().contains("jarmutip"));
    // The tables after it were rebuilt.
    QCOMPARE(StoredIndexes(m_db).value("marka").keys(), ExpectedIndexNames("marka"));
    // A missing table is reported, yet the job counts as finished. A locked database or a full
    // disk, in contrast, ends without this message.
    QCOMPARE(recorder.infos, QStringList{"Indexek újraépítése kész."});
}

void TestIndexMaintenance::lockedDatabase_data()
{
    // With childProcess the lock is held by sqlite3 or psql, otherwise by a second connection in
    // this process. With reading the holder has only read, otherwise it has an uncommitted insert.
    QTest::addColumn<bool>("childProcess");
    QTest::addColumn<bool>("reading");
    QTest::newRow("second connection") << false << false;
    QTest::newRow("other process") << true << false;
    // A reader lets the job's transaction begin; its commit is what waits in vain.
    QTest::newRow("second connection reading") << false << true;
    QTest::newRow("other process reading") << true << true;
}

void TestIndexMaintenance::lockedDatabase()
{
    QFETCH(bool, childProcess);
    QFETCH(bool, reading);
    // With one index missing from the start, even a partial rebuild would show as a difference
    // from the state saved here.
    Database::Exec(m_db, "DROP INDEX benzin__idx_ear");
    const auto before = StoredIndexes(m_db);

    // Another writer holds the database in an open write transaction; on the server
    // it holds the first table of the job.
    QProcess other;
    // Declared outside the branches, so that the transaction and its connection stay open while
    // the job runs.
    std::optional<Transaction> holder;
    QSqlDatabase second;
    const bool postgres = m_engine == DbEngine::PostgreSQL;
    if (postgres && childProcess) {
        other.start("psql", PsqlArguments(m_bed->location()));
        QVERIFY(other.waitForStarted());
        // On PostgreSQL a mere SELECT keeps its shared lock on the table until the transaction
        // ends, and dropping an index needs an exclusive one. The open BEGIN is therefore enough
        // to block the job.
        other.write(reading ? "BEGIN;\nSELECT COUNT(*) FROM autopalya;\n"
                            : "BEGIN;\nINSERT INTO autopalya (jarmu) VALUES (1);\n");
        // Writing to the process says nothing about when psql acts on it, so the test polls until
        // the lock is really there. It also must still be running, as its end would release the
        // lock.
        QTRY_VERIFY(TableLockedElsewhere(m_db, "autopalya"));
        QCOMPARE(other.state(), QProcess::Running);
    } else if (postgres) {
        second = Database::Open(m_bed->location(), "maintenance-holder");
        holder.emplace(second, reading ? Transaction::Lock::Deferred : Transaction::Lock::Immediate);
        Database::Exec(second, reading ? "SELECT COUNT(*) FROM autopalya"
                                       : "INSERT INTO autopalya (jarmu) VALUES (1)");
    } else if (childProcess) {
        other.start("sqlite3", {Database::FilePath(folder())});
        QVERIFY(other.waitForStarted());
        // BEGIN IMMEDIATE takes SQLite's write lock at once. Plain BEGIN takes none; there it is
        // the SELECT that gets the shared lock, which then lasts until the transaction ends.
        other.write(reading ? "BEGIN;\nSELECT COUNT(*) FROM fogyaszt;\n"
                            : "BEGIN IMMEDIATE;\nINSERT INTO fogyaszt (jarmu, liter) VALUES (1, 10);\n");
        QTRY_VERIFY(reading ? ReadLocked(folder()) : WriteLocked(folder()));
        QCOMPARE(other.state(), QProcess::Running);
    } else {
        second = Database::Open(folder(), "maintenance-holder");
        holder.emplace(second, reading ? Transaction::Lock::Deferred : Transaction::Lock::Immediate);
        Database::Exec(second, reading ? "SELECT COUNT(*) FROM fogyaszt"
                                       : "INSERT INTO fogyaszt (jarmu, liter) VALUES (1, 10)");
    }

    const JobRecorder recorder = run();
    // One message for the whole job, not one per table. The server's names the database by its
    // display name, SQLite's gives the path of the file.
    QCOMPARE(recorder.errors,
             QStringList{postgres ? "A következő adatbázis valószínűleg használatban van:\r\n"
                                        + m_bed->location().displayName()
                                  : BusyMessage + QDir::toNativeSeparators(Database::FilePath(folder()))});
    QVERIFY(recorder.infos.isEmpty());

    if (childProcess) {
        // The rollback releases the lock and discards the inserted row; the quit command and the
        // closed channel let the tool end, which waitForFinished() relies on.
        other.write(postgres ? "ROLLBACK;\n\\q\n" : "ROLLBACK;\n.quit\n");
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());
    } else {
        // The transaction has to end while its connection is still open, so the holder goes before
        // the handle and the connection.
        holder.reset();
        second = QSqlDatabase();
        Database::Close("maintenance-holder");
    }
    // Nothing was changed.
    QCOMPARE(StoredIndexes(m_db), before);
    QCOMPARE(DamagedTables(m_db), QStringList());
}

void TestIndexMaintenance::fileThatIsNoDatabase()
{
    REQUIRE_SQLITE();
    // The test's connection is closed before the file is overwritten, so the job meets the new
    // content with no older connection of the test still open on it.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    QVERIFY(MakeNoDatabase(folder()));
    const JobRecorder recorder = run();
    QCOMPARE(recorder.errors, QStringList{DamageMessage({QString()})});
    // No table is named here: the line ends right after "sérült.", where damagedFile() expects the
    // list of damaged tables.
    QVERIFY(recorder.errors.first().startsWith("Az adatbázis fájl sérült.\r\n"));
    QVERIFY(recorder.infos.isEmpty());
}

void TestIndexMaintenance::damagedFile()
{
    REQUIRE_SQLITE();
    // 200 rows of 300 characters make about 60,000 bytes, so with pages of 4096 bytes the table
    // spreads over some 15 pages below its root.
    for (int i = 0; i < 200; ++i)
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, leiras) VALUES (:j, 'Fékjavítás', :l)",
                       {{"j", i % 7}, {"l", QString(300, QChar('x'))}});
    QSqlQuery root = Database::Query(m_db, "SELECT rootpage FROM sqlite_master WHERE name = 'javit'");
    QVERIFY(root.next());
    const qint64 page = root.value(0).toLongLong();
    QSqlQuery size = Database::Query(m_db, "PRAGMA page_size");
    QVERIFY(size.next());
    const qint64 bytes = size.value(0).toLongLong();
    // The finished queries are cleared as well as the handle; a query still alive would keep using
    // the connection that is about to be closed.
    root = QSqlQuery();
    size = QSqlQuery();
    m_db = QSqlDatabase();
    Database::Close(Connection);

    // The table's root page gets an impossible page type.
    QFile file(Database::FilePath(folder()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1: root page 5 with pages of 4096 bytes starts at offset 16384. The
    // page type is the first byte there, and the rest of the table's pages stay as they were.
    QVERIFY(file.seek((page - 1) * bytes));
    file.write(QByteArray(8, char(0x7f)));
    file.close();

    // Opening still works, because the damage is confined to a page of javit and the schema table
    // is intact. That is also why the job can name the table.
    m_db = Database::Open(folder(), Connection);
    const JobRecorder recorder = run();
    // Named once, in Hungarian with the advice (not the engine's "database disk image
    // is malformed" for the table first).
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY(recorder.errors.at(0).startsWith("Az adatbázis fájl sérült. Hibás táblák: javit."));
    QVERIFY(recorder.errors.at(0).contains("archívum"));
    // The failed table keeps its index; the job went on.
    QVERIFY(StoredIndexes(m_db).value("javit").contains("javit__jarmu"));
    // As with a missing table, the other tables are done and the job reports its end beside the
    // error.
    QCOMPARE(recorder.infos, QStringList{"Indexek újraépítése kész."});
}

// A disk that takes no more (a file size limit on this process stands for it: no file
// may grow past 4 KB, so the first table's journal cannot be written): one message,
// that the job did not finish, and no "kész".
void TestIndexMaintenance::fullDiskStopsAtTheFirstTable()
{
    REQUIRE_SQLITE();
    struct rlimit before = {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
    // By default SIGXFSZ ends the process that writes past the limit. When it is ignored, the
    // write fails with an error instead, which SQLite can pass on to the job.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
    // again afterwards.
    limited.rlim_cur = 4096;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
    // No check stands between setting the limit and restoring it: a failing one would return from
    // the function and leave the limit on for the tests that follow.
    const JobRecorder recorder = run();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);

    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY2(recorder.errors.first().startsWith("Hiba: " + MaintainedTables().first() + ".DB\r\n"),
             qPrintable(recorder.errors.first()));
    // The text in the parentheses is left open; only the words around it, the table's name and the
    // closing sentence are fixed.
    QVERIFY(recorder.errors.first().contains("\r\nNincs elég hely a lemezen, vagy a lemez nem írható ("));
    QVERIFY(recorder.errors.first().endsWith(").\r\nAz indexek újraépítése nem fejeződött be."));
    QVERIFY(recorder.infos.isEmpty());
}

void TestIndexMaintenance::missingFolder()
{
    REQUIRE_SQLITE();
    const JobRecorder recorder = run(m_bed->filePath("nincs"));
    QCOMPARE(recorder.errors, QStringList{"Nem létező adatbázis mappa."});
    // The folder is refused before the job sets up its bar or shows a table.
    QCOMPARE(recorder.maximumSet, 0);
    QVERIFY(recorder.statuses.isEmpty());
}

void TestIndexMaintenance::folderWithTrailingSlash()
{
    REQUIRE_SQLITE();
    Database::Exec(m_db, "DROP INDEX marka__idx_marka_nev");
    const JobRecorder recorder = run(folder() + "/");
    QVERIFY(recorder.errors.isEmpty());
    // The restored index proves that the job worked on this very database and did not merely end
    // without an error.
    QCOMPARE(StoredIndexes(m_db).value("marka").keys(), ExpectedIndexNames("marka"));
}

void TestIndexMaintenance::standardToolsWork_data()
{
    QTest::addColumn<bool>("oldForm");
    QTest::newRow("new database") << false;
    QTest::newRow("earlier version's file after the maintenance") << true;
}

// The file needs nothing that only the program registers: the sqlite3 command line
// checks it, dumps it and writes to it.
void TestIndexMaintenance::standardToolsWork()
{
    REQUIRE_SQLITE();
    QFETCH(bool, oldForm);
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev, telefon) VALUES ('Éva', '1'), ('ernő', '2')");
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, ar) VALUES (1, '2024-01-01', 100)");
    if (oldForm) {
        MakeOldForm(m_db);
        // Makes sure of the starting point: the tool must fail on the old form, or its success
        // after the job would prove nothing.
        QVERIFY(SqliteCli(folder(), {"PRAGMA integrity_check"}).contains("no such collation sequence"));
        const JobRecorder recorder = run();
        QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join('|')));
    }
    m_db = QSqlDatabase();
    Database::Close(Connection);

    QCOMPARE(SqliteCli(folder(), {"PRAGMA integrity_check"}), QString("ok"));
    const QString dump = SqliteCli(folder(), {".dump"});
    QVERIFY2(dump.contains("CREATE INDEX \"dolgozo__idx_dolgozo_nev\""), qPrintable(dump.left(300)));
    QVERIFY(dump.contains("'ernő'"));
    // Two rows and "Ödön" make three, deleting telefon '1' removes "Éva", which leaves 2; "ok"
    // comes from the integrity check. The insert and delete also make the tool maintain the text
    // indexes, which it can do only if it knows their collation.
    QCOMPARE(SqliteCli(folder(), {"INSERT INTO dolgozo (dolgozo_nev) VALUES ('Ödön'); "
                                       "UPDATE fogyaszt SET ar = 200; DELETE FROM dolgozo WHERE telefon = '1'; "
                                       "SELECT COUNT(*) FROM dolgozo; PRAGMA integrity_check;"}),
             QString("2\nok"));

    // The program reads what the tool wrote, in Hungarian order.
    m_db = Database::Open(folder(), Connection);
    QSqlQuery names = Database::Query(m_db, "SELECT dolgozo_nev FROM dolgozo ORDER BY dolgozo_nev COLLATE HU_NOCASE");
    QStringList order;
    while (names.next())
        order.append(names.value(0).toString());
    QCOMPARE(order, (QStringList{"ernő", "Ödön"}));
}

// Before the maintenance runs, the program works on an earlier version's file as
// before: it writes, orders in Hungarian and sums a vehicle's costs.
void TestIndexMaintenance::oldFormFileServesTheProgram()
{
    REQUIRE_SQLITE();
    MakeOldForm(m_db);
    // Reopened so that the old indexes are met by a new connection, as when the program opens such
    // a file.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    m_db = Database::Open(folder(), Connection);
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Zoltán'), ('éva'), ('Ede'), ('Ádám')");
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, ar) VALUES (2, '2024-01-01', 100), (2, '2024-02-01', 50)");
    QSqlQuery names = Database::Query(m_db, "SELECT dolgozo_nev FROM dolgozo ORDER BY dolgozo_nev COLLATE HU_NOCASE");
    QStringList order;
    while (names.next())
        order.append(names.value(0).toString());
    // A plain byte order would give Ede, Zoltán, Ádám, éva, so this result needs both the
    // Hungarian letters and the disregard of case.
    QCOMPARE(order, (QStringList{"Ádám", "Ede", "éva", "Zoltán"}));
    // Both rows of vehicle 2 fall within the year: 100 + 50 = 150. The bounds are given as QDate
    // and the rows hold ISO text, so the test also shows that the two compare correctly.
    QSqlQuery sum = Database::Query(m_db, "SELECT SUM(ar) FROM fogyaszt WHERE jarmu = 2 AND datum BETWEEN :d1 AND :d2",
                                    {{"d1", QDate(2024, 1, 1)}, {"d2", QDate(2024, 12, 31)}});
    QVERIFY(sum.next());
    QCOMPARE(sum.value(0).toDouble(), 150.0);
    QCOMPARE(DamagedTables(m_db), QStringList());
}

// On the server every maintained table gets fresh statistics for the planner.
void TestIndexMaintenance::statisticsRefreshedOnServer()
{
    if (m_engine != DbEngine::PostgreSQL)
        QSKIP("SQLite plans without statistics");
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Éva'), ('Ödön'), ('Ernő')");
    const auto estimate = [this](const QString &table) {
        QSqlQuery query = Database::Query(m_db, "SELECT reltuples FROM pg_class WHERE relname = :t "
                                                "AND relnamespace = current_schema()::regnamespace",
                                          {{"t", table}});
        // -2 stands for a table not found, which keeps it apart from -1 for one never analyzed;
        // neither passes the check for >= 0 below.
        return query.next() ? query.value(0).toDouble() : -2.0;
    };
    Database::CreateTable(m_db, "programok");
    // Never analyzed: -1.
    QCOMPARE(estimate("dolgozo"), -1.0);
    QCOMPARE(estimate("programok"), -1.0);
    const JobRecorder recorder = run();
    QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join('|')));
    // The planner's number is an estimate in general, but for three rows the whole table is read
    // and it is exact.
    QCOMPARE(estimate("dolgozo"), 3.0);
    for (const QString &table : MaintainedTables())
        QVERIFY2(estimate(table) >= 0, qPrintable(table));
    // The downloaded catalogue is left alone.
    QCOMPARE(estimate("programok"), -1.0);
}

// Runs with a QCoreApplication and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestIndexMaintenance)
#include "tst_indexmaintenance.moc"
