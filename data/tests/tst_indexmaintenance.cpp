#include "JobRecorder.h"

#include "Database.h"
#include "IndexMaintenance.h"
#include "Schema.h"
#include "Transaction.h"
#include "TestBed.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString Connection = QStringLiteral("maintenance-test");
const QString BusyMessage = QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:\r\n");

// Every index of the file that has SQL text: table -> name -> SQL.
QMap<QString, QMap<QString, QString>> StoredIndexes(QSqlDatabase db)
{
    QSqlQuery query = Database::Query(
        db, "SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    QMap<QString, QMap<QString, QString>> result;
    while (query.next())
        result[query.value(0).toString()].insert(query.value(1).toString(), query.value(2).toString());
    return result;
}

QStringList ExpectedIndexNames(const QString &table)
{
    QStringList names;
    for (const IndexDef &index : FindTable(table)->storedIndexes())
        names.append(StoredIndexName(table, index.name));
    names.sort();
    return names;
}

// Whether another connection holds the write lock of the folder's database.
bool WriteLocked(const QString &folder)
{
    bool locked = false;
    {
        QSqlDatabase probe = Database::Open(folder, "maintenance-probe");
        Database::Exec(probe, "PRAGMA busy_timeout=0");
        try {
            Transaction transaction(probe, Transaction::Lock::Immediate);
        } catch (const DbError &e) {
            locked = e.kind() == DbError::Kind::Busy;
        }
    }
    Database::Close("maintenance-probe");
    return locked;
}

// Runs the sqlite3 command line on the folder's database; its output, or "exit N: "
// and its error text when it fails.
QString SqliteCli(const QString &folder, const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), QStringList{Database::FilePath(folder)} + arguments);
    if (!cli.waitForFinished(60000))
        return QStringLiteral("not run: ") + cli.errorString();
    const QByteArray errors = cli.readAllStandardError();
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
        Database::DropIndexes(db, def.name);
        for (const IndexDef &index : def.storedIndexes()) {
            const bool text = IsTextType(def.field(index.field)->type);
            Database::Exec(db, QStringLiteral("CREATE INDEX %1 ON %2 (%3%4)")
                                   .arg(QuoteIdentifier(StoredIndexName(def.name, index.name)),
                                        QuoteIdentifier(def.name), QuoteIdentifier(index.field),
                                        text ? QStringLiteral(" COLLATE HU_NOCASE") : QString()));
        }
    }
}

}  // namespace

class TestIndexMaintenance : public QObject
{
    Q_OBJECT

private slots:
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
    void missingFolder();
    void folderWithTrailingSlash();
    void standardToolsWork_data();
    void standardToolsWork();
    void oldFormFileServesTheProgram();

private:
    JobRecorder run(const QString &folderText = QString());

    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
};

void TestIndexMaintenance::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    QVERIFY(m_bed->isValid());
    Database::CreateNew(m_bed->folder());
    m_db = Database::Open(m_bed->folder(), Connection);
}

void TestIndexMaintenance::cleanup()
{
    m_db = QSqlDatabase();
    Database::Close(Connection);
    m_bed.reset();
}

JobRecorder TestIndexMaintenance::run(const QString &folderText)
{
    JobRecorder recorder;
    RunIndexMaintenance(folderText.isNull() ? m_bed->folder() : folderText, recorder);
    return recorder;
}

void TestIndexMaintenance::maintainedTablesInOrder()
{
    const QStringList tables = MaintainedTables();
    QCOMPARE(tables.size(), 23);
    QCOMPARE(tables.mid(0, 7), (QStringList{"autopalya", "beallit", "benzin", "egyeb", "felhasznalo", "dolgozo",
                                             "fogyaszt"}));
    QCOMPARE(tables.last(), QString("ugyfel"));
    QVERIFY(!tables.contains("utnyilv"));
    QVERIFY(!tables.contains("programok"));
    for (const QString &table : tables)
        QVERIFY2(FindTable(table), qPrintable(table));
}

