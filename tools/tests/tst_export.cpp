// Delimited text, clipboard and Excel export: files written and read back by an
// independent reader (Python's csv with the cp1250 codec, openpyxl, unzip -t,
// LibreOffice headless).
#include "core/Database.h"
#include "core/DbTable.h"
#include "DelimitedExport.h"
#include "ErrorSink.h"
#include "ExcelExport.h"
#include "FullDisk.h"
#include "Globals.h"
#include "MemoryDataset.h"
#include "Messages.h"
#include "TableDataset.h"
#include "TestHelpers.h"
#include "Tfrm_Export.h"
#include "Windows1250.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace {

using K = ExportFieldKind;

// One field of five kinds, in the order in which the tests give record values and the ticked list.
// Name and label differ, so it shows which of the two an export wrote.
QList<ExportField> SampleFields()
{
    return {{"szam", "Szám", K::Integer},
            {"nev", "Név", K::Text},
            {"datum", "Dátum", K::Date},
            {"ar", "Ár", K::Float},
            {"leiras", "Leírás", K::Memo}};
}

// The rows Python's csv module reads from a file written in Windows-1250.
QList<QStringList> ReadCsv(const QString &fileName, QChar delimiter, const QString &quote)
{
    // An empty quote argument falls back to the double quote, because the export still quotes a
    // value holding the separator when no qualifier is chosen. newline='' keeps the line breaks
    // inside quoted values as written.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='cp1250') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], quotechar=sys.argv[3] or '\"'))))\n");
    QList<QStringList> rows;
    // Each cell is text here, numbers and dates included, so the tests compare the exact spelling
    // in the file.
    for (const QJsonValue &row : RunPython(script, {fileName, QString(delimiter), quote}).toArray()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

// Finds a dialog's widget by its object name. A missing or differently typed child ends the run,
// so callers use the result without a null check.
template <typename T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

}  // namespace

// The tests run the exporters directly and through Tfrm_Export. init() routes messages, errors and
// the settings into members and a temporary folder, and cleanup() takes these hooks out again, so
// a test may read m_messages and m_errors as the record of its own run.
class TestExport : public QObject
{
    Q_OBJECT
public slots:
    // Takes the place of the desktop's program for file links. QDesktopServices calls it by its
    // name, so it has to stay a slot taking one QUrl.
    void recordOpen(const QUrl &url) { m_opened << url.toLocalFile(); }

private slots:
    void init();
    void cleanup();

    void readBack_data();
    void readBack();
    void exactLines_data();
    void exactLines();
    void noFieldTicked();
    void outsideCodePage();
    void clipboardText();
    void tableDataset();
    void viewShowsTheRecordTheExportEndsOn_data();
    void viewShowsTheRecordTheExportEndsOn();
    void excelFileName_data();
    void excelFileName();
    void excelWorkbook();
    void excelUnwritable();
    void valuesAsStored();
    void libreOfficeReadsBack();
    void formulaTexts_data();
    void formulaTexts();
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();

    void dialogDefaults();
    void dialogStopsAfterTen();
    void dialogWritesExcel();
    void saveDialogTypeGivesExtension_data();
    void saveDialogTypeGivesExtension();
    void dialogClipboard();
    void dialogUnwritableFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Messages the program would have shown, in order. They add up within a test unless it clears
    // them, so the expected sizes count earlier steps too.
    QList<MessageRecord> m_messages;
    // Texts that reached the general error handler. Tests of foreseeable failures, such as a full
    // disk, expect this to stay empty.
    QStringList m_errors;
    // Local paths of the files the export asked the desktop to open.
    QStringList m_opened;
};

void TestExport::init()
{
    // A fresh folder for each test and each data row; the paths the tests compare are built from
    // it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Settings go to a file in the temporary folder, so a test neither reads nor changes the
    // user's own.
    G().IniFileName = m_dir->filePath("Flottix.ini");
    // The desktop's documents folder (xdg-user-dirs), not yet made.
    QVERIFY(QDir(m_dir->path()).mkpath("config"));
    QFile userDirs(m_dir->filePath("config/user-dirs.dirs"));
    QVERIFY(userDirs.open(QIODevice::WriteOnly));
    // On Linux, Qt finds the documents folder through this file under XDG_CONFIG_HOME. The folder
    // it names is left missing on purpose: dialogDefaults() checks that the export creates it.
    userDirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(m_dir->filePath("Dokumentumok")) + "\"\n");
    userDirs.close();
    // Set after the file is closed, so the first lookup finds complete content.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
    m_messages.clear();
    m_errors.clear();
    m_opened.clear();
    // The answer is given at once, so no message box opens and waits for a click that would not
    // come.
    SetMessageResponder([this](const MessageRecord &record) {
        m_messages << record;
        return true;
    });
    SetAppErrorHandler([this](const QString &message) { m_errors << message; });
}

void TestExport::cleanup()
{
    // The handlers hold a pointer to this object, and the file asker in dialogUnwritableFile()
    // refers to a local variable of that test. QTest runs cleanup() after a failed test too, so
    // neither outlives its target.
    SetMessageResponder({});
    SetAppErrorHandler({});
    Tfrm_Export::SetFileAsker({});
    qunsetenv("XDG_CONFIG_HOME");
    m_dir.reset();
}

void TestExport::readBack_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("qualifier");
    // Four separators with three qualifiers give 12 data rows; an empty qualifier means that none
    // is chosen.
    for (QChar separator : {QChar(u';'), QChar(u'\t'), QChar(u','), QChar(u'|')}) {
        for (const QString &qualifier : {QString(), QStringLiteral("\""), QStringLiteral("'")}) {
            const QString name = QStringLiteral("sep %1 qual %2")
                                     .arg(separator == u'\t' ? QStringLiteral("tab") : QString(separator),
                                          qualifier.isEmpty() ? QStringLiteral("none") : qualifier);
            QTest::newRow(qPrintable(name)) << separator << qualifier;
        }
    }
}

