// The workbook reader over workbooks written by openpyxl, by LibreOffice and by our own
// export (independent writers), by hand where a part must be odd, damaged or hostile.
#include "AppError.h"
#include "ExcelExport.h"
#include "MemoryDataset.h"
#include "ReadRowCells.h"
#include "TableFile.h"
#include "TestHelpers.h"
#include "XlsxReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Used to prove that a reader keeps each row's own number in the sheet: skipped empty rows leave a
// hole in this list, which the cell texts alone would not show.
QList<int> Lines(const QList<ReadRow> &rows)
{
    QList<int> lines;
    for (const ReadRow &row : rows)
        lines.append(row.line);
    return lines;
}

// Writes a workbook of the given parts (name, XML) with Python's zipfile; the
// content types and package relationships are added.
const char *const HandMadeScript =
    "import json, sys, zipfile\n"
    "parts = json.loads(sys.argv[2])\n"
    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
    "    z.writestr('[Content_Types].xml', '<?xml version=\"1.0\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
    "    z.writestr('_rels/.rels', '<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>')\n"
    "    for name, text in parts.items():\n"
    "        z.writestr(name, text)\n"
    "print('true')\n";

// Targets are relative to the xl folder, so rId1 leads to xl/worksheets/sheet1.xml. The tests must
// insert their sheet under exactly that name, and Workbook() must use the same rId1, or the sheet
// is not found.
const char *const WorkbookRels = "<?xml version=\"1.0\"?><Relationships "
                                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                 "<Relationship Id=\"rId2\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "styles\" Target=\"styles.xml\"/>"
                                 "</Relationships>";

// A workbook part with a single sheet, tied to the relationship rId1. The flag becomes the
// date1904 attribute (1 or 0), which decides the day that serial numbers count from.
QString Workbook(bool date1904)
{
    return QStringLiteral("<?xml version=\"1.0\"?><workbook "
                          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<workbookPr date1904=\"%1\"/><sheets><sheet name=\"Tranzakciók\" sheetId=\"1\" "
                          "r:id=\"rId1\"/></sheets></workbook>")
        .arg(date1904 ? 1 : 0);
}

// Cell styles: 0 plain, 1 built-in date (14), 2 a custom date-and-time format with
// escaped and quoted parts, 3 a currency format with a bracketed part (no date).
const char *const Styles =
    "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\.mm\\.dd&quot; nap &quot;hh:mm\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\\ [$Ft-40E]\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf "
    "numFmtId=\"165\"/></cellXfs>"
    "</styleSheet>";

QString Sheet(const QString &rows)
{
    return "<?xml version=\"1.0\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

}  // namespace

// Tests feed the reader from two sources: openpyxlStatement() for a realistic two-sheet file, and
// handMade() for parts that a spreadsheet program would not write. Both save under fixed names in
// m_dir, which is replaced before every test function and every data row, so no case sees the
// files of another.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writtenByOpenpyxl();
    void chosenSheet();
    void handMadeCells_data();
    void handMadeCells();
    void ourOwnExport();
    void writtenByLibreOffice();
    void refused_data();
    void refused();
    void zipBombStopsWhileInflating();
    void tableFileOfEitherKind();

private:
    QString handMade(const QVariantMap &parts);
    QString openpyxlStatement();
    // Owns the working folder of the current test; assigning a new one in init() deletes the
    // previous folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and also before each row of a data-driven one.
void TestXlsxReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestXlsxReader::handMade(const QVariantMap &parts)
{
    const QString path = m_dir->filePath("kezi.xlsx");
    QFile::remove(path);
    // The parts travel to Python as a JSON object of name and text in one command line argument,
    // so accented letters survive as UTF-8.
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(parts)).toJson();
    // The script prints true as its last step, so another result means that it did not get
    // through. The run is aborted with qFatal because QVERIFY returns without a value and cannot
    // stand in a function that returns a string.
    if (RunPython(QString::fromLatin1(HandMadeScript), {path, QString::fromUtf8(json)}) != QJsonValue(true))
        qFatal("python could not write the workbook");
    return path;
}

