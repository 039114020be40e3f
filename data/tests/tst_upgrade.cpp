/*
 * Checks the version upgrade by working backwards: a current database is created, stripped of its
 * newer tables and fields, given a few old records and then upgraded, and the outcome is read over
 * the test's own connection. makeOld has to come before fillOldRecords, because dropping a field
 * and adding it again loses its values. Progress, messages and errors reach the tests through a
 * JobRecorder, while a job that breaks off throws an AppError. The program also has a second role:
 * started with a special argument it becomes a child that upgrades one folder and kills itself at
 * a chosen commit, which gives the parent test a truly interrupted database to finish.
 */
#include "JobRecorder.h"

#include "jobs/IndexMaintenance.h"
#include "jobs/JobDatabase.h"
#include "JobFaults.h"
#include "core/Transaction.h"

#include "AppError.h"
#include "archive/Archive.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "jobs/VersionUpgrade.h"
#include "TestBed.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>
#include <cstring>

namespace {

// The tests read and prepare the database over this name, while the job uses its own
// JobConnection, so what the tests see after an upgrade is what the job has committed.
const QString Connection = QStringLiteral("upgrade-test");

// What older versions lack, as the upgrade is to bring it.
const QStringList OldMissingTables = {"huk",        "utnyilv", "jarmutip", "autopalya",
                                      "egyeb",      "irsz",    "ugyfel",   "fogyaszt_rendben",
                                      "tankimport", "navar",   "navnorma"};
// No table named here is also in OldMissingTables, so makeOld does not try to drop a field of a
// table it has just dropped. The sizes of both lists enter the commit count in
// killedAtEveryCommitFinishedByTheNextRun: a field added here must be one the upgrade adds in a
// commit of its own, or that sum has to change.
const QList<QPair<QString, QString>> OldMissingFields = {
    {"beallit", "archivnap"}, {"dolgozo", "lakcim"},    {"dolgozo", "szulhely"},  {"dolgozo", "anya"},
    {"dolgozo", "adoazon"},   {"jarmu", "gumimeret"},   {"jarmu", "tartozek"},    {"jarmu", "nyariteli"},
    {"jarmu", "fogynormal"},  {"jarmu", "ktgnorma1ft"}, {"jarmu", "ktgnorma2ft"}, {"jarmu", "jarmutip"},
    {"jarmu", "dat_ert"},     {"jarmu", "ugyfel"},      {"jarmu", "ar"},          {"jarmu", "azon"},
    {"jarmu", "megjegyzes"},  {"jarmu", "tartaly"},     {"fogyaszt", "szlaszam"}, {"fogyaszt", "tankimport"},
    {"benzin", "kategoria"},  {"beallit", "ktgnorma"},
};

// Reads the first field of the rows, in the order the statement gives them. A NULL stays in the
// list as a null QVariant, so the size of the list is the number of rows.
QVariantList Column(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query = Database::Query(db, sql);
    QVariantList values;
    while (query.next())
        values.append(query.value(0));
    return values;
}

QVariant Value(QSqlDatabase db, const QString &sql)
{
    // QList::value(0) gives an invalid QVariant when there is no row, where at(0) would assert. A
    // missing row and a stored NULL therefore both answer isNull().
    return Column(db, sql).value(0);
}

// Values as text: a DATE column reads as QDate on PostgreSQL, as text on SQLite.
QStringList Texts(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &value : values)
        texts.append(value.toString());
    return texts;
}

QByteArray FileHash(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which differs from the 32 bytes of any
    // SHA-256 digest, the digest of an empty file included.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The test program started as a child: upgrades the database of a folder and kills
// itself just before its n-th COMMIT, as a power cut or a killed process would end it.
const char *const KilledUpgradeArgument = "--upgrade-killed-before-commit";

// Counts down in the child process. With 3, the first COMMIT makes it 2, the second 1, and the
// third 0, which raises the signal before that COMMIT runs. If the upgrade has fewer commits, it
// stays above zero and the child ends normally.
int commitsBeforeKill = 0;

// SQLite calls this for SQLITE_TRACE_STMT when a statement is about to run, with the SQL text as
// the last argument, so the commit has not happened yet. The order of the two conditions matters:
// the counter goes down for COMMIT statements alone. SIGKILL cannot be caught, so no destructor
// and no rollback runs, and the open transaction is left to SQLite's recovery at the next opening.
int KillBeforeCommit(unsigned, void *, void *, void *sql)
{
    if (std::strncmp(static_cast<const char *>(sql), "COMMIT", 6) == 0 && --commitsBeforeKill == 0)
        std::raise(SIGKILL);
    return 0;
}

// Watches the job's connection from the moment the job starts its steps.
class KillingProgress : public JobProgress
{
public:
    void start(int) override
    {
        // The false asks Qt for the connection without opening it: the trace belongs to the native
        // handle the job already uses. Statements that ran before start() are not traced, so they
        // do not count towards the chosen commit.
        sqlite3_trace_v2(Database::NativeHandle(QSqlDatabase::database(QLatin1String(JobConnection), false)),
                         SQLITE_TRACE_STMT, KillBeforeCommit, nullptr);
    }
    void advance(int) override {}
    void status(const QString &) override {}
    void error(const QString &) override {}
    void info(const QString &) override {}
};

// The caller tells three endings apart: death by the signal (the commit was reached), 0 (the
// upgrade finished with fewer commits) and 2 (the job threw). Without the separate 2, a failed
// upgrade would look like a finished one and end the caller's loop early.
int UpgradeKilledBeforeCommit(const QString &folder, int commit)
{
    commitsBeforeKill = commit;
    KillingProgress progress;
    try {
        RunVersionUpgrade(folder, progress);
    } catch (const AppError &) {
        return 2;
    }
    return 0;
}

// Everything an SQLite database holds: each table's and index's statement and each
// table's rows, a password hash (salted anew by each run) as whether it is one.
QStringList Contents(const QString &folder, const QString &connection)
{
    QStringList lines;
    {
        // The inner block ends the handle and its queries before Close is called with the name
        // below: Qt wants no copy of a connection and no query on it in use when the connection is
        // removed.
        QSqlDatabase db = Database::Open(folder, connection);
        // The sqlite_autoindex entries are made by SQLite itself for keys and have no statement of
        // their own. Sorting by type and name makes two databases comparable even if their objects
        // were created in a different order.
        QSqlQuery objects = Database::Query(db, "SELECT type, name, sql FROM sqlite_master WHERE name NOT "
                                                "LIKE 'sqlite_autoindex%' ORDER BY type, name");
        while (objects.next()) {
            lines.append(objects.value(0).toString() + " " + objects.value(1).toString() + ": "
                         + objects.value(2).toString());
            // An index contributes its statement and has no rows to read.
            if (objects.value(0).toString() != "table")
                continue;
            // The order by rowid makes the lines depend on the stored keys and not on how the
            // engine happens to scan. If the database has a sqlite_sequence table, it is listed in
            // sqlite_master as well, so the key counters are compared along with the data.
            QSqlQuery rows = Database::Query(db, "SELECT * FROM \"" + objects.value(1).toString()
                                                     + "\" ORDER BY rowid");
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i) {
                    const QVariant value = rows.value(i);
                    // NULL gets a word of its own because toString() would turn both NULL and an
                    // empty text into an empty string, and a field the upgrade failed to fill
                    // could go unnoticed.
                    values.append(value.isNull()                     ? "NULL"
                                  : IsPasswordHash(value.toString()) ? "<hash>"
                                                                     : value.toString());
                }
                lines.append("  " + values.join(" | "));
            }
        }
    }
    Database::Close(connection);
    return lines;
}

}  // namespace