// Whatever the options, a reader gets back the values written, also those holding
// the separator, quotes, apostrophes or line breaks.
void TestExport::readBack()
{
    QFETCH(QChar, separator);
    QFETCH(QString, qualifier);
    // The heading of the first field holds a semicolon and quotes itself, so headings must be
    // quoted by the same rules as values.
    MemoryDataset data({{"nev", "Név; \"fő\"", K::Text}, {"szam", "Szám", K::Integer}, {"ar", "Ár", K::Float},
                        {"datum", "Dátum", K::Date}, {"megj", "Megjegyzés", K::Text}});
    // Between them these texts hold the four separators, both quote characters, CR LF and LF
    // breaks, the accented letters that set Windows-1250 apart, and a blank.
    const QStringList awkward = {"Kovács; Béla", "5\" kerék", "O'Brien", "a,b|c\td", "első sor\r\nmásodik\nharmadik",
                                 "\"idézet\"", "'aposztróf'", "őŐűŰ áéíóöúü", ""};
    // The last field takes the same texts from the other end for even i and null for odd i: i = 0
    // gets the blank at index 8, i = 2 gets "'aposztróf'" at index 6. The awkward values are so
    // tried in two columns.
    for (int i = 0; i < awkward.size(); ++i)
        data.addRecord({awkward.at(i), i * 1000 - 5, 1234.5 + i, QDate(2018, 5, 14).addDays(i),
                        i % 2 ? QVariant() : QVariant(awkward.at(awkward.size() - 1 - i))});
    DelimitedOptions options;
    options.separator = separator;
    options.qualifier = qualifier;
    const QString file = m_dir->filePath("ki.csv");
    DelimitedExport(data, options).writeFile(file);

    const QList<QStringList> rows = ReadCsv(file, separator, qualifier);
    QCOMPARE(rows.size(), awkward.size() + 1);
    // The last, empty cell is there because each line ends with a separator, which a reader takes
    // as one more field.
    QCOMPARE(rows.at(0), QStringList({"Név; \"fő\"", "Szám", "Ár", "Dátum", "Megjegyzés", ""}));
    for (int i = 0; i < awkward.size(); ++i) {
        const QString other = i % 2 ? QString() : awkward.at(awkward.size() - 1 - i);
        // Floats are written with a decimal comma, 1234.5 as 1234,5. When the comma is also the
        // separator, the number has to be quoted to stay one cell.
        const QString number = QString::number(1234.5 + i).replace('.', ',');
        QCOMPARE(rows.at(i + 1), QStringList({awkward.at(i), QString::number(i * 1000 - 5), number,
                                              QDate(2018, 5, 14).addDays(i).toString("yyyy.MM.dd"), other, ""}));
    }
    // Lines end with CR LF, in Windows-1250.
    const QByteArray bytes = FileBytes(file);
    // Python's reader accepts other line ends as well, so the raw bytes are checked too.
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(bytes.contains(ToWindows1250("őŐűŰ")));
}

void TestExport::exactLines_data()
{
    // The columns are read back by name in exactLines(); one record is written for each row and
    // compared byte for byte.
    QTest::addColumn<QList<ExportField>>("fields");
    QTest::addColumn<QVariantList>("record");
    QTest::addColumn<bool>("memoAsText");
    QTest::addColumn<bool>("fieldNames");
    QTest::addColumn<bool>("noHeader");
    QTest::addColumn<QString>("qualifier");
    QTest::addColumn<QByteArray>("expected");

    // Labels and names differ by accents and case, so "Szám" against "szam" shows which of them
    // the header took.
    const QList<ExportField> three = {{"szam", "Szám", K::Integer}, {"nev", "Név", K::Text}, {"datum", "Dátum", K::Date}};
    QTest::newRow("three fields, blank date") << three << QVariantList{12, "Kovács", QVariant()} << false << false
                                              << false << QString() << ToWindows1250("Szám;Név;Dátum;\r\n12;Kovács;;\r\n");
    // With fieldNames set, the header holds the names of the fields instead of their labels.
    QTest::newRow("field names") << three << QVariantList{12, "Kovács", QDate(2018, 5, 14)} << false << true << false
                                 << QString() << ToWindows1250("szam;nev;datum;\r\n12;Kovács;2018.05.14;\r\n");
    QTest::newRow("no header: first line empty")
        << three << QVariantList{12, "Kovács", QVariant()} << false << false << true << QString()
        << ToWindows1250("\r\n12;Kovács;;\r\n");
    // A chosen qualifier goes round each value, numbers and blanks included: null becomes a pair
    // of quotes.
    QTest::newRow("double quotes") << three << QVariantList{-3, "Kovács", QVariant()} << false << false << false
                                   << QStringLiteral("\"")
                                   << ToWindows1250("\"Szám\";\"Név\";\"Dátum\";\r\n\"-3\";\"Kovács\";\"\";\r\n");
    const QList<ExportField> memo = {{"ar", "Ár", K::Float}, {"leiras", "Leírás", K::Memo}, {"kep", "Kép", K::Blob}};
    // Without memoAsText a memo is written as the word BLOB, whatever it holds.
    QTest::newRow("memo as BLOB") << memo << QVariantList{1234.5, "egy;\r\nkettő", "x"} << false << false << false
                                  << QString() << ToWindows1250("Ár;Leírás;Kép;\r\n1234,5;BLOB;BLOB;\r\n");
    // In a memo the separator is replaced, not quoted: "egy;" becomes "egy,", the inner line break
    // becomes a pipe and the break at the end is dropped. The Blob field stays BLOB even with
    // memoAsText set.
    QTest::newRow("memo joined, separator replaced")
        << memo << QVariantList{0.25, "egy;\r\nkettő\r\n", "x"} << true << false << false << QString()
        << ToWindows1250("Ár;Leírás;Kép;\r\n0,25;egy,|kettő;BLOB;\r\n");
    // A text field keeps its separator and is quoted for it, unlike the memo above. The
    // neighbouring values stay bare.
    QTest::newRow("value with separator is quoted")
        << three << QVariantList{7, "Kiss; Nagy", QVariant()} << false << false << false << QString()
        << ToWindows1250("Szám;Név;Dátum;\r\n7;\"Kiss; Nagy\";;\r\n");
}

void TestExport::exactLines()
{
    QFETCH(QList<ExportField>, fields);
    QFETCH(QVariantList, record);
    QFETCH(bool, memoAsText);
    QFETCH(bool, fieldNames);
    QFETCH(bool, noHeader);
    QFETCH(QString, qualifier);
    QFETCH(QByteArray, expected);
    MemoryDataset data(fields);
    data.addRecord(record);
    DelimitedOptions options;
    options.memoAsText = memoAsText;
    options.fieldNames = fieldNames;
    options.noHeader = noHeader;
    options.qualifier = qualifier;
    const QString file = m_dir->filePath("sor.txt");
    // The result counts the records written and the characters that the code page could not hold.
    const DelimitedExport::Result result = DelimitedExport(data, options).writeFile(file);
    QCOMPARE(FileBytes(file), expected);
    QCOMPARE(result.records, 1);
    QCOMPARE(result.replaced, 0);
    // The export leaves the dataset on the last record it wrote, here the first and only one.
    QCOMPARE(data.currentRecord(), 0);
}

