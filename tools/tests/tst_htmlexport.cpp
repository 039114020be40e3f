// The HTML page of a grid, its dialog and the hand-over to the mail client.
#include "ErrorSink.h"
#include "FileError.h"
#include "FullDisk.h"
#include "Globals.h"
#include "HtmlExport.h"
#include "Messages.h"
#include "TestHelpers.h"
#include "Tfrm_HtmlExport.h"
#include "Windows1250.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// The records of a page given as the texts a grid shows and the values a total adds;
// the fields are "rovid" and "ar" (amounts, blank allowed) unless a test names others.
struct Rows : ExportDataset
{
    // A name's position here is the field index passed to value() and text(), so the inner lists
    // of texts and values must keep the same order.
    QStringList names = {"rovid", "ar"};
    QList<QStringList> texts;
    QList<QVariantList> values;

    // Even the amounts are declared as Text here, yet the totals tests expect them to be added
    // from value().
    QList<ExportField> fields() const override
    {
        QList<ExportField> fields;
        for (const QString &name : names)
            fields.append({name, name, ExportFieldKind::Text});
        return fields;
    }
    // The count comes from texts alone, so values needs at least as many rows, because at()
    // asserts on a missing record. A row that is merely too short is allowed: the inner value()
    // call then yields an empty text or an invalid QVariant.
    int recordCount() const override { return int(texts.size()); }
    QVariant value(int record, int field) const override { return values.at(record).value(field); }
    QString text(int record, int field) const override { return texts.at(record).value(field); }
};

// The default grid width of 400 equals the sum of the widths in TwoColumns(), so its columns come
// out as 25% and 75%.
HtmlExport Page(const Rows &rows, const QList<HtmlColumn> &columns, int gridWidth = 400)
{
    return HtmlExport(rows, columns, gridWidth);
}

QList<HtmlColumn> TwoColumns()
{
    return {{"rovid", "Rövid leírás", 100, Qt::AlignLeft, QString()},
            {"ar", "Ár", 300, Qt::AlignRight, "### ### ##0"}};
}

}  // namespace

// QTest runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. The members collect what the code under test opens, reports and asks,
// and every test starts with them empty.
class TestHtmlExport : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices calls this by the name given in init(), so it must remain an invokable slot
    // and both names must change together. As a public slot it is not run as a test.
    void recordOpen(const QUrl &url) { m_opened << url.toLocalFile(); }

private slots:
    // QTest calls init() and cleanup() around every test function and also around every data row.
    void init();
    void cleanup();

    void widthPercent_data();
    void widthPercent();
    void footerAndProgress();
    void totals_data();
    void totals();
    void escaping();
    void gridColumns();
    void okWritesAndOpens();
    void readBackByHtml5lib();
    void fullDiskKeepsTheOlderPage();
    void mailAndCancel();

private:
    // Held by pointer so that each test gets a fresh folder; destroying it deletes the folder and
    // everything written there.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_opened;
    QStringList m_errors;
    QStringList m_messages;
};

void TestHtmlExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The global paths point into the temporary folder, so the tests do not depend on the user's
    // settings. The Html folder is only named here, not created.
    G().IniFileName = m_dir->filePath("Flottix.ini");
    G().BaseFolder = m_dir->path();
    G().HtmlFolder = m_dir->filePath("Html");
    m_opened.clear();
    m_errors.clear();
    m_messages.clear();
    // File URLs now end up in recordOpen() instead of starting a browser, which lets a test check
    // exactly which pages were opened.
    QDesktopServices::setUrlHandler("file", this, "recordOpen");
    SetAppErrorHandler([this](const QString &message) { m_errors << message; });
    // Messages are recorded and answered with true, so a test can go on and look at their text
    // afterwards.
    SetMessageResponder([this](const MessageRecord &record) {
        m_messages << record.text;
        return true;
    });
}