// Tests of the folder text or the SQLite database file itself.
#define REQUIRE_SQLITE() \
    do { \
        if (m_engine != DbEngine::SQLite) \
            QSKIP("about the SQLite database folder"); \
    } while (false)

// Every test runs on SQLite and, in the "_pg" run, on PostgreSQL (the test server of
// FLOTTIX_TEST_PG; without it that run is skipped); the old databases are built on
// either engine from the schema description.
class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once and init and cleanup around each test function, and again
    // for each row of a _data function. A test can therefore damage or close its database without
    // affecting the next one.
    void initTestCase();
    void init();
    void cleanup();

    void oldDatabaseGetsCurrentSchema();
    void oldRecordsKeptAndFilled();
    void clearPasswordsHashed();
    void archiveWrittenBeforeChanges();
    void currentDatabaseRunsNoStatement();
    void secondRunChangesNothing();
    void uncountedPricesGetTheirHistory();
    void existingVehicleTypesGetNoRows();
    void presentFieldKeepsItsValues_data();
    void presentFieldKeepsItsValues();
    void fieldNamesComparedWithoutCase();
    void tripRowsGetBlankPurposeAndReadings();
    void officialPricesAndNormsAdded_data();
    void officialPricesAndNormsAdded();
    void floatLitresLeftAlone();
    void missingFolder();
    void folderWithTrailingSlash();
    void missingTableEndsJob();
    void failedConversionLeavesLitres_data();
    void failedConversionLeavesLitres();
    void killedAtEveryCommitFinishedByTheNextRun();
    void busyDatabaseSaysSoOnce_data();
    void busyDatabaseSaysSoOnce();
    void fileThatIsNoDatabase();

private:
    // Turns the new database into one of an older version: without the newer tables
    // and fields, with an integer liter. keep names what stays anyway.
    void makeOld(const QStringList &keep = {});
    void fillOldRecords();
    UpgradeResult upgrade(JobRecorder &recorder);
    QStringList storedFields(const QString &table);
    // The declared type of a stored field, as the engine names it.
    QString storedType(const QString &table, const QString &field);
    // The SQLite database's folder.
    QString folder() const { return m_bed->location().folder; }
    // Where the upgrade archives: the SQLite folder's own, else the test's.
    QString archiveFolder() const
    {
        return ArchiveFolder(m_engine == DbEngine::SQLite ? folder() : m_bed->folder());
    }
    // The archive holds the database as it was before the upgrade.
    void checkOldArchive(const QString &zip);

    // Chosen once for the run, when the test object is built, so the _data functions can already
    // use it to leave out rows that do not apply to the engine.
    const DbEngine m_engine = TestBed::RunEngine();
    std::unique_ptr<TestBed> m_bed;
    // A handle on the connection named Connection. A test that needs the file to itself clears
    // this handle first and then closes the connection, in the same order as cleanup.
    QSqlDatabase m_db;
};

void TestUpgrade::initTestCase()
{
    qInfo("engine: %s", m_engine == DbEngine::SQLite ? "SQLite" : "PostgreSQL");
}

void TestUpgrade::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, m_engine);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    // The bed is started without a database, and the one created here has the current schema. A
    // test that does not call makeOld thus works on a database with nothing to upgrade.
    Database::CreateNew(m_bed->location());
    m_db = Database::Open(m_bed->location(), Connection);
}

void TestUpgrade::cleanup()
{
    // The order matters: assigning an empty handle gives up this copy of the connection, then the
    // connection is closed by name, and the bed goes last, when nothing is using its database any
    // more. Tests that closed the connection themselves pass through here a second time.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    m_bed.reset();
}

// An entry of keep is either a table name or "table.field": {"utnyilv"} leaves that table in
// place, {"jarmu.ar"} that one field. The indexes go in either case.
void TestUpgrade::makeOld(const QStringList &keep)
{
    // The indexes go first because SQLite refuses to drop a column that an index uses.
    for (const TableDef &def : Schema())
        Database::DropIndexes(m_db, def.name);
    for (const QString &table : OldMissingTables) {
        if (!keep.contains(table))
            Database::Exec(m_db, "DROP TABLE " + table);
    }
    for (const auto &[table, field] : OldMissingFields) {
        if (!keep.contains(table + "." + field))
            Database::Exec(m_db, "ALTER TABLE " + table + " DROP COLUMN " + field);
    }
    if (!keep.contains("fogyaszt.liter")) {
        // Dropping and adding is how the type changes from floating point to INT here. It moves
        // liter to the end of the table and empties it, so rows must be inserted afterwards.
        Database::Exec(m_db, "ALTER TABLE fogyaszt DROP COLUMN liter");
        Database::Exec(m_db, "ALTER TABLE fogyaszt ADD COLUMN liter INT");
    }
}

