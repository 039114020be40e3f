/*
 * Checks how the base folder is chosen and how the shared data location is found. main points
 * XDG_DATA_HOME at a temporary folder, creates the application object and passes the same path to
 * the test object, which compares results with it. The choice itself is tested with a table of
 * inputs; the resolving tests call ResolveFolders and read what it left in the record behind G().
 * The environment variable and the program folder are shared by the tests, so a test that changes
 * one puts it back before it compares.
 */
#include "Folders.h"
#include "Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// XDG_DATA_HOME is set in main, before the application object exists, so that the
// shared data location points into a temporary folder from the first use on.
class TestFolders : public QObject
{
    Q_OBJECT
public:
    explicit TestFolders(const QString &dataHome) : m_dataHome(dataHome) {}

private slots:
    void chooseBaseFolder_data();
    void chooseBaseFolder();
    void specialFolders();
    void specialFolderFollowsDataHome();
    void resolveFolders();
    void resolveFoldersWithIniNextToProgram();

private:
    // Path of the folder main created; main declares that folder before the test object, so it
    // outlives the tests.
    QString m_dataHome;
};

void TestFolders::chooseBaseFolder_data()
{
    QTest::addColumn<bool>("iniNextToProgram");
    QTest::addColumn<QString>("commonData");
    QTest::addColumn<QString>("expected");  // "PROGRAM" stands for the program folder

    QTest::newRow("no INI: shared data folder") << false << "/var/lib/shared" << "/var/lib/shared/Flottix";
    QTest::newRow("trailing slash") << false << "/var/lib/shared/" << "/var/lib/shared/Flottix";
    // The INI wins even though a shared data folder is given.
    QTest::newRow("INI next to the program") << true << "/var/lib/shared" << "PROGRAM";
    QTest::newRow("no shared data folder") << false << "" << "PROGRAM";
}

void TestFolders::chooseBaseFolder()
{
    QFETCH(bool, iniNextToProgram);
    QFETCH(QString, commonData);
    QFETCH(QString, expected);
    QTemporaryDir program;
    QVERIFY(program.isValid());
    // The INI stays empty: that it exists is enough for the choice.
    if (iniNextToProgram) {
        QFile ini(program.filePath("Flottix.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
    }
    // The temporary path is known only at run time, so the table carries a placeholder.
    if (expected == "PROGRAM")
        expected = program.path();
    QCOMPARE(ChooseBaseFolder(program.path(), commonData), expected);
}

void TestFolders::specialFolders()
{
    // 35 must give exactly the data home and 5 any non-empty path; 99 and 0 give an empty string.
    QCOMPARE(SpecialFolder(35), m_dataHome);
    QVERIFY(!SpecialFolder(5).isEmpty());
    QVERIFY(SpecialFolder(99).isEmpty());
    QVERIFY(SpecialFolder(0).isEmpty());
}

void TestFolders::specialFolderFollowsDataHome()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(other.path()));
    const QString moved = SpecialFolder(35);
    // Set back before the comparisons: a failing QCOMPARE returns at once and would leave the
    // later tests with the path of a deleted folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    QCOMPARE(moved, other.path());
    QCOMPARE(SpecialFolder(35), m_dataHome);
}

void TestFolders::resolveFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // With an INI here the program folder would become the base folder, and the paths expected
    // below would not hold.
    if (QFile::exists(programFolder + "/Flottix.ini"))
        QSKIP("a Flottix.ini lies next to the test program");
    ResolveFolders();
    QCOMPARE(G().ProgramFolder, programFolder);
    QCOMPARE(G().BaseFolder, m_dataHome + "/Flottix");
    QCOMPARE(G().IniFileName, m_dataHome + "/Flottix/Flottix.ini");
    QVERIFY(!QDir(G().BaseFolder).exists());  // the start step creates no folder
    QVERIFY(G().WorkArea.isValid());
    QCOMPARE(G().WorkArea, QGuiApplication::primaryScreen()->availableGeometry());
}

void TestFolders::resolveFoldersWithIniNextToProgram()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString ini = programFolder + "/Flottix.ini";
    if (QFile::exists(ini))
        QSKIP("a Flottix.ini lies next to the test program");
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ResolveFolders();
    // Removed before the comparisons, so that a failure leaves no INI behind; a leftover one would
    // make both resolving tests skip on the next run.
    QFile::remove(ini);
    QCOMPARE(G().BaseFolder, programFolder);
    QCOMPARE(G().IniFileName, ini);
}

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication app(argc, argv);
    TestFolders test(dataHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_folders.moc"
