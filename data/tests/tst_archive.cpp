/*
 * Runs the archive and restore jobs on real databases: an SQLite folder, and a PostgreSQL test
 * server where there is one. init() makes a temporary bed with a new SQLite database and opens it
 * as m_db; a server test then calls serverBed() through SERVER_BED, which points m_db at a server
 * database, so Rows, Count and Scalar work on both. The usual path is to fill rows, record them
 * with Rows(), write a ZIP, change the rows, restore and compare. Tests of refused archives
 * compare the same record before and after. Runs that are killed or short of disk use the separate
 * program ARCHIVE_JOB. cleanup() drops m_db before it closes the connections and destroys the
 * beds.
 */
#include "AppError.h"
#include "archive/Archive.h"
#include "restore/ArchiveRestore.h"
#include "archive/ArchiveServer.h"
#include "restore/ArchivedDatabaseCheck.h"
#include "core/Database.h"
#include "JobRecorder.h"
#include "restore/ScratchDatabase.h"
#include "TestBed.h"
#include "core/Transaction.h"
#include "core/WorkFolder.h"
#include "archive/ZipWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// Qt looks a connection up by its name. The two names differ because a server test opens its
// connection while the SQLite one of init() is still registered; cleanup() closes both.
const QString Connection = QStringLiteral("archive-test");
const QString ServerConnection = QStringLiteral("archive-server-test");

// The table name is joined into the SQL because a bound value cannot stand for an identifier, so
// callers pass fixed names or names read from the database. A result of -1 means that no row came
// back, as distinct from 0 for an empty table.
int Count(QSqlDatabase db, const QString &table)
{
    QSqlQuery query = Database::Query(db, "SELECT COUNT(*) FROM " + table);
    return query.next() ? query.value(0).toInt() : -1;
}

// Runs unzip with arguments; returns its exit code and output.
QPair<int, QString> Unzip(const QStringList &arguments)
{
    // The exit code -1 stands both for a program that could not be started and for one still
    // running after 60 seconds, so a comparison with 0 fails in either case.
    QProcess unzip;
    unzip.start("unzip", arguments);
    if (!unzip.waitForFinished(60000))
        return {-1, QString()};
    return {unzip.exitCode(), QString::fromLocal8Bit(unzip.readAllStandardOutput())};
}

// The first column of the first row, or a null QVariant when the query gives no row. A plain
// SELECT COUNT yields a row even on an empty table, so a 0 from it is a real count.
QVariant Scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query = Database::Query(db, sql);
    return query.next() ? query.value(0) : QVariant();
}

// Every row of the tables the tests change, as text, in key order.
QStringList Rows(QSqlDatabase db)
{
    // A vehicle with key 1 and plate ABC-1 becomes "1|ABC-1". Two lists are equal when the same
    // rows stand in the same tables; a field left NULL reads as empty text. A test that changes a
    // further table has to check it by itself or add it here.
    QStringList rows;
    for (const QString &sql : {QStringLiteral("SELECT jarmu, rendszam FROM jarmu ORDER BY jarmu"),
                               QStringLiteral("SELECT javit, jarmu, rovid, ar FROM javit ORDER BY javit"),
                               QStringLiteral("SELECT tulajdonos FROM tulajdonos")}) {
        QSqlQuery query = Database::Query(db, sql);
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
    }
    return rows;
}