void TestHtmlExport::cleanup()
{
    // The handlers are process-wide and refer to this object, so they are taken back after each
    // test, before its folder goes.
    QDesktopServices::unsetUrlHandler("file");
    SetAppErrorHandler({});
    SetMessageResponder({});
    m_dir.reset();
}

void TestHtmlExport::widthPercent_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("percent");
    QTest::newRow("100 of 400") << 100 << 400 << 25;
    // 12.5 must become 12 and 13.5 in the next row 14. Both rows are needed: rounding halves up
    // would give 13 for the first, and cutting off the fraction would give 13 for the second.
    QTest::newRow("125 of 1000: half to even") << 125 << 1000 << 12;
    QTest::newRow("135 of 1000: half to even") << 135 << 1000 << 14;
    QTest::newRow("1 of 3") << 1 << 3 << 33;
    // A grid without width must give 0 instead of a division by zero.
    QTest::newRow("no grid width") << 10 << 0 << 0;
}

void TestHtmlExport::widthPercent()
{
    QFETCH(int, width);
    QFETCH(int, gridWidth);
    QFETCH(int, percent);
    QCOMPARE(HtmlExport::WidthPercent(width, gridWidth), percent);
}

void TestHtmlExport::footerAndProgress()
{
    Rows rows;
    for (int i = 0; i < 25; ++i) {
        rows.texts << QStringList{QString("sor %1").arg(i), QString::number(i)};
        rows.values << QVariantList{QVariant(), i};
    }
    HtmlExport page = Page(rows, TwoColumns());
    QList<int> progress;
    page.setProgress([&progress](int done) { progress << done; });
    const QStringList lines = page.lines("Javítások", "ABC-123: Opel", QString());
    // Progress is reported after every tenth record, so 25 records give 10 and 20 and no closing
    // call for 25.
    QCOMPARE(progress, QList<int>({10, 20}));
    QVERIFY(lines.contains("<p><font face=\"Verdana\" size=\"1\">Összesen 25 sor.</font></p>"));
    QVERIFY(lines.contains("<title>Javítások</title>"));
    QVERIFY(lines.contains("    <td width=\"25%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
                           "Rövid leírás</strong></font></td>"));
    // The last record has i = 24, and its width is 300 of 400. The cell is compared as a whole
    // line, so changes to indentation or attribute order in the page show up here.
    QVERIFY(lines.contains("    <td width=\"75%\"><font face=\"Verdana\" size=\"1\"><p align=\"right\">24</font></td>"));
    QCOMPARE(lines.count("  <tr>"), 26);  // heading and rows, no totals row
    QCOMPARE(lines.first(), QString("<html>"));
    QCOMPARE(lines.last(), QString("</html>"));
}

void TestHtmlExport::totals_data()
{
    QTest::addColumn<QString>("sumList");
    QTest::addColumn<QString>("totalCell");
    QTest::addColumn<int>("rowsOfTable");
    QTest::newRow("ar") << "ar" << "4 000" << 5;
    // Names in the sum list are matched without regard to case or surrounding blanks, and a
    // trailing semicolon adds no further field.
    QTest::newRow("ar, case and blanks") << " AR ;" << "4 000" << 5;
    // A non-empty list produces the totals row even if no column matches: heading, three records
    // and totals make 5 rows, against 4 for an empty list.
    QTest::newRow("unknown field: row, empty cells") << "km" << "" << 5;
    QTest::newRow("empty: no totals row") << "" << "" << 4;
}