// A statement of two sheets as openpyxl writes it: dates and times as serial numbers
// under date styles and as text, decimal numbers, long Hungarian texts, a formula
// without a stored result, a gap of empty rows.
QString TestXlsxReader::openpyxlStatement()
{
    // Rows 1 to 4 of the second sheet come from append(), then A6 and B6 are set directly, so row
    // 5 stays empty. The expected values in writtenByOpenpyxl() and the row counts in
    // tableFileOfEitherKind() depend on this layout.
    const QString path = m_dir->filePath("kivonat.xlsx");
    const QString script = QStringLiteral(
        "import sys, datetime, openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'Összesítő'\n"
        "ws['A1'] = 'Havi összesítő'\n"
        "ws = wb.create_sheet('Tranzakciók')\n"
        "ws.append(['Dátum', 'Idő', 'Rendszám', 'Termék', 'Mennyiség', 'Egységár', 'Bruttó', 'Km', 'Kút'])\n"
        "ws.append([datetime.datetime(2026, 11, 3, 7, 42), datetime.time(7, 42), 'ABC-123', 'Gázolaj', "
        "45.52, 612.9,\n"
        "           27899.21, 184512, 'MOL 1234 Hódmezővásárhely, Szántó Kovács János utca 1.'])\n"
        "ws.append(['2026.11.04', '18:05', 'xyz 987', 'Benzin 95', 38.1, 598.9, '=E3*F3', 99999, ''])\n"
        "ws.append([datetime.date(2026, 11, 5), None, 'KLM456', 'Autómosó', 1, 4990, 4990, None, None])\n"
        "ws['A6'] = datetime.datetime(2026, 11, 30, 23, 59, 58)\n"
        "ws['A6'].number_format = 'yyyy.mm.dd hh:mm:ss'\n"
        "ws['B6'] = 1234567890.5\n"
        "wb.save(sys.argv[1])\n"
        "print('true')\n");
    if (RunPython(script, {path}) != QJsonValue(true))
        qFatal("openpyxl could not write the workbook");
    return path;
}

void TestXlsxReader::writtenByOpenpyxl()
{
    const XlsxReader reader(openpyxlStatement());
    QCOMPARE(reader.sheetNames(), QStringList({"Összesítő", "Tranzakciók"}));
    // Without an argument the first sheet is read, here the one with a single title cell.
    QCOMPARE(Cells(reader.readSheet()), (QList<QStringList>{{"Havi összesítő"}}));
    const QList<ReadRow> rows = reader.readSheet(1);
    // Row 5 has no cells and is left out, yet the following row keeps its number 6 and is not
    // renumbered to 5.
    QCOMPARE(Lines(rows), QList<int>({1, 2, 3, 4, 6}));
    // Serial dates come back as ISO text with only the parts they need: 07:42 has no date,
    // 2026-11-05 no time, and seconds appear only where they are not zero (23:59:58). Dates typed
    // as text stay as typed. The formula without a result gives an empty cell. Empty cells are
    // kept between filled ones but dropped at the end, so the third row has eight cells and the
    // fourth has seven.
    QCOMPARE(Cells(rows),
             (QList<QStringList>{
                 {"Dátum", "Idő", "Rendszám", "Termék", "Mennyiség", "Egységár", "Bruttó", "Km", "Kút"},
                 {"2026-11-03 07:42", "07:42", "ABC-123", "Gázolaj", "45.52", "612.9", "27899.21", "184512",
                  "MOL 1234 Hódmezővásárhely, Szántó Kovács János utca 1."},
                 {"2026.11.04", "18:05", "xyz 987", "Benzin 95", "38.1", "598.9", "", "99999"},
                 {"2026-11-05", "", "KLM456", "Autómosó", "1", "4990", "4990"},
                 {"2026-11-30 23:59:58", "1234567890.5"},
             }));
}

void TestXlsxReader::chosenSheet()
{
    const XlsxReader reader(openpyxlStatement());
    try {
        // Sheet indexes start at 0 while the message counts from 1: index 2 in a workbook of two
        // sheets is reported as the missing third sheet.
        reader.readSheet(2);
        QFAIL("read");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("A munkafüzetnek nincs 3. munkalapja."));
    }
}

