#include "ListWindow.h"

#include "GridUtils.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

ListWindow::ListWindow(QWidget *parent) : QDialog(parent) {}

int ListWindow::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString ListWindow::statusText() const
{
    return m_position->text();
}

void ListWindow::updateStatus()
{
    m_position->setText(RecordPosText(m_grid));
}

void ListWindow::followPosition(QAbstractItemModel *model)
{
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &ListWindow::updateStatus);
    connect(model, &QAbstractItemModel::modelReset, this, &ListWindow::updateStatus);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListWindow::updateStatus);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ListWindow::updateStatus);
}

void ListWindow::setCurrentCell(int row, int rowCount, int column)
{
    if (rowCount == 0) {
        m_grid->setCurrentIndex(QModelIndex());
    } else {
        const QModelIndex index = m_grid->model()->index(qBound(0, row, rowCount - 1), column);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    }
    updateStatus();
}