void TestExport::noFieldTicked()
{
    // Four records and a header make the five line ends expected below.
    MemoryDataset data(SampleFields());
    for (int i = 0; i < 4; ++i)
        data.addRecord({i, "x", QDate(2020, 1, 1), 1.5, "m"});
    DelimitedOptions options;
    // With no field ticked the lines are still written, but empty, without even the closing
    // separator.
    options.ticked = {false, false, false, false, false};
    const QString file = m_dir->filePath("ures.csv");
    DelimitedExport(data, options).writeFile(file);
    QCOMPARE(FileBytes(file), QByteArray("\r\n\r\n\r\n\r\n\r\n"));

    // Unticked fields are left out, the others keep their order.
    options.ticked = {false, true, false, true};
    DelimitedExport(data, options).writeFile(file);
    QCOMPARE(ReadCsv(file, u';', QString()).at(2), QStringList({"x", "1,5", "BLOB", ""}));
}

void TestExport::outsideCodePage()
{
    MemoryDataset data({{"nev", "Név", K::Text}});
    data.addRecord({QStringLiteral("€ Őrs ✓ ☃ 😀")});
    int replaced = 0;
    // The euro sign is byte 80 and ő is F5 in Windows-1250. The emoji takes two UTF-16 units but
    // gives one question mark and counts once, so two replacements are expected, not three.
    QCOMPARE(ToWindows1250(QStringLiteral("€ő✓😀"), &replaced), QByteArray("\x80\xf5??"));
    QCOMPARE(replaced, 2);
    // A surrogate without its pair is one character the code page cannot hold.
    replaced = 0;
    // A high half followed by a letter and a low half at the end: neither may swallow its
    // neighbour, so "b" survives and the count is 2.
    const QString lone = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE00);
    QCOMPARE(ToWindows1250(lone, &replaced), QByteArray("a?b?"));
    QCOMPARE(replaced, 2);
    // Plain ASCII, control characters included, passes through unchanged.
    QCOMPARE(ToWindows1250(QStringLiteral("Tab\t; \"x\"\r\n~")), QByteArray("Tab\t; \"x\"\r\n~"));
    const QString file = m_dir->filePath("kod.csv");
    const DelimitedExport::Result result = DelimitedExport(data, {}).writeFile(file);
    // Three of the characters have no place in the code page: the check mark, the snowman and the
    // emoji. The euro sign and Ő do not count.
    QCOMPARE(result.replaced, 3);
    QCOMPARE(ReadCsv(file, u';', QString()).at(1).at(0), QStringLiteral("€ Őrs ? ? ?"));
}

void TestExport::clipboardText()
{
    MemoryDataset data(SampleFields());
    // The values hold what has a meaning in clipboard text: a tab, a line break and a backslash.
    data.addRecord({1, "C:\\a\tb", QDate(2019, 2, 3), 2.5, "sor1\r\nsor\t2"});
    data.addRecord({2, "egy\r\nkettő", QVariant(), QVariant(), QVariant()});
    DelimitedOptions options;
    options.separator = u'|';
    options.qualifier = QStringLiteral("\"");  // the clipboard takes neither
    options.memoAsText = true;
    DelimitedExport::Result result;
    // The text is returned, and the counts come back through the pointer.
    const QString text = DelimitedExport(data, options).clipboardText(&result);
    // Cells are parted by tabs and rows by CR LF, so a tab in a value becomes a comma and a line
    // break becomes a backslash and an n. A real backslash is doubled to keep the two apart: C:\a,
    // tab, b is written as C:\\a,b.
    QCOMPARE(text, QStringLiteral("Szám\tNév\tDátum\tÁr\tLeírás\t\r\n"
                                  "1\tC:\\\\a,b\t2019.02.03\t2,5\tsor1\\nsor,2\r\n"
                                  "2\tegy\\nkettő\t\t\t\r\n"));
    QCOMPARE(result.records, 2);
}

// A table of the database: fields in table order, typed by the schema.
void TestExport::tableDataset()
{
    Database::CreateNew(m_dir->path());
    // The first record has a memo with a separator and a line break; the second is null in the
    // fields checked below except the two keys.
    Database::Exec(Database::Open(m_dir->path()), "INSERT INTO javit (javit, jarmu, leiras, datum, ar) VALUES "
                       "(1, 5, 'fék;\ncsere', '2018-05-14', 12500), (2, 5, NULL, NULL, NULL);");
    {
        // The table and the dataset live in an inner block, so they are gone before
        // Database::Close() runs.
        DbTable table("javit.DB");
        table.open();
        TableDataset data(&table);
        data.setLabel("ar", "Ár");
        // A calculated field comes after the table's own columns. Its function gets the row index,
        // not the key, and looks the key up in the table.
        data.addCalculated({"kiir", "Kiírás", K::Text}, [&table](int row) { return "#" + table.value(row, "javit").toString(); });
        QStringList names;
        for (const ExportField &f : data.fields())
            names << f.name + ":" + f.label;
        // Just the end of the list is checked, which holds the relabelled column and the
        // calculated one after it.
        QVERIFY2(names.join(' ').endsWith("ar:Ár kiir:Kiírás"), qPrintable(names.join(' ')));
        DelimitedOptions options;
        options.memoAsText = true;
        options.fieldNames = true;
        const QString file = m_dir->filePath("javit.csv");
        DelimitedExport(data, options).writeFile(file);
        const QList<QStringList> rows = ReadCsv(file, u';', QString());
        QCOMPARE(rows.size(), 3);
        // Columns are found through the header, so the test does not depend on their positions in
        // the schema. A missing one gives -1 and stops at the check below.
        const int leiras = int(rows.at(0).indexOf("leiras"));
        const int datum = int(rows.at(0).indexOf("datum"));
        const int ar = int(rows.at(0).indexOf("ar"));
        QVERIFY(leiras >= 0 && datum >= 0 && ar >= 0);
        // The schema makes this field a memo, so it follows the memo rules: the semicolon turns
        // into a comma and the line break into a pipe.
        QCOMPARE(rows.at(1).at(leiras), QStringLiteral("fék,|csere"));
        QCOMPARE(rows.at(1).at(datum), QStringLiteral("2018.05.14"));
        QCOMPARE(rows.at(1).at(ar), QStringLiteral("12500"));
        QCOMPARE(rows.at(2).at(ar), QString());
        // The last cell is the empty one after the closing separator, so the calculated field is
        // the one before it, at size - 2.
        QCOMPARE(rows.at(2).at(rows.at(0).size() - 2), QStringLiteral("#2"));
        // Records count from 0, so 1 is the second and last one.
        QCOMPARE(data.currentRecord(), 1);
    }
    Database::Close();
}

void TestExport::viewShowsTheRecordTheExportEndsOn_data()
{
    // An empty target stands for the clipboard.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("stopBefore");  // -1: runs to the end
    QTest::addColumn<int>("endsOn");
    QTest::newRow("text file") << "javit.csv" << -1 << 5;
    // Stopping before record index 3 leaves records 0, 1 and 2 written, so the export ends on 2.
    QTest::newRow("text file stopped") << "javit.csv" << 3 << 2;
    QTest::newRow("clipboard") << QString() << -1 << 5;
    QTest::newRow("workbook") << "javit.xlsx" << -1 << 5;
}

