// The delimited-text reader over files the tests write: by Python's csv module (an
// independent writer) in both encodings and with each separator, and by hand where a
// file must be damaged or hostile.
#include "AppError.h"
#include "CsvReader.h"
#include "ReadRowCells.h"
#include "TestHelpers.h"
#include "Windows1250.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Encoding = CsvReader::Encoding;

// A statement as a fuel-card company sends it: a header, Hungarian stations with the
// separators and a line break inside, a doubled quote, decimal commas, blanks.
QList<QStringList> Statement()
{
    // The records hold semicolons, commas and pipes inside cells, so each of these three
    // separators makes the writer quote something: "utca; 1." for the semicolon, "45,52" for the
    // comma, "Autómosó | prémium" for the pipe. No cell holds a tab. The Shell cell adds quotes
    // and a bare LF, and the last record has blank cells in the middle and at the end.
    return {
        {"Dátum", "Idő", "Rendszám", "Kártyaszám", "Termék", "Mennyiség", "Egységár", "Bruttó összeg", "Kút"},
        {"2026.11.03", "07:42", "ABC-123", "7081 2345 6789 0001", "Gázolaj", "45,52", "612,90", "27 899,21",
         "MOL 1234 Hódmezővásárhely, Szántó Kovács János utca; 1."},
        {"2026. 11. 04.", "18:05", "xyz 987", "7081 2345 6789 0002", "Benzin 95", "38,1", "598,9",
         "22 818,09", "Shell \"Kelet\" Győr\nBécsi út"},
        {"2026-11-05", "", "", "7081 2345 6789 0003", "Autómosó | prémium", "1", "4 990", "4 990", ""},
    };
}

// The rows travel to Python as one command line argument; as JSON the quotes and line breaks in
// the cells arrive escaped and come out unchanged.
QJsonArray ToJson(const QList<QStringList> &rows)
{
    // One inner array per row, in the order of the cells, which is the shape writerows() takes.
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonArray::fromStringList(row));
    return array;
}

}  // namespace

// QTest calls init() before each test function and again for each data row, so the cases share no
// files. Tests that need a file on disk put it under m_dir; the others hand bytes straight to
// CsvReader::Read().
class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writtenByPython_data();
    void writtenByPython();
    void chosenOptions();
    void lineNumbers();
    void decimalCommaKeepsSemicolon();
    void tenThousandLines();
    void refused_data();
    void refused();
    void hugeFileRefusedUnread();

private:
    // Returns the full path of the file it made under m_dir. The file is closed by then, so a
    // reader sees its whole content.
    QString write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCsvReader::init()
{
    // Assigning a new folder destroys the previous one together with its files, so a case cannot
    // read what an earlier one left.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestCsvReader::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The helper returns a value, so QVERIFY, which leaves
    // with a plain return, cannot be used here; qFatal ends the run instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestCsvReader::writtenByPython_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("header");
    // Four separators, three encodings and two header choices make 24 data rows.
    for (const QString separator : {";", ",", "\t", "|"}) {
        for (const QString encoding : {"utf-8", "utf-8-sig", "cp1250"}) {
            for (const bool header : {true, false}) {
                // The tab is spelled out so that the row's name stays readable in the test log and
                // on the command line.
                const QString name = QStringLiteral("%1 %2 %3")
                                         .arg(separator == "\t" ? "tab" : separator, encoding,
                                              header ? "header" : "no header");
                QTest::newRow(qPrintable(name)) << separator << encoding << header;
            }
        }
    }
}