// Amounts 1500, 2500 and a blank total 4000 in the field's display format; the
// other cells of the totals row are empty.
void TestHtmlExport::totals()
{
    QFETCH(QString, sumList);
    QFETCH(QString, totalCell);
    QFETCH(int, rowsOfTable);
    Rows rows;
    rows.texts = {{"a", "1 500"}, {"b", "2 500"}, {"c", ""}};
    // The third amount is an invalid QVariant, which must add nothing and not spoil the sum 1500 +
    // 2500.
    rows.values = {{QVariant(), 1500}, {QVariant(), 2500}, {QVariant(), QVariant()}};
    const QStringList lines = Page(rows, TwoColumns()).lines("Javítások", "", sumList);
    QCOMPARE(lines.count("  <tr>"), rowsOfTable);
    if (rowsOfTable == 5) {
        // The totals row is the last one in the table, and each cell takes one line, so its two
        // cells are the lines right after the opening tag.
        const int last = int(lines.lastIndexOf("  <tr>"));
        QCOMPARE(lines.at(last + 1), QString("    <td width=\"25%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" "
                                             "size=\"1\"><strong></strong></font></td>"));
        QCOMPARE(lines.at(last + 2), "    <td width=\"75%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\">"
                                     "<strong><p align=\"right\">" + totalCell + "</strong></font></td>");
    }
}

void TestHtmlExport::escaping()
{
    Rows rows;
    rows.texts = {{"<b>Kiss & Fia</b> \"Kft\" ✓ €", "1"}};
    rows.values = {{QVariant(), 1}};
    HtmlExport page = Page(rows, TwoColumns());
    // Neither folder of this path exists yet, so write() has to create both.
    const QString file = m_dir->filePath("uj/mappa/lap.htm");
    page.write(file, "Tankolások <1>", "ŐŰ", QString());
    const QByteArray bytes = FileBytes(file);
    // The check mark, code 10003, has no place in Windows-1250 and becomes a numeric reference,
    // while the euro sign has one and stays a single byte.
    QVERIFY(bytes.contains(ToWindows1250("&lt;b&gt;Kiss &amp; Fia&lt;/b&gt; &quot;Kft&quot; &#10003; €")));
    QVERIFY(bytes.contains(ToWindows1250("<title>Tankolások &lt;1&gt;</title>\r\n")));
    QVERIFY(bytes.contains(ToWindows1250(">ŐŰ<")));
    QVERIFY(bytes.endsWith("</html>\r\n"));
    // A question mark is the usual substitute for a character that cannot be encoded. The input
    // has none, so finding one would mean a lost character.
    QVERIFY(!bytes.contains('?'));
}

void TestHtmlExport::gridColumns()
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({"Dátum", "Km", "Megjegyzés"});
    // The alignment carries a vertical flag as well, which is why the check below tests for the
    // AlignRight bit and not for equality.
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    QTableView grid;
    grid.setModel(&model);
    // Widths can be set only after the model, since the header has no sections before that.
    grid.setColumnWidth(0, 80);
    grid.setColumnWidth(1, 60);
    // Field names and masks go with the grid columns by position; the third column has no entry in
    // either list.
    const QList<HtmlColumn> columns = HtmlExport::GridColumns(&grid, {"datum", "km"}, {QString(), "### ### ##0"});
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns.at(1).caption, QString("Km"));
    QCOMPARE(columns.at(1).width, 60);
    QVERIFY(columns.at(1).alignment & Qt::AlignRight);
    QCOMPARE(columns.at(1).mask, QString("### ### ##0"));
    QVERIFY(columns.at(2).field.isEmpty());  // a column without a field is skipped
    Rows rows;
    // The dataset does have a third field, with a value in its record, so its absence from the
    // page comes from the column alone.
    rows.names = {"datum", "km", "megjegyzes"};
    rows.texts = {{"2018.05.14", "12", "x"}};
    rows.values = {{QVariant(), 12, QVariant()}};
    const QStringList lines = Page(rows, columns).lines("T", "", "km");
    QCOMPARE(lines.count("  <tr>"), 3);
    QVERIFY(!lines.join('\n').contains("Megjegyzés"));
}