// The file is hashed as a stream rather than read into memory whole. A file that cannot be opened
// gives an empty array, which differs from any real digest of 32 bytes.
QByteArray FileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Truncate drops earlier content, so shorter new content leaves no old tail behind it. The
// comparison of the written length catches a partial write.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// A file that cannot be opened reads as empty, just like a file without content.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the little-endian 32-bit value at offset.
void Patch32(QByteArray &bytes, qsizetype offset, quint32 value)
{
    // Byte i takes bits 8i to 8i + 7, lowest first: 4096, which is 0x1000, is stored as 00 10 00
    // 00. The caller makes sure that offset + 3 still lies within bytes, as the array is not made
    // longer here.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// A copy of the database file source with statements run on it by a plain
// connection, as an archive made by hand would hold it.
QString HandMadeCopy(const QString &source, const QString &target, const QStringList &statements)
{
    // QFile::copy does not overwrite, so a file left at the target has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return {};
    {
        // The handle lives in a block of its own because removeDatabase() below expects that no
        // QSqlDatabase object of that connection is left; Qt otherwise warns that the connection
        // is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "archive-hand-made");
        db.setDatabaseName(target);
        if (!db.open())
            return {};
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // A statement that fails is printed with SQLite's message and the following ones still
            // run, so the test log shows why a copy is not what its test expected.
            if (!query.exec(statement))
                qWarning() << statement << query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("archive-hand-made");
    return target;
}

// The name filter leaves out SQLite's own objects, such as the automatic indexes behind UNIQUE
// constraints. The fixed order lets two lists be compared directly, as the restore test does with
// the indexes before and after.
QStringList Objects(QSqlDatabase db, const QString &type)
{
    QStringList names;
    QSqlQuery query = Database::Query(
        db,
        "SELECT name FROM sqlite_master WHERE type = :t AND name NOT LIKE 'sqlite%' "
        "ORDER BY name",
        {{"t", type}});
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// The records of an older version's database: a vehicle, an administrator whose
// password is kept in clear.
void AddOlderVersionsRecords(QSqlDatabase db)
{
    // The rows go into a database of the current schema. The callers take the customer table and
    // the vehicle's field away afterwards, and rows and missing parts together make up the older
    // state.
    Database::Exec(db, "INSERT INTO jarmu (rendszam) VALUES ('RÉGI-01')");
    Database::Exec(db, "INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda) "
                       "VALUES ('kovacs', 'Kovács Ödön', 'titok123', 'I')");
}

// Those records restored and brought up to date: the customer table and field, the
// password hashed.
void VerifyOlderVersionsRecordsUpgraded(QSqlDatabase db)
{
    // Both parts were dropped before the archive was made, so finding them after the restore shows
    // that the upgrade ran and was carried into the live database.
    QVERIFY(Database::TableNames(db).contains("ugyfel"));
    QVERIFY(Database::FieldNames(db, "jarmu").contains("ugyfel"));
    QCOMPARE(Scalar(db, "SELECT rendszam FROM jarmu").toString(), QString("RÉGI-01"));
    // The check is that the clear text is gone; the form of the hash is left open, so a change of
    // the hashing does not break this test.
    QVERIFY(Scalar(db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'kovacs'").toString()
            != "titok123");
    // The vehicle list's query of a current database runs.
    QCOMPARE(
        Scalar(db, "SELECT COUNT(*) FROM jarmu LEFT JOIN ugyfel ON ugyfel.ugyfel = jarmu.ugyfel").toInt(), 1);
}

// Runs the archive job with arguments, ended with SIGKILL just before its boundary-th
// commit boundary (TMPDIR set to temporary where given); true when it finished
// before that, with exit code 0.
bool RunJobKilledAt(int boundary, const QStringList &arguments, const QString &temporary = QString())
{
    QProcess job;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variables are set on the child's environment alone, so the dynamic loader puts the
    // library into the job and not into this test program.
    environment.insert("LD_PRELOAD", KILL_AT_LIBRARY);
    environment.insert("FLOTTIX_KILL_AT", QString::number(boundary));
    // Under the address sanitizer the library stands before its runtime.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    // Qt takes its temporary folder from TMPDIR on Unix. With a folder of its own for the job, the
    // caller can list what a killed run left there without meeting files of other programs.
    if (!temporary.isEmpty())
        environment.insert("TMPDIR", temporary);
    job.setProcessEnvironment(environment);
    job.start(ARCHIVE_JOB, arguments);
    // No return value would fit a job that hangs: true and false both have a meaning for the
    // calling loop. The whole test program is ended instead.
    if (!job.waitForFinished(60000))
        qFatal("the archive job did not end");
    // A process ended by a signal is reported as CrashExit, so a normal exit means that the job
    // came to its end before it reached the given boundary.
    const bool finished = job.exitStatus() == QProcess::NormalExit;
    // A normal exit with another code is a real failure of the job, or its code 2 for arguments it
    // does not know. Counted as finished, it would end the caller's loop too early.
    if (finished && job.exitCode() != 0)
        qFatal("the archive job failed: %s", job.readAllStandardError().constData());
    return finished;
}

// What the archive folder holds besides the kept archive "elozo.zip".
QStringList BesideTheKeptArchive(const QString &archiveFolder)
{
    // The negative lookahead drops exactly "elozo.zip": a name such as "elozo.zip.part" stays in
    // the list and so makes the caller's comparison with an empty list fail. Hidden entries are
    // listed as well, since work folders have names that begin with a dot.
    return QDir(archiveFolder)
        .entryList({"*"}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^(?!elozo\\.zip$)"));
}
}  // namespace

// QtTest calls init() before and cleanup() after each test and each of its data rows, so no test
// sees rows that another has written. A slot whose name ends in _data supplies the rows for the
// slot named without that ending. A new test needs its declaration among the private slots to be
// run.
class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void names_data();
    void names();
    void freeNameNeverReplaces();
    void archiveUnpacksToTheDatabase();
    void snapshotHoldsCommittedRowsOnly();
    void replacesFileOfSameName();
    void unwritableTarget();
    void progressRunsToTheEnd();
    void anotherProcessWritesDuringArchive();

    void safeEntryNames_data();
    void safeEntryNames();
    void restoreBringsBackTheArchivedRecords();
    void refusedArchiveLeavesDatabaseUntouched_data();
    void refusedArchiveLeavesDatabaseUntouched();
    void restoreWaitsForNoOneAndFailsWhole();
    void restoreDropsWhatTheSchemaDoesNotKnow_data();
    void restoreDropsWhatTheSchemaDoesNotKnow();
    void restoreUpgradesAnOlderVersionsArchive();
    void checkOfTheArchiveIsBoundInTime();
    void restoreKilledAtEachCommitBoundary();
    void archiveOnAFullDiskKeepsTheEarlierOne();

    void serverArchiveRestoresArchivedRows();
    void serverRestoreRefusesDamagedDump_data();
    void serverRestoreRefusesDamagedDump();
    void serverRestoreFailsWholeWhileTableHeld();
    void serverRestoreLeavesCodeOfTheDumpOut();
    void serverRestoreRefusesWhatIsNoFlottixDatabase_data();
    void serverRestoreRefusesWhatIsNoFlottixDatabase();
    void serverRestoreUpgradesAnOlderVersionsArchive();
    void serverRestoreMakesTheMissingCollation();
    void serverRestoreNeedsTheRightToCreateADatabase();
    void serverRestoreKilledAtEachCommitBoundary();
    void serverArchiveWaitsBrieflyForHeldTable();
    void clientProgramOfServerVersion_data();
    void clientProgramOfServerVersion();
    void missingClientProgramNamesPackage();

private:
    // A test database on the PostgreSQL test server with the rows of a new
    // installation in m_server, open as m_db; false when there is no test server.
    bool serverBed();
    // An archive of the database as it is now, with its records.
    QString archiveNow(const QString &name);
    // The zip of one file under entryName.
    QString zipOf(const QString &source, const QString &entryName, const QString &zipName);
    // Holds the SQLite folder and also the ZIP files, scripts and copies that tests write,
    // including those of the server tests.
    std::unique_ptr<TestBed> m_bed;
    // Null except in a test that got its server bed; cleanup() resets it in either case.
    std::unique_ptr<TestBed> m_server;
    // Folder of the SQLite database. It stays valid in a server test, where m_db no longer leads
    // to it.
    QString m_data;
    // The connection a test works through: the SQLite database after init(), the server database
    // after serverBed(). It has to be replaced by an empty handle before its connection is closed
    // by name.
    QSqlDatabase m_db;
};

void TestArchive::init()
{
    // The bed starts without a database because the tests create their own in the subfolder
    // "Data". This leaves the bed's folder itself free for the files they write beside it.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    QVERIFY(m_bed->isValid());
    m_data = m_bed->filePath("Data");
    Database::CreateNew(m_data);
    m_db = Database::Open(m_data, Connection);
}

void TestArchive::cleanup()
{
    // The order matters: first the handle is dropped, then the connections are closed by name,
    // then the beds they lead into are destroyed. Both names are closed after every test, whether
    // or not it opened the server connection.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    Database::Close(ServerConnection);
    m_server.reset();
    m_bed.reset();
}

// The second row checks that a folder given with a slash at its end does not lead to a doubled
// one. Month and day are padded to two digits: 14 May 2018 gives 20180514.
void TestArchive::names_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/srv/flotta" << QDate(2018, 5, 14) << "/srv/flotta/Archiv/20180514.zip";
    QTest::newRow("trailing slash") << "/srv/flotta/" << QDate(2018, 12, 1) << "/srv/flotta/Archiv/20181201.zip";
}

void TestArchive::names()
{
    QFETCH(QString, folder);
    QFETCH(QDate, day);
    QFETCH(QString, expected);
    // ArchiveFolder() adds the subfolder and ArchiveFileName() the dated name. The test is about
    // the text of the path alone and creates none of these folders.
    QCOMPARE(ArchiveFileName(ArchiveFolder(folder), day), expected);
}

void TestArchive::freeNameNeverReplaces()
{
    const QString folder = ArchiveFolder(m_data);
    const QDate day(2018, 5, 14);
    // The archive folder does not exist yet at this point, and the day's plain name has to come
    // back nevertheless.
    QCOMPARE(FreeArchiveFileName(folder, day), folder + "/20180514.zip");
    QDir().mkpath(folder);
    // Empty files are enough, since the name being taken is what counts. With the plain name and
    // _2 in use the next free one is _3; the numbering of the copies starts at 2.
    for (const char *name : {"20180514.zip", "20180514_2.zip"}) {
        QFile file(folder + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(FreeArchiveFileName(folder, day), folder + "/20180514_3.zip");
}

void TestArchive::archiveUnpacksToTheDatabase()
{
    // Enough data for several blocks of the packer.
    {
        // One transaction around the inserts means one commit for 3000 rows instead of one for
        // each. It ends with the block, before the archive is made.
        Transaction transaction(m_db);
        for (int i = 0; i < 3000; ++i)
            Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, leiras, ar) VALUES (:j, :r, :l, :a)",
                           {{"j", i % 10}, {"r", QString("Javítás %1").arg(i)},
                            {"l", QString("Árvíztűrő tükörfúrógép %1 ").arg(i).repeated(8)}, {"a", i * 100}});
        transaction.commit();
    }
    // Guards the test itself: with a smaller database the packer might be done in one block, and
    // the checks below would pass without having met the case.
    QVERIFY(QFileInfo(Database::FilePath(m_data)).size() > 1024 * 1024);

    const QString zip = ArchiveFileName(ArchiveFolder(m_data), QDate(2018, 5, 14));
    WriteDatabaseArchive(m_data, zip);
    QVERIFY(QFileInfo(zip).isFile());

    // The -t option unpacks in memory and compares the checksums, so the exit code 0 covers the
    // packed data and not merely the directory of the ZIP.
    const auto test = Unzip({"-t", zip});
    QCOMPARE(test.first, 0);
    // Lists the bare entry names, one to a line. Comparing the whole list shows that nothing but
    // the database was packed, such as a journal beside it.
    const auto listing = Unzip({"-Z", "-1", zip});
    QCOMPARE(listing.second.split('\n', Qt::SkipEmptyParts), QStringList{"flottix.sqlite"});
    // Deflated, and packed well below the database's size.
    QVERIFY(Unzip({"-v", zip}).second.contains("Defl:"));
    // Half the size is a loose limit for this repetitive text; a packer that merely stored the
    // data would miss it clearly.
    QVERIFY(QFileInfo(zip).size() < QFileInfo(Database::FilePath(m_data)).size() / 2);

    QTemporaryDir unpacked;
    QCOMPARE(Unzip({"-q", zip, "-d", unpacked.path()}).first, 0);
    {
        // The block ends the life of the handle and its queries before the connection is closed by
        // name below.
        QSqlDatabase copy = Database::Open(unpacked.path(), "archive-copy");
        // Goes through the tables of the live database, so a table that the schema gains later is
        // compared without a change here.
        for (const QString &table : Database::TableNames(m_db))
            QCOMPARE(Count(copy, table), Count(m_db, table));
        // The last row written, i = 2999, carries the price 2999 * 100 = 299900. Its accented text
        // shows that the encoding survived as well.
        QSqlQuery row = Database::Query(copy, "SELECT leiras, ar FROM javit WHERE rovid = 'Javítás 2999'");
        QVERIFY(row.next());
        QVERIFY(row.value(0).toString().startsWith("Árvíztűrő tükörfúrógép 2999 "));
        QCOMPARE(row.value(1).toInt(), 299900);
        QSqlQuery check = Database::Query(copy, "PRAGMA integrity_check");
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QString("ok"));
    }
    Database::Close("archive-copy");
}

void TestArchive::snapshotHoldsCommittedRowsOnly()
{
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('ABC-123')");
    QSqlDatabase writer = Database::Open(m_data, "archive-writer");
    {
        // An Immediate transaction takes SQLite's write lock at its start. Readers are still let
        // in, so the archive has to succeed while the second row is written but not committed.
        Transaction open(writer, Transaction::Lock::Immediate);
        Database::Exec(writer, "INSERT INTO jarmu (rendszam) VALUES ('NEM-001')");
        const QString zip = m_bed->filePath("snapshot.zip");
        WriteDatabaseArchive(m_data, zip);

        QTemporaryDir unpacked;
        QCOMPARE(Unzip({"-q", zip, "-d", unpacked.path()}).first, 0);
        {
            QSqlDatabase copy = Database::Open(unpacked.path(), "archive-copy");
            QSqlQuery rows = Database::Query(copy, "SELECT rendszam FROM jarmu");
            QStringList plates;
            while (rows.next())
                plates.append(rows.value(0).toString());
            // The uncommitted plate NEM-001 has to be missing. The transaction then leaves its
            // block without a commit, and only after that is its connection closed.
            QCOMPARE(plates, QStringList{"ABC-123"});
        }
        Database::Close("archive-copy");
    }
    writer = QSqlDatabase();
    Database::Close("archive-writer");
}

void TestArchive::replacesFileOfSameName()
{
    const QString zip = m_bed->filePath("mentes.zip");
    QFile old(zip);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // This content is no ZIP, so unzip's test passes only if the file was really replaced and not
    // added to.
    old.write(QByteArray(100000, 'x'));
    old.close();
    WriteDatabaseArchive(m_data, zip);
    QCOMPARE(Unzip({"-t", zip}).first, 0);
}

void TestArchive::unwritableTarget()
{
    // The target's folder would have to be where a file is.
    QFile blocker(m_bed->filePath("fajl"));
    // "fajl" is an ordinary file, so no folder of that name can be made for "fajl/x.zip".
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(AppError, WriteDatabaseArchive(m_data, m_bed->filePath("fajl/x.zip")));
    // A folder without a database.
    QDir().mkpath(m_bed->filePath("ures"));
    // Here the source is missing and not the target. The check after it shows that the failed job
    // leaves no empty archive under the requested name.
    QVERIFY_THROWS_EXCEPTION(AppError, WriteDatabaseArchive(m_bed->filePath("ures"), m_bed->filePath("y.zip")));
    QVERIFY(!QFileInfo::exists(m_bed->filePath("y.zip")));
}

// The SQLite folder m_data is archived even when m_db is open on the server; a server test uses
// this to get an archive of the wrong engine. A file of the same name in the bed is replaced.
QString TestArchive::archiveNow(const QString &name)
{
    const QString zip = m_bed->filePath(name);
    WriteDatabaseArchive(m_data, zip);
    return zip;
}

// The entry name goes in as it is given, names such as "../flottix.sqlite" included, because the
// tests of refused archives need such ZIPs. finish() comes before the path is handed out, so the
// caller gets a complete file.
QString TestArchive::zipOf(const QString &source, const QString &entryName, const QString &zipName)
{
    const QString zip = m_bed->filePath(zipName);
    ZipWriter writer(zip);
    writer.addFile(source, entryName);
    writer.finish();
    return zip;
}

void TestArchive::progressRunsToTheEnd()
{
    {
        Transaction transaction(m_db);
        for (int i = 0; i < 2000; ++i)
            Database::Exec(m_db, "INSERT INTO javit (jarmu, leiras) VALUES (1, :l)",
                           {{"l", QString("Hosszú leírás %1 ").arg(i).repeated(40)}});
        transaction.commit();
    }
    JobRecorder progress;
    const QString zip = m_bed->filePath("halad.zip");
    WriteDatabaseArchive(m_data, zip, &progress);
    // The whole list is compared, so a second status text, or the same one reported twice, would
    // fail the test.
    QCOMPARE(progress.statuses, QStringList{"Adatbázis mentése: " + QDir::toNativeSeparators(zip)});
    QCOMPARE(progress.maximumSet, 101);
    // The bar reaches its end and never beyond.
    QCOMPARE(progress.position, 101);
    // position is where the bar ended and highest the furthest it got. Without the second check a
    // bar that overshot and came back would go unnoticed.
    QCOMPARE(progress.highest, 101);
    QCOMPARE(Unzip({"-t", zip}).first, 0);
}

// A second program writes while archives are made: each archive holds every
// transaction that was committed before it began, each whole, and nothing torn.
void TestArchive::anotherProcessWritesDuringArchive()
{
    {
        // A database of some size, so that the snapshot takes many steps.
        Transaction transaction(m_db);
        for (int i = 0; i < 4000; ++i)
            Database::Exec(m_db, "INSERT INTO egyeb (jarmu, leiras) VALUES (1, :l)",
                           {{"l", QString("Egyéb költség %1 ").arg(i).repeated(30)}});
        transaction.commit();
    }
    // Each transaction: 40 refuellings and 40 repairs, numbered on from the last.
    const QString script = m_bed->filePath("writer.py");
    // isolation_level=None switches off the transactions that Python's sqlite3 module opens by
    // itself, so BEGIN and COMMIT are the script's own. A number is printed after the commit and
    // flushed at once: after the first transaction it is 40, for rows numbered 0 to 39. The loop
    // ends when the stop file exists.
    WriteFile(script, R"py(import os, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], timeout=60, isolation_level=None)
n = 0
while not os.path.exists(sys.argv[2]):
    db.execute("BEGIN IMMEDIATE")
    for k in range(40):
        db.execute("INSERT INTO fogyaszt (jarmu, kmora_nyito, szlaszam) VALUES (7, ?, ?)", (n, "x" * 200))
        db.execute("INSERT INTO javit (jarmu, ar, leiras) VALUES (7, ?, ?)", (n, "y" * 300))
        n += 1
    db.execute("COMMIT")
    print(n, flush=True)
    # A pause between transactions, as between a user's saves; a writer that commits
    # without one would keep every reader out.
    time.sleep(0.005)
)py");
    const QString stop = m_bed->filePath("stop");
    QProcess writer;
    writer.start("python3", {script, Database::FilePath(m_data), stop});
    QVERIFY(writer.waitForStarted());
    QString output;
    // Adds what the writer has printed since the last call and returns the latest number, or 0
    // before the first commit. As the script prints after its commit, the database may already
    // hold more rows than this number tells.
    const auto committed = [&writer, &output] {
        output += QString::fromLatin1(writer.readAllStandardOutput());
        const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? 0 : lines.last().toInt();
    };
    // What is committed now.
    const auto rowsNow = [this] {
        // Counted through the test's own connection, which sees committed rows. This makes it a
        // closer bound for the archive than the writer's delayed output.
        return Scalar(m_db, "SELECT COUNT(*) FROM fogyaszt WHERE jarmu = 7").toInt();
    };

    for (int round = 0; round < 5; ++round) {
        const int printed = committed();
        // Waits for a further commit, so that each round starts with the writer known to be at
        // work and not before its first transaction or after its end.
        QTRY_VERIFY_WITH_TIMEOUT(committed() > printed, 30000);
        int before = 0;
        int after = 0;
        const QString zip = m_bed->filePath(QString("irasKozben%1.zip").arg(round));
        try {
            // The two counts enclose the moment of the snapshot. They stand next to the call so
            // that the range stays narrow.
            before = rowsNow();
            WriteDatabaseArchive(m_data, zip);
            after = rowsNow();
        } catch (const AppError &error) {
            // A busy database ends up here too: the archive has to find its way between the
            // writer's transactions, and the round's number tells how far the test came.
            QFAIL(qPrintable(QString("round %1: %2").arg(round).arg(error.message())));
        }

        QTemporaryDir unpacked;
        QCOMPARE(Unzip({"-q", zip, "-d", unpacked.path()}).first, 0);
        {
            QSqlDatabase copy = Database::Open(unpacked.path(), "archive-copy");
            QCOMPARE(Scalar(copy, "PRAGMA integrity_check").toString(), QString("ok"));
            QCOMPARE(Count(copy, "egyeb"), 4000);
            QSqlQuery refuellings = Database::Query(copy, "SELECT COUNT(*), MIN(kmora_nyito), MAX(kmora_nyito) "
                                                          "FROM fogyaszt WHERE jarmu = 7");
            QVERIFY(refuellings.next());
            const int archived = refuellings.value(0).toInt();
            // With 120 rows before and 200 after, an archive of 120, 160 or 200 rows is right.
            // Fewer would mean that a committed transaction was lost.
            QVERIFY2(archived >= before && archived <= after,
                     qPrintable(QString("%1 archived, %2 before, %3 after").arg(archived).arg(before).arg(after)));
            // Whole transactions from the first, without a gap.
            QCOMPARE(archived % 40, 0);
            // The numbers begin at 0, so an archive of 120 refuellings has to run from 0 to 119.
            // Count and range together would show a missing transaction in the middle.
            QCOMPARE(refuellings.value(1).toInt(), 0);
            QCOMPARE(refuellings.value(2).toInt(), archived - 1);
            QSqlQuery repairs = Database::Query(copy, "SELECT COUNT(*), MAX(ar) FROM javit WHERE jarmu = 7");
            QVERIFY(repairs.next());
            // The script writes both tables in the same transaction. Equal counts and equal last
            // numbers therefore show that the two tables were copied as of one moment.
            QCOMPARE(repairs.value(0).toInt(), archived);
            QCOMPARE(repairs.value(1).toInt(), archived - 1);
        }
        Database::Close("archive-copy");
    }
    // The script looks for this file between transactions, so it ends by itself with code 0 and
    // not in the middle of a write. Any error in it, such as a lock not obtained within its 60
    // seconds, shows in the exit code.
    WriteFile(stop, "");
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitCode(), 0);
}

