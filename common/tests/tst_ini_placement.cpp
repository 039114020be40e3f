/*
 * Checks two things that meet in one ini file: changing single values in it without disturbing the
 * rest, and placing windows from the positions and sizes stored there. Before each test the
 * globals for file name, font size and work area are set anew, with the file name pointing into an
 * empty folder. The ini tests write raw bytes, change a value and compare the file byte for byte;
 * the window tests load or save a placement under the object name of the form and compare pixels.
 * The last ones show real dialogs and follow the Enter key and the focus colour.
 */
#include "FormBehaviour.h"
#include "Globals.h"
#include "GridUtils.h"
#include "Ini.h"
#include "MemoEditor.h"
#include "Placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <limits>
#include <memory>

class TestIniPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void missingFileGivesDefaults();
    void writeCreatesFile();
    void writeIntoMissingFolderFails();
    void namesMatchWithoutCase();
    void otherLinesKept();
    void windows1250FileRead_data();
    void windows1250FileRead();
    void byteOrderMarkStartingALine();
    void untouchedLinesKeptByteForByte_data();
    void untouchedLinesKeptByteForByte();
    void characterOutsideWindows1250TurnsFileToUtf8();
    void newKeyGoesIntoItsSection();
    void valueWithEqualsAndEmptyValue();
    void readInt_data();
    void readInt();
    void readBool_data();
    void readBool();
    void writeIntAndBool();

    void clampToWorkArea_data();
    void clampToWorkArea();
    void clampExtremeValues_data();
    void clampExtremeValues();
    void formPos();
    void formBounds_data();
    void formBounds();
    void saveFormBounds();

    void behaviourPlacesDialog_data();
    void behaviourPlacesDialog();
    void behaviourBoundsUseDesignedSize();
    void unsavedDialogCentredOverOwner();
    void enterMovesFocus();
    void focusColouring();

private:
    void writeFile(const QByteArray &content);
    QByteArray readFile() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and again before each row of a _data table, so no
// file or changed global carries over from one case to the next.
void TestIniPlacement::init()
{
    // Assigning the new folder destroys the former one, which removes it from disk with its files.
    // The ini file itself is not created here, only named.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    G().IniFileName = m_dir->filePath("Flottix.ini");
    G().FontSize = 9;
    // A fixed work area makes the expected pixels independent of the real screen; the centring and
    // clamping results are worked out with these numbers.
    G().WorkArea = QRect(0, 0, 1920, 1080);
}