void TestUpgrade::fillOldRecords()
{
    // The tables are empty at this point, so the two vehicles get the keys 1 and 2, which the
    // refuelling rows below refer to. The NULL among the litres is there to show that a blank is
    // not turned into 0 by the conversion.
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam, tipus) VALUES ('ABC-123', 'Astra'), ('XYZ-789', 'Transit')");
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, liter) VALUES (1, '2005-03-01', 45), (1, '2005-04-01', NULL), "
                         "(2, '2005-04-02', 60)");
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Kiss Anna')");
    // Two passwords in clear and one empty: the upgrade is expected to count 2 as hashed. The
    // accented one shows that text outside ASCII survives the way into the hash.
    Database::Exec(m_db, "INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda) VALUES "
                         "('admin', 'Rendszergazda', 'titok', 'I'), ('kata', 'Kata', 'Árvíztűrő', 'N'), "
                         "('ures', 'Üres', '', 'N')");
}

UpgradeResult TestUpgrade::upgrade(JobRecorder &recorder)
{
    // SQLite through the folder text the tool's window passes.
    if (m_engine == DbEngine::SQLite)
        return RunVersionUpgrade(folder(), recorder);
    // A server database has no folder of its own, so the place of the archive is passed
    // separately.
    return RunVersionUpgrade(m_bed->location(), archiveFolder(), recorder);
}

QString TestUpgrade::storedType(const QString &table, const QString &field)
{
    // The two engines answer in their own words for the same field, for example "REAL" and "double
    // precision". current_schema() keeps a table of the same name in another schema out of the
    // answer. A field that does not exist gives an empty text.
    return Value(m_db, m_engine == DbEngine::SQLite
                           ? "SELECT type FROM pragma_table_info('" + table + "') WHERE name = '" + field + "'"
                           : "SELECT data_type FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND table_name = '" + table + "' AND column_name = '" + field + "'")
        .toString();
}