// While the rows are written the window's grid stays where it was (following every
// record would scroll and repaint it a million times); afterwards it shows the record
// the export ended on.
void TestExport::viewShowsTheRecordTheExportEndsOn()
{
    QFETCH(QString, target);
    QFETCH(int, stopBefore);
    QFETCH(int, endsOn);
    Database::CreateNew(m_dir->path());
    Database::Exec(Database::Open(m_dir->path()),
                   "INSERT INTO javit (javit, jarmu, leiras) VALUES (1, 5, 'a'), (2, 5, 'b'), (3, 5, 'c'), "
                   "(4, 5, 'd'), (5, 5, 'e'), (6, 5, 'f')");
    {
        DbTable table("javit.DB");
        table.open();
        QTableView view;
        view.setModel(&table);
        // The grid starts on row 1, which is neither the first row nor a row an export ends on
        // here, so a grid that moved too early or not at all would be noticed.
        view.setCurrentIndex(table.index(1, 0));
        TableDataset data(&table, &view);
        QList<int> viewRows;
        // Notes the grid's row each time a record is reported done.
        const auto progress = [&](int) { viewRows << view.currentIndex().row(); };
        if (target.endsWith(".xlsx")) {
            ExcelExport exporter(data, {});
            exporter.setProgress(progress);
            exporter.write(m_dir->filePath(target));
        } else {
            DelimitedExport exporter(data, DelimitedOptions());
            exporter.setProgress(progress);
            int asked = 0;
            // The question is put before each record. With stopBefore = 3 the calls numbered 0, 1
            // and 2 say go on and the next one says stop; -1 matches no call, so the export runs
            // to its end.
            exporter.setKeepGoing([&] { return asked++ != stopBefore; });
            if (target.isEmpty())
                exporter.clipboardText();
            else
                exporter.writeFile(m_dir->filePath(target));
        }
        // One entry for each record written, 6 or stopBefore of them, each still the starting row
        // 1.
        QCOMPARE(viewRows, QList<int>(stopBefore < 0 ? 6 : stopBefore, 1));
        QCOMPARE(data.currentRecord(), endsOn);
        QCOMPARE(view.currentIndex().row(), endsOn);
    }
    Database::Close();
}

void TestExport::excelFileName_data()
{
    // The choice between workbook and text hangs on the file's own extension, in any case of
    // letters. Neither a folder called x.xls nor a file called just xls counts.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("excel");
    QTest::newRow("xls") << "a.xls" << true;
    QTest::newRow("Xls") << "/tmp/Lista.Xls" << true;
    QTest::newRow("XLSX") << "LISTA.XLSX" << true;
    QTest::newRow("csv") << "a.csv" << false;
    QTest::newRow("xls in folder name") << "/tmp/x.xls/a.txt" << false;
    QTest::newRow("no extension") << "xls" << false;
}

void TestExport::excelFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, excel);
    QCOMPARE(ExcelExport::IsExcelFileName(name), excel);
}

// The workbook is a sound zip, and openpyxl reads back the same values with their
// types; unticked fields are left out; headings are bold Arial.
void TestExport::excelWorkbook()
{
    MemoryDataset data(SampleFields());
    // The check mark lies outside Windows-1250, yet the workbook must keep it, unlike the text
    // export.
    data.addRecord({12, "Kovács ✓", QDate(2018, 5, 14), 1234.5, "egy\r\nkettő"});
    data.addRecord({-3, QVariant(), QVariant(), 0.25, QVariant()});
    const QString file = m_dir->filePath("lista.xls");
    QList<int> progress;
    // The memo is unticked, which leaves the four columns counted below.
    ExcelExport excel(data, {true, true, true, true, false});
    excel.setProgress([&progress](int done) { progress << done; });
    excel.write(file);
    // Progress gives the number of records done, from 1, without a call for the heading row.
    QCOMPARE(progress, QList<int>({1, 2}));

    QProcess unzip;
    // Tests each packed part against its checksum; any damage gives an exit code other than 0.
    unzip.start("unzip", {"-t", file});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);

    // The file has an .xls name but workbook content of the newer kind. openpyxl refuses that
    // extension when given a name, so the script hands it an open file instead.
    const QString script = QStringLiteral(
        "import json, sys, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active\n"
        "rows = []\n"
        "for row in ws.iter_rows():\n"
        "    out = []\n"
        "    for c in row:\n"
        "        v = c.value\n"
        "        t = type(v).__name__\n"
        "        if isinstance(v, datetime.datetime): v = v.strftime('%Y-%m-%d')\n"
        "        out.append([t, v])\n"
        "    rows.append(out)\n"
        "h = ws.cell(1, 1).font\n"
        "print(json.dumps({'rows': rows, 'bold': bool(h.b), 'font': h.name, 'columns': ws.max_column}))\n");
    const QJsonObject book = RunPython(script, {file}).toObject();
    QCOMPARE(book.value("font").toString(), QStringLiteral("Arial"));
    QVERIFY(book.value("bold").toBool());
    QCOMPARE(book.value("columns").toInt(), 4);
    const QJsonArray rows = book.value("rows").toArray();
    QCOMPARE(rows.size(), 3);
    // Joins type and value, as in "int=12". A null cell has the type NoneType and an empty text,
    // which gives "NoneType=".
    const auto cell = [&rows](int r, int c) {
        const QJsonArray pair = rows.at(r).toArray().at(c).toArray();
        return pair.at(0).toString() + "=" + pair.at(1).toVariant().toString();
    };
    QCOMPARE(cell(0, 0), QStringLiteral("str=Szám"));
    QCOMPARE(cell(0, 3), QStringLiteral("str=Ár"));
    // A worksheet has one kind of number, so whether a whole one arrives in Python as int or float
    // does not matter.
    QVERIFY2(cell(1, 0) == "int=12" || cell(1, 0) == "float=12", qPrintable(cell(1, 0)));
    QCOMPARE(cell(1, 1), QStringLiteral("str=Kovács ✓"));
    QCOMPARE(cell(1, 2), QStringLiteral("datetime=2018-05-14"));
    QCOMPARE(cell(1, 3), QStringLiteral("float=1234.5"));
    QVERIFY2(cell(2, 0) == "int=-3" || cell(2, 0) == "float=-3", qPrintable(cell(2, 0)));
    // A null field must be an empty cell; an empty text would show up as "str=".
    QCOMPARE(cell(2, 1), QStringLiteral("NoneType="));
    QCOMPARE(cell(2, 2), QStringLiteral("NoneType="));
    QCOMPARE(cell(2, 3), QStringLiteral("float=0.25"));
}

