/*
 * Checks the grid helpers: the coloured sort column, the record position text and the division of
 * a width among columns. The colour tests show a real table view and read pixels from a grab of
 * it, so they see what was painted and not only what the helper reports. The position text is
 * tested with plain numbers and with a view whose model hands out its rows in chunks. The position
 * and width tests take their inputs and expected results from tables.
 */
#include "GridUtils.h"

#include <QAbstractListModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// A model that hands out its rows in chunks, as a database query model does.
class ChunkedModel : public QAbstractListModel
{
public:
    ChunkedModel(int total, int chunk) : m_total(total), m_chunk(chunk) {}

    // Counts only the rows fetched so far, so whoever needs the full number has to fetch the rest
    // first. A list has no rows below a valid parent.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_loaded;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_loaded < m_total;
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid())
            return;
        // The last chunk may be shorter: 250 rows in chunks of 100 come as 100, 100 and 50.
        const int count = qMin(m_chunk, m_total - m_loaded);
        beginInsertRows(QModelIndex(), m_loaded, m_loaded + count - 1);
        m_loaded += count;
        endInsertRows();
    }

private:
    int m_total;
    int m_chunk;
    // Rows handed out so far; it grows with each fetch up to m_total.
    int m_loaded = 0;
};

class TestGridUtils : public QObject
{
    Q_OBJECT

private slots:
    void highlightPaintsOnlyTheColumn_data();
    void highlightPaintsOnlyTheColumn();
    void highlightMovesWithoutNewDelegate();
    void highlightSeveralColumnsThenOne();
    void selectedCellKeepsSelectionColour();
    void recordPosText_data();
    void recordPosText();
    void recordPosTextOfView_data();
    void recordPosTextOfView();
    void columnWidths_data();
    void columnWidths();
};

namespace {

const int Columns = 4;

// A grid of empty cells (no text to cover the background), shown.
std::unique_ptr<QTableView> makeGrid(QStandardItemModel &model)
{
    // The view only points to the model and does not own it. Callers declare the model before the
    // view, so that the view is destroyed first.
    model.setRowCount(3);
    model.setColumnCount(Columns);
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->resize(500, 200);
    view->setFocusPolicy(Qt::NoFocus);  // the style tints the focused current cell
    view->show();
    return view;
}

// Returns the colour in the middle of a cell. Because the cells are empty, that pixel is
// background and not text. visualRect gives viewport coordinates, which is why the viewport is
// grabbed and not the whole view with its headers; they match image pixels at a device pixel ratio
// of 1.
QColor cellColour(QTableView *view, int row, int column)
{
    const QRect cell = view->visualRect(view->model()->index(row, column));
    const QImage image = view->viewport()->grab().toImage();
    return image.pixelColor(cell.center());
}

} // namespace

void TestGridUtils::highlightPaintsOnlyTheColumn_data()
{
    QTest::addColumn<int>("column");
    for (int column = 0; column < Columns; ++column)
        QTest::addRow("column %d", column) << column;
}

void TestGridUtils::highlightPaintsOnlyTheColumn()
{
    QFETCH(int, column);

    QStandardItemModel model;
    auto view = makeGrid(model);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // -1 means that no column is highlighted, here before the first call.
    QCOMPARE(HighlightedColumn(view.get()), -1);

    HighlightSortColumn(view.get(), column);
    QCOMPARE(HighlightedColumn(view.get()), column);

    const QColor base = view->palette().color(QPalette::Base);
    // With equal colours the loop below could not tell a painted cell from a plain one.
    QVERIFY(base != SortHighlightColor);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int c = 0; c < Columns; ++c) {
            // All 12 cells are read, so paint that spills into a neighbouring column fails as well
            // as a missing highlight.
            QCOMPARE(cellColour(view.get(), row, c), c == column ? SortHighlightColor : base);
        }
    }
}

void TestGridUtils::highlightMovesWithoutNewDelegate()
{
    QStandardItemModel model;
    auto view = makeGrid(model);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    HighlightSortColumn(view.get(), 1);
    // The pointer is kept to show that the second call reuses the delegate the first one left on
    // the view, and only moves the column.
    QAbstractItemDelegate *delegate = view->itemDelegate();
    HighlightSortColumn(view.get(), 3);
    QCOMPARE(view->itemDelegate(), delegate);
    QCOMPARE(HighlightedColumn(view.get()), 3);

    // The old column must be repainted too, not just the new one.
    QCOMPARE(cellColour(view.get(), 0, 1), view->palette().color(QPalette::Base));
    QCOMPARE(cellColour(view.get(), 0, 3), SortHighlightColor);
}

void TestGridUtils::highlightSeveralColumnsThenOne()
{
    QStandardItemModel model;
    auto view = makeGrid(model);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QColor base = view->palette().color(QPalette::Base);

    // A list ordered by two columns shows both; re-sorting by one leaves only it.
    HighlightSortColumns(view.get(), {0, 1});
    QCOMPARE(HighlightedColumns(view.get()), (QList<int>{0, 1}));
    // With several columns highlighted the single-column query gives the first of them.
    QCOMPARE(HighlightedColumn(view.get()), 0);
    for (int c = 0; c < Columns; ++c)
        QCOMPARE(cellColour(view.get(), 0, c), c <= 1 ? SortHighlightColor : base);

    HighlightSortColumn(view.get(), 2);
    QCOMPARE(HighlightedColumns(view.get()), QList<int>{2});
    for (int c = 0; c < Columns; ++c)
        QCOMPARE(cellColour(view.get(), 0, c), c == 2 ? SortHighlightColor : base);

    // A column of -1 clears the highlight.
    HighlightSortColumn(view.get(), -1);
    QCOMPARE(HighlightedColumn(view.get()), -1);
    QCOMPARE(cellColour(view.get(), 0, 2), base);
}