// Opening for writing drops earlier content, and without the Text flag line ends reach the disk as
// given on any platform. A failed QVERIFY returns from this helper only; the calling test goes on.
void TestIniPlacement::writeFile(const QByteArray &content)
{
    QFile file(G().IniFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TestIniPlacement::readFile() const
{
    QFile file(G().IniFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TestIniPlacement::missingFileGivesDefaults()
{
    QCOMPARE(IniReadText("Export", "Html", "alap"), QString("alap"));
    QCOMPARE(IniReadInt("Alapertek", "Betumeret", 9), 9);
    QCOMPARE(IniReadBool("Alapertek", "TeljesKep", true), true);
    QCOMPARE(IniReadBool("Alapertek", "Figyelmeztet", false), false);
    QVERIFY(!QFile::exists(G().IniFileName));
}

void TestIniPlacement::writeCreatesFile()
{
    IniWriteText("Adatbazis", "Utvonal", "/srv/flottix/Data");
    QCOMPARE(readFile(), QByteArray("[Adatbazis]\nUtvonal=/srv/flottix/Data\n"));
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", ""), QString("/srv/flottix/Data"));
}

void TestIniPlacement::writeIntoMissingFolderFails()
{
    const QString fileName = m_dir->filePath("nincs/Flottix.ini");
    // The write reports failure by its return value and creates neither the file nor the folder
    // above it.
    QVERIFY(!IniWriteTextTo(fileName, "Adatbazis", "Utvonal", "x"));
    QVERIFY(!QFile::exists(fileName));
    QVERIFY(!QFile::exists(m_dir->filePath("nincs")));
    // The G() variant ignores the failure.
    G().IniFileName = fileName;
    IniWriteInt("Alapertek", "Bal", 5);
    QCOMPARE(IniReadInt("Alapertek", "Bal", 7), 7);
}

void TestIniPlacement::namesMatchWithoutCase()
{
    writeFile("[ALAPERTEK]\nBETUMERET=12\n");
    QCOMPARE(IniReadInt("Alapertek", "Betumeret", 9), 12);
    IniWriteInt("alapertek", "betumeret", 14);
    // The section header keeps its spelling, while the changed line takes the spelling of the
    // caller: BETUMERET=12 becomes betumeret=14, not a second key.
    QCOMPARE(readFile(), QByteArray("[ALAPERTEK]\nbetumeret=14\n"));
}

// A Flottix.ini as a Windows program writes it: Windows-1250, CRLF.
static QByteArray Windows1250Ini()
{
    // A hex escape takes in as many hex digits as follow it. None of the characters after the
    // escapes here is one; putting a digit or a letter from a to f there would change the byte.
    return QByteArray("; Flott\xEDx be\xE1ll\xEDt\xE1sok\r\n"
                      "[Adatbazis]\r\n"
                      "Utvonal=C:\\Flott\xEDx\\K\xF6z\xF6s adat\r\n"
                      "[Archiv]\r\n"
                      "MentesUtvonal=D:\\Ment\xE9s\\\xFBr\xF5\r\n"
                      "[Alapertek]\r\n"
                      "Betumeret=9\r\n");
}

void TestIniPlacement::windows1250FileRead_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("í and ö") << "Adatbazis" << "Utvonal" << QString("C:\\Flottíx\\Közös adat");
    // Byte FB is ű in Windows-1250 but û in Latin-1, and F5 is ő instead of õ. The first row reads
    // the same in both, so this one proves that the right table is used.
    QTest::newRow("ű and ő, the letters Latin-1 lacks") << "Archiv" << "MentesUtvonal"
                                                        << QString("D:\\Mentés\\űrő");
}

void TestIniPlacement::windows1250FileRead()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeFile(Windows1250Ini());
    QCOMPARE(IniReadText(section, key, ""), expected);
}

// A name that begins with U+FEFF is written with its three bytes at the start of its
// line; read back, it is the same name (found by the fuzzer: the mark was dropped).
void TestIniPlacement::byteOrderMarkStartingALine()
{
    writeFile("[Alapertek]\nBal=1\n");
    // The escape takes exactly four hex digits, so the name is the mark followed by Hir. As the
    // mark stands in the third line and not at the start of the file, it belongs to the name, and
    // asking for plain Hir has to give the default.
    const QString key = QStringLiteral("\uFEFFHir");
    IniWriteText("Alapertek", key, "13");
    QCOMPARE(IniReadText("Alapertek", key, "nincs"), QStringLiteral("13"));
    QCOMPARE(IniReadText("Alapertek", "Hir", "nincs"), QStringLiteral("nincs"));
    QFile file(G().IniFileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Alapertek]\nBal=1\n\xEF\xBB\xBFHir=13\n"));
}

// Each row gives the file before, one write, and the exact bytes expected after it. Where the
// expected file is derived from the Windows-1250 sample it is built from a copy, because replace()
// changes the array it is called on.
void TestIniPlacement::untouchedLinesKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QByteArray cp1250 = Windows1250Ini();
    QTest::newRow("Windows-1250: other key changed")
        << cp1250 << "Alapertek" << "Betumeret" << "10"
        << QByteArray(cp1250).replace("Betumeret=9", "Betumeret=10");
    QTest::newRow("Windows-1250: changed line keeps the encoding")
        << cp1250 << "Adatbazis" << "Utvonal" << QString("E:\\Új mappa\\Flottíx")
        << QByteArray(cp1250).replace("C:\\Flott\xEDx\\K\xF6z\xF6s adat", "E:\\\xDAj mappa\\Flott\xEDx");
    // The new line goes after the last key of Archiv, ahead of the next header, and takes the CRLF
    // used by the file.
    QTest::newRow("Windows-1250: new key in its section")
        << cp1250 << "Archiv" << "Nap" << "7"
        << QByteArray(cp1250).replace("\xFBr\xF5\r\n", "\xFBr\xF5\r\nNap=7\r\n");
    QTest::newRow("Windows-1250: the same value again leaves the file alone")
        << cp1250 << "Adatbazis" << "Utvonal" << QString("C:\\Flottíx\\Közös adat") << cp1250;
    // In Windows-1250 the value would be 4B D5 94. D5 94 is also a valid UTF-8 pair, for U+0554,
    // and the old E1, the only byte that ruled out UTF-8, is gone with the old value. The file
    // would then read back as other text, so it is written as UTF-8: Ő as C5 90 and ” as E2 80 9D.
    QTest::newRow("Windows-1250: a value whose bytes would read as UTF-8 turns the file to UTF-8")
        << QByteArray("[Archiv]\r\nCimke=\xE1\r\n") << "Archiv" << "Cimke" << QString("KŐ”")
        << QByteArray("[Archiv]\r\nCimke=K\xC5\x90\xE2\x80\x9D\r\n");
    // The line reads as 10 with its blanks trimmed, which equals the new value, so the blanks
    // around it stay.
    QTest::newRow("the same value written differently leaves the line alone")
        << QByteArray("[Alapertek]\r\nBetumeret = 10 \r\n") << "Alapertek" << "Betumeret" << "10"
        << QByteArray("[Alapertek]\r\nBetumeret = 10 \r\n");
    // The changed line keeps its own CRLF although the line before it ends in LF, and the last
    // line gets no line end it did not have.
    QTest::newRow("UTF-8 with mixed line ends and no final one")
        << QByteArray("[Alapertek]\nBal=1\r\nFelul=2") << "Alapertek" << "Bal" << "3"
        << QByteArray("[Alapertek]\nBal=3\r\nFelul=2");
    // The open last line is closed first; otherwise the result would be Bal=1Felul=2, one value
    // instead of two keys.
    QTest::newRow("UTF-8: new key after a last line without line end")
        << QByteArray("[Alapertek]\nBal=1") << "Alapertek" << "Felul" << "2"
        << QByteArray("[Alapertek]\nBal=1\nFelul=2\n");
    // Line ends of an old Mac editor, and a NUL an editor left before a header: the
    // configured folder is still found (it was hidden, and a new database opened).
    QTest::newRow("CR-only line ends")
        << QByteArray("[Adatbazis]\rUtvonal=/srv/flotta\rKapcsolat=SQLite\r") << "Adatbazis"
        << "Utvonal" << QString("/srv/flotta/Kecskemét")
        << QByteArray("[Adatbazis]\rUtvonal=/srv/flotta/Kecskem\xC3\xA9t\rKapcsolat=SQLite\r");
    QTest::newRow("CR-only line ends: new key") << QByteArray("[Alapertek]\rBal=1") << "Alapertek"
                                                << "Felul"
                                                << "2" << QByteArray("[Alapertek]\rBal=1\rFelul=2\r");
    // The length is passed because a constructor without it would stop at the NUL after 35 bytes.
    // The array is 68 bytes long, and 69 once flotta has become flotta2; a change to the text
    // needs a new count.
    QTest::newRow("NUL before a section header")
        << QByteArray("[Web]\nCim=https://flottix.example/\n\0[Adatbazis]\nUtvonal=/srv/flotta\n", 68)
        << "Adatbazis"
        << "Utvonal" << QString("/srv/flotta2")
        << QByteArray("[Web]\nCim=https://flottix.example/\n\0[Adatbazis]\nUtvonal=/srv/flotta2\n", 69);
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xEF\xBB\xBF[Adatbazis]\nUtvonal=/adat/J\xC3\xA1rm\xC5\xB1vek\n") << "Adatbazis"
        << "Utvonal" << QString("/adat/Gépkocsik")
        << QByteArray("\xEF\xBB\xBF[Adatbazis]\nUtvonal=/adat/G\xC3\xA9pkocsik\n");
}

void TestIniPlacement::untouchedLinesKeptByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    writeFile(before);
    IniWriteText(section, key, value);
    QCOMPARE(readFile(), after);
    QCOMPARE(IniReadText(section, key, ""), value);
}

