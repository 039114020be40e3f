// Files the program replaces (SafeFile): the new content arrives whole or the older
// file stays byte for byte, with a Hungarian message naming the file.
#include "FileError.h"
#include "FullDisk.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A file that is missing or can't be opened gives the same empty array as an empty file, so a
// comparison with empty bytes doesn't prove that the file exists.
QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when this returns, so the bytes are on disk before a test goes on. A failed
// check here marks the test as failed but leaves only this helper.
void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What a folder holds besides the named files: a temporary file left behind shows here.
QStringList Leftovers(const QString &folder, const QStringList &expected)
{
    // Hidden files have to be listed because the temporary names begin with a dot, as in
    // ".tankolasok.csv.a0.tmp". Subfolders are neither listed nor searched, so tests may keep a
    // folder here without naming it.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        names.removeAll(name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

mode_t ModeOf(const QString &fileName)
{
    // stat follows symbolic links, so a link gives the mode of its target. The mask 07777 drops
    // the file type bits, which makes the result comparable with a plain 0640. A failed stat gives
    // 0, a mode that no test expects.
    struct stat info;
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// An invoice list of a real size: long Hungarian names and 10-digit amounts.
QByteArray InvoiceLines(int count)
{
    // The same count gives the same bytes, so tests build the expected content again instead of
    // keeping a copy. The first ten lines take 86 bytes each in UTF-8, and a line grows by one
    // byte with each further digit of its number.
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "Szentgotthárdi Üzemanyag-kereskedelmi Kft.;BSZ-2024/0000" + QByteArray::number(i)
                 + ";1234567890,50;2024.02.29\r\n";
    return bytes;
}

}  // namespace

// Qt Test runs the private slots by itself. A slot ending in _data fills a table, and the slot it
// is named after runs once for each row. Every run makes its own folder or disk, so no test
// depends on what another one left.
class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesWhole_data();
    void replacesWhole();
    void permissions();
    void failuresKeepTheOlderFile_data();
    void failuresKeepTheOlderFile();
    void fullDisk_data();
    void fullDisk();
    void readOnlyDisk();
    void uncommittedLeavesNothing();
    void leftoversOfAKilledWriteGo_data();
    void leftoversOfAKilledWriteGo();
};

void TestSafeFile::replacesWhole_data()
{
    QTest::addColumn<QByteArray>("older");
    QTest::addColumn<QByteArray>("newer");
    // A null array as the older content means that there is no older file at all.
    QTest::newRow("new file") << QByteArray() << InvoiceLines(3);
    // 5000 lines make 443,890 bytes, which the test writes in seven pieces, the last of them
    // 50,674 bytes long.
    QTest::newRow("longer") << InvoiceLines(2) << InvoiceLines(5000);
    QTest::newRow("shorter") << InvoiceLines(5000) << InvoiceLines(1);
    // With nothing to write, the loop makes no write call, and the commit alone has to replace the
    // older two lines by an empty file.
    QTest::newRow("empty") << InvoiceLines(2) << QByteArray();
}

void TestSafeFile::replacesWhole()
{
    QFETCH(QByteArray, older);
    QFETCH(QByteArray, newer);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Számlák 2024.csv"));
    // The test is for null, not for empty: only a null array leaves the target uncreated. The
    // check before the commit then still holds, as FileBytes gives empty bytes for a missing file.
    if (!older.isNull())
        WriteBytes(target, older);
    SafeFile file(target);
    // In pieces, as the exports write.
    for (qsizetype from = 0; from < newer.size(); from += 65536)
        file.write(newer.mid(from, 65536));
    QCOMPARE(FileBytes(target), older);  // untouched until the commit
    file.commit();
    QCOMPARE(FileBytes(target), newer);
    QCOMPARE(Leftovers(dir.path(), {QStringLiteral("Számlák 2024.csv")}), QStringList());
}

// The older file's mode is kept; a mode asked for is given; a symbolic link is followed.
void TestSafeFile::permissions()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Flottix.ini"));
    WriteBytes(target, "[Alapertek]\r\n");
    // 0640 differs from the 0644 that a new file gets under the usual umask of 022, so a mode that
    // was not carried over shows up.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    SafeFile::WriteWhole(target, "[Alapertek]\r\nBetumeret=10\r\n");
    QCOMPARE(ModeOf(target), mode_t(0640));

    // The target has mode 0640 at this point, so getting 0600 proves that the mode asked for wins
    // over the older file's.
    SafeFile::WriteWhole(target, "[Web]\r\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(ModeOf(target), mode_t(0600));
    QCOMPARE(FileBytes(target), QByteArray("[Web]\r\n"));

    const QString link = dir.filePath(QStringLiteral("hivatkozas.ini"));
    QVERIFY(QFile::link(target, link));
    SafeFile::WriteWhole(link, "[Archiv]\r\n");
    // Renaming a new file onto the link's own name would turn the link into a plain file. It has
    // to stay a link while the content arrives in the file it points to.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(FileBytes(target), QByteArray("[Archiv]\r\n"));
}