// html5lib, a browser's parser, reads the page's cells back as the grid showed them:
// Hungarian letters, characters outside Windows-1250, markup characters, the total.
void TestHtmlExport::readBackByHtml5lib()
{
    Rows rows;
    rows.texts = {{"Szentgotthárdi Üzemanyag-kereskedelmi Kft. <&> \"ő\"", "1 234 567 890"},
                  {"Tűzoltó ✓ €", "27 764"},
                  {"", ""}};
    // The sum is 1234567890 + 27764.37 = 1234595654.37, which the mask without decimals shows as 1
    // 234 595 654.
    rows.values = {{QVariant(), 1234567890.0}, {QVariant(), 27764.37}, {QVariant(), QVariant()}};
    const QString file = m_dir->filePath("Költségek.htm");
    const QList<HtmlColumn> columns = {{"rovid", "Rövid leírás", 100, Qt::AlignLeft, QString()},
                                       {"ar", "Ár", 300, Qt::AlignRight, "### ### ### ##0"}};
    Page(rows, columns).write(file, "Költségek – 2024", "Kovács Béla", "ar");
    // The encoding is passed in from outside, and namespaces are switched off so that plain names
    // such as 'td' find the elements. Heading cells are td too, so they appear as the first row.
    const QString script = QStringLiteral(
        "import html5lib, json, sys\n"
        "doc = html5lib.parse(open(sys.argv[1], 'rb'), transport_encoding='windows-1250',\n"
        "                     namespaceHTMLElements=False)\n"
        "rows = [[''.join(td.itertext()) for td in tr.iter('td')] for tr in doc.iter('tr')]\n"
        "print(json.dumps({'title': doc.find('head/title').text, 'rows': rows}))\n");
    const QJsonObject page = RunPython(script, {file}).toObject();
    QCOMPARE(page.value("title").toString(), QStringLiteral("Költségek – 2024"));
    QList<QStringList> cells;
    for (const QJsonValue &row : page.value("rows").toArray())
        cells << row.toVariant().toStringList();
    QCOMPARE(cells,
             (QList<QStringList>{{"Rövid leírás", "Ár"},
                                 {"Szentgotthárdi Üzemanyag-kereskedelmi Kft. <&> \"ő\"", "1 234 567 890"},
                                 {"Tűzoltó ✓ €", "27 764"},
                                 {"", ""},
                                 {"", "1 234 595 654"}}));
}

// On a full disk the older page stays byte for byte and the message is Hungarian.
void TestHtmlExport::fullDiskKeepsTheOlderPage()
{
    FullDisk disk(1 << 20);
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    Rows rows;
    // Each row has two cells with some 50 characters of markup apiece, so the 4000 rows exceed 400
    // 000 bytes.
    for (int i = 0; i < 4000; ++i) {
        rows.texts << QStringList{QStringLiteral("Budapest – Nyíregyháza, %1. forduló").arg(i), "1 234 567"};
        rows.values << QVariantList{QVariant(), 1234567};
    }
    const QString file = disk.filePath("Útnyilvántartás.htm");
    Rows older;
    older.texts = {{"régi", "1"}};
    older.values = {{QVariant(), 1}};
    // The older page has to be written before the disk is filled, while there is still room for
    // it.
    Page(older, TwoColumns()).write(file, "Útnyilvántartás", "", "");
    const QByteArray before = FileBytes(file);
    disk.fill(64 * 1024);
    try {
        Page(rows, TwoColumns()).write(file, "Útnyilvántartás", "", "ar");
        // Reached only when write() did not throw.
        QFAIL("written on a full disk");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("nincs elég hely a lemezen")),
                 qPrintable(error.message()));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(file)));
    }
    // This fails if write() touches the existing file before the new content is completely stored.
    QCOMPARE(FileBytes(file), before);
}