void TestIniPlacement::characterOutsideWindows1250TurnsFileToUtf8()
{
    writeFile(Windows1250Ini());
    IniWriteText("Adatbazis", "Utvonal", "/adat/日本");
    const QByteArray after = readFile();
    QVERIFY(after.contains("Utvonal=/adat/\xE6\x97\xA5\xE6\x9C\xAC\r\n"));
    // This line was not the one changed, yet its bytes are recoded: E9 becomes C3 A9, FB becomes
    // C5 B1 and F5 becomes C5 91. Left as they were, the file would mix two encodings and no
    // single decoding would fit it.
    QVERIFY(after.contains("MentesUtvonal=D:\\Ment\xC3\xA9s\\\xC5\xB1r\xC5\x91\r\n"));
    QVERIFY(!after.contains("\xEF\xBF\xBD"));  // no U+FFFD anywhere
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", ""), QString("/adat/日本"));
    QCOMPARE(IniReadText("Archiv", "MentesUtvonal", ""), QString("D:\\Mentés\\űrő"));
}

void TestIniPlacement::otherLinesKept()
{
    const QByteArray before = "; Flottix beállítások\r\n"
                              "[Alapertek]\r\n"
                              "Betumeret = 10\r\n"
                              "TeljesKep=1\r\n"
                              "\r\n"
                              "[Adatbazis]\r\n"
                              "Utvonal=/adat/Járművek\r\n";
    writeFile(before);
    IniWriteInt("Alapertek", "TeljesKep", 0);
    QByteArray expected = before;
    expected.replace("TeljesKep=1", "TeljesKep=0");
    QCOMPARE(readFile(), expected);
    QCOMPARE(IniReadInt("Alapertek", "Betumeret", 9), 10);
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", ""), QString("/adat/Járművek"));
}