// Each row gives the date system, the XML of one sheet row and the cell texts expected from it.
// The s attribute of a cell is an index into the cellXfs of Styles.
void TestXlsxReader::handMadeCells_data()
{
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("cells");
    // Cells without an r attribute take the next column in turn. The runs of a rich string are
    // joined, "Bécsi " and "út" becoming one text, while the phonetic text in rPh must not get
    // into it.
    QTest::newRow("inline and rich strings, no references")
        << false
        << "<row><c t=\"inlineStr\"><is><t>Győr</t></is></c><c t=\"inlineStr\"><is><r><t>Bécsi "
           "</t></r><r><t>út</t></r>"
           "<rPh><t>x</t></rPh></is></c></row>"
        << QStringList({"Győr", "Bécsi út"});
    // References place the cells: B is the second column and D the fourth, so A and C are filled
    // with empty texts.
    QTest::newRow("a gap in the row")
        << false << "<row r=\"7\"><c r=\"B7\"><v>1</v></c><c r=\"D7\"><v>2.5</v></c></row>"
        << QStringList({"", "1", "", "2.5"});
    // The 1900 date system counts a 29 February 1900 that never existed, as day 60. Serial 1 is
    // therefore counted from 1899-12-31, but from 61 on the base is 1899-12-30: 61 gives
    // 1900-03-01. A single base for both would put one of the two a day off.
    QTest::newRow("built-in date style")
        << false << "<row><c s=\"1\"><v>46329</v></c><c s=\"1\"><v>1</v></c><c s=\"1\"><v>61</v></c></row>"
        << QStringList({"2026-11-03", "1900-01-01", "1900-03-01"});
    // The 1904 system starts 1462 days later, so 44867 here is the same day as 46329 in the 1900
    // system (44867 + 1462 = 46329).
    QTest::newRow("1904 date system")
        << true << "<row><c s=\"1\"><v>44867</v></c></row>" << QStringList({"2026-11-03"});
    // The fraction is the part of the day: .5 is 12:00 and .75 is 18:00. As this style shows a
    // date too, 0.75 keeps its day zero, 1899-12-31, unlike the time-only cell of the openpyxl
    // statement.
    QTest::newRow("custom date and time style")
        << false << "<row><c s=\"2\"><v>46329.5</v></c><c s=\"2\"><v>0.75</v></c></row>"
        << QStringList({"2026-11-03 12:00", "1899-12-31 18:00"});
    // Letters inside the brackets of a currency format must not make it a date. Numbers are
    // written out without an exponent, so 1E-3 becomes 0.001. The twenty-digit number exceeds a
    // signed 64-bit integer and comes back as the nearest double, hence the different last digits.
    QTest::newRow("currency style is no date")
        << false
        << "<row><c s=\"3\"><v>27899.21</v></c><c "
           "s=\"3\"><v>1E-3</v></c><c><v>12345678901234567890</v></c></row>"
        << QStringList({"27899.21", "0.001", "12345678901234567168"});
    // The stored result counts and the formula text is ignored. An ISO date cell only has its T
    // replaced by a space and keeps its zero seconds, unlike a serial date. Errors are passed on
    // as their text and a true boolean as 1.
    QTest::newRow("formula results, text dates, errors, booleans")
        << false
        << "<row><c t=\"str\"><f>A1&amp;B1</f><v>ABC-123</v></c><c><f>SUM(A1:A9)</f><v>45.5</v></c>"
           "<c t=\"d\"><v>2026-11-03T07:42:00</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"b\"><v>1</v></c></row>"
        << QStringList({"ABC-123", "45.5", "2026-11-03 07:42:00", "#N/A", "1"});
}

void TestXlsxReader::handMadeCells()
{
    QFETCH(bool, date1904);
    QFETCH(QString, row);
    QFETCH(QStringList, cells);
    const XlsxReader reader(handMade({{"xl/workbook.xml", Workbook(date1904)},
                                      {"xl/_rels/workbook.xml.rels", WorkbookRels},
                                      {"xl/styles.xml", Styles},
                                      {"xl/worksheets/sheet1.xml", Sheet(row)}}));
    const QList<ReadRow> rows = reader.readSheet();
    // The size is checked first because QCOMPARE leaves the function on failure, so first() is not
    // called on an empty list.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().cells, cells);
}

