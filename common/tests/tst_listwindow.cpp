#include "GridUtils.h"
#include "ListWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// A list window as the real ones build it: a record grid over a model and the
// status bar below it.
class SampleList : public ListWindow
{
public:
    explicit SampleList(int rows)
    {
        m_model.setRowCount(rows);
        m_model.setColumnCount(3);
        auto *layout = new QVBoxLayout(this);
        m_grid = NewRecordGrid(this, QStringLiteral("grdMinta"));
        m_grid->setModel(&m_model);
        layout->addWidget(m_grid, 1);
        m_position = AddRecordStatusBar(this, layout);
        followPosition(&m_model);
    }
    QStandardItemModel &model() { return m_model; }
    void moveTo(int row, int column) { setCurrentCell(row, m_model.rowCount(), column); }

private:
    QStandardItemModel m_model;
};

}  // namespace

class TestListWindow : public QObject
{
    Q_OBJECT

private slots:
    void setCurrentCell_data();
    void setCurrentCell();
    void positionFollowsGridAndModel();
};

void TestListWindow::setCurrentCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("status");

    QTest::newRow("inside") << 5 << 2 << 1 << 2 << "5: 3";
    QTest::newRow("past the end: last row") << 5 << 9 << 0 << 4 << "5: 5";
    QTest::newRow("before the start: first row") << 5 << -1 << 2 << 0 << "5: 1";
    QTest::newRow("empty list: no current row") << 0 << 0 << 0 << -1 << "0: 0";
}

void TestListWindow::setCurrentCell()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    SampleList list(rows);
    list.moveTo(row, column);
    QTEST(list.currentRow(), "currentRow");
    QTEST(list.statusText(), "status");
    QCOMPARE(list.findChild<QLabel *>(QStringLiteral("lblPozicio"))->text(), list.statusText());
    if (rows > 0)
        QCOMPARE(list.grid()->currentIndex().column(), column);
    QVERIFY(list.searchBox() == nullptr);
}

void TestListWindow::positionFollowsGridAndModel()
{
    SampleList list(3);
    list.moveTo(0, 0);
    QCOMPARE(list.statusText(), QString("3: 1"));
    list.grid()->setCurrentIndex(list.model().index(2, 0));
    QCOMPARE(list.statusText(), QString("3: 3"));
    list.model().appendRow(QList<QStandardItem *>{new QStandardItem("d")});
    QCOMPARE(list.statusText(), QString("4: 3"));
    list.model().removeRows(0, 1);
    QCOMPARE(list.statusText(), QString("3: 2"));
    list.model().clear();
    QCOMPARE(list.statusText(), QString("0: 0"));
}

QTEST_MAIN(TestListWindow)
#include "tst_listwindow.moc"