// Python writes the statement (quoting what needs it, CR LF line ends); the reader
// finds the encoding, the separator and the header and gives back every cell.
void TestCsvReader::writtenByPython()
{
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    QFETCH(bool, header);
    // With or without a header the same three records are expected below; dropping the first row
    // changes just what Python writes.
    QList<QStringList> rows = Statement();
    if (!header)
        rows.removeFirst();
    const QString path = m_dir->filePath("kivonat.csv");
    // newline='' stops Python from translating line ends, so the writer's CR LF and the bare LF
    // inside the Shell cell reach the file as they are. The printed true is what RunPython() hands
    // back.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], 'w', newline='', encoding=sys.argv[3]) as f:\n"
        "    csv.writer(f, delimiter=sys.argv[2]).writerows(json.loads(sys.argv[4]))\n"
        "print('true')\n");
    QCOMPARE(
        RunPython(script, {path, separator, encoding, QString::fromUtf8(QJsonDocument(ToJson(rows)).toJson())}),
        QJsonValue(true));

    // No options are passed, so encoding, separator and header must be found from the content.
    const CsvReader::Result result = CsvReader::ReadFile(path);
    QCOMPARE(result.separator, separator.at(0));
    // Both UTF-8 variants count as Utf8. With utf-8-sig the byte order mark must not stick to the
    // first cell, which the comparisons below would show.
    QCOMPARE(result.encoding, encoding == "cp1250" ? Encoding::Windows1250 : Encoding::Utf8);
    QCOMPARE(result.header, header ? Statement().first() : QStringList());
    QCOMPARE(Cells(result.rows), Statement().mid(1));
}

// What was found out can be changed: another separator, encoding or header choice.
void TestCsvReader::chosenOptions()
{
    // The text has both a semicolon and a comma, so a wrong separator still splits it and the
    // effect of the choice can be seen.
    const QByteArray bytes = ToWindows1250(QStringLiteral("Rendszám;Kút\r\nABC-123;Győr, Bécsi út\r\n"));
    CsvReader::Options options;
    options.separator = u',';
    options.encoding = Encoding::Windows1250;
    options.header = CsvReader::Header::Absent;
    const CsvReader::Result result = CsvReader::Read(bytes, options);
    QCOMPARE(result.header, QStringList());
    QCOMPARE(Cells(result.rows), (QList<QStringList>{{"Rendszám;Kút"}, {"ABC-123;Győr", "Bécsi út"}}));

    // Read as UTF-8 the Windows-1250 bytes are refused, naming the line.
    options.encoding = Encoding::Utf8;
    try {
        CsvReader::Read(bytes, options);
        QFAIL("read");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("A fájl nem érvényes UTF-8 szöveg (1. sor)."));
    }
}

// Each row knows the line of the file it begins on, past quoted line breaks and
// empty lines, whatever the line ends.
void TestCsvReader::lineNumbers()
{
    const QByteArray bytes = "Rendszám;Kút;Liter\r\n"
                             "ABC-123;\"Szeged\r\nDorozsmai út\";45,5\r\n"
                             "\r\n"
                             "\n"
                             "XYZ-987;\"Pécs\nSiklósi út\r\n12.\";38\r"
                             "KLM-456;Eger;12\n";
    const CsvReader::Result result = CsvReader::Read(bytes);
    QCOMPARE(result.header, QStringList({"Rendszám", "Kút", "Liter"}));
    QList<int> lines;
    for (const ReadRow &row : result.rows)
        lines << row.line;
    QCOMPARE(lines, QList<int>({2, 6, 9}));
    // Line breaks inside quotes come back as written, LF and CR LF alike, not brought to one form.
    QCOMPARE(result.rows.at(1).cells.at(1), QStringLiteral("Pécs\nSiklósi út\r\n12."));
}

// Decimal commas split every line alike too; the separator giving more fields wins.
void TestCsvReader::decimalCommaKeepsSemicolon()
{
    // Split at semicolons the first line has 4 fields; split at commas it has 3:
    // "2026.11.03;ABC-123;45", "5;612" and "9".
    const CsvReader::Result result = CsvReader::Read(
        "2026.11.03;ABC-123;45,5;612,9\n2026.11.04;XYZ-987;38,1;598,9\n");
    QCOMPARE(result.separator, QChar(u';'));
    // The first line already looks like data, so no header is taken and both lines remain as rows.
    QCOMPARE(result.header, QStringList());
    QCOMPARE(result.rows.at(1).cells, QStringList({"2026.11.04", "XYZ-987", "38,1", "598,9"}));
}

