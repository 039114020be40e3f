#include "BrowserGridDelegate.h"

BrowserGridDelegate::BrowserGridDelegate(QObject *parent) : SortColumnDelegate(parent)
{
}

void BrowserGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    SortColumnDelegate::initStyleOption(option, index);
    if (m_numericColumns.contains(index.column()))
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