void TestGridUtils::selectedCellKeepsSelectionColour()
{
    QStandardItemModel model;
    auto view = makeGrid(model);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    HighlightSortColumn(view.get(), 2);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The selected cell lies in the highlighted column, so both colours compete for it. The cell
    // in row 0 of the same column is not selected and must keep the highlight.
    view->selectionModel()->select(model.index(1, 2), QItemSelectionModel::ClearAndSelect);

    const QColor colour = cellColour(view.get(), 1, 2);
    const QPalette palette = view->palette();
    // Whether the window is active depends on the platform the test runs on, so the selection
    // colour of either state is accepted.
    QVERIFY2(colour == palette.color(QPalette::Active, QPalette::Highlight)
                 || colour == palette.color(QPalette::Inactive, QPalette::Highlight),
             qPrintable(colour.name()));
    QCOMPARE(cellColour(view.get(), 0, 2), SortHighlightColor);
}

void TestGridUtils::recordPosText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("expected");

    // The text is the number of records, then the current one counted from 1.
    QTest::newRow("third of 25") << 25 << 3 << "25: 3";
    QTest::newRow("empty") << 0 << 0 << "0: 0";
    QTest::newRow("large") << 123456 << 123456 << "123456: 123456";
}

void TestGridUtils::recordPosText()
{
    QFETCH(int, count);
    QFETCH(int, current);
    // QTEST compares the result with the named column of the current data row.
    QTEST(RecordPosText(count, current), "expected");
}

void TestGridUtils::recordPosTextOfView_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("currentRow");  // -1: no current row
    QTest::addColumn<QString>("expected");

    // Rows count from 0 and records from 1: row 2 shows as 3, and no current row (-1) shows as 0.
    QTest::newRow("no current row") << 25 << -1 << "25: 0";
    QTest::newRow("third row") << 25 << 2 << "25: 3";
    // Only 100 of the 250 rows are loaded when the text is asked for; the full 250 must still
    // appear.
    QTest::newRow("rows still to fetch") << 250 << 0 << "250: 1";
    QTest::newRow("empty") << 0 << -1 << "0: 0";
}

void TestGridUtils::recordPosTextOfView()
{
    QFETCH(int, total);
    QFETCH(int, currentRow);

    ChunkedModel model(total, 100);
    model.fetchMore(QModelIndex());  // the first chunk, as a query gives it
    QTableView view;
    view.setModel(&model);
    // The rows used here lie in the first chunk, so their index is valid before the rest is
    // fetched.
    if (currentRow >= 0)
        view.setCurrentIndex(model.index(currentRow, 0));
    QTEST(RecordPosText(&view), "expected");
}

void TestGridUtils::columnWidths_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QList<double>>("shares");
    QTest::addColumn<Rounding>("rounding");
    // The sum of shares that stands for the full room: 1.0 for fractions, 100.0 for per cent.
    QTest::addColumn<double>("whole");
    QTest::addColumn<QList<int>>("widths");

    // 205 x 0.25 is 51.25 and 205 x 0.15 is 30.75; both are cut, to 51 and 30. The shares need not
    // add up to the whole.
    QTest::newRow("fractions, down") << 205 << QList<double>{0.25, 0.15} << Rounding::Down << 1.0
                                     << QList<int>{51, 30};
    // 408 x 0.33 is 134.64 and 408 x 0.67 is 273.36, which round to 135 and 273.
    QTest::newRow("fractions, nearest") << 408 << QList<double>{0.33, 0.67} << Rounding::Nearest
                                        << 1.0 << QList<int>{135, 273};
    // 2.5 becomes 3 and 7.5 becomes 8. Each column is rounded by itself, so the sum (11) may
    // exceed the room (10).
    QTest::newRow("half away from zero") << 10 << QList<double>{0.25, 0.75} << Rounding::Nearest
                                         << 1.0 << QList<int>{3, 8};
    // 100 x 0.29 is 28.999...; 29 per cent of 100 taken whole is 29.
    QTest::newRow("per cent, down, exact") << 100 << QList<double>{29, 71} << Rounding::Down
                                           << 100.0 << QList<int>{29, 71};
    // 685 x 15 / 100 is 102.75 and 685 x 50 / 100 is 342.5, so 103 and 343; the four widths add up
    // to 686.
    QTest::newRow("per cent, nearest") << 685 << QList<double>{15, 50, 20, 15} << Rounding::Nearest
                                       << 100.0 << QList<int>{103, 343, 137, 103};
    // Negative room gives widths of 0, not negative ones.
    QTest::newRow("no room") << -20 << QList<double>{0.5, 0.5} << Rounding::Nearest << 1.0
                             << QList<int>{0, 0};
    QTest::newRow("no columns") << 500 << QList<double>{} << Rounding::Down << 1.0 << QList<int>{};
}

void TestGridUtils::columnWidths()
{
    QFETCH(int, room);
    QFETCH(QList<double>, shares);
    QFETCH(Rounding, rounding);
    QFETCH(double, whole);
    QFETCH(QList<int>, widths);
    QCOMPARE(ColumnWidths(room, shares, rounding, whole), widths);
}

QTEST_MAIN(TestGridUtils)
#include "tst_gridutils.moc"