void TestHtmlExport::okWritesAndOpens()
{
    Rows rows;
    rows.texts = {{"a", "1"}};
    rows.values = {{QVariant(), 1}};
    HtmlExport page = Page(rows, TwoColumns());
    Tfrm_HtmlExport dialog(page, "Útnyilvántartás", "ABC-123: ", "ar");
    QCOMPARE(dialog.windowTitle(), QString("HTML export"));
    // The widgets are looked up by object name, so renaming one in the dialog makes findChild()
    // return null here.
    auto *name = dialog.findChild<QLineEdit *>("edMentesHelye");
    // The suggested file name is the title with its accents removed, placed in the current
    // HtmlFolder.
    QCOMPARE(name->text(), m_dir->filePath("Html/Utnyilvantartas.htm"));
    QVERIFY(dialog.findChild<QCheckBox *>("cbMegnyitas")->isChecked());
    const QString file = m_dir->filePath("masik/ut.htm");
    name->setText(file);
    dialog.findChild<QPushButton *>("btnOK")->click();
    QVERIFY(FileBytes(file).startsWith("<html>\r\n"));
    QCOMPARE(m_opened, QStringList({file}));
    // OK also remembers the folder of the chosen file as the new HtmlFolder.
    QCOMPARE(G().HtmlFolder, m_dir->filePath("masik"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // An unwritable place gets a Hungarian message naming the file, not the error
    // report; nothing is opened and the dialog stays open.
    Tfrm_HtmlExport second(page, "Útnyilvántartás", "", "");
    // A regular file stands where the path needs a folder, so creating the page fails whatever
    // rights the user has.
    QFile blocker(m_dir->filePath("fajl"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    second.findChild<QLineEdit *>("edMentesHelye")->setText(m_dir->filePath("fajl/lap.htm"));
    // The dialog must be shown first, otherwise isVisible() at the end could not tell whether it
    // stayed open.
    second.show();
    m_messages.clear();
    second.findChild<QPushButton *>("btnOK")->click();
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).contains(QDir::toNativeSeparators(m_dir->filePath("fajl/lap.htm"))),
             qPrintable(m_messages.at(0)));
    // The list still holds just the page from the first dialog.
    QCOMPARE(m_opened, QStringList({file}));
    QVERIFY(second.isVisible());
}

// "E-Mail" writes the page without opening it and hands it to xdg-email; "Mégsem"
// afterwards leaves the file.
void TestHtmlExport::mailAndCancel()
{
    const QString bin = m_dir->filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString record = m_dir->filePath("mail.txt");
    QFile script(bin + "/xdg-email");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + record + "\n").toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + path);

    Rows rows;
    rows.texts = {{"a", "1"}};
    rows.values = {{QVariant(), 1}};
    HtmlExport page = Page(rows, TwoColumns());
    Tfrm_HtmlExport dialog(page, "Tankolások", "", "");
    const QString file = m_dir->filePath("tank.htm");
    dialog.findChild<QLineEdit *>("edMentesHelye")->setText(file);
    dialog.show();
    dialog.findChild<QPushButton *>("btnEmail")->click();
    QVERIFY(!dialog.findChild<QCheckBox *>("cbMegnyitas")->isChecked());
    QVERIFY(m_opened.isEmpty());
    // The script runs as a separate process, so the test waits. The shell creates the file before
    // printing into it, hence the check that it is not empty.
    QTRY_VERIFY(QFile::exists(record) && !FileBytes(record).isEmpty());
    QCOMPARE(QString::fromUtf8(FileBytes(record)),
             "--subject\nHtml küldés\n--body\nHtml küldés\n--attach\n" + file + "\n");
    QVERIFY(dialog.isVisible());
    dialog.findChild<QPushButton *>("btnMegsem")->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(QFile::exists(file));
    // Unlike OK, sending by mail and then cancelling leaves the remembered folder as it was.
    QCOMPARE(G().HtmlFolder, m_dir->filePath("Html"));
    qputenv("PATH", path);
}

// The widgets need the application object this macro creates; the moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestHtmlExport)
#include "tst_htmlexport.moc"