void TestArchive::safeEntryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("database") << "flottix.sqlite" << true;
    QTest::newRow("subfolder") << "Data/flottix.sqlite" << true;
    QTest::newRow("dot part") << "./flottix.sqlite" << true;
    // Two dots are refused as a whole part of the path and not as a piece of a longer name.
    QTest::newRow("dots in a name") << "a..b/flottix.sqlite" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << "../flottix.sqlite" << false;
    // The first ".." leads back to the folder itself and the second one out of it, so looking at
    // the start of the name would not be enough.
    QTest::newRow("parent deeper") << "Data/../../flottix.sqlite" << false;
    // This path stays within the folder when worked out, yet it is refused: a ".." part is not
    // accepted anywhere in a name.
    QTest::newRow("parent at the end") << "Data/.." << false;
    // A backslash counts as a separator here, though on Linux it is an ordinary character in a
    // file name. The answer is thus the same on each platform.
    QTest::newRow("parent, backslash") << "Data\\..\\..\\x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("absolute, backslash") << "\\Windows\\x" << false;
    // On Windows a drive letter without a slash means the current folder of that drive, so such a
    // name is not relative to the target folder although no separator begins it.
    QTest::newRow("drive") << "C:flottix.sqlite" << false;
    QTest::newRow("drive and root") << "C:/x/flottix.sqlite" << false;
}

void TestArchive::safeEntryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(IsSafeEntryName(name), safe);
}

void TestArchive::restoreBringsBackTheArchivedRecords()
{
    Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Régi Kft.'");
    // Vehicle i gets plate ABC-i and a repair costing i * 1000. Three rows leave one to delete
    // below while others stay to be compared.
    for (int i = 1; i <= 3; ++i) {
        Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES (:r)", {{"r", QString("ABC-%1").arg(i)}});
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, ar) VALUES (:j, 'Fék', :a)", {{"j", i}, {"a", i * 1000}});
    }
    const QStringList archived = Rows(m_db);
    const QString zip = archiveNow("mentes.zip");

    // Changed since: a row more, a row less, a row altered.
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('UJ-001')");
    Database::Exec(m_db, "DELETE FROM javit WHERE jarmu = 2");
    Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Új Kft.'");
    const QStringList changed = Rows(m_db);
    // If the changes had no effect on what Rows() reads, the comparison after the restore would
    // pass without proving anything.
    QVERIFY(changed != archived);

    JobRecorder progress;
    // The kept archive goes under the bed's own folder and not into m_data, whose database is
    // being replaced.
    const QString keep = ArchiveFileName(ArchiveFolder(m_bed->folder()), QDate(2018, 5, 14));
    // m_db stays open during the call. The restore has to work with the program's own idle
    // connection there, and that connection has to see the new content without being opened again.
    RestoreDatabaseArchive(m_data, zip, keep, &progress);

    // The program's open connection sees the archived records, exactly.
    QCOMPARE(Rows(m_db), archived);
    QCOMPARE(progress.statuses.size(), 3);
    QCOMPARE(progress.position, 101);
    {
        QSqlQuery check = Database::Query(m_db, "PRAGMA integrity_check");
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QString("ok"));
    }

    // The replaced database was archived first.
    QCOMPARE(Unzip({"-t", keep}).first, 0);
    // The kept archive must hold the rows as they were just before the restore, with UJ-001 and
    // without the repair of vehicle 2, and not those of the archive that was restored.
    QTemporaryDir unpacked;
    QCOMPARE(Unzip({"-q", keep, "-d", unpacked.path()}).first, 0);
    {
        QSqlDatabase copy = Database::Open(unpacked.path(), "archive-copy");
        QCOMPARE(Rows(copy), changed);
    }
    Database::Close("archive-copy");
}