void TestIniPlacement::newKeyGoesIntoItsSection()
{
    writeFile("[frm_Beallit]\nLeft=1\n\n[Export]\nHtml=/h\n");
    IniWriteInt("frm_Beallit", "Top", 2);
    IniWriteInt("frm_Memo", "Width", 300);
    // Top lands after Left=1 and before the blank line, so the gap between the sections stays.
    // frm_Memo does not exist yet, so its header is added at the end of the file.
    QCOMPARE(readFile(), QByteArray("[frm_Beallit]\nLeft=1\nTop=2\n\n[Export]\nHtml=/h\n"
                                    "[frm_Memo]\nWidth=300\n"));
}

void TestIniPlacement::valueWithEqualsAndEmptyValue()
{
    writeFile("[Web]\nCim=https://a.example/?x=1\n[Adatbazis]\nUtvonal=\n;Nev=comment\n");
    // The line is split at its first = sign; the one inside the address belongs to the value.
    QCOMPARE(IniReadText("Web", "Cim", ""), QString("https://a.example/?x=1"));
    // An empty value is a value: the default does not replace it.
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", "alap"), QString(""));
    // A line starting with ; is a comment and cannot be reached even by asking for that very name.
    QCOMPARE(IniReadText("Adatbazis", ";Nev", "alap"), QString("alap"));
    // A key of another section is not found.
    QCOMPARE(IniReadText("Web", "Utvonal", "alap"), QString("alap"));
}

// 99 is the default that readInt() passes, so it marks the values that are refused as a whole:
// 12px does not give 12, and 1.5 does not give 1. The prefix 0x switches to base 16, where 1F is
// 16 + 15 = 31.
void TestIniPlacement::readInt_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << QByteArray("12") << 12;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("blanks around") << QByteArray(" 7 ") << 7;
    QTest::newRow("hexadecimal") << QByteArray("0x1F") << 31;
    QTest::newRow("hexadecimal, capital X") << QByteArray("0X10") << 16;
    QTest::newRow("letters") << QByteArray("abc") << 99;
    QTest::newRow("empty") << QByteArray("") << 99;
    QTest::newRow("trailing letters") << QByteArray("12px") << 99;
    QTest::newRow("hex prefix only") << QByteArray("0x") << 99;
    QTest::newRow("decimal fraction") << QByteArray("1.5") << 99;
}

void TestIniPlacement::readInt()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    writeFile("[S]\nK=" + value + "\n");
    QCOMPARE(IniReadInt("S", "K", 99), expected);
}

// A number is true unless it is zero; text that is no number gives the default, and that includes
// the word true. In the rows with readable numbers the default is the opposite of the expected
// result, so falling back to it would fail.
void TestIniPlacement::readBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("2") << QByteArray("2") << false << true;
    QTest::newRow("-1") << QByteArray("-1") << false << true;
    QTest::newRow("hex zero") << QByteArray("0x0") << true << false;
    QTest::newRow("unreadable, default true") << QByteArray("igen") << true << true;
    QTest::newRow("unreadable, default false") << QByteArray("true") << false << false;
}

void TestIniPlacement::readBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    writeFile("[S]\nK=" + value + "\n");
    QCOMPARE(IniReadBool("S", "K", defaultValue), expected);
}

void TestIniPlacement::writeIntAndBool()
{
    IniWriteBool("Alapertek", "TeljesKep", true);
    IniWriteBool("Alapertek", "Figyelmeztet", false);
    IniWriteInt("Alapertek", "Bal", -8);
    QCOMPARE(readFile(), QByteArray("[Alapertek]\nTeljesKep=1\nFigyelmeztet=0\nBal=-8\n"));
}

