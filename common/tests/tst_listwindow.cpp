/*
 * Puts a small window derived from ListWindow through its paces and checks what shows up in the
 * grid, the status text, the search box and the title highlight. SampleList owns the model, hands
 * it to buildList() and records the calls that come back through its overrides, so a test acts on
 * the real widgets and then reads those records. Each test builds its own window. The bed is
 * shared through the test class: init() makes it before the window exists, and cleanup() drops it
 * afterwards.
 */
#include "GridUtils.h"
#include "ListWindow.h"
#include "TestBed.h"
#include "TestHelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <stdexcept>

namespace {

// A list window built on the base's shape: tool bar, search panel, grid over a
// model and the status bar. It records what the base hands on to it.
class SampleList : public ListWindow
{
public:
    explicit SampleList(int rows, bool withSearch = true)
    {
        // Rows and columns are set without items: the tests need counts and valid indexes, not
        // cell contents.
        m_model.setRowCount(rows);
        m_model.setColumnCount(3);
        m_close = new QAction(QStringLiteral("Bezár"), this);
        m_close->setObjectName(QStringLiteral("aBezar"));
        // The initializer is positional: tool bar, its actions, search panel, search box, caption
        // text, caption label, grid. partsOfTheWindow() finds the widgets by these names; with an
        // empty search box name it expects searchBox() to be null.
        buildList({QStringLiteral("tbMinta"), {m_close}, QStringLiteral("pnlMinta"),
                   withSearch ? QStringLiteral("edKeres") : QString(), QStringLiteral("Minták  "),
                   QStringLiteral("lblCim"), QStringLiteral("grdMinta")},
                  &m_model);
    }
    QStandardItemModel &model() { return m_model; }
    // Hands row on unclamped with the current row count, so limiting it to the list is left to
    // setCurrentCell().
    void moveTo(int row, int column) { setCurrentCell(row, m_model.rowCount(), column); }
    void sortBy(int column, bool fails)
    {
        // The callback does the ordering; throwing from it plays the part of an order that is
        // refused.
        sortByTitle(column, [fails] {
            if (fails)
                throw std::runtime_error("order refused");
        });
    }

    QStringList searches;
    QList<int> clickedTitles;
    int fits = 0;
    QAction *m_close = nullptr;

protected:
    void search(const QString &text) override { searches << text; }
    void titleClicked(int column) override
    {
        // Recorded first, then passed on, because the override would otherwise replace the base's
        // own handling of the click.
        clickedTitles << column;
        ListWindow::titleClicked(column);
    }
    // Counts calls and leaves the column widths alone.
    void fitColumns() override { ++fits; }

private:
    // Destroyed before the base window and its grid; a Qt view falls back to an empty model when
    // its model goes away.
    QStandardItemModel m_model;
};

}  // namespace

class TestListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setCurrentCell_data();
    void setCurrentCell();
    void positionFollowsGridAndModel();
    void partsOfTheWindow_data();
    void partsOfTheWindow();
    void typingSearches();
    void titleClickReachesWindowAndFocusesSearch();
    void sortByTitle_data();
    void sortByTitle();
    void gridResizeFitsColumns();

private:
    // Qt Test runs init() and cleanup() around each data row, so errors counted in one row do not
    // carry over to the next.
    std::unique_ptr<TestBed> m_bed;
};

void TestListWindow::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
}

void TestListWindow::cleanup()
{
    m_bed.reset();
}

void TestListWindow::setCurrentCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("status");

    // The status reads "row count: current row", with the row counted from 1: row index 2 of 5
    // gives "5: 3".
    QTest::newRow("inside") << 5 << 2 << 1 << 2 << "5: 3";
    QTest::newRow("past the end: last row") << 5 << 9 << 0 << 4 << "5: 5";
    QTest::newRow("before the start: first row") << 5 << -1 << 2 << 0 << "5: 1";
    // With no rows the current row is -1, which the one-based status shows as 0.
    QTest::newRow("empty list: no current row") << 0 << 0 << 0 << -1 << "0: 0";
}

void TestListWindow::setCurrentCell()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    SampleList list(rows, false);
    list.moveTo(row, column);
    QTEST(list.currentRow(), "currentRow");
    QTEST(list.statusText(), "status");
    QCOMPARE(list.findChild<QLabel *>(QStringLiteral("lblPozicio"))->text(), list.statusText());
    // An empty grid has no valid current index, so there is no column to compare.
    if (rows > 0)
        QCOMPARE(list.grid()->currentIndex().column(), column);
}