void TestExport::excelUnwritable()
{
    MemoryDataset data(SampleFields());
    data.addRecord({1, "a", QVariant(), QVariant(), QVariant()});
    ExcelExport excel(data, {});
    // Missing folders are not created for a workbook; the failure comes as AppError, which the
    // dialog can turn into a message.
    QVERIFY_THROWS_EXCEPTION(AppError, excel.write(m_dir->filePath("nincs/ilyen/mappa/a.xlsx")));
}

// What is stored comes back: a text in an integer column (imported data, a console
// result), a fraction there, the workbook's own escape written as a text, under the
// Hungarian locale (decimal commas in the text, points in the workbook's XML).
void TestExport::valuesAsStored()
{
    MemoryDataset data(
        {{"km", "Km", K::Integer}, {"osszeg", "Összeg", K::Float}, {"megj", "Megjegyzés", K::Text}});
    // The first two records put values into fields of another kind: text in the Integer and Float
    // columns and a fraction in the Integer one. The export has to go by the value, since
    // converting by the field's kind would lose it.
    data.addRecord({"12 km", 27764.37, "Szerviz_x000D_Győr"});
    data.addRecord({12.7, "nincs adat", "_x0041_ betű"});
    data.addRecord({1234567890, 1234567890.5, QVariant()});
    const QString csv = m_dir->filePath("tarolt.csv");
    DelimitedExport(data, DelimitedOptions()).writeFile(csv);
    // 12.7 is neither rounded nor cut in the integer column, and ten-digit numbers come without
    // grouping or an exponent.
    QCOMPARE(ReadCsv(csv, u';', QString()),
             (QList<QStringList>{{"Km", "Összeg", "Megjegyzés", ""},
                                 {"12 km", "27764,37", "Szerviz_x000D_Győr", ""},
                                 {"12,7", "nincs adat", "_x0041_ betű", ""},
                                 {"1234567890", "1234567890,5", "", ""}}));

    const QString book = m_dir->filePath("tarolt.xlsx");
    ExcelExport(data, {}).write(book);
    // openpyxl leaves the workbook's character escapes (_xHHHH_) of inline strings as
    // they are; spreadsheet programs decode them, as the script does after it.
    const QString script = QStringLiteral(
        "import json, re, sys, openpyxl\n"
        "ws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active\n"
        "def decoded(v):\n"
        "    if not isinstance(v, str): return v\n"
        "    return re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), v)\n"
        "print(json.dumps([[decoded(c.value) for c in row] for row in ws.iter_rows(min_row=2)]))\n");
    const QJsonArray rows = RunPython(script, {book}).toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toArray().at(0).toString(), QStringLiteral("12 km"));
    // Read as a number, so a decimal comma in the workbook's XML would show up here.
    QCOMPARE(rows.at(0).toArray().at(1).toDouble(), 27764.37);
    // The stored text happens to look like an escape for a carriage return. Decoding gives it back
    // just when its underscore was itself written as an escape: _x005F_x000D_ turns into _x000D_,
    // while a bare _x000D_ would become a control character.
    QCOMPARE(rows.at(0).toArray().at(2).toString(), QStringLiteral("Szerviz_x000D_Győr"));
    QCOMPARE(rows.at(1).toArray().at(0).toDouble(), 12.7);
    QCOMPARE(rows.at(1).toArray().at(1).toString(), QStringLiteral("nincs adat"));
    QCOMPARE(rows.at(1).toArray().at(2).toString(), QStringLiteral("_x0041_ betű"));
    QCOMPARE(rows.at(2).toArray().at(0).toDouble(), 1234567890.0);
    QCOMPARE(rows.at(2).toArray().at(1).toDouble(), 1234567890.5);
}

// LibreOffice, where "Export után megnyitás" leads, reads the text export and the
// workbook back as written under the Hungarian locale: amounts with their decimals,
// dates as dates, and a text that looks like a formula as text (never run).
void TestExport::libreOfficeReadsBack()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice the test fails instead of being skipped, so its absence is noticed.
    QVERIFY2(!soffice.isEmpty(), "soffice not found (libreoffice-calc-nogui, scripts/deps.sh)");
    MemoryDataset data({{"nev", "Név", K::Text},
                        {"osszeg", "Összeg", K::Float},
                        {"datum", "Dátum", K::Date},
                        {"km", "Km", K::Integer}});
    // Four starts that a spreadsheet may take for a formula, =, +, @ and -, next to a plain text
    // with a comma. The link also holds quotes and a semicolon, so in the text file it needs
    // quoting as well.
    const QStringList texts = {"Tűzoltó és Vízügyi Kft., Nyíregyháza",
                               "=HYPERLINK(\"http://példa.hu\";\"katt\")",
                               "=1+1",
                               "+36 30 123 4567",
                               "@SUM(A1)",
                               "-Kovács"};
    const QList<double> amounts = {27764.37, -612.9, 1234567890.5, 0.25, 39999.99, 7};
    // The dates start on a leap day and run into March, and the km values have ten digits, which
    // would show any rounding.
    for (int i = 0; i < texts.size(); ++i)
        data.addRecord({texts.at(i), amounts.at(i), QDate(2024, 2, 29).addDays(i), 1234567890 + i});
    const QString csv = m_dir->filePath("lista.csv");
    DelimitedExport(data, DelimitedOptions()).writeFile(csv);
    const QString book = m_dir->filePath("munkalap.xlsx");
    ExcelExport(data, {}).write(book);

    // Each file into LibreOffice's own format, in a folder of its own.
    const auto convert = [this, &soffice](const QString &file, const QString &folder,
                                          const QStringList &filter) {
        // The profile lies in the temporary folder, so neither the user's settings nor a
        // LibreOffice already running affects the conversion.
        QProcess office;
        office.start(
            soffice,
            QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(m_dir->filePath("lo")).toString(),
                        "--headless"}
                + filter + QStringList{"--convert-to", "ods", "--outdir", m_dir->filePath(folder), file});
        // Running out of the two minutes, a crash and an exit code other than 0 all count as
        // failure.
        return office.waitForFinished(120000) && office.exitStatus() == QProcess::NormalExit
               && office.exitCode() == 0;
    };
    // Separator ';', quote '"', Windows-1250 (33), from line 1, Hungarian (1038).
    QVERIFY(convert(csv, "lo-csv", {"--infilter=CSV:59,34,33,1,,1038"}));
    // The workbook needs no filter options, since its cells carry their own types.
    QVERIFY(convert(book, "lo-xlsx", {}));

    // The cells of LibreOffice's own file: [type, value] with a formula's text as its value.
    const QString script = QStringLiteral(
        "import json, sys, zipfile, xml.etree.ElementTree as ET\n"
        "ns = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',\n"
        "      'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',\n"
        "      'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'}\n"
        "q = lambda p, n: '{%s}%s' % (ns[p], n)\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
        "rows = []\n"
        "for row in root.iter(q('table', 'table-row')):\n"
        "    cells = []\n"
        "    for c in row.iter(q('table', 'table-cell')):\n"
        "        kind = c.get(q('office', 'value-type'))\n"
        "        if kind is None: continue\n"
        "        if c.get(q('table', 'formula')): cells.append(['formula', c.get(q('table', 'formula'))])\n"
        "        elif kind == 'float': cells.append(['float', float(c.get(q('office', 'value')))])\n"
        "        elif kind == 'date': cells.append(['date', c.get(q('office', 'date-value'))[:10]])\n"
        "        else: cells.append(['string', '\\n'.join(''.join(p.itertext()) for p in c.iter(q('text', "
        "'p')))])\n"
        "    if cells: rows.append(cells)\n"
        "print(json.dumps(rows))\n");
    for (const QString &converted :
         {m_dir->filePath("lo-csv/lista.ods"), m_dir->filePath("lo-xlsx/munkalap.ods")}) {
        // The two files are held to different texts below, so the folder name tells them apart.
        const bool fromText = converted.contains("lo-csv");
        const QJsonArray rows = RunPython(script, {converted}).toArray();
        // The script leaves out cells without a type and rows without cells, so the empty column
        // after the closing separator and any blank filling do not count. The heading adds the one
        // row.
        QCOMPARE(rows.size(), texts.size() + 1);
        for (int i = 0; i < texts.size(); ++i) {
            const QJsonArray row = rows.at(i + 1).toArray();
            // The text file has no cell types, so the export puts an apostrophe before such a text
            // and LibreOffice shows it as part of the value. The workbook marks the cell as text
            // and needs no change.
            const QString shown = fromText ? TextNotFormula(texts.at(i)) : texts.at(i);
            // The script reports a cell with a formula as "formula", so this check fails if
            // LibreOffice took the text for one.
            QCOMPARE(row.at(0).toArray().at(0).toString(), QStringLiteral("string"));
            QCOMPARE(row.at(0).toArray().at(1).toString(), shown);
            QCOMPARE(row.at(1).toArray().at(0).toString(), QStringLiteral("float"));
            // QCOMPARE allows doubles a tiny relative difference, so the way through decimal text
            // does no harm.
            QCOMPARE(row.at(1).toArray().at(1).toDouble(), amounts.at(i));
            QCOMPARE(row.at(2).toArray().at(1).toString(),
                     QDate(2024, 2, 29).addDays(i).toString(Qt::ISODate));
            QCOMPARE(row.at(3).toArray().at(1).toDouble(), double(1234567890 + i));
        }
    }
}