void TestArchive::refusedArchiveLeavesDatabaseUntouched_data()
{
    QTest::addColumn<QString>("kind");
    // The text is compared as the beginning of the real message. Rows that end in a colon or a
    // bracket leave out the details that follow, and an empty text accepts any AppError where the
    // wording is not laid down.
    QTest::addColumn<QString>("message");
    QTest::newRow("not a zip") << "garbage" << "";
    QTest::newRow("no database") << "other entry" << "Az archívum nem tartalmaz adatbázist (flottix.sqlite).";
    QTest::newRow("name leaves the folder") << "parent entry"
                                            << "Az archívum a kibontási mappán kívülre mutató nevet tartalmaz: "
                                               "../flottix.sqlite";
    QTest::newRow("absolute name") << "absolute entry"
                                   << "Az archívum a kibontási mappán kívülre mutató nevet tartalmaz: /tmp/flottix.sqlite";
    QTest::newRow("damaged database") << "damaged database" << "Az archívumban lévő adatbázis sérült: ";
    QTest::newRow("not our database")
        << "foreign database"
        << "Az archívumban lévő állomány nem Flottix adatbázis: hiányzó táblák: ";
    // The view has the fields of the settings table but no last row. It has to be reported as a
    // missing table, from its kind in the schema, because reading it to its end would never
    // finish.
    QTest::newRow("endless view in place of the settings")
        << "endless view"
        << "Az archívumban lévő állomány nem Flottix adatbázis: hiányzó táblák: beallit.";
    QTest::newRow("only the vehicle table")
        << "only jarmu"
        << "Az archívumban lévő állomány nem Flottix adatbázis: hiányzó táblák: ";
    QTest::newRow("field of no version")
        << "unknown field"
        << "Az archívumban lévő állomány nem Flottix adatbázis: ismeretlen mező: "
           "jarmu.titkos_megjegyzes.";
    QTest::newRow("field of another kind")
        << "text amount"
        << "Az archívumban lévő állomány nem Flottix adatbázis: a(z) fogyaszt.liter mező típusa más (TEXT).";
    QTest::newRow("every new user an administrator")
        << "administrator default"
        << "Az archívumban lévő állomány nem Flottix adatbázis: a(z) felhasznalo.rendszergazda mezőnek "
           "alapértéke van ('I').";
    QTest::newRow("table without its key")
        << "no key"
        << "Az archívumban lévő állomány nem Flottix adatbázis: a(z) benzin tábla kulcsa más.";
    // A bomb stops at its first bytes, not after it filled the disk.
    QTest::newRow("zip bomb") << "zeros"
                              << "Az archívumban lévő állomány nem SQLite adatbázis.";
    QTest::newRow("size beyond the header's")
        << "appended"
        << "Az archívumban lévő adatbázis sérült: a fejléce szerinti méret (";
    QTest::newRow("too large") << "too large" << "Az archívumban lévő adatbázis túl nagy (";
    QTest::newRow("stated size too small") << "lying size" << "";
    QTest::newRow("damaged packed data") << "flipped byte" << "";
}

void TestArchive::refusedArchiveLeavesDatabaseUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // MARAD-1 is in the good archive and MARAD-2 in the live database alone. A restore that went
    // through with data of the good archive would therefore show in the rows.
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MARAD-1')");
    const QString good = archiveNow("jo.zip");
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MARAD-2')");
    const QStringList rows = Rows(m_db);

    // A database of some size, to damage in its middle.
    QTemporaryDir other;
    Database::CreateNew(other.path());
    {
        QSqlDatabase db = Database::Open(other.path(), "archive-other");
        Transaction transaction(db);
        for (int i = 0; i < 2000; ++i)
            Database::Exec(db, "INSERT INTO javit (jarmu, rovid) VALUES (:j, :r)",
                           {{"j", i}, {"r", QString("Javítás %1").arg(i).repeated(10)}});
        transaction.commit();
    }
    Database::Close("archive-other");
    const QString otherFile = Database::FilePath(other.path());

    // The normal limit holds except for the kind "too large", which lowers it instead of building
    // a huge file.
    qint64 maxBytes = MaxRestoreBytes;
    QString zip;
    if (kind == "garbage") {
        zip = m_bed->filePath("garbage.zip");
        WriteFile(zip, QByteArray(5000, 'x'));
    } else if (kind == "other entry") {
        zip = zipOf(otherFile, "adatok.db", "other.zip");
    } else if (kind == "parent entry") {
        zip = zipOf(otherFile, "../flottix.sqlite", "parent.zip");
    } else if (kind == "absolute entry") {
        zip = zipOf(otherFile, "/tmp/flottix.sqlite", "absolute.zip");
    } else if (kind == "damaged database") {
        QByteArray bytes = ReadFile(otherFile);
        // Makes sure that the 8192 bytes overwritten from the middle lie far behind the file
        // header; in a small file they might hit the start and give another error.
        QVERIFY(bytes.size() > 200000);
        // Pages in the middle overwritten: the file still opens.
        for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 8192; ++i)
            bytes[i] = char(0x5a);
        const QString damaged = m_bed->filePath("damaged.sqlite");
        WriteFile(damaged, bytes);
        zip = zipOf(damaged, "flottix.sqlite", "damaged.zip");
    } else if (kind == "foreign database") {
        // The folder is removed when this variable goes out of scope, so the ZIP is made within
        // the same branch.
        QTemporaryDir foreign;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "archive-foreign");
            db.setDatabaseName(Database::FilePath(foreign.path()));
            QVERIFY(db.open());
            Database::Exec(db, "CREATE TABLE jegyzet (szoveg TEXT)");
            db.close();
        }
        QSqlDatabase::removeDatabase("archive-foreign");
        zip = zipOf(Database::FilePath(foreign.path()), "flottix.sqlite", "foreign.zip");
    } else if (kind == "endless view") {
        // The recursive query adds 1 for ever. Creating the view costs nothing, as SQLite runs the
        // query when the view is read.
        const QString copy = HandMadeCopy(
            otherFile, m_bed->filePath("view.sqlite"),
            {"DROP TABLE beallit",
             "CREATE VIEW beallit AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
             "SELECT n + 1 FROM r) SELECT n AS beallit, 'N' AS vanbelep, 5 AS archivnap "
             "FROM r"});
        zip = zipOf(copy, "flottix.sqlite", "view.zip");
    } else if (kind == "only jarmu") {
        QTemporaryDir only;
        const QString file = Database::FilePath(only.path());
        HandMadeCopy(otherFile, file, {});
        QFile::remove(file);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "archive-only");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            Database::Exec(db, "CREATE TABLE jarmu (jarmu INTEGER PRIMARY KEY, rendszam TEXT)");
            Database::Exec(db, "INSERT INTO jarmu (rendszam) VALUES ('ABC-123')");
            db.close();
        }
        QSqlDatabase::removeDatabase("archive-only");
        zip = zipOf(file, "flottix.sqlite", "only.zip");
    } else if (kind == "unknown field") {
        zip = zipOf(HandMadeCopy(otherFile, m_bed->filePath("field.sqlite"),
                                 {"ALTER TABLE jarmu ADD COLUMN titkos_megjegyzes TEXT"}),
                    "flottix.sqlite", "field.zip");
    } else if (kind == "text amount") {
        // SQLite has no statement that changes a column's type, so the column is dropped and added
        // again under the same name with the type TEXT.
        zip = zipOf(HandMadeCopy(otherFile, m_bed->filePath("kind.sqlite"),
                                 {"ALTER TABLE fogyaszt DROP COLUMN liter",
                                  "ALTER TABLE fogyaszt ADD COLUMN liter TEXT"}),
                    "flottix.sqlite", "kind.zip");
    } else if (kind == "administrator default") {
        // As with the type, a default can be given when a column is added but not to an existing
        // one. All other properties of the table stay as they were, so the default is what the
        // check has to find.
        zip = zipOf(HandMadeCopy(otherFile, m_bed->filePath("default.sqlite"),
                                 {"ALTER TABLE felhasznalo DROP COLUMN rendszergazda",
                                  "ALTER TABLE felhasznalo ADD COLUMN rendszergazda CHAR(1) DEFAULT 'I'"}),
                    "flottix.sqlite", "default.zip");
    } else if (kind == "no key") {
        // A key cannot be dropped in SQLite either. The rows go into a table without one, which
        // then takes the old name; b2 needs as many fields as benzin for the SELECT * to fit.
        zip = zipOf(HandMadeCopy(otherFile, m_bed->filePath("key.sqlite"),
                                 {"CREATE TABLE b2 (benzin INTEGER, benzin_nev TEXT, ear REAL)",
                                  "INSERT INTO b2 SELECT * FROM benzin", "DROP TABLE benzin",
                                  "ALTER TABLE b2 RENAME TO benzin"}),
                    "flottix.sqlite", "key.zip");
    } else if (kind == "zeros") {
        const QString zeros = m_bed->filePath("nullak.sqlite");
        {
            QFile file(zeros);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 64 blocks of 1 << 20 bytes make 64 MB of zeros, which deflate packs into a small
            // fraction of that. A file of zeros also lacks the signature that an SQLite file
            // begins with.
            const QByteArray block(1 << 20, '\0');
            for (int i = 0; i < 64; ++i)
                QCOMPARE(file.write(block), block.size());
        }
        zip = zipOf(zeros, "flottix.sqlite", "bomba.zip");
        // The large source is no longer needed once it is packed, so its space is freed for the
        // rest of the test.
        QFile::remove(zeros);
    } else if (kind == "appended") {
        const QString longer = m_bed->filePath("hosszabb.sqlite");
        // The database itself is intact and 1 MB follows it. SQLite's header holds the page size
        // and the number of pages, and the file is now longer than their product.
        WriteFile(longer, ReadFile(otherFile) + QByteArray(1 << 20, 'x'));
        zip = zipOf(longer, "flottix.sqlite", "hosszabb.zip");
    } else if (kind == "too large") {
        zip = good;
        // The archive itself is a good one; the limit of 4096 bytes is below the size of its
        // database, so the size alone is the reason for the refusal.
        maxBytes = 4096;
    } else if (kind == "lying size") {
        // The archive states a smaller size than its data inflates to.
        QByteArray bytes = ReadFile(good);
        // Offsets below count from the start of a header, so the file has to begin with the
        // signature of a local file header.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        // In a local file header the unpacked size is the 32-bit field at offset 22, after the
        // checksum at 14 and the packed size at 18.
        Patch32(bytes, 22, 4096);
        // The same size stands a second time in the central directory, at offset 24 of its header.
        // Both are patched so that the two agree with each other and the data alone contradicts
        // them.
        const qsizetype central = bytes.indexOf("PK\x01\x02");
        QVERIFY(central > 0);
        Patch32(bytes, central + 24, 4096);
        zip = m_bed->filePath("lying.zip");
        WriteFile(zip, bytes);
    } else if (kind == "flipped byte") {
        QByteArray bytes = ReadFile(good);
        // XOR with a value other than zero changes the byte whatever it was. The middle of the
        // file lies in the packed data, away from the headers at both ends.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
        zip = m_bed->filePath("flipped.zip");
        WriteFile(zip, bytes);
    }
    // A row whose kind has no branch above fails here instead of passing as a refused archive.
    QVERIFY(!zip.isEmpty());

    // Taken after the good archive was made and just before the restore, so it covers the restore
    // alone.
    const QByteArray hash = FileHash(Database::FilePath(m_data));
    const QString keep = m_bed->filePath("Archiv/megorzott.zip");
    try {
        RestoreDatabaseArchive(m_data, zip, keep, nullptr, maxBytes);
        QFAIL("the archive was restored");
    } catch (const AppError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
    }
    // The same bytes say more than the same rows: the refused archive did not even cause a rewrite
    // of the file.
    QCOMPARE(FileHash(Database::FilePath(m_data)), hash);
    QCOMPARE(Rows(m_db), rows);
    // Nothing was replaced, so nothing was kept, and no work is left beside it.
    QVERIFY(!QFileInfo::exists(keep));
    // The whole content of the folder is compared, hidden names included, so a journal or a work
    // folder left behind would fail the test.
    QCOMPARE(QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"flottix.sqlite"});
}

