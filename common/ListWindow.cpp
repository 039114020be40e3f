#include "ListWindow.h"

#include "GridUtils.h"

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
