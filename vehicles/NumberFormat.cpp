#include "NumberFormat.h"

#include <cmath>

namespace {

bool IsDigitPlace(QChar c)
{
    return c == u'#' || c == u'0';
}

// The integer digits laid into the integer part of the mask.
QString LayIntegerPart(const QString &digits, const QString &mask)
{
    QString result;
    int next = digits.size() - 1;  // the digit to place, from the right
    for (int i = mask.size() - 1; i >= 0; --i) {
        const QChar place = mask.at(i);
        if (IsDigitPlace(place)) {
            if (next >= 0)
                result.prepend(digits.at(next--));
            else if (place == u'0')
                result.prepend(u'0');
        } else if (next >= 0) {
            result.prepend(place);
        }
    }
    if (next >= 0)
        result.prepend(digits.left(next + 1));
    return result;
}

}  // namespace

QString FormatMasked(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return QString();

    const int point = mask.indexOf(u'.');
    const QString integerMask = point < 0 ? mask : mask.left(point);
    int decimals = 0;
    if (point >= 0) {
        for (QChar c : mask.mid(point + 1))
            decimals += IsDigitPlace(c) ? 1 : 0;
    }

    const QString plain = QString::number(std::fabs(number), 'f', decimals);
    const int plainPoint = plain.indexOf(u'.');
    const QString integerDigits = plainPoint < 0 ? plain : plain.left(plainPoint);
    const QString fraction = plainPoint < 0 ? QString() : plain.mid(plainPoint + 1);

    // "0" as the integer part counts as no digit, so "##0" still shows one zero
    // and "###" shows nothing before the decimals.
    QString text = LayIntegerPart(integerDigits == u"0" ? QString() : integerDigits, integerMask);
    if (decimals > 0)
        text += DisplayDecimalSeparator + fraction;

    const bool isZero = plain.count(u'0') + (plainPoint < 0 ? 0 : 1) == plain.size();
    if (number < 0 && !isZero)
        text.prepend(u'-');
    return text;
}