void TestListWindow::positionFollowsGridAndModel()
{
    SampleList list(3);
    list.moveTo(0, 0);
    QCOMPARE(list.statusText(), QString("3: 1"));
    list.grid()->setCurrentIndex(list.model().index(2, 0));
    QCOMPARE(list.statusText(), QString("3: 3"));
    // The current row stays put while the count grows, so the status has to follow the model as
    // well as the grid's selection.
    list.model().appendRow(QList<QStandardItem *>{new QStandardItem("d")});
    QCOMPARE(list.statusText(), QString("4: 3"));
    // Removing the first row shifts the current one from index 2 to 1, hence "3: 2".
    list.model().removeRows(0, 1);
    QCOMPARE(list.statusText(), QString("3: 2"));
    list.model().clear();
    QCOMPARE(list.statusText(), QString("0: 0"));
}

void TestListWindow::partsOfTheWindow_data()
{
    QTest::addColumn<bool>("withSearch");
    QTest::newRow("with search box") << true;
    QTest::newRow("without search box") << false;
}

void TestListWindow::partsOfTheWindow()
{
    QFETCH(bool, withSearch);
    SampleList list(2, withSearch);

    auto *tools = list.findChild<QToolBar *>(QStringLiteral("tbMinta"));
    QVERIFY(tools);
    QCOMPARE(tools->actions(), QList<QAction *>{list.m_close});
    QCOMPARE(tools->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(list.findChild<QWidget *>(QStringLiteral("pnlMinta")));
    auto *caption = list.findChild<QLabel *>(QStringLiteral("lblCim"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Minták  "));
    QVERIFY(caption->font().bold());
    // Tests the one flag, so the vertical alignment may be anything.
    QVERIFY(caption->alignment() & Qt::AlignRight);
    QCOMPARE(list.grid()->objectName(), QStringLiteral("grdMinta"));
    QCOMPARE(list.grid()->model(), &list.model());
    QVERIFY(list.grid()->horizontalHeader()->sectionsClickable());
    QCOMPARE(list.layout()->contentsMargins(), QMargins());
    QCOMPARE(list.searchBox() != nullptr, withSearch);
    if (withSearch)
        QCOMPARE(list.searchBox()->objectName(), QStringLiteral("edKeres"));
}

void TestListWindow::typingSearches()
{
    SampleList list(3);
    QVERIFY(ShowActive(list));
    QTest::keyClicks(list.searchBox(), QStringLiteral("ab"));
    QCOMPARE(list.searches, (QStringList{"a", "ab"}));
    // A search character typed in the grid starts the search in the box.
    list.grid()->setFocus();
    QTest::keyClicks(list.grid(), QStringLiteral("x"));
    // The typed character replaces the earlier "ab"; appending would have given "abx".
    QCOMPARE(list.searchBox()->text(), QStringLiteral("x"));
    QCOMPARE(list.searches.last(), QStringLiteral("x"));
}

void TestListWindow::titleClickReachesWindowAndFocusesSearch()
{
    SampleList list(3);
    QVERIFY(ShowActive(list));
    // Focus starts in the grid, so finding it in the search box later proves that the click moved
    // it.
    list.grid()->setFocus();
    QHeaderView *header = list.grid()->horizontalHeader();
    // Aims 5 pixels inside the left edge of section 1, at half height, in the coordinates of the
    // header's viewport.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(list.clickedTitles, QList<int>{1});
    QTRY_VERIFY(list.searchBox()->hasFocus());
}

void TestListWindow::sortByTitle_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<int>("errors");
    QTest::newRow("sorted: the title is highlighted") << false << 2 << 0;
    QTest::newRow("refused: reported, the old title stays") << true << 0 << 1;
}

void TestListWindow::sortByTitle()
{
    QFETCH(bool, fails);
    SampleList list(3);
    QVERIFY(ShowActive(list));
    // Gives the refused case an old title to keep: the highlight stays on 0 there and moves to 2
    // when the sort succeeds.
    HighlightSortColumn(list.grid(), 0);
    list.grid()->setFocus();
    list.sortBy(2, fails);
    QTEST(HighlightedColumn(list.grid()), "highlighted");
    // The exception must not escape sortByTitle(); it has to end up as one error in the bed.
    QTEST(int(m_bed->errors.size()), "errors");
    QTRY_VERIFY(list.searchBox()->hasFocus());
}

void TestListWindow::gridResizeFitsColumns()
{
    SampleList list(3);
    list.resize(400, 300);
    list.show();
    QTRY_VERIFY(list.fits > 0);
    // The number of resize events during showing is not fixed, so the test compares against a
    // count taken here, not an exact figure.
    const int before = list.fits;
    list.resize(600, 300);
    QTRY_VERIFY(list.fits > before);
}

QTEST_MAIN(TestListWindow)
#include "tst_listwindow.moc"