void TestExport::formulaTexts_data()
{
    // A text starting with =, +, - or @ gets an apostrophe in front unless the whole of it is a
    // signed number.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("formula") << "=SUM(A1:A9)"
                             << "'=SUM(A1:A9)";
    QTest::newRow("link") << "=HYPERLINK(\"http://példa.hu\")"
                          << "'=HYPERLINK(\"http://példa.hu\")";
    // The blanks between the digits keep this from being a number, so it is marked in spite of its
    // plus sign.
    QTest::newRow("phone number") << "+36 30 123 4567"
                                  << "'+36 30 123 4567";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("dash name") << "-Kovács"
                               << "'-Kovács";
    // A negative amount must stay as it is, or a spreadsheet would read it as text.
    QTest::newRow("negative number") << "-3"
                                     << "-3";
    // The decimal comma belongs to a number here, as in the amounts the export writes itself.
    QTest::newRow("signed decimal") << "+2,5"
                                    << "+2,5";
    // An equals sign inside the text does no harm; the first character decides.
    QTest::newRow("plain") << "Kovács Béla = főnök"
                           << "Kovács Béla = főnök";
    QTest::newRow("blank") << ""
                           << "";
}

// In a text field, read back by Python's csv as written; the memo too.
void TestExport::formulaTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    MemoryDataset data(
        {{"nev", "Név", K::Text}, {"leiras", "Leírás", K::Memo}, {"szam", "Szám", K::Integer}});
    // The text goes into a text field and a memo, which take different ways through the export,
    // and -3 into an Integer field, which must come out unmarked.
    data.addRecord({text, text, -3});
    DelimitedOptions options;
    options.memoAsText = true;
    const QString file = m_dir->filePath("keplet.csv");
    DelimitedExport(data, options).writeFile(file);
    QCOMPARE(ReadCsv(file, u';', QString()).at(1), QStringList({written, written, "-3", ""}));
}

void TestExport::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<QString>("name");
    // Free bytes left before the export: with 0 there is no room from the start, with 96 KB the
    // text export can begin and runs out part way.
    QTest::addColumn<qint64>("free");
    QTest::newRow("text, no room") << "Jármű lista.csv" << qint64(0);
    QTest::newRow("text, room for part") << "Jármű lista.csv" << qint64(96 * 1024);
    QTest::newRow("workbook, no room") << "Jármű lista.xlsx" << qint64(0);
    QTest::newRow("workbook, room for part") << "Jármű lista.xlsx" << qint64(96 * 1024);
}

// On a full disk the dialog's export says so in Hungarian, naming the file; the older
// export of that name stays byte for byte and is not opened as if it were the new one.
void TestExport::fullDiskKeepsTheOlderFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, free);
    // A small disk of 2 MiB. Where it cannot be set up the test is skipped with the reason.
    FullDisk disk(2 << 20);
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    MemoryDataset data(SampleFields());
    // Each text line takes more than 80 bytes, so 3000 records need over 240000, well past the
    // 98304 that the larger case leaves free.
    for (int i = 0; i < 3000; ++i)
        data.addRecord({1234567890 + i,
                        QStringLiteral("Szentgotthárdi Üzemanyag-kereskedelmi Kft. %1").arg(i),
                        QDate(2024, 2, 29), 27764.37 + i, QStringLiteral("BSZ-2024/000%1").arg(i)});
    const QString target = disk.filePath(name);
    {
        // The older file is written while there is still room, by the same kind of export as the
        // new one.
        MemoryDataset older(SampleFields());
        older.addRecord({1, "Kovács Béla", QDate(2018, 5, 14), 612.9, QVariant()});
        if (ExcelExport::IsExcelFileName(name))
            ExcelExport(older, {}).write(target);
        else
            DelimitedExport(older, DelimitedOptions()).writeFile(target);
    }
    // Taken before the disk is filled; an empty older file would make the comparison below
    // worthless.
    const QByteArray before = FileBytes(target);
    QVERIFY(!before.isEmpty());
    disk.fill(free);

    // Opening is asked for below, so a file wrongly taken as finished would be noted in m_opened.
    QDesktopServices::setUrlHandler("file", this, "recordOpen");
    Tfrm_Export dialog(data, target);
    Child<QCheckBox>(&dialog, "cbMegnyitas")->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");

    // A full disk is a foreseeable failure: it is told in one message and does not reach the
    // general error handler.
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).text.contains(QStringLiteral("nincs elég hely a lemezen")),
             qPrintable(m_messages.at(0).text));
    QVERIFY(m_messages.at(0).text.contains(QDir::toNativeSeparators(target)));
    QCOMPARE(FileBytes(target), before);
    QCOMPARE(m_opened, QStringList());
    // Hidden files are listed too, so a half-written temporary file left beside the target would
    // be found. The filler is what takes up the disk.
    QCOMPARE(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({".filler", name}));
}

