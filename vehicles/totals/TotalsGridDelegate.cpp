/*
 * Decides what text and colours a cost grid cell gets from the kind of its row, which is read from
 * the kind column of the same row. The text rule is a static function without widget state, so
 * code outside the painting can produce the same text as the grid.
 */
#include "totals/TotalsGridDelegate.h"

#include "NumberFormat.h"

#include <QColor>

namespace {

bool IsHeading(int kind)
{
    return kind == 0 || kind == 3;
}

bool IsTotal(int kind)
{
    return kind == 2 || kind == 5;
}

}  // namespace

TotalsGridDelegate::TotalsGridDelegate(int kindColumn, int blockColumn, int amountColumn, QObject *parent)
    : QStyledItemDelegate(parent),
      m_kindColumn(kindColumn),
      m_blockColumn(blockColumn),
      m_amountColumn(amountColumn)
{
}

QString TotalsGridDelegate::CellText(int kind, int column, int blockColumn, int amountColumn,
                                     const QVariant &value)
{
    // Rows of any other kind show all their cells, the block number included.
    const bool special = IsHeading(kind) || IsTotal(kind);
    if (column == blockColumn)
        return special ? QString() : value.toString();
    if (column == amountColumn)
        return IsHeading(kind) ? QString() : FormatMasked(value, IntegerMask);
    return value.toString();
}

void TotalsGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option from the model first; called later, it would overwrite the
    // text, alignment and colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    const int kind = index.siblingAtColumn(m_kindColumn).data().toInt();
    const int column = index.column();
    option->text = CellText(kind, column, m_blockColumn, m_amountColumn, index.data());
    if (column == m_amountColumn)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;

    QColor normal;
    QColor selected;
    // A heading colours only its caption, as its block and amount cells are empty; a total also
    // colours its amount.
    if (IsHeading(kind) && column != m_blockColumn && column != m_amountColumn) {
        normal = QColor(128, 0, 0);
        selected = QColor(255, 255, 0);
    } else if (IsTotal(kind) && column != m_blockColumn) {
        normal = QColor(0, 0, 128);
        selected = QColor(0, 255, 255);
    } else {
        return;
    }
    option->font.setBold(true);
    option->palette.setColor(QPalette::Text, normal);
    option->palette.setColor(QPalette::HighlightedText, selected);
}