void TestIndexMaintenance::rebuildsExactlyTheSchemaIndexes()
{
    Database::CreateTable(m_db, "programok");
    // Lost, stray and foreign indexes; utnyilv and programok are left alone.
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
    for (const QString &table : MaintainedTables())
        QCOMPARE(stored.value(table).keys(), ExpectedIndexNames(table));
    QCOMPARE(stored.value("utnyilv").keys(), QStringList{"utnyilv_extra"});
    QCOMPARE(stored.value("programok").keys(), QStringList{"programok_extra"});
    // Text fields are indexed case-insensitively with a collation every SQLite tool has.
    QVERIFY(stored.value("dolgozo").value("dolgozo__idx_mobil").contains("COLLATE NOCASE"));
    for (const auto &indexes : stored) {
        for (const QString &sql : indexes)
            QVERIFY2(!sql.contains("HU_NOCASE"), qPrintable(sql));
    }
}

void TestIndexMaintenance::twiceSameAsOnce()
{
    run();
    const auto once = StoredIndexes(m_db);
    run();
    QCOMPARE(StoredIndexes(m_db), once);
}

void TestIndexMaintenance::statusLineAndBar()
{
    const JobRecorder recorder = run();
    QCOMPARE(recorder.maximumSet, 24);
    QCOMPARE(recorder.position, 24);
    QStringList expected;
    for (const QString &table : MaintainedTables())
        expected.append("Index készítés: " + table + ".DB");
    QCOMPARE(recorder.statuses.mid(0, 23), expected);
}

void TestIndexMaintenance::missingTableReportedAndJobGoesOn()
{
    Database::Exec(m_db, "DROP TABLE jarmutip");
    Database::Exec(m_db, "DROP INDEX marka__idx_marka_nev");
    const JobRecorder recorder = run();
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY(recorder.errors.first().startsWith("Ismeretlen hiba: jarmutip.DB\r\n"));
    QVERIFY(recorder.errors.first().contains("jarmutip"));
    // The tables after it were rebuilt.
    QCOMPARE(StoredIndexes(m_db).value("marka").keys(), ExpectedIndexNames("marka"));
    QCOMPARE(recorder.infos, QStringList{"Indexek újraépítése kész."});
}

void TestIndexMaintenance::lockedDatabase_data()
{
    QTest::addColumn<bool>("childProcess");
    QTest::newRow("second connection") << false;
    QTest::newRow("other process") << true;
}

void TestIndexMaintenance::lockedDatabase()
{
    QFETCH(bool, childProcess);
    Database::Exec(m_db, "DROP INDEX benzin__idx_ear");
    const auto before = StoredIndexes(m_db);

    // Another writer holds the database in an open write transaction.
    QProcess other;
    std::optional<Transaction> holder;
    QSqlDatabase second;
    if (childProcess) {
        other.start("sqlite3", {Database::FilePath(m_bed->folder())});
        QVERIFY(other.waitForStarted());
        other.write("BEGIN IMMEDIATE;\nINSERT INTO fogyaszt (jarmu, liter) VALUES (1, 10);\n");
        QTRY_VERIFY(WriteLocked(m_bed->folder()));
        QCOMPARE(other.state(), QProcess::Running);
    } else {
        second = Database::Open(m_bed->folder(), "maintenance-holder");
        holder.emplace(second, Transaction::Lock::Immediate);
        Database::Exec(second, "INSERT INTO fogyaszt (jarmu, liter) VALUES (1, 10)");
    }

    const JobRecorder recorder = run();
    QCOMPARE(recorder.errors, QStringList{BusyMessage + QDir::toNativeSeparators(Database::FilePath(m_bed->folder()))});
    QVERIFY(recorder.infos.isEmpty());

    if (childProcess) {
        other.write("ROLLBACK;\n.quit\n");
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());
    } else {
        holder.reset();
        second = QSqlDatabase();
        Database::Close("maintenance-holder");
    }
    // Nothing was changed.
    QCOMPARE(StoredIndexes(m_db), before);
    QCOMPARE(DamagedTables(m_db), QStringList());
}

