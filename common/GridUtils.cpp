/*
 * Sets up and serves the grids of list windows: it builds the grid and its status bar, marks the
 * sorted columns, shares out column widths and composes the position text. The functions keep no
 * state of their own; the highlighted columns are held by the grid's item delegate, which
 * HighlightSortColumns installs or updates and the HighlightedColumn functions read back.
 */
#include "GridUtils.h"

#include <QHeaderView>

#include <QStatusBar>

#include <QLabel>

#include <QBoxLayout>

#include "SortColumnDelegate.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <cmath>

void HighlightSortColumn(QTableView *grid, int column)
{
    HighlightSortColumns(grid, column < 0 ? QList<int>() : QList<int>{column});
}

void HighlightSortColumns(QTableView *grid, const QList<int> &columns)
{
    if (!grid)
        return;
    auto *delegate = qobject_cast<SortColumnDelegate *>(grid->itemDelegate());
    // Any delegate of another type is replaced here. setItemDelegate takes no ownership, hence the
    // grid passed to the constructor.
    if (!delegate) {
        delegate = new SortColumnDelegate(grid);
        grid->setItemDelegate(delegate);
    }
    delegate->setColumns(columns);
    grid->viewport()->update();
}

int HighlightedColumn(const QTableView *grid)
{
    const auto *delegate = grid ? qobject_cast<SortColumnDelegate *>(grid->itemDelegate()) : nullptr;
    return delegate ? delegate->column() : -1;
}

QList<int> HighlightedColumns(const QTableView *grid)
{
    const auto *delegate = grid ? qobject_cast<SortColumnDelegate *>(grid->itemDelegate()) : nullptr;
    return delegate ? delegate->columns() : QList<int>();
}

QString RecordPosText(int recordCount, int currentRecord)
{
    return QStringLiteral("%1: %2").arg(recordCount).arg(currentRecord);
}

QString RecordPosText(QAbstractItemView *view)
{
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return RecordPosText(0, 0);
    const QModelIndex root = view->rootIndex();
    // A model that loads in portions counts only the rows fetched so far, so the rest is fetched
    // before rowCount is read.
    while (model->canFetchMore(root))
        model->fetchMore(root);
    const QModelIndex current = view->currentIndex();
    return RecordPosText(model->rowCount(root), current.isValid() ? current.row() + 1 : 0);
}

QList<int> ColumnWidths(int room, const QList<double> &shares, Rounding rounding, double whole)
{
    QList<int> widths;
    widths.reserve(shares.size());
    for (double share : shares) {
        const double exact = room * share / whole;
        // Each width is rounded on its own, so the sum can miss room: 101 pixels in two shares of
        // 0.5 are 50.5 each, giving 50 + 50 = 100 with Down and 51 + 51 = 102 with Nearest.
        const long width = rounding == Rounding::Down ? static_cast<long>(exact) : std::lround(exact);
        widths.append(static_cast<int>(qMax(0L, width)));
    }
    return widths;
}

QLabel *AddRecordStatusBar(QWidget *window, QBoxLayout *layout)
{
    auto *status = new QStatusBar(window);
    status->setObjectName(QStringLiteral("sbAllapot"));
    status->setSizeGripEnabled(false);
    auto *position = new QLabel(status);
    position->setObjectName(QStringLiteral("lblPozicio"));
    position->setAlignment(Qt::AlignCenter);
    position->setMinimumWidth(100);
    status->addWidget(position);
    auto *second = new QLabel(status);
    second->setObjectName(QStringLiteral("lblAllapot"));
    // The stretch gives this panel the width the first one leaves.
    status->addWidget(second, 1);
    layout->addWidget(status);
    return position;
}

QTableView *NewRecordGrid(QWidget *parent, const QString &objectName)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSortingEnabled(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}