// A rectangle that begins past the right or bottom edge returns to the left or top edge (3000
// gives 0), while one that only sticks out is pushed back by the excess: 1800 + 400 = 2200 is 280
// too many, so left becomes 1520. One that is too large is cut to the work area.
void TestIniPlacement::clampToWorkArea_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("expected");

    const QRect screen(0, 0, 1920, 1080);
    QTest::newRow("inside") << QRect(100, 100, 400, 300) << screen << QRect(100, 100, 400, 300);
    QTest::newRow("left beyond the right edge") << QRect(3000, 10, 400, 300) << screen
                                                << QRect(0, 10, 400, 300);
    QTest::newRow("top beyond the bottom edge") << QRect(10, 2000, 400, 300) << screen
                                                << QRect(10, 0, 400, 300);
    QTest::newRow("wider than the work area") << QRect(100, 10, 2500, 300) << screen
                                              << QRect(0, 10, 1920, 300);
    QTest::newRow("as wide as the work area") << QRect(100, 10, 1920, 300) << screen
                                              << QRect(0, 10, 1920, 300);
    QTest::newRow("over the right edge") << QRect(1800, 10, 400, 300) << screen
                                         << QRect(1520, 10, 400, 300);
    QTest::newRow("over the bottom edge") << QRect(10, 900, 400, 300) << screen
                                          << QRect(10, 780, 400, 300);
    QTest::newRow("taller than the work area") << QRect(10, 50, 400, 1500) << screen
                                               << QRect(10, 0, 400, 1080);
    // The bottom edge is 40 + 1040 = 1080, so top becomes 1080 - 300 = 780; taking the height 1040
    // for the edge would give 740.
    QTest::newRow("task bar on top") << QRect(10, 900, 400, 300) << QRect(0, 40, 1920, 1040)
                                     << QRect(10, 780, 400, 300);
    QTest::newRow("no work area known") << QRect(3000, 10, 400, 300) << QRect()
                                        << QRect(3000, 10, 400, 300);
    QTest::newRow("above and left of the work area") << QRect(-20, -90, 400, 300) << screen
                                                     << QRect(0, 0, 400, 300);
    QTest::newRow("under a task bar on top") << QRect(10, 5, 400, 300) << QRect(0, 40, 1920, 1040)
                                             << QRect(10, 40, 400, 300);
    QTest::newRow("taller than a work area under a task bar") << QRect(10, 50, 400, 1500)
                                                              << QRect(0, 40, 1920, 1040)
                                                              << QRect(10, 40, 400, 1040);
}

void TestIniPlacement::clampToWorkArea()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, workArea);
    QFETCH(QRect, expected);
    QCOMPARE(ClampToWorkArea(stored, workArea), expected);
}

