/*
 * Chooses a cell's background brush while its style option is being prepared for painting.
 */
#include "SortColumnDelegate.h"

#include "GridUtils.h"

SortColumnDelegate::SortColumnDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

void SortColumnDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const
{
    // Must run first: it puts the model's background into the brush tested next.
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->backgroundBrush.style() != Qt::NoBrush)
        return;
    if (m_columns.contains(index.column()))
        option->backgroundBrush = SortHighlightColor;
    else
        option->backgroundBrush = option->palette.brush(QPalette::Base);
}