void TestExport::dialogDefaults()
{
    MemoryDataset data(SampleFields());
    // With no name given the dialog offers File001.csv in the documents folder that init() set up.
    Tfrm_Export dialog(data, QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Határolt szöveg export"));
    // The documents folder as the desktop knows it, made by the export when missing.
    QCOMPARE(Child<QLineEdit>(&dialog, "edFilenev")->text(), m_dir->filePath("Dokumentumok/File001.csv"));
    auto *list = Child<QListWidget>(&dialog, "lstMezok");
    QCOMPARE(list->count(), 5);
    // The list shows the names of the fields, not their labels.
    QCOMPARE(list->item(4)->text(), QStringLiteral("leiras"));
    QVERIFY(Child<QRadioButton>(&dialog, "rbPontosvesszo")->isChecked());
    QVERIFY(Child<QRadioButton>(&dialog, "rbSemmi")->isChecked());
    QCOMPARE(Child<QRadioButton>(&dialog, "rbIdezojel")->text(), QStringLiteral("Idézőjel (\")"));
    for (const char *name : {"cbTobbsoros", "cbEredetiNevek", "cbFejlecNemKell", "cbMegnyitas"})
        QVERIFY2(!Child<QCheckBox>(&dialog, name)->isChecked(), name);
    QVERIFY(Child<QPushButton>(&dialog, "btnExport")->isDefault());
    // The stop button has no use until an export runs; dialogStopsAfterTen() sees it enabled
    // during one.
    QVERIFY(!Child<QPushButton>(&dialog, "btnMegallit")->isEnabled());
    QCOMPARE(dialog.options().ticked, QList<bool>({true, true, true, true, true}));

    QTest::mouseClick(Child<QPushButton>(&dialog, "btnEgyikSem"), Qt::LeftButton);
    QCOMPARE(dialog.options().ticked, QList<bool>({false, false, false, false, false}));
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnOsszes"), Qt::LeftButton);
    QCOMPARE(dialog.options().ticked, QList<bool>({true, true, true, true, true}));

    // options() reads the widgets at the time of the call, so changes made here show without
    // pressing anything.
    Child<QRadioButton>(&dialog, "rbCso")->setChecked(true);
    Child<QRadioButton>(&dialog, "rbAposztrof")->setChecked(true);
    Child<QCheckBox>(&dialog, "cbFejlecNemKell")->setChecked(true);
    QCOMPARE(dialog.options().separator, QChar(u'|'));
    QCOMPARE(dialog.options().qualifier, QStringLiteral("'"));
    QVERIFY(dialog.options().noHeader);

    // A name without a folder (the warning list's) lies there too, never in the
    // current folder; a full path is used unchanged.
    Tfrm_Export named(data, "Figyelmeztet.csv");
    QCOMPARE(Child<QLineEdit>(&named, "edFilenev")->text(), m_dir->filePath("Dokumentumok/Figyelmeztet.csv"));
    // The name given has a folder, so the documents folder plays no part.
    Tfrm_Export placed(data, m_dir->filePath("lista.txt"));
    QCOMPARE(Child<QLineEdit>(&placed, "edFilenev")->text(), m_dir->filePath("lista.txt"));
    // Three dialogs have been built by now and none of them created the folder; the export below
    // does, so a dialog that is merely opened leaves no trace.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("Dokumentumok")));
    QTest::mouseClick(Child<QPushButton>(&named, "btnExport"), Qt::LeftButton);
    QVERIFY(QFileInfo(m_dir->filePath("Dokumentumok/Figyelmeztet.csv")).isFile());
    QCOMPARE(m_messages.last().text,
             QDir::toNativeSeparators(m_dir->filePath("Dokumentumok/Figyelmeztet.csv")) + " file kész.");

    // The save dialog's file types: a name typed without an extension gets the chosen one's.
    QCOMPARE(Tfrm_Export::SuffixForFilter("Excel munkalap (*.xlsx)"), QStringLiteral("xlsx"));
    QCOMPARE(Tfrm_Export::SuffixForFilter("CSV állományok (*.csv)"), QStringLiteral("csv"));
    QCOMPARE(Tfrm_Export::SuffixForFilter("Text állományok (*.txt)"), QStringLiteral("txt"));
    // The pattern for any file names no extension, so there is nothing to add.
    QCOMPARE(Tfrm_Export::SuffixForFilter("Minden állomány (*)"), QString());
}

// "Megállít" pressed while the 11th record is due leaves the header and 10 lines.
void TestExport::dialogStopsAfterTen()
{
    MemoryDataset data(SampleFields());
    // Numbered from 1, so the text "sor 10" belongs to record index 9.
    for (int i = 1; i <= 100; ++i)
        data.addRecord({i, QStringLiteral("sor %1").arg(i), QVariant(), QVariant(), QVariant()});
    Tfrm_Export dialog(data, m_dir->filePath("tiz.csv"));
    dialog.show();
    auto *stop = Child<QPushButton>(&dialog, "btnMegallit");
    auto *bar = Child<QProgressBar>(&dialog, "pbExport");
    bool wasEnabled = false;
    // The bar reaches 10 when ten records are done; this runs inside the export, while the click
    // further down has not returned yet.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (value != 10)
            return;
        // Noted here because the button is disabled again by the time the export returns.
        wasEnabled = stop->isEnabled();
        // The press waits in the event queue until the export lets input through.
        QTimer::singleShot(0, stop, &QPushButton::click);
    });
    // Returns when the export has ended, so the checks after it see the final state.
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QVERIFY(wasEnabled);
    QVERIFY(!stop->isEnabled());
    // The bar goes back to the start after a stopped export.
    QCOMPARE(bar->value(), 0);
    const QList<QStringList> rows = ReadCsv(m_dir->filePath("tiz.csv"), u';', QString());
    // The header and ten records.
    QCOMPARE(rows.size(), 11);
    QCOMPARE(rows.last().at(1), QStringLiteral("sor 10"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).caption, QStringLiteral("Üzenet"));
    // The completion message is the same as after a full run; the file stays and holds what was
    // written before the stop.
    QCOMPARE(m_messages.at(0).text, m_dir->filePath("tiz.csv") + " file kész.");
    // The dataset rests on the tenth record, the last one written.
    QCOMPARE(data.currentRecord(), 9);
    QVERIFY(dialog.isVisible());
}