void TestSafeFile::failuresKeepTheOlderFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    QTest::newRow("folder missing") << "Nincs ilyen mappa/Jármű lista.csv"
                                    << "a mappája (";
    // The test makes this folder before each row, so here the target's name is already taken by a
    // folder.
    QTest::newRow("name is a folder") << "Mappa"
                                      << "ezen a néven egy mappa van";
    // The path uses an existing file as if it were a folder. That file has to survive the attempt,
    // which the test checks after the failure.
    QTest::newRow("folder is a file") << "régi.csv/új.csv"
                                      << "nem létezik";
}

// Each failure names the file in a Hungarian message and leaves no temporary file.
void TestSafeFile::failuresKeepTheOlderFile()
{
    QFETCH(QString, name);
    QFETCH(QString, words);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Mappa")));
    WriteBytes(dir.filePath(QStringLiteral("régi.csv")), InvoiceLines(2));
    const QString target = dir.filePath(name);
    try {
        SafeFile::WriteWhole(target, InvoiceLines(10));
        // Reached only when no error was thrown. QFAIL returns from the test, so the checks after
        // the catch block are skipped.
        QFAIL("written");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(target)), qPrintable(error.message()));
        QVERIFY2(error.message().contains(words), qPrintable(error.message()));
        QVERIFY(error.showsAsMessage());
    }
    QCOMPARE(FileBytes(dir.filePath(QStringLiteral("régi.csv"))), InvoiceLines(2));
    // Only files directly in the test folder count, so the folder "Mappa" needs no mention here.
    QCOMPARE(Leftovers(dir.path(), {QStringLiteral("régi.csv")}), QStringList());
}

void TestSafeFile::fullDisk_data()
{
    QTest::addColumn<qint64>("free");
    QTest::newRow("no room at all") << qint64(0);
    QTest::newRow("room for part of it") << qint64(64 * 1024);
}

// Writes fail with "no space left on device" part way: the older file stays whole.
void TestSafeFile::fullDisk()
{
    QFETCH(qint64, free);
    // A new disk for each row, so the filling done by one row can't affect the next.
    FullDisk disk(1 << 20);
    // Where such a disk can't be set up, the test is skipped with the reason and not failed.
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    const QString target = disk.filePath(QStringLiteral("Jármű lista.csv"));
    const QByteArray older = InvoiceLines(100);
    WriteBytes(target, older);
    // The disk is filled only after the older file is on it, since with 0 bytes free that file
    // could not be written either.
    disk.fill(free);
    try {
        // The 20 pieces of 43,890 bytes make 877,800 bytes, far more than the 65,536 of the
        // roomier row. The error may come from a write or from the commit, as both are inside the
        // try block. The writer is destroyed before the catch block runs, so its cleanup is over
        // when the folder is checked.
        SafeFile file(target);
        for (int i = 0; i < 20; ++i)
            file.write(InvoiceLines(500));
        file.commit();
        QFAIL("written on a full disk");
    } catch (const FileError &error) {
        QCOMPARE(error.errorNumber(), ENOSPC);
        QVERIFY2(error.message().contains(QStringLiteral("nincs elég hely a lemezen")),
                 qPrintable(error.message()));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(target)));
        QVERIFY(error.message().contains(QStringLiteral("A korábbi fájl változatlan maradt.")));
    }
    QCOMPARE(FileBytes(target), older);
    QCOMPARE(Leftovers(disk.folder(), {QStringLiteral("Jármű lista.csv")}), QStringList());
    // Once there is room, the same target must be writable again: a failed write may leave nothing
    // behind that blocks the next one.
    disk.makeRoom();
    SafeFile::WriteWhole(target, InvoiceLines(3));
    QCOMPARE(FileBytes(target), InvoiceLines(3));
}

// No right to write (a read-only file system: as root a folder's mode stops nobody).
void TestSafeFile::readOnlyDisk()
{
    FullDisk disk;
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    const QString target = disk.filePath(QStringLiteral("Flottix.ini"));
    // The older file has to be written first, because after the switch to read-only this step
    // would fail too.
    WriteBytes(target, "[Alapertek]\r\n");
    QVERIFY(disk.makeReadOnly());
    try {
        SafeFile::WriteWhole(target, "[Alapertek]\r\nBetumeret=12\r\n");
        QFAIL("written on a read-only disk");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("nincs joga írni")), qPrintable(error.message()));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(target)));
    }
    QCOMPARE(FileBytes(target), QByteArray("[Alapertek]\r\n"));
}

