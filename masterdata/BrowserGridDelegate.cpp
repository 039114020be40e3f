/*
 * Turns lookup keys and numbers into display text by column; when painting, initStyleOption takes
 * the text of both column kinds from cellText.
 */
#include "BrowserGridDelegate.h"

#include "NumberFormat.h"

BrowserGridDelegate::BrowserGridDelegate(QObject *parent) : SortColumnDelegate(parent)
{
}

QString BrowserGridDelegate::cellText(int column, const QVariant &value) const
{
    const auto lookup = m_lookupColumns.constFind(column);
    // A null would convert to 0 and be looked up as key 0, so it is caught first; a key without an
    // entry gives an empty string.
    if (lookup != m_lookupColumns.constEnd())
        return value.isNull() ? QString() : lookup->value(value.toLongLong());
    const auto field = m_numericColumns.constFind(column);
    if (field == m_numericColumns.constEnd())
        return value.toString();
    if (!field->mask.isEmpty())
        return FormatMasked(value, field->mask);
    return FormatPlainNumber(value, field->type != FieldType::Float);
}

void BrowserGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    // Goes first, since the base class fills the option and could otherwise overwrite the text and
    // alignment set below.
    SortColumnDelegate::initStyleOption(option, index);
    if (m_lookupColumns.contains(index.column())) {
        option->text = cellText(index.column(), index.data(Qt::DisplayRole));
    } else if (m_numericColumns.contains(index.column())) {
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        option->text = cellText(index.column(), index.data(Qt::DisplayRole));
    }
}