// What a hand-made archive adds to a Flottix database is not restored: a trigger that
// deleted every vehicle on the next refuelling save, one that made an administrator
// on a settings save, views, tables and indexes of nobody's.
void TestArchive::restoreDropsWhatTheSchemaDoesNotKnow_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("trigger deleting the vehicles")
        << QStringList{"CREATE TRIGGER torles AFTER INSERT ON fogyaszt BEGIN DELETE FROM jarmu; END"};
    QTest::newRow("trigger making an administrator") << QStringList{
        "CREATE TRIGGER belepes AFTER UPDATE ON beallit BEGIN INSERT INTO felhasznalo "
        "(felhasznalo, felhasznalo_nev, jelszo, rendszergazda) VALUES ('betoro', 'Betörő', '', 'I'); END"};
    QTest::newRow("view") << QStringList{"CREATE VIEW kimutatas AS SELECT rendszam FROM jarmu"};
    QTest::newRow("table and index of nobody's")
        << QStringList{"CREATE TABLE idegen (x TEXT)", "CREATE INDEX idx_idegen ON idegen (x)",
                       "CREATE INDEX idx_furcsa ON jarmu (rendszam, jarmu)"};
}

void TestArchive::restoreDropsWhatTheSchemaDoesNotKnow()
{
    QFETCH(QStringList, statements);
    for (const char *plate : {"KLM-001", "KLM-002", "KLM-003"})
        Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES (:r)", {{"r", QString(plate)}});
    // The index names of an unchanged database are what has to come back. Taken from the database,
    // they need no update here when the schema gains an index.
    const QStringList indexes = Objects(m_db, "index");
    const QStringList archived = Rows(m_db);
    const QString plain = archiveNow("tiszta.zip");
    QTemporaryDir unpacked;
    QCOMPARE(Unzip({"-q", plain, "-d", unpacked.path()}).first, 0);
    // The clean archive is unpacked, altered by a plain connection and packed again. Its rows are
    // thus the archived ones, and the added objects are the one difference.
    const QString zip = zipOf(
        HandMadeCopy(Database::FilePath(unpacked.path()), m_bed->filePath("kezzel.sqlite"), statements),
        "flottix.sqlite", "kezzel.zip");

    RestoreDatabaseArchive(m_data, zip, m_bed->filePath("Archiv/elozo.zip"));
    QCOMPARE(Rows(m_db), archived);
    // An empty list is expected and not just the absence of the added name, as the program's own
    // schema has no triggers and no views.
    QCOMPARE(Objects(m_db, "trigger"), QStringList());
    QCOMPARE(Objects(m_db, "view"), QStringList());
    QVERIFY(!Database::TableNames(m_db).contains("idegen"));
    // An exact comparison works both ways: the added indexes are gone, and none of the program's
    // own was lost along with them.
    QCOMPARE(Objects(m_db, "index"), indexes);
    // The saves that the triggers waited for change nothing else.
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, kmora_zaro) VALUES (1, '2018-05-14', 87510)");
    Database::Exec(m_db, "UPDATE beallit SET vanbelep = 'I'");
    // Were the first trigger still there, the refuelling just saved would have emptied this table.
    QCOMPARE(Count(m_db, "jarmu"), 3);
    QCOMPARE(Scalar(m_db, "SELECT COUNT(*) FROM felhasznalo WHERE felhasznalo = 'betoro'").toInt(), 0);
}

// An older version's archive (no customer table, vehicles without its field, a password
// in clear) is brought up to date on its copy before it goes in place.
void TestArchive::restoreUpgradesAnOlderVersionsArchive()
{
    AddOlderVersionsRecords(m_db);
    const QString current = archiveNow("mai.zip");
    QTemporaryDir unpacked;
    QCOMPARE(Unzip({"-q", current, "-d", unpacked.path()}).first, 0);
    // The archive is made of a current database and turned into an older one afterwards, so the
    // live database keeps its customer table and field throughout.
    const QString zip = zipOf(HandMadeCopy(Database::FilePath(unpacked.path()),
                                           m_bed->filePath("regi.sqlite"),
                                           {"DROP TABLE ugyfel", "ALTER TABLE jarmu DROP COLUMN ugyfel"}),
                              "flottix.sqlite", "regi.zip");
    // With the live vehicle gone, the plate that is found after the restore can come from the
    // archive alone.
    Database::Exec(m_db, "DELETE FROM jarmu");

    RestoreDatabaseArchive(m_data, zip, m_bed->filePath("Archiv/elozo.zip"));
    VerifyOlderVersionsRecordsUpgraded(m_db);
}

// A check that runs past its time refuses the archive (with no time at all, the first
// check is stopped at once).
void TestArchive::checkOfTheArchiveIsBoundInTime()
{
    QTemporaryDir copy;
    Database::CreateNew(copy.path());
    try {
        // The second argument is the limit in seconds, and it appears in the message compared
        // below.
        PrepareArchivedDatabase(copy.path(), 0);
        QFAIL("the check ran without a time limit");
    } catch (const AppError &error) {
        QCOMPARE(error.message(),
                 QString("Az archívumban lévő adatbázis ellenőrzése 0 másodperc alatt sem fejeződött "
                         "be, az archívum nem tölthető vissza."));
    }
    // The same folder passes with the default time. This shows that the time was the reason for
    // the refusal and that the stopped check left the copy usable.
    PrepareArchivedDatabase(copy.path());
}

// A restore needs the database to itself for a moment: while another connection
// holds it, the restore fails as a whole and the database stays as it was.
void TestArchive::restoreWaitsForNoOneAndFailsWhole()
{
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('ELSO')");
    const QString zip = archiveNow("mentes.zip");
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MASODIK')");
    const QStringList rows = Rows(m_db);

    QSqlDatabase reader = Database::Open(m_data, "archive-reader");
    {
        Transaction reading(reader);
        // The query runs inside the transaction and its row is fetched, so the connection holds a
        // read lock on the database until the block ends.
        QSqlQuery held = Database::Query(reader, "SELECT COUNT(*) FROM jarmu");
        QVERIFY(held.next());
        QVERIFY_THROWS_EXCEPTION(DbError, RestoreDatabaseArchive(m_data, zip, m_bed->filePath("keep.zip")));
        // Read in the same transaction and again through m_db afterwards: neither connection may
        // see a trace of the failed restore.
        QCOMPARE(Rows(reader), rows);
    }
    QCOMPARE(Rows(m_db), rows);
    // The handle has to be dropped before the connection is closed by name, as cleanup() does with
    // m_db.
    reader = QSqlDatabase();
    Database::Close("archive-reader");
}

bool TestArchive::serverBed()
{
    // Unavailable() gives the reason as text, and an empty text means that the server can be used.
    if (!TestBed::Unavailable(DbEngine::PostgreSQL).isEmpty())
        return false;
    m_server = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    // A server that counts as available but gives no bed ends the program. Returning false would
    // turn the fault into a skipped test that nobody looks at.
    if (!m_server->isValid())
        qFatal("test server: %s", qPrintable(m_server->problem()));
    Database::CreateNew(m_server->location());
    // From here on the helpers that take m_db read the server database. The SQLite database of
    // init() stays in m_data under its own connection name.
    m_db = Database::Open(m_server->location(), ServerConnection);
    return true;
}

// A macro and not a function, because QSKIP returns from the function it stands in and has to
// leave the test itself. It is not wrapped in a block either, since the pointer it declares is
// used by the rest of the test.
#define SERVER_BED(bed) \
    if (!serverBed()) \
        QSKIP(qPrintable(TestBed::Unavailable(DbEngine::PostgreSQL))); \
    TestBed *const bed = m_server.get()

