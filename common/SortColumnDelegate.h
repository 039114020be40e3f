#pragma once

#include <QList>
#include <QStyledItemDelegate>

// The item delegate of a grid with highlighted columns (usually the one it is ordered
// by): cells of those columns get SortHighlightColor as background, every other cell
// the normal base colour.
// Selected cells keep the selection colour, and a background the model gives wins.
class SortColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SortColumnDelegate(QObject *parent = nullptr);

    // The first highlighted column, -1 when none.
    int column() const { return m_columns.isEmpty() ? -1 : m_columns.first(); }
    const QList<int> &columns() const { return m_columns; }
    void setColumn(int column) { m_columns = column < 0 ? QList<int>() : QList<int>{column}; }
    void setColumns(const QList<int> &columns) { m_columns = columns; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QList<int> m_columns;
};
