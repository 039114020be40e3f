#include "AppError.h"
#include "Archive.h"
#include "Database.h"
#include "Transaction.h"
#include "TestBed.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Connection = QStringLiteral("archive-test");

int Count(QSqlDatabase db, const QString &table)
{
    QSqlQuery query = Database::Query(db, "SELECT COUNT(*) FROM " + table);
    return query.next() ? query.value(0).toInt() : -1;
}

// Runs unzip with arguments; returns its exit code and output.
QPair<int, QString> Unzip(const QStringList &arguments)
{
    QProcess unzip;
    unzip.start("unzip", arguments);
    if (!unzip.waitForFinished(60000))
        return {-1, QString()};
    return {unzip.exitCode(), QString::fromLocal8Bit(unzip.readAllStandardOutput())};
}

}  // namespace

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

private:
    std::unique_ptr<TestBed> m_bed;
    QString m_data;
    QSqlDatabase m_db;
};

void TestArchive::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    QVERIFY(m_bed->isValid());
    m_data = m_bed->filePath("Data");
    Database::CreateNew(m_data);
    m_db = Database::Open(m_data, Connection);
}

void TestArchive::cleanup()
{
    m_db = QSqlDatabase();
    Database::Close(Connection);
    m_bed.reset();
}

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
    QCOMPARE(ArchiveFileName(ArchiveFolder(folder), day), expected);
}

void TestArchive::freeNameNeverReplaces()
{
    const QString folder = ArchiveFolder(m_data);
    const QDate day(2018, 5, 14);
    QCOMPARE(FreeArchiveFileName(folder, day), folder + "/20180514.zip");
    QDir().mkpath(folder);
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
        Transaction transaction(m_db);
        for (int i = 0; i < 3000; ++i)
            Database::Exec(m_db, "INSERT INTO javit (jarmu, rovid, leiras, ar) VALUES (:j, :r, :l, :a)",
                           {{"j", i % 10}, {"r", QString("Javítás %1").arg(i)},
                            {"l", QString("Árvíztűrő tükörfúrógép %1 ").arg(i).repeated(8)}, {"a", i * 100}});
        transaction.commit();
    }
    QVERIFY(QFileInfo(Database::FilePath(m_data)).size() > 1024 * 1024);

    const QString zip = ArchiveFileName(ArchiveFolder(m_data), QDate(2018, 5, 14));
    WriteDatabaseArchive(m_data, zip);
    QVERIFY(QFileInfo(zip).isFile());

    const auto test = Unzip({"-t", zip});
    QCOMPARE(test.first, 0);
    const auto listing = Unzip({"-Z", "-1", zip});
    QCOMPARE(listing.second.split('\n', Qt::SkipEmptyParts), QStringList{"flottix.sqlite"});
    // Deflated, and packed well below the database's size.
    QVERIFY(Unzip({"-v", zip}).second.contains("Defl:"));
    QVERIFY(QFileInfo(zip).size() < QFileInfo(Database::FilePath(m_data)).size() / 2);

    QTemporaryDir unpacked;
    QCOMPARE(Unzip({"-q", zip, "-d", unpacked.path()}).first, 0);
    {
        QSqlDatabase copy = Database::Open(unpacked.path(), "archive-copy");
        for (const QString &table : Database::TableNames(m_db))
            QCOMPARE(Count(copy, table), Count(m_db, table));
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
    old.write(QByteArray(100000, 'x'));
    old.close();
    WriteDatabaseArchive(m_data, zip);
    QCOMPARE(Unzip({"-t", zip}).first, 0);
}

void TestArchive::unwritableTarget()
{
    // The target's folder would have to be where a file is.
    QFile blocker(m_bed->filePath("fajl"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(AppError, WriteDatabaseArchive(m_data, m_bed->filePath("fajl/x.zip")));
    // A folder without a database.
    QDir().mkpath(m_bed->filePath("ures"));
    QVERIFY_THROWS_EXCEPTION(AppError, WriteDatabaseArchive(m_bed->filePath("ures"), m_bed->filePath("y.zip")));
    QVERIFY(!QFileInfo::exists(m_bed->filePath("y.zip")));
}

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