// A server database: archived with pg_dump into the dated ZIP, changed, restored with
// the archived rows exactly, the tables made since gone, the keys going on.
void TestArchive::serverArchiveRestoresArchivedRows()
{
    SERVER_BED(server);
    const DbLocation location = server->location();
    Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Régi Kft.'");
    for (int i = 1; i <= 3; ++i) {
        Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES (:r)", {{"r", QString("ÁBC-%1").arg(i)}});
        // Prices such as 1000.5 have a fraction, so a restore that rounded them would show in
        // Rows().
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, ar) VALUES (:j, 'Fék', :a)", {{"j", i}, {"a", i * 1000.5}});
    }
    const QStringList archived = Rows(m_db);

    JobRecorder archiving;
    const QString zip = ArchiveFileName(ArchiveFolder(m_bed->folder()), QDate(2018, 5, 14));
    WriteDatabaseArchive(location, zip, &archiving);
    QCOMPARE(archiving.statuses, QStringList{"Adatbázis mentése: " + QDir::toNativeSeparators(zip)});
    QCOMPARE(archiving.position, 101);
    QCOMPARE(archiving.highest, 101);
    QCOMPARE(Unzip({"-t", zip}).first, 0);
    // The entry's name tells the two kinds of archive apart: flottix.pgdump here, flottix.sqlite
    // for a folder.
    QCOMPARE(Unzip({"-Z", "-1", zip}).second.split('\n', Qt::SkipEmptyParts), QStringList{"flottix.pgdump"});
    QVERIFY(Unzip({"-v", zip}).second.contains("Defl:"));

    // Changed since: a row more, a row less, a row altered, a table made on first use.
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('UJ-001')");
    Database::Exec(m_db, "DELETE FROM javit WHERE jarmu = 2");
    Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Új Kft.'");
    // The archive does not know this table. A restore that merely replaced the contents of the
    // archived tables would leave it standing.
    QVERIFY(Database::CreateTable(m_db, "programok"));
    const QStringList changed = Rows(m_db);
    QVERIFY(changed != archived);

    JobRecorder restoring;
    const QString keep = m_bed->filePath("Archiv/megorzott.zip");
    RestoreDatabaseArchive(location, zip, keep, &restoring);

    // The program's open connection sees the archived database, exactly.
    QCOMPARE(Rows(m_db), archived);
    QVERIFY(!Database::TableNames(m_db).contains("programok"));
    QCOMPARE(restoring.statuses.size(), 3);
    QCOMPARE(restoring.statuses.last(), QString("Az adatbázis visszatöltése"));
    QCOMPARE(restoring.position, 101);
    // The indexes of the schema came back with their collation, and keys go on after
    // the archived ones (4 was given to UJ-001 after the archive: the counter is the
    // archived one).
    QVERIFY(Database::IndexNames(m_db, "jarmu").isEmpty());
    QVERIFY(Database::IndexNames(m_db, "javit").contains("javit__jarmu"));
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('UTANA-1')");
    // Keys 1 to 3 are in the archive, so its counter gives 4 next. The live counter had moved on
    // past UJ-001 and would have given 5.
    QCOMPARE(Scalar(m_db, "SELECT jarmu FROM jarmu WHERE rendszam = 'UTANA-1'").toInt(), 4);

    // The replaced database was archived first: restoring that brings the changes back.
    QCOMPARE(Unzip({"-Z", "-1", keep}).second.split('\n', Qt::SkipEmptyParts), QStringList{"flottix.pgdump"});
    // A full round trip: the archive kept by the first restore is itself restored, and both the
    // changed rows and the later table have to be back.
    RestoreDatabaseArchive(location, keep, m_bed->filePath("Archiv/masodik.zip"));
    QCOMPARE(Rows(m_db), changed);
    QVERIFY(Database::TableNames(m_db).contains("programok"));
    // The scratch databases of the checks are gone.
    QCOMPARE(ScratchDatabase::Existing(location), QStringList());
}

void TestArchive::serverRestoreRefusesDamagedDump_data()
{
    QTest::addColumn<QString>("kind");
    // Compared as the beginning of the message, because what follows the colon is detail that this
    // test does not lay down.
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << "truncated" << "Az archívumban lévő adatbázis sérült: ";
    QTest::newRow("not a dump") << "garbage" << "Az archívumban lévő adatbázis sérült: ";
    QTest::newRow("not our database")
        << "foreign"
        << "Az archívumban lévő állomány nem Flottix adatbázis.";
    QTest::newRow("SQLite archive") << "sqlite" << "Az archívum SQLite adatbázist tartalmaz";
}

// A damaged or foreign dump is refused before anything changes.
void TestArchive::serverRestoreRefusesDamagedDump()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    SERVER_BED(server);
    for (int i = 0; i < 200; ++i)
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, leiras) VALUES (:j, 'Fék', :l)",
                       {{"j", i}, {"l", QString("Árvíztűrő tükörfúrógép %1 ").arg(i).repeated(20)}});
    const QString good = m_bed->filePath("jo.zip");
    WriteDatabaseArchive(server->location(), good);
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MARAD-1')");
    const QStringList rows = Rows(m_db);

    QTemporaryDir unpacked;
    QCOMPARE(Unzip({"-q", good, "-d", unpacked.path()}).first, 0);
    const QString dump = unpacked.filePath("flottix.pgdump");
    QString zip;
    // Two thirds of the dump keep its beginning whole while the end of the data is missing, so a
    // look at the start of the file would not find the damage.
    if (kind == "truncated") {
        QByteArray bytes = ReadFile(dump);
        QVERIFY(bytes.size() > 100000);
        WriteFile(dump, bytes.left(bytes.size() * 2 / 3));
        zip = zipOf(dump, "flottix.pgdump", "csonka.zip");
    } else if (kind == "garbage") {
        WriteFile(dump, QByteArray(50000, 'x'));
        zip = zipOf(dump, "flottix.pgdump", "szemet.zip");
    } else if (kind == "foreign") {
        // A second bed on the same server holds the foreign tables, so the live database of the
        // test is not touched while the archive is built. The connection is closed before that
        // archive is made.
        TestBed other(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
        QVERIFY(other.isValid());
        {
            QSqlDatabase db = Database::Connect(other.location(), "archive-foreign");
            Database::Exec(db, "CREATE TABLE jegyzet (szoveg text)");
        }
        Database::Close("archive-foreign");
        zip = m_bed->filePath("idegen.zip");
        WriteDatabaseArchive(other.location(), zip);
    } else if (kind == "sqlite") {
        // archiveNow() packs the SQLite folder of init() although m_db leads to the server here.
        // This gives a good archive of the other engine.
        zip = archiveNow("sqlite.zip");
    }

    const QString keep = m_bed->filePath("Archiv/megorzott.zip");
    try {
        RestoreDatabaseArchive(server->location(), zip, keep);
        QFAIL("the archive was restored");
    } catch (const AppError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
    }
    QCOMPARE(Rows(m_db), rows);
    // Since no archive of the live database was made, the refusal came before the first step that
    // leaves something behind.
    QVERIFY(!QFileInfo::exists(keep));
}

// While another connection holds a table, the restore fails as a whole after a few
// seconds: the database stays as it was.
void TestArchive::serverRestoreFailsWholeWhileTableHeld()
{
    SERVER_BED(server);
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('ELSO')");
    const QString zip = m_bed->filePath("mentes.zip");
    WriteDatabaseArchive(server->location(), zip);
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MASODIK')");
    const QStringList rows = Rows(m_db);

    QSqlDatabase reader = Database::Open(server->location(), "archive-reader");
    {
        Transaction reading(reader);
        // A SELECT takes an ACCESS SHARE lock on its table, and PostgreSQL keeps it until the
        // transaction ends. It conflicts with the exclusive lock needed to drop or replace the
        // table. The count is 0 because no repair was entered.
        QCOMPARE(Scalar(reader, "SELECT COUNT(*) FROM javit").toInt(), 0);
        try {
            RestoreDatabaseArchive(server->location(), zip, m_bed->filePath("keep.zip"));
            QFAIL("the archive was restored");
        } catch (const DbError &error) {
            // The kind is checked and not just the type: a waiting limit that ran out has to be
            // recognisable as a busy database and not as a general error.
            QCOMPARE(error.kind(), DbError::Kind::Busy);
        }
        QCOMPARE(Rows(reader), rows);
    }
    QCOMPARE(Rows(m_db), rows);
    reader = QSqlDatabase();
    Database::Close("archive-reader");
}

// A table that another connection holds exclusively (a change of the tables under
// way) is waited for a few seconds; then the archive fails as busy and no file is left.
void TestArchive::serverArchiveWaitsBrieflyForHeldTable()
{
    SERVER_BED(server);
    QSqlDatabase holder = Database::Open(server->location(), "archive-holder");
    const QString zip = m_bed->filePath("mentes.zip");
    {
        Transaction changing(holder);
        // This is the one table lock in PostgreSQL that keeps out plain reading, and so also
        // pg_dump, which takes an ACCESS SHARE lock on the tables it dumps.
        Database::Exec(holder, "LOCK TABLE javit IN ACCESS EXCLUSIVE MODE");
        try {
            WriteDatabaseArchive(server->location(), zip);
            QFAIL("the archive was written");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::Busy);
        }
    }
    holder = QSqlDatabase();
    Database::Close("archive-holder");
    // The block has ended and the connection is closed, so the table is free again for the second
    // attempt below.
    QVERIFY(!QFileInfo::exists(zip));
    // Once the table is free, the archive is written.
    WriteDatabaseArchive(server->location(), zip);
    QCOMPARE(Unzip({"-t", zip}).first, 0);
}

void TestArchive::clientProgramOfServerVersion_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("expected");
    // The exact version is preferred although a newer one is installed.
    QTest::newRow("the server's own") << QStringList{"14", "15", "16"} << 15 << "15";
    // Version 13 is passed over because pg_dump refuses a server newer than itself. Of 16 and 17,
    // both able to dump a server of version 15, the higher is expected.
    QTest::newRow("newest of the newer") << QStringList{"13", "16", "17"} << 15 << "17";
    QTest::newRow("one newer") << QStringList{"16"} << 15 << "16";
}

