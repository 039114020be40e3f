#pragma once

#include <QStyledItemDelegate>

// The item delegate of a grid with a highlighted column: cells of that column get
// SortHighlightColor as background, every other cell the normal base colour.
// Selected cells keep the selection colour, and a background the model gives wins.
class SortColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SortColumnDelegate(QObject *parent = nullptr);

    int column() const { return m_column; }
    void setColumn(int column) { m_column = column; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_column = -1;
};