// Our own Excel export read back: numbers as numbers, dates as dates.
void TestXlsxReader::ourOwnExport()
{
    MemoryDataset data({{"datum", "Dátum", ExportFieldKind::Date},
                        {"rendszam", "Rendszám", ExportFieldKind::Text},
                        {"liter", "Mennyiség", ExportFieldKind::Float},
                        {"km", "Km óra", ExportFieldKind::Integer}});
    data.addRecord({QDate(2026, 11, 3), "ABC-123", 45.52, 184512});
    // The two empty values test both positions: the missing date must remain as an empty first
    // cell to keep the others in their columns, while the missing last value disappears with its
    // cell. The number checks that ten integer digits keep their decimals.
    data.addRecord({QVariant(), "Szántó Kovács János utca", 1234567890.25, QVariant()});
    const QString path = m_dir->filePath("sajat.xlsx");
    ExcelExport(data, {true, true, true, true}).write(path);
    QCOMPARE(Cells(XlsxReader(path).readSheet()),
             (QList<QStringList>{{"Dátum", "Rendszám", "Mennyiség", "Km óra"},
                                 {"2026-11-03", "ABC-123", "45.52", "184512"},
                                 {"", "Szántó Kovács János utca", "1234567890.25"}}));
}

// LibreOffice (when installed) turns a delimited statement into a workbook: its
// dates become serial numbers under its own date style.
void TestXlsxReader::writtenByLibreOffice()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");
    QFile csv(m_dir->filePath("lo.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // The last field contains a comma inside quotes, so the conversion must respect quoting to
    // keep it in one cell.
    csv.write("Dátum,Rendszám,Mennyiség,Kút\n2026-11-03,ABC-123,45.52,\"Győr, Bécsi út\"\n");
    csv.close();
    QProcess process;
    // A profile of its own in the temporary folder keeps the conversion apart from the user's
    // settings and from a LibreOffice that is already running. The output is named after the
    // input, hence lo.xlsx.
    process.start(office,
                  {"-env:UserInstallation=file://" + m_dir->filePath("profil"), "--headless", "--convert-to",
                   "xlsx", "--infilter=CSV:44,34,76,1", "--outdir", m_dir->path(), csv.fileName()});
    // Two minutes are allowed instead of the 30 seconds that Qt waits by default, since a first
    // start has to create the profile.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(Cells(XlsxReader(m_dir->filePath("lo.xlsx")).readSheet()),
             (QList<QStringList>{{"Dátum", "Rendszám", "Mennyiség", "Kút"},
                                 {"2026-11-03", "ABC-123", "45.52", "Győr, Bécsi út"}}));
}