// A writer given up before its commit (an exception on the way) removes its file.
void TestSafeFile::uncommittedLeavesNothing()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("lista.xlsx"));
    WriteBytes(target, "régi");
    {
        // The inner block ends the writer's life without a commit, so its destructor has run
        // before the checks below.
        SafeFile file(target);
        file.write(InvoiceLines(10));
        QVERIFY(QFile::exists(file.temporaryPath()));
        // The temporary file has to be in the target's own folder, because a rename can replace a
        // file in one step only within one file system.
        QCOMPARE(QFileInfo(file.temporaryPath()).absolutePath(), dir.path());
    }
    QCOMPARE(FileBytes(target), QByteArray("régi"));
    QCOMPARE(Leftovers(dir.path(), {QStringLiteral("lista.xlsx")}), QStringList());
}

void TestSafeFile::leftoversOfAKilledWriteGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");
    QTest::addColumn<int>("minutesOld");
    QTest::addColumn<bool>("removed");
    // Ages of 61 and 59 minutes enclose the limit of an hour: with a matching name, the older file
    // goes and the younger one stays.
    QTest::newRow("killed write of the target") << ".tankolasok.csv.1z141z3.tmp" << false << 61 << true;
    QTest::newRow("killed yesterday") << ".tankolasok.csv.a0.tmp" << false << 24 * 60 << true;
    QTest::newRow("write under way") << ".tankolasok.csv.k3x9q.tmp" << false << 59 << false;
    QTest::newRow("another target's") << ".szamlak.csv.k3x9q.tmp" << false << 120 << false;
    // Old enough to go, but the capital letters keep the name from matching. The parts that do
    // match are made of small letters and digits, such as "1z141z3" and "a0".
    QTest::newRow("not our random part") << ".tankolasok.csv.K3X9Q.tmp" << false << 120 << false;
    QTest::newRow("longer name") << ".tankolasok.csv.k3x9q.tmp.bak" << false << 120 << false;
    QTest::newRow("no random part") << ".tankolasok.csv..tmp" << false << 120 << false;
    // Both the name and the age match here, so being a link is the only thing that saves it.
    QTest::newRow("link of our name") << ".tankolasok.csv.k3x9q.tmp" << true << 120 << false;
}

// What a killed write of the target left beside it goes with the next write of it; a
// file that a write under way may hold, or that is no leftover of ours, stays.
void TestSafeFile::leftoversOfAKilledWriteGo()
{
    QFETCH(QString, name);
    QFETCH(bool, link);
    QFETCH(int, minutesOld);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("tankolasok.csv"));
    WriteBytes(target, "régi");
    const QString leftover = dir.filePath(name);
    // This file is in a subfolder, where Leftovers doesn't look, and it is what the link of the
    // last row points to.
    const QString outside = dir.filePath(QStringLiteral("kint/adatok.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(outside).absolutePath()));
    WriteBytes(outside, InvoiceLines(3));
    if (link)
        QVERIFY(QFile::link(outside, leftover));
    else
        WriteBytes(leftover, InvoiceLines(3));
    const qint64 age = qint64(minutesOld) * 60;
    // The first entry is the access time and the second the modification time. Both are set back,
    // for example by 3660 seconds for 61 minutes.
    const struct timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    // Without AT_SYMLINK_NOFOLLOW the time of the linked file would change, and the link itself
    // would look new.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    // The linked file is made just as old, so a link that stays can't owe it to a young file
    // behind it.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(outside).constData(), times, 0), 0);

    SafeFile::WriteWhole(target, InvoiceLines(5));
    QCOMPARE(FileBytes(target), InvoiceLines(5));
    // exists() follows links and gives false for one whose target is gone, so the link itself is
    // asked about first.
    QCOMPARE(QFileInfo(leftover).isSymLink() || QFileInfo::exists(leftover), !removed);
    QCOMPARE(FileBytes(outside), InvoiceLines(3));
    QCOMPARE(Leftovers(dir.path(), {QStringLiteral("tankolasok.csv")}),
             removed ? QStringList() : QStringList{name});
}

// The class is declared in a .cpp file, so the code moc generates for it has to be included here,
// after the declaration.
QTEST_MAIN(TestSafeFile)
#include "tst_safefile.moc"