// The stored numbers can be edited by hand, and left plus width can exceed an int: 10 + 2147483600
// still fits, but 1919 + 2147483647 does not. They are therefore handed over as 64-bit numbers.
void TestIniPlacement::clampExtremeValues_data()
{
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("expected");

    const QRect screen(0, 0, 1920, 1080);
    const qint64 most = std::numeric_limits<int>::max();
    const qint64 least = std::numeric_limits<int>::min();
    // The casts are needed: a test data column checks the type of the value streamed into it, and
    // a plain int does not match a qint64 column.
    QTest::newRow("hand-edited width and height") << qint64(10) << qint64(10) << qint64(2147483600)
                                                  << qint64(2147483600) << screen << screen;
    QTest::newRow("largest int everywhere") << most << most << most << most << screen << screen;
    QTest::newRow("smallest int position") << least << least << qint64(400) << qint64(300) << screen
                                           << QRect(0, 0, 400, 300);
    QTest::newRow("largest int position") << most << most << qint64(400) << qint64(300) << screen
                                          << QRect(0, 0, 400, 300);
    QTest::newRow("position just inside, size the largest int")
        << qint64(1919) << qint64(1079) << most << most << screen << screen;
    QTest::newRow("negative size") << qint64(10) << qint64(10) << qint64(-5) << least << screen
                                   << QRect(10, 10, 0, 0);
    QTest::newRow("work area not at the origin") << qint64(10) << qint64(10) << most << most
                                                 << QRect(100, 50, 800, 600) << QRect(100, 50, 800, 600);
    // No edge limits the size here, so it stops at the largest size Qt allows for a widget; the
    // position is kept.
    QTest::newRow("no work area known, largest int size")
        << qint64(10) << qint64(10) << most << most << QRect()
        << QRect(10, 10, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TestIniPlacement::clampExtremeValues()
{
    QFETCH(qint64, left);
    QFETCH(qint64, top);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QRect, workArea);
    QFETCH(QRect, expected);
    QCOMPARE(ClampToWorkArea(left, top, width, height, workArea), expected);
}

void TestIniPlacement::formPos()
{
    QWidget form;
    form.setObjectName("frm_Beallit");
    form.resize(400, 300);
    // Nothing stored, no owner: centred on the work area.
    LoadFormPos(&form);
    // The form is 400 by 300, and LoadFormPos has to take that from the widget: (1920 - 400) / 2 =
    // 760 and (1080 - 300) / 2 = 390.
    QCOMPARE(form.pos(), QPoint(760, 390));

    // Kept inside the work area (a saved place above the screen left the title bar
    // out of reach).
    writeFile("[frm_Beallit]\nLeft=3000\nTop=-20\n");
    LoadFormPos(&form);
    QCOMPARE(form.pos(), QPoint(0, 0));
    writeFile("[frm_Beallit]\nLeft=1800\nTop=900\n");
    LoadFormPos(&form);
    QCOMPARE(form.pos(), QPoint(1520, 780));

    form.move(44, 55);
    SaveFormPos(&form);
    QCOMPARE(IniReadInt("frm_Beallit", "Left", 0), 44);
    QCOMPARE(IniReadInt("frm_Beallit", "Top", 0), 55);
}

// The size given to LoadFormBounds, 500 by 400, stands in for a width or height that the file
// lacks or spoils. Centred it gives (1920 - 500) / 2 = 710 and (1080 - 400) / 2 = 340.
void TestIniPlacement::formBounds_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("nothing stored: centred, the designed size") << QByteArray() << QRect(710, 340, 500, 400);
    QTest::newRow("stored") << QByteArray("[frm_Memo]\nLeft=20\nTop=30\nWidth=700\nHeight=500\n")
                            << QRect(20, 30, 700, 500);
    QTest::newRow("left 3000 on a 1920 wide work area")
        << QByteArray("[frm_Memo]\nLeft=3000\nTop=30\n") << QRect(0, 30, 500, 400);
    QTest::newRow("wider than the work area")
        << QByteArray("[frm_Memo]\nLeft=100\nTop=10\nWidth=2500\n") << QRect(0, 10, 1920, 400);
    QTest::newRow("hand-edited size near the largest int")
        << QByteArray("[frm_Memo]\nLeft=10\nTop=10\nWidth=2147483600\nHeight=2147483600\n")
        << QRect(0, 0, 1920, 1080);
    QTest::newRow("hand-edited position near the largest int")
        << QByteArray("[frm_Memo]\nLeft=2147483600\nTop=2147483640\n") << QRect(0, 0, 500, 400);
    QTest::newRow("above and left of the screen")
        << QByteArray("[frm_Memo]\nLeft=-50\nTop=-90\n") << QRect(0, 0, 500, 400);
    QTest::newRow("size not a number")
        << QByteArray("[frm_Memo]\nLeft=10\nTop=10\nWidth=széles\nHeight=\n") << QRect(10, 10, 500, 400);
    // Zero and negative sizes fall back to the designed size. ClampToWorkArea alone would turn -3
    // into 0, so they have to be sorted out before clamping.
    QTest::newRow("size not positive")
        << QByteArray("[frm_Memo]\nLeft=10\nTop=10\nWidth=0\nHeight=-3\n") << QRect(10, 10, 500, 400);
}

void TestIniPlacement::formBounds()
{
    QFETCH(QByteArray, ini);
    QFETCH(QRect, expected);
    if (!ini.isEmpty())
        writeFile(ini);
    QWidget form;
    form.setObjectName("frm_Memo");
    LoadFormBounds(&form, QSize(500, 400));
    QCOMPARE(QRect(form.pos(), form.size()), expected);
}

void TestIniPlacement::saveFormBounds()
{
    QWidget form;
    form.setObjectName("frm_SQL");
    form.move(33, 44);
    form.resize(555, 366);
    SaveFormBounds(&form);
    QCOMPARE(readFile(), QByteArray("[frm_SQL]\nLeft=33\nTop=44\nWidth=555\nHeight=366\n"));
}

void TestIniPlacement::behaviourPlacesDialog_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("accept") << "accept";
    QTest::newRow("reject") << "reject";
    QTest::newRow("close") << "close";
}