// A failing QCOMPARE or QVERIFY in here returns from this helper alone. The failure is recorded,
// but the calling test goes on with its next line, so the call is best kept as the last step of a
// test.
void TestUpgrade::checkOldArchive(const QString &zip)
{
    QTemporaryDir unpacked;
    // QProcess::execute returns a negative number when the program cannot be started, so a machine
    // without unzip fails here and not later with an unclear message.
    QCOMPARE(QProcess::execute("unzip", {"-q", zip, "-d", unpacked.path()}), 0);
    if (m_engine == DbEngine::PostgreSQL) {
        // The dump as statements: the tables and rows it would restore.
        QProcess restore;
        // With "-" as its file, pg_restore writes the script to standard output and needs no
        // database to restore into.
        restore.start("pg_restore", {"--file", "-", unpacked.filePath("flottix.pgdump")});
        QVERIFY(restore.waitForFinished(60000));
        QCOMPARE(restore.exitCode(), 0);
        const QString script = QString::fromUtf8(restore.readAllStandardOutput());
        QVERIFY(script.contains("CREATE TABLE public.fogyaszt ("));
        // makeOld dropped jarmutip and the upgrade brings it back, so its absence proves that the
        // dump was taken before the first change. The row looked for next holds the password still
        // in clear, between the tabs of the COPY data.
        QVERIFY(!script.contains("CREATE TABLE public.jarmutip ("));
        QVERIFY(script.contains("\nadmin\tRendszergazda\ttitok\t"));
        QVERIFY(script.contains("\t2005-04-02\t"));
        return;
    }
    {
        // The unpacked folder opens like a normal database folder, because the archive holds the
        // database file under its usual name.
        QSqlDatabase old = Database::Open(unpacked.path(), "upgrade-archive");
        QVERIFY(!Database::TableNames(old).contains("jarmutip"));
        QCOMPARE(Value(old, "SELECT COUNT(*) FROM fogyaszt"), QVariant(3));
        QCOMPARE(Value(old, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'admin'"), QVariant("titok"));
    }
    Database::Close("upgrade-archive");
}

QStringList TestUpgrade::storedFields(const QString &table)
{
    return Database::FieldNames(m_db, table);
}

void TestUpgrade::oldDatabaseGetsCurrentSchema()
{
    makeOld();
    fillOldRecords();
    JobRecorder recorder;
    const UpgradeResult result = upgrade(recorder);
    QVERIFY(result.ran);
    QVERIFY(result.statements > 0);
    QVERIFY(recorder.errors.isEmpty());

    const QStringList tables = Database::TableNames(m_db);
    for (const TableDef &def : Schema()) {
        // Tables the schema does not mark as shipped are not demanded of an upgraded database.
        if (!def.shipped)
            continue;
        QVERIFY2(tables.contains(def.name), qPrintable(def.name));
        QStringList expected = def.fieldNames();
        QStringList stored = storedFields(def.name);
        // Fields the upgrade adds stand at the end of their table, while the schema lists them in
        // its own order, so the names are compared sorted.
        expected.sort();
        stored.sort();
        QCOMPARE(stored, expected);
    }
    // An integer liter became a floating-point field.
    QCOMPARE(storedType("fogyaszt", "liter"), m_engine == DbEngine::SQLite ? "REAL" : "double precision");
    // The bar: maximum 43, one step for each of the 42 steps.
    QCOMPARE(recorder.maximumSet, 43);
    QCOMPARE(recorder.position, 43);
    QVERIFY(recorder.statuses.contains("Táblák létrehozása"));
    QVERIFY(recorder.statuses.contains("Mezők ellenőrzése, létrehozása"));
    // The two contains checks above are needed for this comparison: indexOf gives -1 for a missing
    // text, which would count as earlier.
    QVERIFY(recorder.statuses.indexOf("Táblák létrehozása") < recorder.statuses.indexOf("Mezők ellenőrzése, létrehozása"));
    QVERIFY(UpgradeDoneMessage(result).startsWith("Verzióváltás kész\r\n"));
}

void TestUpgrade::oldRecordsKeptAndFilled()
{
    makeOld();
    fillOldRecords();
    JobRecorder recorder;
    upgrade(recorder);

    QCOMPARE(Column(m_db, "SELECT rendszam FROM jarmu ORDER BY jarmu"), (QVariantList{"ABC-123", "XYZ-789"}));
    QCOMPARE(Column(m_db, "SELECT jarmutip FROM jarmu ORDER BY jarmu"), (QVariantList{1, 1}));
    QCOMPARE(Column(m_db, "SELECT jarmutip_nev FROM jarmutip ORDER BY jarmutip"),
             (QVariantList{"Személygépkocsi", "Teherautó", "Munkagép"}));
    QCOMPARE(Column(m_db, "SELECT jarmutip FROM jarmutip ORDER BY jarmutip"), (QVariantList{1, 2, 3}));
    // The type number 1 alone could point to nothing; the join shows that it leads to a row of the
    // newly created jarmutip table.
    QCOMPARE(Value(m_db, "SELECT jarmutip_nev FROM jarmu JOIN jarmutip USING (jarmutip) WHERE jarmu = 1"),
             QVariant("Személygépkocsi"));
    QCOMPARE(Column(m_db, "SELECT nyariteli FROM jarmu"), (QVariantList{"nyári", "nyári"}));
    QCOMPARE(Column(m_db, "SELECT ar FROM jarmu"), (QVariantList{0, 0}));
    // In SQL a sum with a NULL in it is NULL, so a result of 0 shows in one query that none of the
    // three norms was left blank.
    QCOMPARE(Column(m_db, "SELECT fogynormal + ktgnorma1ft + ktgnorma2ft FROM jarmu"), (QVariantList{0.0, 0.0}));
    // A field without a starting value stays NULL in the old rows, unlike the ones checked above.
    QVERIFY(Value(m_db, "SELECT gumimeret FROM jarmu").isNull());
    QCOMPARE(Value(m_db, "SELECT archivnap FROM beallit"), QVariant(5));
    QCOMPARE(Value(m_db, "SELECT dolgozo_nev FROM dolgozo"), QVariant("Kiss Anna"));

    // 45 reads 45.0, a blank stays blank, and the values stay with their rows.
    QSqlQuery litres = Database::Query(m_db, m_engine == DbEngine::SQLite
                                                 ? "SELECT liter, typeof(liter) FROM fogyaszt ORDER BY fogyaszt"
                                                 : "SELECT liter, pg_typeof(liter)::text FROM fogyaszt ORDER BY fogyaszt");
    QVERIFY(litres.next());
    QCOMPARE(litres.value(0).toDouble(), 45.0);
    // Both queries ask for the type of the stored value and not of the declaration, so on SQLite
    // an integer left behind in a REAL field would show.
    QCOMPARE(litres.value(1).toString(), m_engine == DbEngine::SQLite ? "real" : "double precision");
    QVERIFY(litres.next());
    QVERIFY(litres.value(0).isNull());
    QVERIFY(litres.next());
    QCOMPARE(litres.value(0).toDouble(), 60.0);
    QCOMPARE(Texts(Column(m_db, "SELECT datum FROM fogyaszt ORDER BY fogyaszt")),
             (QStringList{"2005-03-01", "2005-04-01", "2005-04-02"}));
}

void TestUpgrade::clearPasswordsHashed()
{
    makeOld();
    fillOldRecords();
    JobRecorder recorder;
    const UpgradeResult result = upgrade(recorder);
    // Of the three users, admin and kata are counted; the one with the empty password is not.
    QCOMPARE(result.passwordsHashed, 2);
    QVERIFY(UpgradeDoneMessage(result).endsWith("\r\nTitkosított jelszavak: 2"));
    // The archive is the database before the upgrade: the passwords in clear.
    QVERIFY(UpgradeDoneMessage(result).contains("\r\nA mentés a jelszavakat még titkosítatlanul tartalmazza: "
                                                "őrizze biztonságos helyen, vagy törölje, ha "
                                                "már nincs rá szükség.\r\n"));

    const QString admin = Value(m_db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'admin'").toString();
    const QString kata = Value(m_db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'kata'").toString();
    QVERIFY(IsPasswordHash(admin));
    QVERIFY(PasswordMatches(admin, "titok"));
    QVERIFY(!PasswordMatches(admin, "Titok"));
    QVERIFY(PasswordMatches(kata, "Árvíztűrő"));
    // An empty password stays empty: it matches nothing, not the empty text.
    QCOMPARE(Value(m_db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'ures'").toString(), QString());

    // A hash is not hashed again.
    JobRecorder again;
    QCOMPARE(upgrade(again).passwordsHashed, 0);
    // Hashes are salted anew, so hashing the same password again would give another text. An equal
    // text means the second run left the field alone.
    QCOMPARE(Value(m_db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'admin'").toString(), admin);
}

void TestUpgrade::archiveWrittenBeforeChanges()
{
    makeOld();
    fillOldRecords();
    // An earlier archive of the day is kept.
    const QString dated = ArchiveFileName(archiveFolder(), QDate::currentDate());
    // The upgrade has not run yet, so the archive folder may not exist, and QFile does not create
    // folders.
    QDir().mkpath(archiveFolder());
    QFile earlier(dated);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    JobRecorder recorder;
    const UpgradeResult result = upgrade(recorder);
    QCOMPARE(FileHash(dated), QCryptographicHash::hash("earlier", QCryptographicHash::Sha256));
    // The name of the day is taken by the file above, so the new archive gets the suffix _2
    // instead of overwriting it.
    QCOMPARE(QFileInfo(result.archive).fileName(), QDate::currentDate().toString("yyyyMMdd") + "_2.zip");
    // Being the first status recorded, the archive is announced ahead of the steps that change
    // tables and fields. value(0) gives an empty text if nothing was recorded, which fails the
    // comparison without a crash.
    QCOMPARE(recorder.statuses.value(0), "Adatbázis mentése: " + QDir::toNativeSeparators(result.archive));

    QCOMPARE(QFileInfo(result.archive).absolutePath(), archiveFolder());
    checkOldArchive(result.archive);
}

void TestUpgrade::currentDatabaseRunsNoStatement()
{
    const QString path = Database::FilePath(folder());
    // The user has a hashed password so that the password step has a row to look at and still
    // nothing to change. The insertion must come before the hash of the file is taken.
    Database::Exec(m_db, "INSERT INTO felhasznalo (felhasznalo, jelszo) VALUES ('admin', :hash)",
                   {{"hash", HashPassword("titok")}});
    const QByteArray before = FileHash(path);

    JobRecorder recorder;
    const UpgradeResult result = upgrade(recorder);
    QCOMPARE(result.statements, 0);
    // An archive belongs to a change: with nothing to do, not even its folder is made. The bar is
    // still expected to run to its end.
    QVERIFY(result.archive.isEmpty());
    QVERIFY(!QFileInfo::exists(archiveFolder()));
    if (m_engine == DbEngine::SQLite)
        QCOMPARE(FileHash(path), before);
    QCOMPARE(recorder.maximumSet, 43);
    QCOMPARE(recorder.position, 43);
    QVERIFY(recorder.errors.isEmpty());
    QCOMPARE(UpgradeDoneMessage(result), QString("Verzióváltás kész"));
}

void TestUpgrade::secondRunChangesNothing()
{
    makeOld();
    fillOldRecords();
    JobRecorder first;
    upgrade(first);
    // Taken after the first run. On SQLite equal bytes mean that the second run wrote nothing,
    // which is stricter than comparing the rows.
    const QByteArray before = FileHash(Database::FilePath(folder()));
    JobRecorder second;
    const UpgradeResult result = upgrade(second);
    QCOMPARE(result.statements, 0);
    QVERIFY(result.archive.isEmpty());
    if (m_engine == DbEngine::SQLite)
        QCOMPARE(FileHash(Database::FilePath(folder())), before);
}

// A current row with a price and no history row of its own gets one; the others
// stay as they are, and a second run adds nothing.
void TestUpgrade::uncountedPricesGetTheirHistory()
{
    makeOld();
    fillOldRecords();
    // Three cases: (1, 1) has the price 86400 and no history, so it is to get a row; (1, 2) has
    // the price 0 and gets none; (2, 1) has its row already and must not get a second.
    Database::Exec(m_db, "INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar, ar) VALUES "
                         "(1, 1, '2005-03-01', '2006-03-01', 86400), (1, 2, '2005-03-01', '2007-03-01', 0), "
                         "(2, 1, '2005-05-10', '2006-05-10', 91250)");
    Database::Exec(m_db, "INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo, datum, dat_lejar, ar) VALUES "
                         "(2, 1, '2005-05-10', '2006-05-10', 91250)");
    Database::Exec(m_db,
                   "INSERT INTO jarmu_muvelet (jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar) VALUES "
                   "(1, 1, '2005-04-01', '2005-10-01', 98500, 113500, 1234567890)");
    // This history row belongs to an earlier date, 2004-10-01, and not to the current 2005-04-01.
    // It must not count as the history of the current price, so the upgrade is expected to add
    // one.
    Database::Exec(m_db, "INSERT INTO jarmu_muvelet_datum (jarmu, muvelet, datum, dat_lejar, ar) VALUES "
                         "(1, 1, '2004-10-01', '2005-04-01', 45000)");
    QVERIFY(UpgradeNeeded(m_db));

    JobRecorder recorder;
    upgrade(recorder);
    QVERIFY(recorder.errors.isEmpty());
    // Ordered by az, the row that was there comes first and the added one after it. The cast turns
    // the price into a whole number, so that the text does not depend on how an engine writes a
    // floating-point value.
    QCOMPARE(Texts(Column(m_db, "SELECT jarmu || '/' || kotelezo || '/' || CAST(ar AS INTEGER) FROM "
                                "jarmu_kotelezo_datum ORDER BY az")),
             (QStringList{"2/1/91250", "1/1/86400"}));
    // The earlier history row was inserted without km, so the condition picks out the added one
    // and shows that it took over the kilometre readings too.
    QCOMPARE(
        Texts(Column(
            m_db,
            "SELECT km_lejar || '/' || CAST(ar AS BIGINT) FROM jarmu_muvelet_datum WHERE km IS NOT NULL")),
        QStringList{"113500/1234567890"});
    QCOMPARE(Value(m_db, "SELECT COUNT(*) FROM jarmu_muvelet_datum").toInt(), 2);
    QVERIFY(!UpgradeNeeded(m_db));

    JobRecorder second;
    QCOMPARE(upgrade(second).statements, 0);
}

void TestUpgrade::existingVehicleTypesGetNoRows()
{
    makeOld({"jarmutip"});
    // A new database brings its own vehicle types. They are removed so that the single type 7
    // shows whether the upgrade adds rows to a table that already exists.
    Database::Exec(m_db, "DELETE FROM jarmutip");
    Database::Exec(m_db, "INSERT INTO jarmutip (jarmutip, jarmutip_nev) VALUES (7, 'Busz')");
    fillOldRecords();
    JobRecorder recorder;
    upgrade(recorder);
    QCOMPARE(Column(m_db, "SELECT jarmutip_nev FROM jarmutip"), (QVariantList{"Busz"}));
    // The vehicles get type 1 all the same.
    QCOMPARE(Column(m_db, "SELECT jarmutip FROM jarmu"), (QVariantList{1, 1}));
}

void TestUpgrade::presentFieldKeepsItsValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // The values differ from what the upgrade writes into a field it adds: 7 against 5, 3 against
    // 1, "téli" against "nyári" and 2500000 against 0. Overwriting a present field would therefore
    // show.
    QTest::newRow("beallit.archivnap") << "beallit.archivnap" << QVariant(7);
    QTest::newRow("jarmu.jarmutip") << "jarmu.jarmutip" << QVariant(3);
    QTest::newRow("jarmu.nyariteli") << "jarmu.nyariteli" << QVariant("téli");
    QTest::newRow("jarmu.ar") << "jarmu.ar" << QVariant(2500000);
}

void TestUpgrade::presentFieldKeepsItsValues()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    makeOld({field});
    fillOldRecords();
    const QString table = field.section('.', 0, 0);
    const QString column = field.section('.', 1, 1);
    Database::Exec(m_db, "UPDATE " + table + " SET " + column + " = :v", {{"v", value}});
    JobRecorder recorder;
    upgrade(recorder);
    for (const QVariant &stored : Column(m_db, "SELECT " + column + " FROM " + table))
        QCOMPARE(stored, value);
}

void TestUpgrade::fieldNamesComparedWithoutCase()
{
    // PostgreSQL folds unquoted names; a field named in another case is another field.
    REQUIRE_SQLITE();
    makeOld({"jarmu.azon", "jarmu.ar"});
    // SQLite treats azon and AZON as the same column. An upgrade that compared names by exact case
    // would take the field for missing, and adding it would fail as a duplicate.
    Database::Exec(m_db, "ALTER TABLE jarmu RENAME COLUMN azon TO AZON");
    Database::Exec(m_db, "ALTER TABLE jarmu RENAME COLUMN ar TO Ar");
    fillOldRecords();
    Database::Exec(m_db, "UPDATE jarmu SET Ar = 990000");
    JobRecorder recorder;
    upgrade(recorder);
    const QStringList fields = storedFields("jarmu");
    QCOMPARE(fields.filter("azon", Qt::CaseInsensitive), QStringList{"AZON"});
    // The pattern is anchored because a plain filter for "ar" would also match names such as
    // tartozek and tartaly.
    QCOMPARE(fields.filter(QRegularExpression("^ar$", QRegularExpression::CaseInsensitiveOption)), QStringList{"Ar"});
    QCOMPARE(Column(m_db, "SELECT ar FROM jarmu"), (QVariantList{990000, 990000}));
}

void TestUpgrade::tripRowsGetBlankPurposeAndReadings()
{
    // The trip log of the previous version: no purpose, readings or private flag.
    const QStringList added{"cel", "kmora_indul", "kmora_erkez", "maganut"};
    makeOld({"utnyilv"});
    for (const QString &field : added)
        Database::Exec(m_db, "ALTER TABLE utnyilv DROP COLUMN " + field);
    fillOldRecords();
    Database::Exec(m_db, "INSERT INTO utnyilv (jarmu, datum, kihez, hova_varos, km) VALUES "
                         "(1, '2005-03-02', 'Kertészeti Szövetkezet, Szentes', 'Hódmezővásárhely', 187), "
                         "(2, '2005-03-03', 'Megyei Kórház', 'Szentes', 42)");
    QVERIFY(UpgradeNeeded(m_db));
    JobRecorder recorder;
    const UpgradeResult result = upgrade(recorder);
    QCOMPARE(result.failedSteps, QStringList());
    // Without the four newer fields the table has ten, so everything from position 10 on is what
    // the upgrade appended, in this order.
    QCOMPARE(storedFields("utnyilv").mid(10), added);
    QCOMPARE(Column(m_db, "SELECT km FROM utnyilv ORDER BY utnyilv"), (QVariantList{187, 42}));
    QCOMPARE(Value(m_db, "SELECT COUNT(*) FROM utnyilv WHERE cel IS NULL AND kmora_indul IS NULL AND "
                         "kmora_erkez IS NULL AND maganut IS NULL"),
             QVariant(2));
    QVERIFY(!UpgradeNeeded(m_db));
}

void TestUpgrade::officialPricesAndNormsAdded_data()
{
    QTest::addColumn<QStringList>("keep");
    QTest::newRow("all missing") << QStringList();
    QTest::newRow("norm table present") << QStringList{"navnorma"};
    QTest::newRow("cost norm present") << QStringList{"beallit.ktgnorma"};
}

// The previous version: no official prices, no norms, no fuel categories, no cost norm.
// One step adds what is missing: the prices empty, the categories blank, the decree's
// norms, 15 Ft/km; a norm table and a cost norm already there keep their values.
void TestUpgrade::officialPricesAndNormsAdded()
{
    QFETCH(QStringList, keep);
    const QStringList added{"navar", "navnorma", "benzin.kategoria", "beallit.ktgnorma"};
    // The list starts as everything makeOld could remove, so that nothing would be. The loop below
    // takes out the four newer items unless the row of the test keeps them, and only what is taken
    // out gets dropped. removeAll matters here, since a name can be in the list twice.
    QStringList older = QStringList{"fogyaszt.liter"} + keep;
    for (const QString &table : OldMissingTables)
        older.append(table);
    for (const auto &[table, field] : OldMissingFields)
        older.append(table + "." + field);
    for (const QString &item : added) {
        if (!keep.contains(item))
            older.removeAll(item);
    }
    makeOld(older);
    // Leaves the norms 5.7 and 6.7 of the nine. If the upgrade filled a table that is already
    // there, the removed ones would come back and the comparison below would fail.
    if (keep.contains("navnorma"))
        Database::Exec(m_db, "DELETE FROM navnorma WHERE norma > 7");
    if (keep.contains("beallit.ktgnorma"))
        Database::Exec(m_db, "UPDATE beallit SET ktgnorma = 16.5");
    Database::Exec(m_db,
                   "INSERT INTO benzin (benzin_nev, ear) VALUES ('V-Power Diesel prémium', 689.9)");
    QVERIFY(UpgradeNeeded(m_db));
    JobRecorder recorder;
    const UpgradeResult result = upgrade(recorder);
    QCOMPARE(result.failedSteps, QStringList());
    QCOMPARE(storedFields("benzin").last(), QString("kategoria"));
    QCOMPARE(storedFields("beallit").last(), QString("ktgnorma"));
    // The product name inserted above mentions diesel, yet its category stays NULL: the upgrade
    // does not derive one from the name.
    QCOMPARE(Value(m_db, "SELECT COUNT(*) FROM benzin WHERE kategoria IS NOT NULL"), QVariant(0));
    QCOMPARE(Value(m_db, "SELECT COUNT(*) FROM benzin"), QVariant(6));
    QCOMPARE(Value(m_db, "SELECT COUNT(*) FROM navar"), QVariant(0));
    QCOMPARE(Value(m_db, "SELECT ktgnorma FROM beallit").toDouble(),
             keep.contains("beallit.ktgnorma") ? 16.5 : 15.0);
    const QVariantList norms = Column(m_db, "SELECT norma FROM navnorma ORDER BY navnorma");
    QStringList shown;
    // QString::number rounds to six significant digits, so 7.6 reads "7.6" although it has no
    // exact binary form.
    for (const QVariant &norm : norms)
        shown.append(QString::number(norm.toDouble()));
    const QStringList decree{"7.6", "8.6", "9.5", "11.4", "13.3", "5.7", "6.7", "7.6", "9.5"};
    QCOMPARE(shown, keep.contains("navnorma") ? (QStringList{"5.7", "6.7"}) : decree);
    QVERIFY(!UpgradeNeeded(m_db));
}

void TestUpgrade::floatLitresLeftAlone()
{
    makeOld({"fogyaszt.liter"});
    fillOldRecords();
    // The fraction makes an unwanted conversion through integers visible, and 45.25 is exact in
    // binary, so it can be compared directly.
    Database::Exec(m_db, "UPDATE fogyaszt SET liter = 45.25 WHERE fogyaszt = 1");
    const QStringList before = storedFields("fogyaszt");
    JobRecorder recorder;
    upgrade(recorder);
    QCOMPARE(storedFields("fogyaszt"), before + QStringList({"tankimport", "szlaszam"}));
    QCOMPARE(Value(m_db, "SELECT liter FROM fogyaszt WHERE fogyaszt = 1").toDouble(), 45.25);
}

void TestUpgrade::missingFolder()
{
    REQUIRE_SQLITE();
    JobRecorder recorder;
    const UpgradeResult result = RunVersionUpgrade(m_bed->filePath("Data/nincs"), recorder);
    QVERIFY(!result.ran);
    QCOMPARE(recorder.errors, QStringList{"Nem létező adatbázis mappa."});
    // The job gives up before it sets up the bar. A missing folder is reported through the
    // recorder and ran stays false; no exception is thrown.
    QCOMPARE(recorder.maximumSet, 0);
    QVERIFY(recorder.infos.isEmpty());
}

void TestUpgrade::folderWithTrailingSlash()
{
    REQUIRE_SQLITE();
    makeOld();
    JobRecorder recorder;
    const UpgradeResult result = RunVersionUpgrade(folder() + "/", recorder);
    QVERIFY(result.ran);
    QVERIFY(recorder.errors.isEmpty());
    // The archive path is built from the folder text, so the extra slash must be gone before the
    // two are joined.
    QVERIFY(!result.archive.contains("//"));
    QVERIFY(Database::TableNames(m_db).contains("jarmutip"));
}

void TestUpgrade::missingTableEndsJob()
{
    makeOld();
    Database::Exec(m_db, "DROP TABLE dolgozo");
    JobRecorder recorder;
    // The fields are checked table by table: beallit comes before the missing dolgozo and jarmu
    // after it. So the field of beallit is in place afterwards and jarmu has not been reached, as
    // the lines below show.
    QVERIFY_THROWS_EXCEPTION(AppError, upgrade(recorder));
    // The tables were created before the job met the missing one; beallit got its field.
    QVERIFY(Database::TableNames(m_db).contains("jarmutip"));
    QVERIFY(storedFields("beallit").contains("archivnap"));
    QVERIFY(!storedFields("jarmu").contains("gumimeret"));
}

void TestUpgrade::failedConversionLeavesLitres_data()
{
    QTest::addColumn<QString>("foreignObject");
    QTest::newRow("view") << "CREATE VIEW foreign_liter AS SELECT jarmu, liter FROM fogyaszt";
    // PostgreSQL drops an index with its field.
    if (m_engine == DbEngine::SQLite)
        QTest::newRow("index") << "CREATE INDEX foreign_liter ON fogyaszt (liter)";
}

void TestUpgrade::failedConversionLeavesLitres()
{
    QFETCH(QString, foreignObject);
    makeOld();
    fillOldRecords();
    // Someone else's view or index on liter: the engine refuses to drop the field.
    Database::Exec(m_db, foreignObject);
    const QStringList before = storedFields("fogyaszt");
    JobRecorder recorder;
    QVERIFY_THROWS_EXCEPTION(AppError, upgrade(recorder));
    // The conversion ended as a whole: no parked field, the litres where they were
    // (the batch field, a step before it, stays added).
    QCOMPARE(storedFields("fogyaszt"), before + QStringList{"tankimport"});
    // liter is read under its own name, which also shows that the field was not left renamed
    // halfway through the conversion.
    const QVariantList litres = Column(m_db, "SELECT liter FROM fogyaszt ORDER BY fogyaszt");
    QCOMPARE(litres.size(), 3);
    QCOMPARE(litres.at(0), QVariant(45));
    QVERIFY(litres.at(1).isNull());
    QCOMPARE(litres.at(2), QVariant(60));
    // The steps before it are done.
    QVERIFY(storedFields("jarmu").contains("jarmutip"));
}

// Killed before each of its commits (after the steps before it, in the middle of its
// own: a field added and not yet filled), the upgrade is finished by the next run,
// which leaves the database as an upgrade never interrupted does.
void TestUpgrade::killedAtEveryCommitFinishedByTheNextRun()
{
    REQUIRE_SQLITE();
    makeOld();
    fillOldRecords();
    // The test's own connection is closed first, so that the file copied below is complete and no
    // connection is at work on it. Each run starts from a fresh copy of this one old file.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    const QString oldFile = Database::FilePath(folder());

    QTemporaryDir uninterrupted;
    QVERIFY(QFile::copy(oldFile, Database::FilePath(uninterrupted.path())));
    JobRecorder whole;
    RunVersionUpgrade(uninterrupted.path(), whole);
    QVERIFY(whole.errors.isEmpty());
    const QStringList expected = Contents(uninterrupted.path(), "upgrade-expected");
    // Makes sure the listing really contains the table statements; two listings that both lacked
    // them would compare equal and prove nothing.
    QVERIFY(expected.contains("table jarmutip: " + CreateTableSql(*FindTable("jarmutip"))));

    int commits = 0;
    // The loop has no limit of its own. It ends at the first child that is not killed: if the
    // upgrade makes 32 commits, children 1 to 32 die, child 33 runs to its end and commits becomes
    // 33 - 1 = 32.
    for (int commit = 1;; ++commit) {
        QTemporaryDir killed;
        QVERIFY(QFile::copy(oldFile, Database::FilePath(killed.path())));
        QProcess child;
        // Starts this same program; main recognises the argument and runs the upgrade in place of
        // the tests.
        child.start(QCoreApplication::applicationFilePath(),
                    {KilledUpgradeArgument, killed.path(), QString::number(commit)});
        QVERIFY(child.waitForFinished(60000));
        // A process killed by a signal reports CrashExit. A normal exit means the chosen commit
        // did not come, and its code must be 0, as 2 stands for an upgrade that threw.
        if (child.exitStatus() == QProcess::NormalExit) {
            QCOMPARE(child.exitCode(), 0);
            commits = commit - 1;
            break;
        }
        JobRecorder second;
        const UpgradeResult result = RunVersionUpgrade(killed.path(), second);
        QVERIFY(second.errors.isEmpty());
        QVERIFY(result.failedSteps.isEmpty());
        QCOMPARE(Contents(killed.path(), "upgrade-finished"), expected);
        {
            QSqlDatabase db = Database::Open(killed.path(), "upgrade-finished");
            // Contents shows a hash just as "<hash>", so the comparison above cannot tell whether
            // it is the right one. A password hashed twice, once before the kill and once after,
            // would fail here.
            QVERIFY(PasswordMatches(
                Value(db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'kata'").toString(),
                "Árvíztűrő"));
        }
        Database::Close("upgrade-finished");
    }
    // Every table, every field, the litres and the passwords: a commit each; the
    // official prices, the norms, the fuel categories and the cost norm: one.
    QCOMPARE(commits, OldMissingTables.size() + OldMissingFields.size() + 2 - 3);
}

void TestUpgrade::busyDatabaseSaysSoOnce_data()
{
    QTest::addColumn<bool>("writing");
    QTest::newRow("reading") << false;
    QTest::newRow("writing") << true;
}

// Another program holds the database in an open transaction: the job ends with the
// busy message (the window shows it once, without "kész"); on SQLite nothing changed
// and no archive is left. The next run, the database free, finishes the upgrade.
void TestUpgrade::busyDatabaseSaysSoOnce()
{
    QFETCH(bool, writing);
    makeOld();
    fillOldRecords();
    const QByteArray before = FileHash(Database::FilePath(folder()));
    {
        // A deferred transaction takes no lock until its first statement, so the SELECT below is
        // what makes the reading case hold the database. An immediate one has the write lock from
        // the start.
        Transaction holder(m_db, writing ? Transaction::Lock::Immediate : Transaction::Lock::Deferred);
        if (writing)
            Database::Exec(m_db, "UPDATE jarmu SET tipus = tipus");
        else
            Value(m_db, "SELECT COUNT(*) FROM jarmu");
        JobRecorder recorder;
        try {
            upgrade(recorder);
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(int(e.kind()), int(DbError::Kind::Busy));
            QCOMPARE(e.message(), DbError::busyMessage());
        }
        // The busy state reaches the caller as the exception alone. If the job also reported it
        // through the recorder, the user would see the message twice.
        QVERIFY(recorder.errors.isEmpty());
        QVERIFY(recorder.infos.isEmpty());
        if (m_engine == DbEngine::SQLite) {
            QCOMPARE(FileHash(Database::FilePath(folder())), before);
            QVERIFY(QDir(archiveFolder()).isEmpty());
        }
    }
    // The holder's transaction ended with the block above, so this run finds the database free.
    JobRecorder again;
    const UpgradeResult result = upgrade(again);
    QVERIFY(again.errors.isEmpty());
    QCOMPARE(UpgradeDoneMessage(result).section("\r\n", 0, 0), QString("Verzióváltás kész"));
    QVERIFY(!UpgradeNeeded(m_db));
}

void TestUpgrade::fileThatIsNoDatabase()
{
    REQUIRE_SQLITE();
    m_db = QSqlDatabase();
    Database::Close(Connection);
    // The connection has to be closed by now, since the file under it is replaced by one that
    // SQLite cannot read as a database.
    QVERIFY(MakeNoDatabase(folder()));
    JobRecorder recorder;
    try {
        upgrade(recorder);
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), DamageMessage({QString()}));
    }
    // The damage is noticed before anything is archived, so no copy of an unreadable file is left
    // behind.
    QVERIFY(!QFileInfo::exists(archiveFolder()));
}

int main(int argc, char **argv)
{
    // Created ahead of both roles: the child needs it as well, because Qt loads its SQL drivers as
    // plugins through the application object.
    QCoreApplication app(argc, argv);
    // This must come before QTest::qExec, which would reject the unknown argument. A third
    // argument that is no number becomes 0, and a counter that starts at 0 goes negative without
    // meeting zero, so such a child would not be killed.
    if (argc == 4 && std::strcmp(argv[1], KilledUpgradeArgument) == 0)
        return UpgradeKilledBeforeCommit(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestUpgrade test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_upgrade.moc"