void TestIndexMaintenance::damagedFile()
{
    for (int i = 0; i < 200; ++i)
        Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, leiras) VALUES (:j, 'Fékjavítás', :l)",
                       {{"j", i % 7}, {"l", QString(300, QChar('x'))}});
    QSqlQuery root = Database::Query(m_db, "SELECT rootpage FROM sqlite_master WHERE name = 'javit'");
    QVERIFY(root.next());
    const qint64 page = root.value(0).toLongLong();
    QSqlQuery size = Database::Query(m_db, "PRAGMA page_size");
    QVERIFY(size.next());
    const qint64 bytes = size.value(0).toLongLong();
    root = QSqlQuery();
    size = QSqlQuery();
    m_db = QSqlDatabase();
    Database::Close(Connection);

    // The table's root page gets an impossible page type.
    QFile file(Database::FilePath(m_bed->folder()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((page - 1) * bytes));
    file.write(QByteArray(8, char(0x7f)));
    file.close();

    m_db = Database::Open(m_bed->folder(), Connection);
    const JobRecorder recorder = run();
    QCOMPARE(recorder.errors.size(), 2);
    QVERIFY(recorder.errors.at(0).startsWith("Ismeretlen hiba: javit.DB\r\n"));
    QVERIFY(recorder.errors.at(1).startsWith("Az adatbázis fájl sérült. Hibás táblák: javit."));
    QVERIFY(recorder.errors.at(1).contains("archívum"));
    // The failed table keeps its index; the job went on.
    QVERIFY(StoredIndexes(m_db).value("javit").contains("javit__jarmu"));
    QCOMPARE(recorder.infos, QStringList{"Indexek újraépítése kész."});
}

void TestIndexMaintenance::missingFolder()
{
    const JobRecorder recorder = run(m_bed->filePath("nincs"));
    QCOMPARE(recorder.errors, QStringList{"Nem létező adatbázis mappa."});
    QCOMPARE(recorder.maximumSet, 0);
    QVERIFY(recorder.statuses.isEmpty());
}

void TestIndexMaintenance::folderWithTrailingSlash()
{
    Database::Exec(m_db, "DROP INDEX marka__idx_marka_nev");
    const JobRecorder recorder = run(m_bed->folder() + "/");
    QVERIFY(recorder.errors.isEmpty());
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
    QFETCH(bool, oldForm);
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev, telefon) VALUES ('Éva', '1'), ('ernő', '2')");
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, ar) VALUES (1, '2024-01-01', 100)");
    if (oldForm) {
        MakeOldForm(m_db);
        QVERIFY(SqliteCli(m_bed->folder(), {"PRAGMA integrity_check"}).contains("no such collation sequence"));
        const JobRecorder recorder = run();
        QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join('|')));
    }
    m_db = QSqlDatabase();
    Database::Close(Connection);

    QCOMPARE(SqliteCli(m_bed->folder(), {"PRAGMA integrity_check"}), QString("ok"));
    const QString dump = SqliteCli(m_bed->folder(), {".dump"});
    QVERIFY2(dump.contains("CREATE INDEX \"dolgozo__idx_dolgozo_nev\""), qPrintable(dump.left(300)));
    QVERIFY(dump.contains("'ernő'"));
    QCOMPARE(SqliteCli(m_bed->folder(), {"INSERT INTO dolgozo (dolgozo_nev) VALUES ('Ödön'); "
                                       "UPDATE fogyaszt SET ar = 200; DELETE FROM dolgozo WHERE telefon = '1'; "
                                       "SELECT COUNT(*) FROM dolgozo; PRAGMA integrity_check;"}),
             QString("2\nok"));

    // The program reads what the tool wrote, in Hungarian order.
    m_db = Database::Open(m_bed->folder(), Connection);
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
    MakeOldForm(m_db);
    m_db = QSqlDatabase();
    Database::Close(Connection);
    m_db = Database::Open(m_bed->folder(), Connection);
    Database::Exec(m_db, "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Zoltán'), ('éva'), ('Ede'), ('Ádám')");
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu, datum, ar) VALUES (2, '2024-01-01', 100), (2, '2024-02-01', 50)");
    QSqlQuery names = Database::Query(m_db, "SELECT dolgozo_nev FROM dolgozo ORDER BY dolgozo_nev COLLATE HU_NOCASE");
    QStringList order;
    while (names.next())
        order.append(names.value(0).toString());
    QCOMPARE(order, (QStringList{"Ádám", "Ede", "éva", "Zoltán"}));
    QSqlQuery sum = Database::Query(m_db, "SELECT SUM(ar) FROM fogyaszt WHERE jarmu = 2 AND datum BETWEEN :d1 AND :d2",
                                    {{"d1", QDate(2024, 1, 1)}, {"d2", QDate(2024, 12, 31)}});
    QVERIFY(sum.next());
    QCOMPARE(sum.value(0).toDouble(), 150.0);
    QCOMPARE(DamagedTables(m_db), QStringList());
}

QTEST_GUILESS_MAIN(TestIndexMaintenance)
#include "tst_indexmaintenance.moc"