void TestIniPlacement::behaviourPlacesDialog()
{
    QFETCH(QString, ending);
    writeFile("[frm_Test]\nLeft=120\nTop=80\n");
    G().FontSize = 14;

    QDialog dialog;
    dialog.setObjectName("frm_Test");
    FormBehaviour::Attach(&dialog, FormBehaviour::Placement::Position);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pos(), QPoint(120, 80));
    QCOMPARE(dialog.font().pointSize(), 14);

    // The new place differs from the stored 120, 80, so the comparison below fails if nothing is
    // saved. With Placement::Position no Width or Height is added.
    dialog.move(200, 150);
    if (ending == "accept")
        dialog.accept();
    else if (ending == "reject")
        dialog.reject();
    else
        dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(readFile(), QByteArray("[frm_Test]\nLeft=200\nTop=150\n"));
}

void TestIniPlacement::behaviourBoundsUseDesignedSize()
{
    QDialog dialog;
    dialog.setObjectName("frm_Programok");
    dialog.resize(320, 240);
    FormBehaviour::Attach(&dialog, FormBehaviour::Placement::Bounds);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(320, 240));
    // Nothing stored and no owner: the frame centred on the work area.
    const QSize frame = dialog.frameGeometry().size();
    // The window system decides how thick the frame is, so it is measured once the dialog is
    // shown. Without a frame the result would be 800, 420.
    const QPoint centred((1920 - frame.width()) / 2, (1080 - frame.height()) / 2);
    QCOMPARE(dialog.pos(), centred);
    // Growing from 320 by 240 leaves the top left corner in place, so the old centred position and
    // the new size are expected in the file.
    dialog.resize(400, 300);
    dialog.close();
    QCOMPARE(IniReadInt("frm_Programok", "Width", 0), 400);
    QCOMPARE(IniReadInt("frm_Programok", "Height", 0), 300);
    QCOMPARE(IniReadInt("frm_Programok", "Left", 0), centred.x());
    QCOMPARE(IniReadInt("frm_Programok", "Top", 0), centred.y());
}