// Each case gives the parts of a workbook and the end of the message expected for it; refused()
// puts the file's path in front.
void TestXlsxReader::refused_data()
{
    QTest::addColumn<QVariantMap>("parts");
    QTest::addColumn<QString>("message");
    // Everything but the sheet itself. Each case starts from a fresh copy and changes one thing,
    // so the message can only come from that change.
    const QVariantMap sound{{"xl/workbook.xml", Workbook(false)},
                            {"xl/_rels/workbook.xml.rels", WorkbookRels},
                            {"xl/styles.xml", Styles}};
    // The nested entities would grow to forty letters here, and to far more with further levels.
    // The expected message is about the declaration itself, not about the cell that uses the
    // entity.
    QVariantMap parts = sound;
    parts.insert(
        "xl/worksheets/sheet1.xml",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<worksheet><sheetData><row><c "
        "t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>");
    QTest::newRow("document type declaration")
        << parts << "a munkafüzet sérült (xl/worksheets/sheet1.xml, 1. sor): dokumentumtípus-deklaráció";
    // The text before the row takes 109 characters (21 + 77 + 11), so cutting at 120 ends the
    // document just after the opening v tag. The English end of the message is the XML parser's
    // own text, passed on unchanged.
    parts = sound;
    parts.insert("xl/worksheets/sheet1.xml", Sheet("<row><c><v>1</v></c>").left(120));
    QTest::newRow("sheet cut short")
        << parts << "a munkafüzet sérült (xl/worksheets/sheet1.xml, 1. sor): Premature end of document.";
    // XFD, column 16384, is the last one a sheet can have, so a reference with four letters is
    // malformed and not merely too wide.
    parts = sound;
    parts.insert("xl/worksheets/sheet1.xml", Sheet("<row><c r=\"AAAA1\"><v>1</v></c></row>"));
    QTest::newRow("column beyond XFD")
        << parts << "a munkafüzet sérült (xl/worksheets/sheet1.xml, 1. sor): hibás cellahivatkozás";
    // ALM is a well-formed reference to column 1001 (1 × 676 + 12 × 26 + 13), the first one beyond
    // the reader's limit of 1000.
    parts = sound;
    parts.insert("xl/worksheets/sheet1.xml", Sheet("<row><c r=\"ALM1\"><v>1</v></c></row>"));
    QTest::newRow("too many columns")
        << parts << "a munkafüzet sérült (xl/worksheets/sheet1.xml, 1. sor): több mint 1000 oszlop";
    // Row numbers have to rise: 3 after 5 is refused and not sorted into place.
    parts = sound;
    parts.insert("xl/worksheets/sheet1.xml",
                 Sheet("<row r=\"5\"><c><v>1</v></c></row><row r=\"3\"><c><v>1</v></c></row>"));
    QTest::newRow("rows out of order")
        << parts << "a munkafüzet sérült (xl/worksheets/sheet1.xml, 1. sor): hibás sorszám";
    parts = sound;
    parts.remove("xl/workbook.xml");
    QTest::newRow("no workbook part") << parts << "nem Excel-munkafüzet (nincs benne xl/workbook.xml).";
    // The workbook still lists a sheet and the relationship still names its target, but the
    // package has no such part, which counts as having no sheet.
    parts = sound;
    QTest::newRow("no sheet part") << parts << "a munkafüzetben nincs munkalap.";
}

// Opening and reading stand in the same try block, so a case passes whichever of the two steps
// refuses the file. The whole message is compared, so the reason has to be right as well.
void TestXlsxReader::refused()
{
    QFETCH(QVariantMap, parts);
    QFETCH(QString, message);
    const QString path = handMade(parts);
    try {
        XlsxReader(path).readSheet();
        QFAIL("read");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), path + ": " + message);
    }
}

