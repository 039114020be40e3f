#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the cost grid by their kind (tipus): headings (0, 3) show only
// their caption, bold dark red (yellow when selected); section totals (2, 5) show
// caption and amount bold navy (aqua when selected); amounts use "### ### ##0".
class TotalsGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TotalsGridDelegate(int kindColumn, int blockColumn, int amountColumn, QObject *parent = nullptr);

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    // What the grid shows in a cell of a row of the given kind.
    static QString CellText(int kind, int column, int blockColumn, int amountColumn,
                            const QVariant &value);

private:
    int m_kindColumn;
    int m_blockColumn;
    int m_amountColumn;
};