void TestIniPlacement::unsavedDialogCentredOverOwner()
{
    QWidget owner;
    owner.setGeometry(300, 200, 900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QDialog dialog(&owner);
    dialog.setObjectName("frm_Beallit");
    dialog.resize(300, 200);
    FormBehaviour::Attach(&dialog, FormBehaviour::Placement::Position);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
    // Two pixels in total are allowed, as halving odd sizes rounds; the message shows the offset
    // when it is more.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    dialog.close();
    QCOMPARE(IniReadInt("frm_Beallit", "Left", -1), dialog.x());
    QCOMPARE(IniReadInt("frm_Beallit", "Top", -1), dialog.y());
}

void TestIniPlacement::enterMovesFocus()
{
    QDialog dialog;
    dialog.setObjectName("frm_Enter");
    auto *layout = new QVBoxLayout(&dialog);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    auto *memo = new QPlainTextEdit;
    auto *last = new QLineEdit;
    auto *check = new QCheckBox("Riasztó");
    auto *radio = new QRadioButton("Nyári");
    auto *ok = new QPushButton("OK");
    // QDialog would click the default button when Enter is pressed in a line edit, so this sets up
    // the behaviour that must be overridden.
    ok->setDefault(true);
    // Adding a widget to the layout makes it a child of the dialog and puts it at the end of the
    // tab order, so this order is the one Enter has to follow. The casts give the list a single
    // type.
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                       static_cast<QWidget *>(memo), static_cast<QWidget *>(last),
                       static_cast<QWidget *>(check), static_cast<QWidget *>(radio),
                       static_cast<QWidget *>(ok)})
        layout->addWidget(w);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    FormBehaviour::Attach(&dialog, FormBehaviour::Placement::None);
    dialog.show();
    // A widget reports focus only while its window is active, so the key tests wait for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_VERIFY(second->hasFocus());
    QVERIFY(dialog.isVisible());  // Enter did not press the default button
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_VERIFY(memo->hasFocus());

    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    // In a multi-line field Enter stays a line break, which is why focus is moved on by hand
    // afterwards.
    QVERIFY(memo->hasFocus());
    QCOMPARE(memo->toPlainText(), QString("a\nb"));

    last->setFocus();
    QTRY_VERIFY(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Return);
    QTRY_VERIFY(check->hasFocus());
    // Check boxes and radio buttons are fields: Enter moves on and changes nothing.
    QTest::keyClick(check, Qt::Key_Return);
    QTRY_VERIFY(radio->hasFocus());
    QVERIFY(!check->isChecked());
    QTest::keyClick(radio, Qt::Key_Return);
    QTRY_VERIFY(ok->hasFocus());
    QVERIFY(!radio->isChecked());
    QVERIFY(dialog.isVisible());
    // On a button Enter is the button's own.
    QTest::keyClick(ok, Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    // Enter reached the button, whose click runs accept(); a dialog merely closed would give
    // Rejected.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestIniPlacement::focusColouring()
{
    InstallFocusColouring();
    InstallFocusColouring();  // a second call changes nothing

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *plain = new QLineEdit;
    auto *red = new QLineEdit;
    QPalette redPalette = red->palette();
    // A field with a colour of its own checks that losing the focus restores that colour and not
    // the general one.
    redPalette.setColor(QPalette::Base, Qt::red);
    red->setPalette(redPalette);
    auto *date = new QDateEdit;
    auto *fixedCombo = new QComboBox;
    fixedCombo->addItems({"a", "b"});
    auto *editableCombo = new QComboBox;
    editableCombo->setEditable(true);
    auto *memo = new QPlainTextEdit;
    auto *richMemo = new QTextEdit;
    auto *textEditor = new MemoEditor;
    for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(red),
                       static_cast<QWidget *>(date), static_cast<QWidget *>(fixedCombo),
                       static_cast<QWidget *>(editableCombo), static_cast<QWidget *>(memo),
                       static_cast<QWidget *>(richMemo), static_cast<QWidget *>(textEditor)})
        layout->addWidget(w);
    const QColor normal = plain->palette().color(QPalette::Base);
    // If both colours were equal, the comparisons below would pass without any colouring.
    QVERIFY(normal != FocusColor);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    plain->setFocus();
    QTRY_COMPARE(plain->palette().color(QPalette::Base), FocusColor);

    red->setFocus();
    QTRY_COMPARE(red->palette().color(QPalette::Base), FocusColor);
    QCOMPARE(plain->palette().color(QPalette::Base), normal);
    // The field must end without a palette of its own; otherwise it could keep the old colours
    // when the application palette changes.
    QVERIFY(!plain->testAttribute(Qt::WA_SetPalette));

    date->setFocus();
    QTRY_COMPARE(date->palette().color(QPalette::Base), FocusColor);
    QCOMPARE(red->palette().color(QPalette::Base), QColor(Qt::red));

    // A drop-down without typing is painted too; the style draws it as a button.
    const QColor normalButton = fixedCombo->palette().color(QPalette::Button);
    QVERIFY(normalButton != FocusColor);
    fixedCombo->setFocus();
    QTRY_COMPARE(fixedCombo->palette().color(QPalette::Button), FocusColor);
    QCOMPARE(fixedCombo->palette().color(QPalette::Base), FocusColor);
    QCOMPARE(date->palette().color(QPalette::Base), normal);

    editableCombo->setFocus();
    QTRY_COMPARE(editableCombo->palette().color(QPalette::Base), FocusColor);
    // The inner line edit draws the text area of an editable combo box, so the colour has to reach
    // it too.
    QCOMPARE(editableCombo->lineEdit()->palette().color(QPalette::Base), FocusColor);
    QCOMPARE(fixedCombo->palette().color(QPalette::Button), normalButton);
    QCOMPARE(fixedCombo->palette().color(QPalette::Base), normal);

    for (QAbstractScrollArea *field : {static_cast<QAbstractScrollArea *>(memo),
                                       static_cast<QAbstractScrollArea *>(richMemo)}) {
        field->setFocus();
        QTRY_COMPARE(field->palette().color(QPalette::Base), FocusColor);
        // The viewport paints the background of a scroll area, so it is asked for the colour as
        // well.
        QCOMPARE(field->viewport()->palette().color(QPalette::Base), FocusColor);
    }
    QCOMPARE(memo->palette().color(QPalette::Base), normal);
    // The text editor window marks its cursor line instead.
    textEditor->setFocus();
    QTRY_VERIFY(textEditor->hasFocus());
    // It has the focus and still keeps the normal colour: MemoEditor is the exception among the
    // fields here.
    QCOMPARE(textEditor->palette().color(QPalette::Base), normal);
    QCOMPARE(richMemo->palette().color(QPalette::Base), normal);

    plain->setFocus();
    QTRY_COMPARE(editableCombo->palette().color(QPalette::Base), normal);
}

QTEST_MAIN(TestIniPlacement)
#include "tst_ini_placement.moc"