// A truncated workbook, a text file named .xlsx and a sheet that inflates beyond the
// limit, honestly stated or not, are refused with a message.
void TestXlsxReader::zipBombStopsWhileInflating()
{
    // The bomb takes the place of the statement's second sheet.
    const QString script = QStringLiteral(
        "import sys, zipfile, struct\n"
        "src, out, mode = sys.argv[1], sys.argv[2], sys.argv[3]\n"
        "if mode == 'cut':\n"
        "    data = open(src, 'rb').read()\n"
        "    open(out, 'wb').write(data[:len(data) // 2])\n"
        "else:\n"
        "    zin = zipfile.ZipFile(src)\n"
        "    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "        for info in zin.infolist():\n"
        "            data = zin.read(info.filename)\n"
        "            if info.filename == 'xl/_rels/workbook.xml.rels':\n"
        "                data = data.replace(b'worksheets/sheet2.xml', b'worksheets/sheet9.xml')\n"
        "            z.writestr(info, data)\n"
        "        z.writestr('xl/worksheets/sheet9.xml', b'<a>' + b' ' * (100 * 1024 * 1024) + b'</a>')\n"
        "    if mode == 'lie':\n"
        "        data = bytearray(open(out, 'rb').read())\n"
        "        name = b'xl/worksheets/sheet9.xml'\n"
        "        for sig, at, n in ((b'PK\\x03\\x04', 22, 30), (b'PK\\x01\\x02', 24, 46)):\n"
        "            i = data.find(sig)\n"
        "            while i >= 0:\n"
        "                if data[i + n:i + n + len(name)] == name:\n"
        "                    data[i + at:i + at + 4] = struct.pack('<I', 1000)\n"
        "                i = data.find(sig, i + 1)\n"
        "        open(out, 'wb').write(bytes(data))\n"
        "print('true')\n");
    // From this one statement the script makes three files. "cut" keeps the first half of the
    // bytes and so loses the zip directory at the end. "honest" points the second sheet at a part
    // of 100 MiB of spaces, which compresses to very little. "lie" also overwrites that part's
    // stated size with 1000, in both its local header and its directory entry.
    const QString statement = openpyxlStatement();
    for (const QString mode : {"cut", "honest", "lie"}) {
        const QString path = m_dir->filePath(mode + ".xlsx");
        QCOMPARE(RunPython(script, {statement, path, mode}), QJsonValue(true));
        try {
            // Index 1 is the sheet that was replaced; the first sheet of the honest and lying
            // files is still the original one.
            XlsxReader(path).readSheet(1);
            QFAIL(qPrintable(mode));
        } catch (const AppError &error) {
            // The honest file is refused for its size. The lying one states only 1000 bytes, so it
            // is caught when more data than that comes out. Only the start is compared, because
            // the cut file's message goes on with a further reason after the path.
            const QString expected =
                mode == "cut" ? "A munkafüzet sérült vagy nem .xlsx fájl: " + path + ": "
                : mode == "honest"
                    ? "A munkafüzet sérült vagy túl nagy: " + path + ": xl/worksheets/sheet9.xml: túl nagy"
                    : "A munkafüzet sérült vagy túl nagy: " + path
                          + ": xl/worksheets/sheet9.xml: több adatot tartalmaz, mint amennyit a mérete jelez";
            QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
        }
    }
    // Text is no zip archive at all, so the constructor alone must throw, before a sheet is asked
    // for.
    QFile text(m_dir->filePath("szoveg.xlsx"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Rendszám;Liter\nABC-123;45,5\n");
    text.close();
    QVERIFY_THROWS_EXCEPTION(AppError, XlsxReader(text.fileName()));
}

// A file chosen for an import is read by its kind, the header taken off.
void TestXlsxReader::tableFileOfEitherKind()
{
    // Only the last extension counts, in upper or lower case.
    QVERIFY(TableFile::IsWorkbookName("kivonat.XLSX"));
    QVERIFY(!TableFile::IsWorkbookName("kivonat.csv"));
    QVERIFY(!TableFile::IsWorkbookName("kivonat.xlsx.txt"));

    const QString workbook = openpyxlStatement();
    TableFile table = TableFile::Read(workbook, {}, 1);
    QVERIFY(table.workbook);
    QCOMPARE(table.sheetNames, QStringList({"Összesítő", "Tranzakciók"}));
    QCOMPARE(table.header.first(), QStringLiteral("Dátum"));
    QCOMPARE(table.rows.size(), 4);
    QCOMPARE(table.rows.first().line, 2);
    // With the header declared absent, the title row stays among the data: five rows instead of
    // four.
    CsvReader::Options options;
    options.header = CsvReader::Header::Absent;
    QCOMPARE(TableFile::Read(workbook, options, 1).rows.size(), 5);
    // Without a sheet number the one-cell summary sheet is read, and its lone row is not taken for
    // a header.
    QCOMPARE(TableFile::Read(workbook, {}).header, QStringList());

    QFile csv(m_dir->filePath("kivonat.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // The byte E1 is á in Windows-1250, but followed by m it is not valid UTF-8, so the encoding
    // can be recognised. No options are given, so the separator has to be found too, and the
    // decimal comma in 45,5 must not be mistaken for it.
    csv.write("Rendsz\xE1m|Liter\r\nABC-123|45,5\r\n");
    csv.close();
    table = TableFile::Read(csv.fileName(), {});
    QVERIFY(!table.workbook);
    QCOMPARE(table.encoding, CsvReader::Encoding::Windows1250);
    QCOMPARE(table.separator, QChar(u'|'));
    QCOMPARE(table.header, QStringList({"Rendszám", "Liter"}));
    QCOMPARE(table.rows.first().cells, QStringList({"ABC-123", "45,5"}));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
