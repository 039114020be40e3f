/*
 * Formats a number by rounding it to text first and then working on the digits; a field value
 * takes the same path unless it is null.
 */
#include "NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString FormatNumber(double value, const QString &pattern)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(pattern.size()) - point - 1;
    QString digits = QString::number(std::abs(value), 'f', decimals);
    QString fraction;
    if (decimals > 0) {
        fraction = QLocale().decimalPoint() + digits.right(decimals);
        // Drops the point too: "1234.50" with two decimals leaves "1234".
        digits.chop(decimals + 1);
    }
    // Goes from right to left so that earlier positions stay valid: "1234567" becomes "1234 567",
    // then "1 234 567".
    for (int pos = int(digits.size()) - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char(' '));
    // A value that rounds to zero is shown without a sign.
    const bool negative = value < 0 && (digits + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative ? QStringLiteral("-") : QString()) + digits + fraction;
}

QString FormatNumber(const QVariant &value, const QString &pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    return FormatNumber(value.toDouble(), pattern);
}
