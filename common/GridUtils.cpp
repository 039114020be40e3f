#include "GridUtils.h"

#include <QHeaderView>

#include <QStatusBar>

#include <QLabel>

#include <QBoxLayout>

#include "SortColumnDelegate.h"

#include <QAbstractItemModel>
#include <QTableView>

void HighlightSortColumn(QTableView *grid, int column)
{
    if (!grid)
        return;
    auto *delegate = qobject_cast<SortColumnDelegate *>(grid->itemDelegate());
    if (!delegate) {
        delegate = new SortColumnDelegate(grid);
        grid->setItemDelegate(delegate);
    }
    delegate->setColumn(column);
    grid->viewport()->update();
}

int HighlightedColumn(const QTableView *grid)
{
    const auto *delegate = grid ? qobject_cast<SortColumnDelegate *>(grid->itemDelegate()) : nullptr;
    return delegate ? delegate->column() : -1;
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
    while (model->canFetchMore(root))
        model->fetchMore(root);
    const QModelIndex current = view->currentIndex();
    return RecordPosText(model->rowCount(root), current.isValid() ? current.row() + 1 : 0);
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