void TestCsvReader::tenThousandLines()
{
    // The byte order mark stands in a literal of its own: D is a hexadecimal digit, so "\xBFD"
    // would be read as one longer escape.
    QByteArray bytes = "\xEF\xBB\xBF"
                       "Dátum;Rendszám;Liter;Bruttó\r\n";
    // For i = 9999 the day is 1 + 9999 % 28 = 04, the plate 9999 % 500 = 499, the litres 20 + 9999
    // % 40 = 59 and the cents 99.
    for (int i = 0; i < 10000; ++i)
        bytes += QStringLiteral("2026.11.%1;ABC-%2;%3,5;\"1 234 567,%4\"\r\n")
                     .arg(1 + i % 28, 2, 10, QChar(u'0'))
                     .arg(i % 500, 3, 10, QChar(u'0'))
                     .arg(20 + i % 40)
                     .arg(i % 100, 2, 10, QChar(u'0'))
                     .toUtf8();
    const CsvReader::Result result = CsvReader::ReadFile(write("nagy.csv", bytes));
    QCOMPARE(result.rows.size(), 10000);
    QCOMPARE(result.rows.last().line, 10001);
    QCOMPARE(result.rows.last().cells, QStringList({"2026.11.04", "ABC-499", "59,5", "1 234 567,99"}));
}

void TestCsvReader::refused_data()
{
    // The encoding column holds an int, which refused() casts back to the enum.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("message");
    // The zero byte is appended as a single char, because a QByteArray made from a literal ends at
    // its first zero.
    QTest::newRow("NUL byte") << (QByteArray("Rendszám;Liter\nABC-123;4") + '\0' + "\x05")
                              << int(Encoding::Detect) << "A fájl nem szöveges (a 2. sorban nulla bájt áll).";
    // C3 opens a two-byte sequence that 28 cannot finish. The byte order mark has settled the
    // encoding, so the message speaks of UTF-8 alone.
    QTest::newRow("invalid UTF-8 after a BOM")
        << QByteArray("\xEF\xBB\xBFRendsz\xC3\xA1m\nABC-123;\xC3\x28\n") << int(Encoding::Detect)
        << "A fájl nem érvényes UTF-8 szöveg (2. sor).";
    QTest::newRow("neither encoding") << QByteArray("Rendsz\xE1m\nABC\x81\n") << int(Encoding::Detect)
                                      << "A fájl sem UTF-8, sem Windows-1250 kódolású szöveg (2. sor).";
    // The message names the line on which the open field begins, not the end of the file where the
    // lack is noticed.
    QTest::newRow("quote left open") << QByteArray("Rendszám;Kút\nABC-123;\"Győr\nBécsi út\n")
                                     << int(Encoding::Utf8)
                                     << "A(z) 2. sorban kezdődő idézőjeles mező nincs lezárva a fájl végéig.";
    // 2097152 characters on the line, twice the limit the message gives.
    QTest::newRow("one line of 2 MB")
        << ("Rendszám;Kút\nABC-123;" + QByteArray(2 * 1024 * 1024, 'x')) << int(Encoding::Detect)
        << "A(z) 2. sor túl hosszú (több mint 1048576 karakter).";
    // 1200 semicolons make 1201 fields on a line far shorter than the length limit, so the field
    // count is what stops it.
    QTest::newRow("too many fields") << ("Rendszám\n" + QByteArray(1200, ';')) << int(Encoding::Detect)
                                     << "A(z) 2. sorban több mint 1000 mező van.";
}

void TestCsvReader::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, message);
    const QString path = write("rossz.csv", bytes);
    try {
        CsvReader::Options options;
        options.encoding = Encoding(encoding);
        CsvReader::ReadFile(path, options);
        QFAIL("read");
    } catch (const AppError &error) {
        // ReadFile() puts the path before the message; Read(), which has no file name, gives the
        // bare text, as chosenOptions() expects.
        QCOMPARE(error.message(), path + ": " + message);
    }
}

// A file of 100 MB (one line without an end) is refused by its size before it is read.
void TestCsvReader::hugeFileRefusedUnread()
{
    const QString path = m_dir->filePath("egysoros.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("Rendszám;Kút\nABC-123;") > 0);
    // Growing the file fills it with zero bytes. Reading them would bring the zero byte message,
    // so the size message below shows that the size was looked at first.
    QVERIFY(file.resize(100 * 1024 * 1024));
    file.close();
    try {
        CsvReader::ReadFile(path);
        QFAIL("read");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), path + ": a fájl túl nagy (legfeljebb 64 MB lehet).");
    }
}

// No widget is used, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