// A mixed-case .Xls name writes a workbook; "Export után megnyitás" opens it and
// closes the dialog, and no completion message is shown.
void TestExport::dialogWritesExcel()
{
    MemoryDataset data(SampleFields());
    // The record has a value for each field, so the workbook has something of each kind to write.
    data.addRecord({1, "a", QDate(2020, 2, 29), 1.5, "m"});
    QDesktopServices::setUrlHandler("file", this, "recordOpen");
    Tfrm_Export dialog(data, m_dir->filePath("Lista.Xls"));
    dialog.show();
    Child<QCheckBox>(&dialog, "cbMegnyitas")->setChecked(true);
    // Unticks a field the way a user does in the list, not through the options.
    Child<QListWidget>(&dialog, "lstMezok")->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    // A zip file starts with the letters PK, so this tells a workbook from delimited text under
    // the same name.
    QVERIFY(FileBytes(m_dir->filePath("Lista.Xls")).startsWith("PK"));
    QCOMPARE(m_opened, QStringList({m_dir->filePath("Lista.Xls")}));
    // Opening the file ends the dialog as accepted, whereas after an export without opening it
    // stays on screen.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_messages.isEmpty());
}

void TestExport::saveDialogTypeGivesExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("workbook") << "Excel munkalap (*.xlsx)"
                              << "lista"
                              << "lista.xlsx";
    QTest::newRow("text") << "Text állományok (*.txt)"
                          << "Jármű lista"
                          << "Jármű lista.txt";
    QTest::newRow("csv") << "CSV állományok (*.csv)"
                         << "lista"
                         << "lista.csv";
    // The typed extension wins over the chosen type, so the name does not become lista.csv.xlsx.
    QTest::newRow("typed extension kept") << "Excel munkalap (*.xlsx)"
                                          << "lista.csv"
                                          << "lista.csv";
}

// The save dialog (Qt's own, driven as a user would): the file type chosen gives a
// name typed without an extension its extension; one typed with an extension stays.
void TestExport::saveDialogTypeGivesExtension()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    MemoryDataset data(SampleFields());
    // The full path given here sets the folder in which the save dialog opens and where the typed
    // name lands.
    Tfrm_Export dialog(data, m_dir->filePath("File001.csv"));
    bool seen = false;
    // Has to be arranged before the button is pressed, since the press does not return while the
    // modal dialog is open.
    WhenModalShown([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                   [&](QWidget *w) {
                       auto *files = qobject_cast<QFileDialog *>(w);
                       // These are the object names inside Qt's own file dialog; a native dialog
                       // of the desktop would not have them.
                       auto *types = files->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                       const int index = types->findText(filter);
                       // Stays false if the dialog does not offer this file type, and then the
                       // check after the click fails.
                       seen = index >= 0;
                       // What a user's choice in the list sends.
                       types->setCurrentIndex(index);
                       // Setting the index in code does not emit activated(), which Qt keeps for a
                       // choice made by the user, so it is sent by hand.
                       emit types->activated(index);
                       emit types->textActivated(filter);
                       files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
                       // QFileDialog makes accept() protected; through QDialog it is public, and
                       // the virtual call still reaches the file dialog's version.
                       static_cast<QDialog *>(files)->accept();  // QFileDialog::accept runs
                   });
    QTest::mouseClick(Child<QToolButton>(&dialog, "btnTalloz"), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(Child<QLineEdit>(&dialog, "edFilenev")->text(), m_dir->filePath(chosen));
}

void TestExport::dialogClipboard()
{
    MemoryDataset data({{"nev", "Név", K::Text}, {"szam", "Szám", K::Integer}});
    // The semicolon would need quotes in a file. On the clipboard the tab parts the cells, so it
    // stays bare.
    data.addRecord({"a;b", 3});
    Tfrm_Export dialog(data, m_dir->filePath("nem.csv"));
    // Chosen to show that the qualifier has no effect on the clipboard text.
    Child<QRadioButton>(&dialog, "rbIdezojel")->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnVagolap"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Név\tSzám\t\r\na;b\t3\r\n"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).text, QStringLiteral("Adatok vágólapra másolása kész."));
    // The file name in the dialog is ignored when copying.
    QVERIFY(!QFile::exists(m_dir->filePath("nem.csv")));
}

void TestExport::dialogUnwritableFile()
{
    MemoryDataset data({{"nev", "Név", K::Text}});
    // A character outside Windows-1250, needed for the count in the last step.
    data.addRecord({"✓"});
    // An empty file field asks for the name; cancelling writes nothing.
    int asked = 0;
    // Stands in for the save dialog; an empty answer means that the user cancelled.
    Tfrm_Export::SetFileAsker([&asked](QWidget *, const QString &) {
        ++asked;
        return QString();
    });
    Tfrm_Export dialog(data, QString());
    // The dialog fills in a default name, so the field has to be emptied to get the question.
    Child<QLineEdit>(&dialog, "edFilenev")->clear();
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QVERIFY(m_messages.isEmpty());

    // The folder does not exist and is not created here, unlike the documents folder in
    // dialogDefaults().
    Child<QLineEdit>(&dialog, "edFilenev")->setText(m_dir->filePath("nincs/a.csv"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).caption, QStringLiteral("Hiba"));
    // The message shows the path in the desktop's own notation, so the expected one is converted
    // the same way.
    QVERIFY2(m_messages.at(0).text.contains(QDir::toNativeSeparators(m_dir->filePath("nincs/a.csv"))),
             qPrintable(m_messages.at(0).text));
    QVERIFY(m_messages.at(0).text.contains(QStringLiteral("nem létezik")));

    // So does the workbook's: a Hungarian message naming the file, not the error report.
    Child<QLineEdit>(&dialog, "edFilenev")->setText(m_dir->filePath("nincs/a.xlsx"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QCOMPARE(m_errors, QStringList());
    // Two in total: the text file's message from the step before is still in the list.
    QCOMPARE(m_messages.size(), 2);
    QVERIFY2(m_messages.at(1).text.contains(QDir::toNativeSeparators(m_dir->filePath("nincs/a.xlsx"))),
             qPrintable(m_messages.at(1).text));
    QVERIFY(m_messages.at(1).text.contains(QStringLiteral("nem létezik")));

    // The replaced character is counted in the completion message.
    m_messages.clear();
    Child<QLineEdit>(&dialog, "edFilenev")->setText(m_dir->filePath("pipa.csv"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    // The export succeeds in spite of the loss; the second line of the message tells how many
    // characters became a question mark, here the one check mark.
    QCOMPARE(m_messages.at(0).text, m_dir->filePath("pipa.csv")
                                        + " file kész.\r\n1 karakter nem írható Windows-1250 kódlappal, "
                                          "helyükön \"?\" áll.");
}

// Widgets and the clipboard need a full QApplication, unlike the reader's tests.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
