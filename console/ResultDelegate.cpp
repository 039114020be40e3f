/*
 * Writes non-null doubles through FormatPlainNumber and leaves the rest, null doubles included, to
 * Qt.
 */
#include "ResultDelegate.h"

#include "NumberFormat.h"

QString ResultDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.typeId() == QMetaType::Double && !value.isNull())
        return FormatPlainNumber(value, false);
    return QStyledItemDelegate::displayText(value, locale);
}