// The client programs of the server's version, from Debian's layout.
void TestArchive::clientProgramOfServerVersion()
{
    QFETCH(QStringList, installed);
    QFETCH(int, server);
    QFETCH(QString, expected);
    QTemporaryDir root;
    for (const QString &version : installed) {
        QVERIFY(QDir().mkpath(root.filePath(version + "/bin")));
        const QString program = root.filePath(version + "/bin/pg_dump");
        // The program is looked for and not run, so a one-line script does. What it needs is the
        // executable bit set below.
        WriteFile(program, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // A folder that is no version, and a version without the program.
    QVERIFY(QDir().mkpath(root.filePath("common/bin")));
    // 18 is higher than any version in the data rows. A search that went by folder names without
    // looking for the program would choose it and fail.
    QVERIFY(QDir().mkpath(root.filePath("18/bin")));
    QCOMPARE(ServerArchive::FindClientProgram("pg_dump", server, {root.path()}),
             root.filePath(expected + "/bin/pg_dump"));
}

void TestArchive::missingClientProgramNamesPackage()
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing to an empty folder, a pg_dump installed on the test machine cannot be
    // found and the message has to appear.
    qputenv("PATH", QFile::encodeName(empty.path()));
    QString message;
    try {
        ServerArchive::FindClientProgram("pg_dump", 15, {empty.path()});
    } catch (const AppError &error) {
        message = error.message();
    }
    // Put back before the comparison, because a failed QCOMPARE returns at once and would leave
    // the following tests without their programs.
    qputenv("PATH", path);
    QCOMPARE(message, QString("A(z) pg_dump program nem található. Telepítse a postgresql-client-15 csomagot "
                              "(a kiszolgáló változatáét)."));
}

// A hand-made dump's trigger (every vehicle deleted on the next refuelling) and view
// are not restored; the rows are.
void TestArchive::serverRestoreLeavesCodeOfTheDumpOut()
{
    SERVER_BED(server);
    const DbLocation location = server->location();
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('PGT-001')");
    // The function is a separate object in PostgreSQL, so the checks after the restore look for it
    // as well as for the trigger that calls it.
    Database::Exec(m_db, "CREATE FUNCTION torles() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN DELETE FROM jarmu; RETURN NEW; END $$");
    Database::Exec(m_db,
                   "CREATE TRIGGER torles AFTER INSERT ON fogyaszt FOR EACH ROW EXECUTE FUNCTION torles()");
    Database::Exec(m_db, "CREATE VIEW kimutatas AS SELECT rendszam FROM jarmu");
    // A vehicle's deletion that takes its refuellings along, and what nobody's.
    Database::Exec(m_db,
                   "ALTER TABLE fogyaszt ADD CONSTRAINT elvisz FOREIGN KEY (jarmu) REFERENCES jarmu (jarmu) "
                   "ON DELETE CASCADE");
    // The repair stored at the end of the test costs 1234567890 and would be refused by this limit
    // if it came back.
    Database::Exec(m_db, "ALTER TABLE javit ADD CONSTRAINT olcso CHECK (ar < 1000)");
    // A serial field brings a sequence of its own with it; the sequence below belongs to no table.
    // The two may be treated differently by a restore.
    Database::Exec(m_db, "CREATE TABLE idegen (x serial, y text)");
    Database::Exec(m_db, "CREATE SEQUENCE szamlalo");
    Database::Exec(m_db, "CREATE INDEX idx_furcsa ON jarmu (rendszam, jarmu)");
    const QString zip = m_bed->filePath("kezzel.zip");
    WriteDatabaseArchive(location, zip);
    // Trigger, function, view, table and sequence are removed from the live database, so finding
    // one of them afterwards would mean that the dump brought it. The two constraints and the
    // index stay on the live tables, and the restore has to be rid of these too.
    Database::Exec(m_db, "DROP TRIGGER torles ON fogyaszt");
    Database::Exec(m_db, "DROP FUNCTION torles()");
    Database::Exec(m_db, "DROP VIEW kimutatas");
    Database::Exec(m_db, "DROP TABLE idegen");
    Database::Exec(m_db, "DROP SEQUENCE szamlalo");

    RestoreDatabaseArchive(location, zip, m_bed->filePath("Archiv/elozo.zip"));
    QCOMPARE(Scalar(m_db, "SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'torles'").toInt(), 0);
    QCOMPARE(Scalar(m_db, "SELECT COUNT(*) FROM pg_proc WHERE proname = 'torles'").toInt(), 0);
    QCOMPARE(Scalar(m_db, "SELECT COUNT(*) FROM pg_views WHERE viewname = 'kimutatas'").toInt(), 0);
    // This is the save that the trigger waited for; the vehicle read back in the next line shows
    // that nothing was deleted.
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, kmora_zaro) VALUES (1, '2018-05-14', 87510)");
    QCOMPARE(Scalar(m_db, "SELECT rendszam FROM jarmu").toString(), QString("PGT-001"));
    QVERIFY(!Database::TableNames(m_db).contains("idegen"));
    QCOMPARE(
        Scalar(m_db, "SELECT COUNT(*) FROM pg_class WHERE relname IN ('szamlalo', 'idx_furcsa')").toInt(), 0);
    // The type 'p' is a primary key. Zero other constraints on the two tables means that neither
    // the foreign key nor the price check came back.
    QCOMPARE(Scalar(m_db, "SELECT COUNT(*) FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                          "WHERE t.relname IN ('fogyaszt', 'javit') AND c.contype <> 'p'")
                 .toInt(),
             0);
    QVERIFY(Database::IndexNames(m_db, "jarmu").isEmpty());
    // A dear repair is stored, and the vehicle's deletion leaves its refuelling.
    Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, ar) VALUES (1, 'Motorfelújítás', 1234567890)");
    Database::Exec(m_db, "DELETE FROM jarmu");
    // With the cascade still in place the refuelling would have gone together with its vehicle.
    QCOMPARE(Count(m_db, "fogyaszt"), 1);
}

void TestArchive::serverRestoreRefusesWhatIsNoFlottixDatabase_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("message");
    // These messages are compared whole, unlike those of the damaged dumps, so each row gives its
    // full text down to the full stop.
    const QString refused = "Az archívumban lévő állomány nem Flottix adatbázis: ";
    QTest::newRow("missing table") << QStringList{"DROP TABLE beallit"}
                                   << refused + "hiányzó táblák: beallit.";
    QTest::newRow("missing field") << QStringList{"ALTER TABLE javit DROP COLUMN leiras"}
                                   << refused + "hiányzó mezők: javit.leiras.";
    QTest::newRow("table without its key") << QStringList{"ALTER TABLE javit DROP CONSTRAINT javit_pkey"}
                                           << refused + "a(z) javit tábla kulcsa más.";
    // The tax number is filled in first because a primary key accepts no NULL. The table then has
    // a key again, but on another field, which a mere look for some key would let pass.
    QTest::newRow("key of another field")
        << QStringList{"UPDATE tulajdonos SET adoszam = '12345678241'",
                       "ALTER TABLE tulajdonos DROP CONSTRAINT tulajdonos_pkey",
                       "ALTER TABLE tulajdonos ADD PRIMARY KEY (adoszam)"}
        << refused + "a(z) tulajdonos tábla kulcsa más.";
    QTest::newRow("field of no version") << QStringList{"ALTER TABLE jarmu ADD COLUMN titkos_megjegyzes text"}
                                         << refused + "ismeretlen mező: jarmu.titkos_megjegyzes.";
    QTest::newRow("field of another kind") << QStringList{"ALTER TABLE fogyaszt ALTER COLUMN liter TYPE text"}
                                           << refused + "a(z) fogyaszt.liter mező típusa más (text).";
    // The default appears in the message as PostgreSQL writes it in its catalogue, with the type
    // added: 'I'::character varying.
    QTest::newRow("every new user an administrator")
        << QStringList{"ALTER TABLE felhasznalo ALTER COLUMN rendszergazda SET DEFAULT 'I'"}
        << refused + "a(z) felhasznalo.rendszergazda mezőnek alapértéke van ('I'::character varying).";
}

// A dump that restores but is no database of the program is refused after its check in
// the scratch database: the live rows stay, nothing is archived, no scratch is left.
void TestArchive::serverRestoreRefusesWhatIsNoFlottixDatabase()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, message);
    SERVER_BED(server);
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MARAD-1')");
    const QStringList rows = Rows(m_db);

    // The altered database has a bed of its own. The live one keeps the current schema, so a
    // refusal can be laid to the dump alone.
    TestBed other(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    QVERIFY(other.isValid());
    Database::CreateNew(other.location());
    {
        QSqlDatabase db = Database::Connect(other.location(), "archive-hand-made");
        Database::Exec(db, "INSERT INTO jarmu (rendszam) VALUES ('IDEGEN-1')");
        // The statements run on a complete new database with one vehicle in it, so the change of
        // the data row is the one thing that is not in order.
        for (const QString &statement : statements)
            Database::Exec(db, statement);
    }
    Database::Close("archive-hand-made");
    const QString zip = m_bed->filePath("kezzel.zip");
    WriteDatabaseArchive(other.location(), zip);

    const QString keep = m_bed->filePath("Archiv/megorzott.zip");
    try {
        RestoreDatabaseArchive(server->location(), zip, keep);
        QFAIL("the archive was restored");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(Rows(m_db), rows);
    QVERIFY(!QFileInfo::exists(keep));
    QCOMPARE(ScratchDatabase::Existing(server->location()), QStringList());
}

// An older version's dump (no customer table, vehicles without its field, a password
// in clear) is brought up to date in the scratch database before it goes in place.
void TestArchive::serverRestoreUpgradesAnOlderVersionsArchive()
{
    SERVER_BED(server);
    const DbLocation location = server->location();
    // Unlike the SQLite test, this one turns the live database itself into the older state. The
    // customer table and field found at the end therefore cannot be left over from before the
    // restore.
    AddOlderVersionsRecords(m_db);
    Database::Exec(m_db, "DROP TABLE ugyfel");
    Database::Exec(m_db, "ALTER TABLE jarmu DROP COLUMN ugyfel");
    const QString zip = m_bed->filePath("regi.zip");
    WriteDatabaseArchive(location, zip);
    Database::Exec(m_db, "DELETE FROM jarmu");

    RestoreDatabaseArchive(location, zip, m_bed->filePath("Archiv/elozo.zip"));
    VerifyOlderVersionsRecordsUpgraded(m_db);
    QCOMPARE(ScratchDatabase::Existing(location), QStringList());
}

// A dump without the Hungarian collation (its indexes went with it) comes back with both.
void TestArchive::serverRestoreMakesTheMissingCollation()
{
    SERVER_BED(server);
    const DbLocation location = server->location();
    Database::Exec(m_db, "INSERT INTO marka (marka_nev) VALUES ('Škoda Österreich')");
    // CASCADE also drops the indexes that depend on the collation. The check below makes sure of
    // that, since the test needs a dump that lacks both.
    Database::Exec(m_db, "DROP COLLATION hu_nocase CASCADE");
    QVERIFY(Database::IndexNames(m_db, "marka").isEmpty());
    const QString zip = m_bed->filePath("gyujtes.zip");
    WriteDatabaseArchive(location, zip);

    RestoreDatabaseArchive(location, zip, m_bed->filePath("Archiv/elozo.zip"));
    QCOMPARE(Scalar(m_db, "SELECT COUNT(*) FROM pg_collation WHERE collname = 'hu_nocase'").toInt(), 1);
    QCOMPARE(Database::IndexNames(m_db, "marka"), QStringList{"marka__idx_marka_nev"});
    // The stored name is in mixed case and the search in capitals, accented letters included. A
    // hit shows that the new collation ignores case and does not merely bear the right name.
    QCOMPARE(
        Scalar(m_db, "SELECT marka_nev FROM marka WHERE marka_nev = 'ŠKODA ÖSTERREICH' COLLATE hu_nocase")
            .toString(),
        QString("Škoda Österreich"));
}

// A login that may not create the scratch database is told so before anything changes.
void TestArchive::serverRestoreNeedsTheRightToCreateADatabase()
{
    SERVER_BED(server);
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MARAD-1')");
    const QString zip = m_bed->filePath("mentes.zip");
    WriteDatabaseArchive(server->location(), zip);
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam) VALUES ('MARAD-2')");
    const QStringList rows = Rows(m_db);

    // Roles belong to the whole server and not to one database, so a random part keeps two runs at
    // the same time from meeting. Id128 has neither braces nor hyphens, which lets the name stand
    // in SQL without quotes.
    const QString role = "flottix_korlatozott_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    Database::Exec(m_db, "CREATE ROLE " + role + " LOGIN NOCREATEDB");
    DbLocation limited = server->location();
    // The same server and database under another login. The role may connect, and the right to
    // create databases is the one that the message below names as missing.
    limited.user = role;
    const QString keep = m_bed->filePath("Archiv/megorzott.zip");
    QString message;
    try {
        RestoreDatabaseArchive(limited, zip, keep);
    } catch (const AppError &error) {
        message = error.message();
    }
    // The role is removed before the first comparison: a failed QCOMPARE leaves the test at once
    // and would leave the role on the server.
    Database::Exec(m_db, "DROP ROLE " + role);
    QCOMPARE(message,
             "Az archívumot a program a visszatöltés előtt egy ideiglenes adatbázisban ellenőrzi, de a(z) „"
                 + role
                 + "” felhasználónak nincs joga adatbázist létrehozni. Kérje meg a kiszolgáló "
                   "rendszergazdáját, hogy adja meg ezt a jogot (CREATEDB), vagy töltse vissza az archívumot "
                   "egy ilyen jogú felhasználóval. Az adatbázis nem változott.");
    QCOMPARE(Rows(m_db), rows);
    QVERIFY(!QFileInfo::exists(keep));
}

