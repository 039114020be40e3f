/*
 * Lays out, previews and saves small invented reports and checks the pages item by item. Most
 * tests build a definition with SmallReport, feed it records made by Row and look up the printed
 * items by the names given to the bands' fields. The database tests use StoredReport instead,
 * whose query reads rows that AddRows put into the test's own database, so that laying out during
 * reading can be held against laying out the whole at once. Each test gets a new TestBed from
 * init, which has to stand before data is added or a file path is asked for, and cleanup drops it.
 * The PDF tests read their files back with external tools and skip that last part where the tools
 * are not installed.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportParts.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "ReportRunner.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "AppError.h"
#include "FullDisk.h"
#include "TestHelpers.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QSqlField>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Builds a record in memory, so that a layout can be tested without a query. Each field takes its
// type from its value, so a typed null such as QVariant(QMetaType(QMetaType::Int)) stays a null
// integer field.
QSqlRecord Row(const QList<QPair<QString, QVariant>> &values)
{
    QSqlRecord row;
    for (const auto &[name, value] : values) {
        // The field has to be in the record before its value is set: setValue by name does nothing
        // for a name the record does not have.
        row.append(QSqlField(name, value.metaType()));
        row.setValue(name, value);
    }
    return row;
}

// A small report: page header with the heading, group per "g" with its name, a
// detail line with the amount "n" and the memo "m", group and summary totals of "n",
// the page footer with its page number.
ReportDefinition SmallReport()
{
    // The title and heading are set before the report is handed to PageHeaderBand and
    // PageFooterBand.
    ReportDefinition report;
    report.title = QStringLiteral("Próba");
    report.heading = QStringLiteral("Próba jelentés");
    report.groupField = QStringLiteral("g");
    // The widths are millimetres on the page, 40 + 30 + 60 = 130 in all; memoWrapsOntoLines relies
    // on the 60 of the memo column.
    const QList<ReportColumn> columns = Columns({{"Név", 40}, {"Szám", 30}, {"Leírás", 60}},
                                                {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft});
    report.bands.append(PageHeaderBand(report, OwnerBlock{QStringLiteral("Őrző Kft."), {}}, {}, columns));

    ReportBand group;
    group.kind = BandKind::GroupHeader;
    group.height = RowHeight;
    // The tests find printed items by name: "group" here, "memo" below, and "group_n" and
    // "summary_n" for the totals of "n". Renaming one breaks the lookups.
    group.items.append(BandItem::MakeField(QRectF(0, 0, 60, RowHeight), QStringLiteral("g")).named("group"));
    report.bands.append(group);

    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = RowHeight;
    detail.lineBelow = true;
    // The mask groups the digits by blanks, so 3500 prints as "3 500". The memo is the wrapped
    // field: each of its lines becomes an item of its own on the page, all of them named "memo".
    detail.items = {ColumnField(columns[0], "name"), ColumnField(columns[1], "n").withMask("### ### ##0"),
                    ColumnField(columns[2], "m").wrapped().named("memo")};
    report.bands.append(detail);

    // Both totals sum the same column; they differ in when they start again, the group's after
    // each group and the summary's not at all.
    report.bands.append(TotalsBand(BandKind::GroupFooter, "Összesen", {{columns[1], "n"}}, "### ### ##0"));
    report.bands.append(TotalsBand(BandKind::Summary, "Mindösszesen", {{columns[1], "n"}}, "### ### ##0"));
    report.bands.append(PageFooterBand(report, "QrProba"));
    return report;
}

// Numbers the words, so that LongMemo(3) is "szó1 szó2 szó3". As no two words are alike, joining
// the printed lines and comparing shows a word that was lost, doubled or moved.
QString LongMemo(int words)
{
    QStringList text;
    for (int i = 1; i <= words; ++i)
        text.append(QStringLiteral("szó%1").arg(i));
    return text.join(' ');
}

// The text of a PDF file as pdftotext reads it; null when pdftotext is not installed.
QString PdfText(const QString &file)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return QString();
    QProcess process;
    process.start(pdftotext, {"-enc", "UTF-8", file, "-"});
    // On a timeout the answer is a text and not null, so the caller does not take it for a missing
    // tool and skip: its checks fail and show this message.
    if (!process.waitForFinished(30000))
        return QStringLiteral("pdftotext did not finish");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// SmallReport over the "egyeb" rows: the vehicle is the group, the short text the
// name, the amount the number and the description the memo.
ReportDefinition StoredReport()
{
    ReportDefinition report = SmallReport();
    // The rows have to come ordered by vehicle, because a group is a run of neighbouring rows with
    // the same "g". The query ends in a line comment with the semicolon on a line of its own, so
    // reading and counting have to cope with both.
    report.sql = "SELECT jarmu AS g, rovid AS name, ar AS n, leiras AS m FROM egyeb WHERE ar >= :least\n"
                 "ORDER BY jarmu, egyeb -- every row\n;";
    // AddRows gives amounts from 0 up, so a least amount of 0 lets all of its rows through while
    // still exercising a bound parameter.
    report.params = {{"least", 0}};
    return report;
}

// rows "egyeb" rows of vehicles 1, 2 and 3 in turn, every seventh with a memo of
// several lines.
void AddRows(ReportTestData &data, int rows)
{
    // Row i goes to vehicle 1 + i % 3: rows 0, 1, 2, 3 to vehicles 1, 2, 3, 1. With 150 rows each
    // vehicle has 50, and rows 0, 7, 14 up to 147 carry the long memo. The amount equals i, so the
    // number in "Ősz 12" is also its amount.
    for (int i = 0; i < rows; ++i)
        data.add("egyeb", {{"jarmu", 1 + i % 3},
                           {"rovid", QString("Ősz %1").arg(i)},
                           {"leiras", i % 7 == 0 ? LongMemo(40) : QString()},
                           {"ar", i}});
}

// Keeps the texts apart by page, so that a comparison also catches a line that is right but stands
// on the wrong page.
QList<QStringList> PageTexts(const QList<ReportPage> &pages)
{
    QList<QStringList> texts;
    for (const ReportPage &page : pages)
        texts.append(page.texts());
    return texts;
}

// The upper edge of the page footer in millimetres from the top of the paper: the paper height
// less the margin and the footer's height. No detail may reach below it. The definition needs a
// page footer band, as the pointer is used unchecked.
double FooterTop(const LaidOutReport &report, const ReportDefinition &definition)
{
    return report.paperSize.height() - definition.margin - definition.band(BandKind::PageFooter)->height;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row; init and cleanup run around each of those runs.
class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test.
    void initTestCase() { InitFlottixResources(); }
    void init();
    // Runs after a failed test too. Dropping the bed here means it is gone before init builds the
    // next one; assigning over a living bed would have the two exist side by side for a moment.
    void cleanup() { m_bed.reset(); }

    void valueFormats_data();
    void valueFormats();
    void groupTotalsResetSummaryKeepsAll();
    void memoWrapsOntoLines();
    void memoContinuesOnNextPage();
    void groupHeaderKeepsItsFirstRow();
    void pageNumbersAndFooterOnEveryPage();
    void printIfEmpty_data();
    void printIfEmpty();
    void cancelLeavesNoPages();
    void beforePrintChangesBoldAndVisibility();
    void countWithSuffix();
    void landscapePaper();
    void vehicleFilterKeepsOneVehicle();
    void pdfKeepsHungarianText();
    void pagesWhileReadingAreTheWholeLayout_data();
    void pagesWhileReadingAreTheWholeLayout();
    void cancelWhileReadingStopsThePages();
    void pdfWhileReading();
    void pdfOnAFullDiskKeepsTheOlderFile();
    void previewKeepsTheReportsPaper_data();
    void previewKeepsTheReportsPaper();
    void previewShowsOnePageAtATime();
    void printFromPreviewCanBeStopped_data();
    void printFromPreviewCanBeStopped();
    void longPreviewOpensOnItsFirstPage();
    void longPreviewClosedStopsTheLayout();
    void packedPagesGiveTheSamePages();

private:
    // Owned by the running test; null between cleanup and the next init.
    std::unique_ptr<TestBed> m_bed;
};

void TestReportEngine::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failure here keeps the test itself from running, so the tests use m_bed without checking
    // it.
    QVERIFY(m_bed->isValid());
}

void TestReportEngine::valueFormats_data()
{
    // The column types have to be those that valueFormats fetches, and the values of each row have
    // to follow in this order.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two decimals grouped") << QVariant(1234567.5) << "### ### ##0.00" << false << "1 234 567,50";
    QTest::newRow("whole number grouped") << QVariant(qlonglong(12500)) << "### ### ##0" << false << "12 500";
    // The unused places of the mask leave no blanks in front: the text is "7,00", not padded to
    // the mask's width.
    QTest::newRow("small number no leading blanks") << QVariant(7.0) << "### ### ##0.00" << false << "7,00";
    QTest::newRow("no grouping pattern") << QVariant(qlonglong(1234567)) << "########0" << false << "1234567";
    // Blanks stand where the mask has them, not after every three digits. This mask has six places
    // between its blank and the point, so 1234567.891 splits into 1 and 234567, and the decimals
    // are rounded to 89.
    QTest::newRow("consumption pattern") << QVariant(1234567.891) << "### #####0.00" << false << "1 234567,89";
    // The minus stands directly before the first digit, not at the left end of the mask.
    QTest::newRow("negative") << QVariant(-1500.0) << "### ### ##0" << false << "-1 500";
    // A null value prints as nothing even with a mask that ends in 0. A total over nulls is
    // another matter: it prints 0, as groupTotalsResetSummaryKeepsAll checks.
    QTest::newRow("null number") << QVariant(QMetaType(QMetaType::Double)) << "### ### ##0" << false << "";
    QTest::newRow("plain integer") << QVariant(qlonglong(2018)) << "" << false << "2018";
    // Without a mask the decimals stay as they are, but the point still becomes a comma.
    QTest::newRow("plain floating") << QVariant(1.125) << "" << false << "1,125";
    // The date comes in as ISO text, not as a QDate; the item's date flag is what turns it into
    // the dotted form.
    QTest::newRow("date") << QVariant("2024-01-05") << "" << true << "2024.01.05";
    QTest::newRow("empty date") << QVariant(QMetaType(QMetaType::QString)) << "" << true << "";
    QTest::newRow("text") << QVariant("Árvíztűrő") << "" << false << "Árvíztűrő";
}

void TestReportEngine::valueFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(bool, date);
    QFETCH(QString, expected);
    // The formatter is called directly, without a layout, so the rectangle and the field name play
    // no part.
    BandItem item = BandItem::MakeField(QRectF(0, 0, 10, 5), "f");
    item.mask = mask;
    item.date = date;
    QCOMPARE(FormatReportValue(item, value), expected);
}

void TestReportEngine::groupTotalsResetSummaryKeepsAll()
{
    const ReportDefinition report = SmallReport();
    // Three groups with the sums 1000 + 2500 = 3500, then 40, then a single null. If a group total
    // were not reset, B would show 3 540 instead of 40.
    const QList<QSqlRecord> rows = {
        Row({{"g", "A"}, {"name", "a1"}, {"n", 1000}, {"m", ""}}),
        Row({{"g", "A"}, {"name", "a2"}, {"n", 2500}, {"m", ""}}),
        Row({{"g", "B"}, {"name", "b1"}, {"n", 40}, {"m", ""}}),
        Row({{"g", "C"}, {"name", "c1"}, {"n", QVariant(QMetaType(QMetaType::Int))}, {"m", ""}}),
    };
    const LaidOutReport out = LayoutReport(report, rows);
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();

    QCOMPARE(Texts(page, "group"), (QStringList{"A", "B", "C"}));
    // A blank amount counts as 0.
    QCOMPARE(Texts(page, "group_n"), (QStringList{"3 500", "40", "0"}));
    QCOMPARE(page.named("summary_n").size(), 1);
    // The summary runs over all the groups: 3500 + 40 + 0 = 3540.
    QCOMPARE(page.named("summary_n").first().text, QString("3 540"));
    QVERIFY(page.named("summary_n").first().bold);

    // Bands print in order: group header, details, group footer, ..., summary.
    const QStringList texts = page.texts();
    // The place of a text in print order, by exact match: "0" finds the total of group C and not
    // the zero inside "3 500".
    const auto at = [&texts](const QString &t) { return texts.indexOf(t); };
    QVERIFY(at("A") < at("a1"));
    QVERIFY(at("a2") < at("3 500"));
    QVERIFY(at("3 500") < at("B"));
    QVERIFY(at("0") < at("Mindösszesen"));
}

void TestReportEngine::memoWrapsOntoLines()
{
    const ReportDefinition report = SmallReport();
    // Forty words are far too wide for the 60 mm column, so the memo has to break over several
    // lines.
    const QString memo = LongMemo(40);
    const LaidOutReport out = LayoutReport(report, {Row({{"g", "A"}, {"name", "x"}, {"n", 1}, {"m", memo}}),
                                                    Row({{"g", "A"}, {"name", "y"}, {"n", 2}, {"m", "rövid"}})});
    const ReportPage &page = out.pages.first();
    const QList<PageItem> lines = page.named("memo");
    // The list also holds the second row's "rövid", so more than three items means at least three
    // lines of the long memo.
    QVERIFY2(lines.size() > 3, qPrintable(QString::number(lines.size())));
    QStringList joined;
    for (int i = 0; i < lines.size(); ++i) {
        joined.append(lines.at(i).text);
        // Each line stays within the column and stands under the one before.
        QVERIFY(lines.at(i).rect.width() <= 60);
        // Edges are sums of millimetres in floating point, so two touching lines may overlap by a
        // rounding error; 0.001 allows for that.
        if (i > 0)
            QVERIFY(lines.at(i).rect.top() >= lines.at(i - 1).rect.bottom() - 0.001);
    }
    // The memo's lines are the memo's words, and the band grew: the next row stands
    // under the memo's last line.
    QCOMPARE(joined.join(' '), memo + " rövid");
    const PageItem *next = page.find("y");
    QVERIFY(next);
    // The last "memo" item is "rövid", which belongs to row y itself; the one before it is the
    // last line of the long memo.
    QVERIFY(next->rect.top() >= lines.at(lines.size() - 2).rect.bottom() - 0.001);
}

void TestReportEngine::groupHeaderKeepsItsFirstRow()
{
    // However many rows the first vehicle has, the next vehicle's header is never the
    // last thing on a page: it stands on the page of its first row, just above it.
    const ReportDefinition report = SmallReport();
    int headersMoved = 0;
    // The lengths are tried one by one so that the page break falls at different places around the
    // start of vehicle B, whatever the exact heights of the bands.
    for (int first = 40; first <= 52; ++first) {
        QList<QSqlRecord> rows;
        for (int i = 0; i < first; ++i)
            rows.append(Row({{"g", "A"}, {"name", QString("a%1").arg(i)}, {"n", 1}, {"m", ""}}));
        // For odd lengths the first row of B has a long memo that may itself be split over two
        // pages; for even ones it is a single line. The header has to stay with the row in both
        // cases.
        rows.append(Row({{"g", "B"}, {"name", "b0"}, {"n", 1}, {"m", first % 2 ? LongMemo(60) : QString()}}));
        rows.append(Row({{"g", "B"}, {"name", "b1"}, {"n", 1}, {"m", ""}}));
        const LaidOutReport out = LayoutReport(report, rows);
        // Stays −1 if no page shows the header of B, which the check after the loop catches before
        // the index is used.
        int pageOfB = -1;
        for (int p = 0; p < out.pages.size(); ++p) {
            if (Texts(out.pages.at(p), "group").contains("B"))
                pageOfB = p;
        }
        QVERIFY(pageOfB >= 0);
        const ReportPage &page = out.pages.at(pageOfB);
        const PageItem *header = page.find("B");
        const PageItem *row = page.find("b0");
        QVERIFY2(row, qPrintable(QString("%1 rows before: the header stands alone").arg(first)));
        // Being on the same page is not enough: the row has to begin where the header ends.
        QVERIFY(qAbs(row->rect.top() - header->rect.bottom()) < 0.01);
        // A group total on the page before means that A was finished there and the header of B
        // went over. These cases are counted because the test would prove nothing if no length had
        // led to one.
        if (pageOfB > 0 && Texts(out.pages.at(pageOfB - 1), "group_n").isEmpty() == false)
            ++headersMoved;
    }
    // Some of the lengths put the group footer at the foot and the header over.
    QVERIFY(headersMoved > 0);
}

void TestReportEngine::memoContinuesOnNextPage()
{
    const ReportDefinition report = SmallReport();
    QList<QSqlRecord> rows;
    // Forty-four single-line rows nearly fill the first page, so the row after them starts on it
    // and its 150-word memo runs over the foot.
    for (int i = 0; i < 44; ++i)
        rows.append(Row({{"g", "A"}, {"name", QString("r%1").arg(i)}, {"n", 1}, {"m", ""}}));
    const QString memo = LongMemo(150);
    rows.append(Row({{"g", "A"}, {"name", "long"}, {"n", 1}, {"m", memo}}));
    const LaidOutReport out = LayoutReport(report, rows);
    QCOMPARE(out.pages.size(), 2);

    const QList<PageItem> first = out.pages.at(0).named("memo");
    const QList<PageItem> second = out.pages.at(1).named("memo");
    QStringList firstTexts;
    for (const PageItem &line : first) {
        // The rows before have blank memos, which may stand on the page as empty items; joined
        // with the others they would add blanks that the memo does not have. The second page holds
        // nothing but the memo's continuation.
        if (!line.text.isEmpty())
            firstTexts.append(line.text);
    }
    QStringList secondTexts;
    for (const PageItem &line : second)
        secondTexts.append(line.text);
    // The row starts on the first page and its memo goes on on the second, below the
    // page header, no line lost and none over the page footer.
    QVERIFY(out.pages.at(0).find("long"));
    // Only the memo goes on; the name of the row is not printed a second time.
    QVERIFY(!out.pages.at(1).find("long"));
    QVERIFY(!firstTexts.isEmpty());
    QVERIFY(!secondTexts.isEmpty());
    // One comparison covers three faults: a line lost at the break, a line printed on both pages
    // and lines in the wrong order.
    QCOMPARE((firstTexts + secondTexts).join(' '), memo);
    const double footerTop = FooterTop(out, report);
    for (const PageItem &line : first)
        QVERIFY(line.rect.bottom() <= footerTop + 0.001);
    const PageItem *heading = out.pages.at(1).find("Próba jelentés");
    QVERIFY(heading);
    QVERIFY(second.first().rect.top() > heading->rect.bottom());
    // The group header is not repeated on the new page.
    QCOMPARE(out.pages.at(1).named("group").size(), 0);
}

void TestReportEngine::pageNumbersAndFooterOnEveryPage()
{
    const ReportDefinition report = SmallReport();
    QList<QSqlRecord> rows;
    // i / 50 gives the groups G0 and G1 with 50 rows each and G2 with the last 30, so there are
    // group breaks as well as page breaks.
    for (int i = 0; i < 130; ++i)
        rows.append(Row({{"g", QString("G%1").arg(i / 50)}, {"name", QString("r%1").arg(i)}, {"n", 1}, {"m", ""}}));
    const LaidOutReport out = LayoutReport(report, rows);
    QVERIFY(out.pages.size() >= 3);
    const double footerTop = FooterTop(out, report);
    int details = 0;
    for (int p = 0; p < out.pages.size(); ++p) {
        const ReportPage &page = out.pages.at(p);
        QCOMPARE(page.named("page").size(), 1);
        // Page numbers start at 1, the index p at 0.
        QCOMPARE(page.named("page").first().text, QString("oldal: %1").arg(p + 1));
        QVERIFY(page.find("Próba jelentés"));
        QVERIFY(page.find("Flottix"));
        QVERIFY(page.find("QrProba"));
        QCOMPARE(page.named("title").first().text, QString("Próba"));
        QCOMPARE(page.named("web").first().text, QString("https://flottix.example/"));
        for (const PageItem &item : page.items) {
            if (item.name == "name") {
                // Counts the detail rows over all pages. A row dropped or repeated at a page break
                // would make the count differ from 130.
                ++details;
                QVERIFY(item.rect.bottom() <= footerTop + 0.001);
            }
        }
    }
    QCOMPARE(details, 130);
    // Each row has the amount 1, so the grand total is the number of rows.
    QCOMPARE(out.pages.last().named("summary_n").first().text, QString("130"));
}

void TestReportEngine::printIfEmpty_data()
{
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<int>("pages");
    QTest::newRow("prints header, summary, footer") << true << 1;
    QTest::newRow("prints nothing") << false << 0;
}

void TestReportEngine::printIfEmpty()
{
    QFETCH(bool, printIfEmpty);
    QFETCH(int, pages);
    ReportDefinition report = SmallReport();
    report.printIfEmpty = printIfEmpty;
    // With no rows there is no group, so neither a group header nor a group total may appear; the
    // summary still prints, with the total 0.
    const LaidOutReport out = LayoutReport(report, {});
    QCOMPARE(out.pages.size(), pages);
    // There is no first page to look at in this case.
    if (pages == 0)
        return;
    const ReportPage &page = out.pages.first();
    QVERIFY(page.find("Próba jelentés"));
    QVERIFY(page.find("Őrző Kft."));
    QVERIFY(page.find("Mindösszesen"));
    QCOMPARE(page.named("summary_n").first().text, QString("0"));
    QCOMPARE(page.named("group").size(), 0);
    QCOMPARE(page.named("group_n").size(), 0);
    QCOMPARE(page.named("page").first().text, QString("oldal: 1"));
}

void TestReportEngine::cancelLeavesNoPages()
{
    const ReportDefinition report = SmallReport();
    QList<QSqlRecord> rows;
    for (int i = 0; i < 200; ++i)
        rows.append(Row({{"g", "A"}, {"name", QString("r%1").arg(i)}, {"n", 1}, {"m", ""}}));
    QList<int> seen;
    // Stops at row 20, and only if the total is told as 200: a wrong total would let the layout
    // run through and fail the test.
    const LaidOutReport out = LayoutReport(report, rows, [&seen](int done, int total) {
        seen.append(done);
        return !(total == 200 && done == 20);
    });
    QVERIFY(out.cancelled);
    // The pages finished before the stop are given up too; a cancelled layout is not a shorter
    // report.
    QCOMPARE(out.pages.size(), 0);
    // The progress is told from 0 to 20, which is 21 calls: one before the first row, one after
    // each row, and none after the answer false.
    QCOMPARE(seen.size(), 21);

    seen.clear();
    const LaidOutReport whole = LayoutReport(report, rows, [&seen](int done, int) {
        seen.append(done);
        return true;
    });
    QVERIFY(!whole.cancelled);
    QVERIFY(!whole.pages.isEmpty());
    // An uncancelled run has to end by telling the full count, so that a progress bar reaches its
    // end.
    QCOMPARE(seen.last(), 200);
}

void TestReportEngine::beforePrintChangesBoldAndVisibility()
{
    ReportDefinition report = SmallReport();
    ReportBand *detail = report.band(BandKind::Detail);
    // Runs for each detail row before it is placed. It sets both flags on every call, for headings
    // and plain rows alike, so no row depends on what the one before left behind.
    detail->beforePrint = [](BandPrint &print) {
        const bool heading = print.row.value("n").toInt() == 0;
        print.item("name")->bold = heading;
        print.item("n")->visible = !heading;
    };
    const LaidOutReport out = LayoutReport(report, {Row({{"g", "A"}, {"name", "fej"}, {"n", 0}, {"m", ""}}),
                                                    Row({{"g", "A"}, {"name", "sor"}, {"n", 5}, {"m", ""}})});
    const ReportPage &page = out.pages.first();
    QVERIFY(page.find("fej")->bold);
    QVERIFY(!page.find("sor")->bold);
    // The hidden amount of the first row leaves no item at all on the page, not an empty one.
    QCOMPARE(Texts(page, "n"), QStringList{"5"});
}

void TestReportEngine::countWithSuffix()
{
    ReportDefinition report = SmallReport();
    // The suffix brings its own leading blank; the count does not add one.
    BandItem count = BandItem::MakeCount(QRectF(80, 0, 40, RowHeight), "### ### ##0", " alkalom").named("count");
    // Without the reset the second group would go on from the first and show "4 alkalom" instead
    // of "1 alkalom".
    count.resetAfterPrint = true;
    report.band(BandKind::GroupFooter)->items.append(count);
    const LaidOutReport out = LayoutReport(report, {Row({{"g", "A"}, {"name", "1"}, {"n", 1}, {"m", ""}}),
                                                    Row({{"g", "A"}, {"name", "2"}, {"n", 1}, {"m", ""}}),
                                                    Row({{"g", "A"}, {"name", "3"}, {"n", 1}, {"m", ""}}),
                                                    Row({{"g", "B"}, {"name", "4"}, {"n", 1}, {"m", ""}})});
    QCOMPARE(Texts(out.pages.first(), "count"), (QStringList{"3 alkalom", "1 alkalom"}));
}

void TestReportEngine::landscapePaper()
{
    ReportDefinition report = SmallReport();
    report.orientation = QPageLayout::Landscape;
    const LaidOutReport out = LayoutReport(report, {});
    // The width and height are swapped already in the layout, not just when printing: A4 upright
    // is 210 by 297.
    QCOMPARE(out.paperSize, QSizeF(297, 210));
    QCOMPARE(out.pageLayout().orientation(), QPageLayout::Landscape);
    // The page footer sits 10 mm above the lower edge of the turned page.
    const PageItem page = out.pages.first().named("page").first();
    // 210 − 10 = 200. Laid out for upright paper the footer would stand near 287, off the turned
    // page.
    QVERIFY(page.rect.bottom() <= 200.001);
    QVERIFY(page.rect.top() > 180);
}

void TestReportEngine::vehicleFilterKeepsOneVehicle()
{
    ReportTestData data(*m_bed);
    // Vehicle 12 is there so that a filter comparing only the first digit would be caught when it
    // looks for vehicle 1.
    for (const auto &[vehicle, amount] : QList<QPair<int, int>>{{1, 10}, {2, 20}, {1, 30}, {12, 40}})
        data.add("egyeb", {{"jarmu", vehicle}, {"ar", amount}});
    ReportDefinition report = SmallReport();
    report.sql = "SELECT jarmu, ar AS n FROM egyeb WHERE ar >= :least ORDER BY ar;";
    report.params = {{"least", 0}};
    // The filter is applied to the rows of the query by field name, so the field has to be among
    // the selected ones; the query itself knows nothing of it.
    report.filterField = "jarmu";
    report.filterValue = 1;
    QList<int> kept;
    for (const QSqlRecord &row : ReadReportRows(report, Database::Default()))
        kept.append(row.value("n").toInt());
    QCOMPARE(kept, (QList<int>{10, 30}));
    // An empty field name switches the filter off, although the value 1 is still set.
    report.filterField.clear();
    QCOMPARE(ReadReportRows(report, Database::Default()).size(), 4);
}

void TestReportEngine::pdfKeepsHungarianText()
{
    const ReportDefinition report = SmallReport();
    const LaidOutReport out =
        LayoutReport(report, {Row({{"g", "Tűzoltó"}, {"name", "Ősz"}, {"n", 1}, {"m", "Árvíztűrő tükörfúrógép"}})});
    const QString file = m_bed->filePath("proba.pdf");
    SaveReportPdf(out, file);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Checked first, because it needs no external tool: even where the text cannot be read back,
    // the file is known to start as a PDF.
    QVERIFY(pdf.read(5) == "%PDF-");
    pdf.close();

    // A folder that does not exist has to end in an exception, not in a silent failure to save.
    QVERIFY_THROWS_EXCEPTION(std::exception, SaveReportPdf(out, m_bed->filePath("nincs/ilyen/mappa/x.pdf")));

    const QString text = PdfText(file);
    // Null stands for a missing tool alone; an empty text would go on to the checks and fail
    // there.
    if (text.isNull())
        QSKIP("pdftotext is not installed; the text of the PDF was not read back");
    for (const char *expected : {"Próba jelentés", "Őrző Kft.", "Tűzoltó", "Ősz", "Árvíztűrő tükörfúrógép",
                                    "oldal: 1"})
        QVERIFY2(text.contains(expected), qPrintable(QString::fromUtf8(expected) + " in\n" + text));
}

void TestReportEngine::pagesWhileReadingAreTheWholeLayout_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("vehicle");  // -1: every vehicle
    QTest::addColumn<bool>("printIfEmpty");
    QTest::newRow("three vehicles on many pages") << 150 << -1 << true;
    QTest::newRow("one vehicle of three") << 150 << 2 << true;
    // AddRows uses the vehicles 1 to 3, so 9 matches nothing: 150 rows are read, none is kept, and
    // the report still prints its frame.
    QTest::newRow("a vehicle without rows") << 150 << 9 << true;
    QTest::newRow("no rows, printed") << 0 << -1 << true;
    QTest::newRow("no rows, nothing printed") << 0 << -1 << false;
}

// The pages laid out while the rows are read are the pages of the whole layout:
// groups, memos going on to the next page, totals and page numbers alike.
void TestReportEngine::pagesWhileReadingAreTheWholeLayout()
{
    QFETCH(int, rows);
    QFETCH(int, vehicle);
    QFETCH(bool, printIfEmpty);
    ReportTestData data(*m_bed);
    AddRows(data, rows);
    ReportDefinition report = StoredReport();
    report.printIfEmpty = printIfEmpty;
    if (vehicle != -1) {
        report.filterField = "g";
        report.filterValue = vehicle;
    }
    const QSqlDatabase db = Database::Default();
    // The reference: all rows read first, then laid out in one go.
    const LaidOutReport whole = LayoutReport(report, ReadReportRows(report, db));
    if (rows > 0 && vehicle == -1)
        QVERIFY(whole.pages.size() >= 3);

    // The count is of the rows before the vehicle filter.
    const int total = CountReportRows(report, db);
    // The progress therefore runs over all rows read. For vehicle 2 it goes up to 150 although
    // only 50 rows are printed.
    QCOMPARE(total, rows);
    QList<ReportPage> pages;
    QList<int> told;
    // Pages are handed over one at a time and moved into the list; the layout does not give them
    // back at the end.
    QVERIFY(LayoutReportPages(
        report, db, [&pages](ReportPage &&page) { pages.append(std::move(page)); },
        [&told](int done, int total) {
            // Telling more rows than were counted would answer false here, cancel the layout and
            // fail the check around the call.
            told.append(done);
            return done <= total;
        },
        total));
    QCOMPARE(PageTexts(pages), PageTexts(whole.pages));
    // Holds for a report without rows too: the progress has to be told at least once, with 0.
    QCOMPARE(told.last(), total);
}

void TestReportEngine::cancelWhileReadingStopsThePages()
{
    ReportTestData data(*m_bed);
    AddRows(data, 150);
    const ReportDefinition report = StoredReport();
    const QSqlDatabase db = Database::Default();
    const int wholePages = int(LayoutReport(report, ReadReportRows(report, db)).pages.size());
    int handed = 0;
    bool cancelled = false;
    const bool done = LayoutReportPages(
        report, db,
        [&](ReportPage &&) {
            // Inside the lambda a failed check leaves only the lambda, but the test is still
            // marked as failed. No page may arrive once the progress has answered false.
            QVERIFY(!cancelled);
            ++handed;
        },
        [&cancelled](int done, int) {
            // Row 100 of 150 is late enough for a full page to have been handed over and early
            // enough for others to be still to come.
            cancelled = done == 100;
            return !cancelled;
        },
        150);
    QVERIFY(!done);
    QVERIFY(cancelled);
    QVERIFY(handed > 0);
    QVERIFY(handed < wholePages);
}

void TestReportEngine::pdfWhileReading()
{
    ReportTestData data(*m_bed);
    AddRows(data, 150);
    const ReportDefinition report = StoredReport();
    const QSqlDatabase db = Database::Default();
    const QString file = m_bed->filePath("olvasva.pdf");
    // This overload takes the definition and the database and writes the pages while the rows are
    // read; the one further below takes a finished layout.
    SaveReportPdf(report, db, file);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    pdf.close();

    // A query that fails leaves no file of half a report behind, and an older file of
    // that name as it was.
    ReportDefinition broken = report;
    // The table does not exist, so the query fails after the saving has begun.
    broken.sql = "SELECT * FROM nincs_ilyen_tabla";
    const QString brokenFile = m_bed->filePath("hibas.pdf");
    QVERIFY_THROWS_EXCEPTION(std::exception, SaveReportPdf(broken, db, brokenFile));
    QVERIFY(!QFile::exists(brokenFile));
    // The same failure again, now with a good PDF under the target name. Its bytes are compared
    // afterwards, as its mere existence would not show that it had been overwritten.
    QVERIFY(QFile::copy(file, brokenFile));
    QVERIFY_THROWS_EXCEPTION(std::exception, SaveReportPdf(broken, db, brokenFile));
    QCOMPARE(FileBytes(brokenFile), FileBytes(file));
    // Hidden files are listed too, since a temporary file left over from the failed saving may be
    // one.
    QCOMPARE(QDir(m_bed->filePath({})).entryList(QDir::Hidden | QDir::Files).filter(".tmp"), QStringList());

    const QString text = PdfText(file);
    if (text.isNull())
        QSKIP("pdftotext is not installed; the text of the PDF was not read back");
    const QString whole = m_bed->filePath("egyben.pdf");
    SaveReportPdf(LayoutReport(report, ReadReportRows(report, db)), whole);
    // Both ways of saving have to give the same text. The bytes are not compared, only what can be
    // read from the pages.
    QCOMPARE(text, PdfText(whole));
    // The last row added, i = 149, belongs to vehicle 1 + 149 % 3 = 3, the last group, so finding
    // it shows that the end of the report was written.
    QVERIFY(text.contains("Ősz 149"));
    QVERIFY(text.contains("oldal: 3"));
}

// On a full disk the PDF is not written and says so in Hungarian; an older PDF of
// that name stays byte for byte as it was.
void TestReportEngine::pdfOnAFullDiskKeepsTheOlderFile()
{
    FullDisk disk(2 << 20);
    // Where such a disk cannot be set up the test is skipped with the reason, not failed.
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    ReportTestData data(*m_bed);
    AddRows(data, 600);
    const ReportDefinition report = StoredReport();
    const QSqlDatabase db = Database::Default();
    const QString target = disk.filePath("Tankolások 2026.pdf");
    // The older PDF has to be written while there is still room; the disk is filled only after its
    // bytes have been noted.
    SaveReportPdf(LayoutReport(SmallReport(), {Row({{"g", "Tűzoltó"}, {"name", "Ősz"}, {"n", 1}})}), target);
    const QByteArray before = FileBytes(target);
    QVERIFY(before.startsWith("%PDF-"));
    disk.fill(4096);
    // Stays empty if nothing is thrown, so a saving that wrongly reports success fails on the
    // message check.
    QString message;
    try {
        SaveReportPdf(report, db, target);
    } catch (const AppError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains("nincs elég hely a lemezen"), qPrintable(message));
    QCOMPARE(FileBytes(target), before);
    // An unfinished file left behind would go on taking up room on a disk that has none.
    QCOMPARE(QDir(disk.folder()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"), QStringList());
}

void TestReportEngine::previewKeepsTheReportsPaper_data()
{
    QTest::addColumn<int>("orientation");   // of the report
    QTest::addColumn<QString>("pageSize");  // as pdfinfo tells it
    // The sizes are in points of 1/72 inch: 210 mm / 25.4 × 72 is about 595 and 297 mm about 842.
    QTest::newRow("portrait") << int(QPageLayout::Portrait) << "595 x 842 pts (A4)";
    QTest::newRow("landscape") << int(QPageLayout::Landscape) << "842 x 595 pts (A4)";
}

void TestReportEngine::previewKeepsTheReportsPaper()
{
    QFETCH(int, orientation);
    QFETCH(QString, pageSize);
    ReportDefinition report = SmallReport();
    report.orientation = QPageLayout::Orientation(orientation);
    const LaidOutReport out = LayoutReport(report, {Row({{"g", "A"}, {"name", "a"}, {"n", 1}, {"m", ""}})});
    ReportPreview preview(out);
    // No orientation or page setup is offered that the report was not laid out for.
    for (const char *hidden : {"Portrait", "Landscape", "Page setup"}) {
        // The texts are translated the way Qt translates its own preview dialog, so the comparison
        // also holds when the program runs in another language than English.
        for (const QAction *action : preview.findChildren<QAction *>())
            QVERIFY2(action->text() != QCoreApplication::translate("QPrintPreviewDialog", hidden), hidden);
    }
    // Whatever the print dialog turned the printer to, the report prints on its own paper.
    const QString file = m_bed->filePath("preview.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The printer is set against the report on purpose, to the other orientation and to Letter, so
    // the right paper in the PDF can only come from printTo.
    printer.setPageOrientation(report.orientation == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    preview.printTo(printer);
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo is not installed; the paper of the PDF was not read back");
    QProcess process;
    process.start(pdfinfo, {file});
    QVERIFY(process.waitForFinished(30000));
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    // The page size has brackets in it, "(A4)", which would form a group in the pattern if they
    // were not escaped.
    QVERIFY2(info.contains(QRegularExpression("Page size: +" + QRegularExpression::escape(pageSize))),
             qPrintable(info));
    // The line break after the 1 keeps a count such as 10 from matching.
    QVERIFY2(info.contains(QRegularExpression("Pages: +1\\n")), qPrintable(info));
}

void TestReportEngine::printFromPreviewCanBeStopped_data()
{
    QTest::addColumn<int>("stopAt");  // the page before which "Mégsem" is pressed; -1: never
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<bool>("whole");
    // The callback hears how many pages are done before each page: 0, 1, 2 for three pages. There
    // is no closing call with 3.
    QTest::newRow("printed whole") << -1 << QList<int>{0, 1, 2} << true;
    QTest::newRow("stopped before the second page") << 1 << QList<int>{0, 1} << false;
    // Even the first page can be refused: one question with 0, and nothing is drawn.
    QTest::newRow("stopped before the first page") << 0 << QList<int>{0} << false;
}

// Printing from the preview hears each page before it is drawn and stops when told.
void TestReportEngine::printFromPreviewCanBeStopped()
{
    QFETCH(int, stopAt);
    QFETCH(QList<int>, asked);
    QFETCH(bool, whole);
    QList<QSqlRecord> rows;
    for (int i = 0; i < 120; ++i)
        rows.append(Row({{"g", "A"}, {"name", QString("r%1").arg(i)}, {"n", 1}, {"m", ""}}));
    const LaidOutReport out = LayoutReport(SmallReport(), rows);
    ReportPreview preview(out);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_bed->filePath("nyomtatas.pdf"));
    QList<int> told;
    const bool printed = preview.printTo(printer, [&](int done, int total) {
        told.append(done);
        // A total other than 3 answers false at once, which then shows up as a list of questions
        // that is too short.
        return total == 3 && done != stopAt;
    });
    // The result tells whether the report was printed whole; a stop is told by false, not by an
    // exception.
    QCOMPARE(printed, whole);
    QCOMPARE(told, asked);
}

void TestReportEngine::previewShowsOnePageAtATime()
{
    QList<QSqlRecord> rows;
    for (int i = 0; i < 120; ++i)
        rows.append(Row({{"g", "A"}, {"name", QString("r%1").arg(i)}, {"n", 1}, {"m", ""}}));
    const LaidOutReport out = LayoutReport(SmallReport(), rows);
    QCOMPARE(out.pages.size(), 3);
    ReportPreview preview(out);
    // The box counts pages from 1, as the user reads them, while currentPage counts from 0. They
    // have to follow each other both ways: keys change the box, and the box changes the page.
    auto *pageBox = preview.findChild<QSpinBox *>("ePage");
    QVERIFY(pageBox);
    QCOMPARE(preview.currentPage(), 0);
    QCOMPARE(pageBox->value(), 1);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(pageBox->value(), 2);
    QTest::keyClick(&preview, Qt::Key_End);
    // A page down on the last page stays there and does not turn back to the first.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.currentPage(), 2);
    pageBox->setValue(1);
    QCOMPARE(preview.currentPage(), 0);
    preview.findChild<QAction *>("aUtolsoOldal")->trigger();
    QCOMPARE(preview.currentPage(), 2);
    // The sheet shows the page's texts: drawn, it is not blank paper.
    const double before = preview.zoom();
    preview.findChild<QAction *>("aNagyit")->trigger();
    QVERIFY(preview.zoom() > before);
    QWidget *sheet = preview.findChild<QWidget *>("sheet");
    QVERIFY(sheet);
    // The sheet is drawn into an image that starts white, so any other colour found comes from the
    // drawing.
    QImage image(sheet->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    sheet->render(&image);
    bool ink = false;
    // Every second pixel in both directions is enough to hit the texts, and the search ends at the
    // first one that is not white.
    for (int y = 0; y < image.height() && !ink; y += 2) {
        for (int x = 0; x < image.width() && !ink; x += 2)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(ink);
}

void TestReportEngine::longPreviewOpensOnItsFirstPage()
{
    ReportTestData data(*m_bed);
    // Three times LongReportRows, well over the length from which the preview opens before the
    // layout is finished.
    AddRows(data, 3 * LongReportRows);
    ReportDefinition report = StoredReport();
    // Counted before the calculate hook is set, so these rows do not add to the number of rows
    // read.
    const int pages = int(LayoutReport(report, ReadReportRows(report, Database::Default())).pages.size());
    // The preview is open (printing and saving not yet offered) while rows are still read.
    int read = 0;
    int openAt = 0;
    // Starts at the failing value: if the preview never opened during the reading, the check below
    // would fail instead of passing unnoticed.
    bool offeredEarly = true;
    // Called for each row read, which makes it a probe into the running report: it notes the row
    // at which the preview is first seen and whether printing or saving was already offered then.
    report.calculate = [&](QSqlRecord &) {
        ++read;
        // Null when no modal window is open or when it is of another kind, such as a progress
        // window.
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (preview && openAt == 0) {
            openAt = read;
            offeredEarly = preview->findChild<QAction *>("aPdfMentes")->isEnabled()
                           || preview->findChild<QAction *>("aNyomtat")->isEnabled() || preview->isComplete();
        }
    };
    // When the last page is laid out, the preview has them all and offers printing.
    int shownPages = 0;
    bool offered = false;
    // Has to be set up before RunReport, which does not return until the preview is closed. The
    // first function says when the moment has come, the second looks at the preview and closes it.
    WhenModalShown(
        [](QWidget *modal) {
            auto *preview = qobject_cast<ReportPreview *>(modal);
            return preview && preview->isComplete();
        },
        [&](QWidget *modal) {
            auto *preview = static_cast<ReportPreview *>(modal);
            shownPages = preview->report().pageCount();
            offered = preview->findChild<QAction *>("aPdfMentes")->isEnabled()
                      && preview->findChild<QAction *>("aNyomtat")->isEnabled();
            preview->close();
        });
    RunReport(report, Database::Default(), false);
    // At the end read holds the number of all rows, so the preview has to open in the first half
    // of them.
    QVERIFY2(openAt > 0 && openAt < read / 2,
             qPrintable(QString("opened at row %1 of %2").arg(openAt).arg(read)));
    QVERIFY(!offeredEarly);
    QCOMPARE(shownPages, pages);
    QVERIFY(offered);
}

void TestReportEngine::longPreviewClosedStopsTheLayout()
{
    ReportTestData data(*m_bed);
    AddRows(data, 3 * LongReportRows);
    ReportDefinition report = StoredReport();
    int read = 0;
    int closedAt = 0;
    // Closes the preview from within the reading, as a user would who has seen enough while rows
    // are still coming. The check on closedAt keeps it to a single close.
    report.calculate = [&](QSqlRecord &) {
        ++read;
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (preview && closedAt == 0) {
            closedAt = read;
            preview->close();
        }
    };
    RunReport(report, Database::Default(), false);
    QVERIFY(closedAt > 0);
    // No row is read after the preview closed.
    QCOMPARE(read, closedAt);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestReportEngine::packedPagesGiveTheSamePages()
{
    QList<QSqlRecord> rows;
    // Sixty rows reach a second page, so the first and the last page, which both get the picture
    // below, are different ones. Accented texts and long memos are there to be packed as well.
    for (int i = 0; i < 60; ++i)
        rows.append(Row({{"g", i < 30 ? "Tűzoltó" : "Ősz"},
                         {"name", QString("Árvíztűrő %1").arg(i)},
                         {"n", i},
                         {"m", i % 9 == 0 ? LongMemo(30) : QString()}}));
    LaidOutReport out = LayoutReport(SmallReport(), rows);
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    PageItem picture;
    picture.kind = PageItem::Picture;
    picture.name = "logo";
    // Fractions on purpose: packing may round a position, but by less than the 0.001 mm allowed
    // below.
    picture.rect = QRectF(10.25, 20.5, 12.7, 12.7);
    picture.picture = logo;
    out.pages.first().items.append(picture);
    out.pages.last().items.append(picture);
    // An item whose flags, alignment and size are set while its name and rectangle are left as
    // they are, so that empty values have to survive the packing too.
    PageItem wrapped;
    wrapped.text = "felelősségbiztosítás";
    wrapped.continued = true;
    wrapped.bold = true;
    wrapped.italic = true;
    wrapped.align = Qt::AlignRight;
    wrapped.fontSize = 8;
    out.pages.first().items.append(wrapped);

    // An empty report with the paper and settings of the definition; its pages are then added in
    // packed form only, and pageCount, texts and page have to work from those.
    LaidOutReport packed = ReportFrame(SmallReport());
    for (const ReportPage &page : std::as_const(out.pages))
        packed.packed.append(page);
    QCOMPARE(packed.pageCount(), out.pageCount());
    QCOMPARE(packed.texts(), out.texts());
    for (int p = 0; p < out.pageCount(); ++p) {
        const QList<PageItem> &want = out.pages.at(p).items;
        // The unpacked items are compared one by one and in order, as the order is also the order
        // of drawing.
        const QList<PageItem> got = packed.page(p).items;
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QCOMPARE(got.at(i).kind, want.at(i).kind);
            QCOMPARE(got.at(i).name, want.at(i).name);
            QCOMPARE(got.at(i).text, want.at(i).text);
            QVERIFY(qAbs(got.at(i).rect.left() - want.at(i).rect.left()) < 1e-3);
            QVERIFY(qAbs(got.at(i).rect.top() - want.at(i).rect.top()) < 1e-3);
            QVERIFY(qAbs(got.at(i).rect.width() - want.at(i).rect.width()) < 1e-3);
            QVERIFY(qAbs(got.at(i).rect.height() - want.at(i).rect.height()) < 1e-3);
            QCOMPARE(got.at(i).fontSize, want.at(i).fontSize);
            QCOMPARE(got.at(i).bold, want.at(i).bold);
            QCOMPARE(got.at(i).italic, want.at(i).italic);
            QCOMPARE(got.at(i).continued, want.at(i).continued);
            QCOMPARE(got.at(i).align, want.at(i).align);
            QCOMPARE(got.at(i).picture, want.at(i).picture);
        }
    }
    // A picture shown on several pages is kept once.
    QCOMPARE(packed.page(0).items.last().picture.isNull(), true);
    // Equal pixels would not be enough here: the cache key is the same only for images that share
    // their data. On the first page the picture is the last item but one, because the wrapped text
    // was added after it.
    QCOMPARE(packed.page(0).items.at(packed.page(0).items.size() - 2).picture.cacheKey(),
             packed.page(packed.pageCount() - 1).items.last().picture.cacheKey());
}

// Supplies main with the application object that the preview tests need. The moc output is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