// The restore ended at each of its own commit boundaries (the server's client
// programs are not ended) leaves the server database as it was or as archived, any
// archive it names whole, and nothing that the next run does not remove: no work
// folder, no scratch database.
void TestArchive::serverRestoreKilledAtEachCommitBoundary()
{
    SERVER_BED(server);
    const DbLocation location = server->location();
    for (int i = 1; i <= 200; ++i)
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, ar) VALUES (:j, 'Fékbetét csere', 1234567890)",
                       {{"j", i}});
    const QStringList archived = Rows(m_db);
    const QString zip = m_bed->filePath("mentes.zip");
    WriteDatabaseArchive(location, zip);
    // Running it again on rows that are already changed alters nothing. It thus brings the
    // database to the same state whether the last run left it as before or as archived: repairs 1
    // to 50 and the new owner's name.
    const auto change = [this] {
        Database::Exec(m_db, "DELETE FROM javit WHERE javit > 50");
        Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Kiskunfélegyházi Fuvarozó Kft.'");
    };
    change();
    const QStringList before = Rows(m_db);
    // The job unpacks in a temporary folder of its own, so what a killed run leaves there can be
    // listed and has to be gone after the clean-up.
    const QString temporary = m_bed->filePath("tmp");
    QVERIFY(QDir().mkpath(temporary));
    const QString archiveFolder = m_bed->filePath("Archiv");
    const QString keep = QDir(archiveFolder).filePath("elozo.zip");

    bool finished = false;
    int boundary = 1;
    // Each round lets the job get one boundary further than the last, until it finishes by itself.
    // The limit of 500 ends the loop should that never happen.
    for (; boundary < 500 && !finished; ++boundary) {
        change();
        // The kept archive of the last round is removed, so that one found below was written by
        // this run.
        QFile::remove(keep);
        finished = RunJobKilledAt(boundary, {"restore", server->locationArgument(), zip, keep}, temporary);

        const QStringList rows = Rows(m_db);
        // Both lists are accepted because the kill may come before or after the moment of change.
        // A mixture of the two equals neither.
        QVERIFY2(rows == before || rows == archived, qPrintable(QString("boundary %1").arg(boundary)));
        if (finished)
            QCOMPARE(rows, archived);
        // A run ended early may not have come to the kept archive yet. If there is a file under
        // that name, it has to be complete.
        if (QFileInfo::exists(keep))
            QCOMPARE(Unzip({"-tq", keep}).first, 0);
        // The server ends the killed job's session (and its lock) as it notices.
        QTRY_VERIFY([&] {
            // Tried again until it succeeds, because PostgreSQL does not drop a database while a
            // session is connected to it, and the killed job's session may last a moment longer.
            ScratchDatabase::RemoveLeftovers(location);
            return ScratchDatabase::Existing(location).isEmpty();
        }());
        WorkFolder::RemoveLeftovers(temporary);
        WorkFolder::RemoveLeftovers(archiveFolder);
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(BesideTheKeptArchive(archiveFolder), QStringList());
    }
    // Fails when the loop ended at its limit; the final state, with the archived rows in place,
    // would then never have been seen.
    QVERIFY(finished);
    // Enough boundaries to have met the unpacking, the archive of the live database and
    // the removal of the work.
    QVERIFY2(boundary > 10, qPrintable(QString::number(boundary)));
}

// The restore ended at each of its commit boundaries (each fsync, rename and unlink)
// leaves the database as it was or as archived, never between, any archive it names
// whole, and nothing that the next run does not remove.
void TestArchive::restoreKilledAtEachCommitBoundary()
{
    for (int i = 1; i <= 200; ++i)
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, ar) VALUES (:j, 'Fékbetét csere', 1234567890)",
                       {{"j", i}});
    const QStringList archived = Rows(m_db);
    const QString zip = archiveNow("mentes.zip");
    Database::Exec(m_db, "DELETE FROM javit WHERE javit > 50");
    Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Kiskunfélegyházi Fuvarozó Kft.'");
    const QStringList before = Rows(m_db);
    // The file of the live database is replaced in each round below. An open connection would go
    // on with the old file, so it is given up before the first one.
    m_db = QSqlDatabase();
    Database::Close(Connection);
    const QString live = Database::FilePath(m_data);
    // A plain copy of the changed database. Each round starts from it, so the outcome does not
    // depend on where the round before was stopped.
    const QString saved = m_bed->filePath("eredeti.sqlite");
    QVERIFY(QFile::copy(live, saved));
    const QString archiveFolder = m_bed->filePath("Archiv");
    const QString keep = QDir(archiveFolder).filePath("elozo.zip");

    bool finished = false;
    int boundary = 1;
    for (; boundary < 500 && !finished; ++boundary) {
        QFile::remove(live);
        // A journal left by a killed run belongs to the file just removed. SQLite would play it
        // back into the fresh copy and damage it.
        QFile::remove(live + "-journal");
        QVERIFY(QFile::copy(saved, live));
        QFile::remove(keep);
        finished = RunJobKilledAt(boundary, {"restore", m_data, zip, keep});

        // The next start sees one of the two databases, whole.
        {
            // Opening and reading is part of the test: SQLite finds the journal of an interrupted
            // write and rolls it back, as it would at the program's next start.
            QSqlDatabase db = Database::Open(m_data, "archive-after-kill");
            const QStringList rows = Rows(db);
            QVERIFY2(rows == before || rows == archived, qPrintable(QString("boundary %1").arg(boundary)));
            // Rows() reads three tables only; the integrity check covers the other pages of the
            // file, which a half-written copy could have damaged.
            QCOMPARE(Scalar(db, "PRAGMA integrity_check").toString(), QString("ok"));
            if (finished)
                QCOMPARE(rows, archived);
        }
        Database::Close("archive-after-kill");
        if (QFileInfo::exists(keep))
            QCOMPARE(Unzip({"-tq", keep}).first, 0);
        // Work folders may stand beside the database and beside the kept archive, so the clean-up
        // runs on both before both are checked.
        WorkFolder::RemoveLeftovers(m_data);
        WorkFolder::RemoveLeftovers(archiveFolder);
        const QStringList work = {".flottix-munka-*"};
        QCOMPARE(QDir(m_data).entryList(work, QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(BesideTheKeptArchive(archiveFolder), QStringList());
    }
    QVERIFY(finished);
    // Enough boundaries to have met the snapshot, the packing and the copy.
    QVERIFY2(boundary > 10, qPrintable(QString::number(boundary)));
    m_db = Database::Open(m_data, Connection);
}

// The archive written when the disk fills (a file size limit stands for it: every write
// past 256 KB fails): the job says so, the earlier archive of that name is kept as it
// was, and nothing is left beside it.
void TestArchive::archiveOnAFullDiskKeepsTheEarlierOne()
{
    const QString archiveFolder = m_bed->filePath("Archiv");
    const QString zip = QDir(archiveFolder).filePath("20180514.zip");
    WriteDatabaseArchive(m_data, zip);
    // The earlier archive was made from an almost empty database without a limit. Its hash is what
    // the failed second attempt has to leave unchanged.
    const QByteArray earlier = FileHash(zip);
    {
        Transaction transaction(m_db);
        // A UUID with its braces has 38 characters, and eight copies of it make 304, so 3000 rows
        // hold about 900 KB. This puts the database well above the limit.
        for (int i = 0; i < 3000; ++i)
            Database::Exec(m_db, "INSERT INTO javit (jarmu, leiras) VALUES (1, :l)",
                           {{"l", QUuid::createUuid().toString().repeated(8)}});
        transaction.commit();
    }
    QProcess job;
    // The empty trap makes the shell ignore SIGXFSZ, and an ignored signal stays ignored across
    // exec; a write past the limit then fails with an error instead of ending the job. exec puts
    // the job in the shell's place, so the exit code is its own. The arguments after the script
    // are $0, $1 and $2.
    job.start("sh", {"-c", "ulimit -f 256; trap '' XFSZ; exec \"$0\" archive \"$1\" \"$2\"", ARCHIVE_JOB,
                     m_data, zip});
    QVERIFY(job.waitForFinished(60000));
    // A job ended by a signal would show here as a crash. The code 1 below is the one it gives
    // with a message on stderr.
    QCOMPARE(job.exitStatus(), QProcess::NormalExit);
    QCOMPARE(job.exitCode(), 1);
    const QByteArray message = job.readAllStandardError().trimmed();
    QVERIFY2(message.startsWith("Nincs elég hely a lemezen, vagy a lemez nem írható"), message.constData());
    // The same hash shows that the new archive was not written over the old one directly; the
    // folder's list below shows that no unfinished file was left either.
    QCOMPARE(FileHash(zip), earlier);
    QCOMPARE(QDir(archiveFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"20180514.zip"});
}

// Runs the tests under a QCoreApplication, so no display is needed. The class with Q_OBJECT stands
// in this source file, so the output of moc has to be included after it.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
