#include "NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Digits beyond the mask go in front, grouped by threes with the mask's leftmost
    // separator when it groups at all ("2 197 022 310" by "### ### ##0").
    if (next < 0)
        return result;
    const auto separator = std::find_if_not(mask.cbegin(), mask.cend(), IsDigitPlace);
    const bool grouped = separator != mask.cend();
    for (int count = 0; next >= 0; ++count) {
        const bool groupStart = count % 3 == 0 && (count > 0 || IsDigitPlace(mask.at(0)));
        if (grouped && groupStart)
            result.prepend(*separator);
        result.prepend(digits.at(next--));
    }
    return result;
}

// From here up a double holds no more integer digits than its 15 significant ones.
constexpr double WrittenOutFrom = 1e15;

// The digits of a large magnitude (at least WrittenOutFrom) written out: its 15
// significant digits and zeros, or, where those would round beyond the largest
// double (1.7976931348623157e308 to 1.79769313486232e308), the shortest digits that
// read back as it. Never the noise of the binary value's exact expansion.
QString WrittenOut(double magnitude)
{
    QString text = QString::number(magnitude, 'g', 15);
    bool ok = false;
    if (!std::isfinite(QLocale::c().toDouble(text, &ok)) || !ok)
        text = QString::number(magnitude, 'g', QLocale::FloatingPointShortest);
    const int e = int(text.indexOf(u'e'));
    if (e < 0)
        return text;
    QString digits = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    const int point = int(digits.indexOf(u'.'));
    const int fractionDigits = point < 0 ? 0 : int(digits.size()) - point - 1;
    digits.remove(u'.');
    return digits + QString(qMax(0, exponent - fractionDigits), u'0');
}

// The significant digits of a number written out without an exponent: its digits
// from the first one that is not 0.
int SignificantDigits(const QString &text)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c.isDigit() && (digits > 0 || c != u'0'))
            ++digits;
    }
    return digits;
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

    const QString plain = std::fabs(number) >= WrittenOutFrom
                              ? WrittenOut(std::fabs(number))
                                    + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString())
                              : QString::number(std::fabs(number), 'f', decimals);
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

QString FormatPlainNumber(const QVariant &value, bool integer)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    if (integer) {
        const qlonglong number = value.toLongLong(&ok);
        if (ok)
            return QString::number(number);
    }
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return QString();
    if (std::fabs(number) >= WrittenOutFrom)
        return (number < 0 ? QStringLiteral("-") : QString()) + WrittenOut(std::fabs(number));
    if (integer)
        return QString::number(std::llround(number));
    // A whole number below 10^15 (most amounts and readings) has no more than 15
    // digits: written as a whole number, as the 15 digits below would write it.
    if (number == std::trunc(number) && std::abs(number) < 1e15 && (number != 0 || !std::signbit(number)))
        return QString::number(qlonglong(number));
    // The shortest digits that read back as the number are what 15 significant
    // digits give when there are no more than 15 of them (decimals of 15 digits lie
    // further apart than doubles do), and far quicker to find.
    QString text = QString::number(number, 'f', QLocale::FloatingPointShortest);
    if (SignificantDigits(text) <= 15) {
        text.replace(u'.', DisplayDecimalSeparator);
        return text;
    }
    // 15 significant digits: what a double holds of a decimal number, without the
    // noise of binary fractions (38.4 * 612.9 is 23535.36, not 23535.359999999997).
    text = QString::number(number, 'g', 15);
    // Never an exponent ("1e-06"), which no box takes back: the same digits written
    // out (the 15-digit value reads back exactly, so its shortest form is those digits).
    if (text.contains(u'e'))
        text = QString::number(text.toDouble(), 'f', QLocale::FloatingPointShortest);
    text.replace(u'.', DisplayDecimalSeparator);
    return text;
}

QString FormatEditNumber(const QVariant &value, const QString &mask, bool integer)
{
    if (mask.isEmpty())
        return FormatPlainNumber(value, integer);
    if (integer)
        return FormatMasked(value, mask);
    // The decimals the value has beyond the mask's are kept.
    const QString shortest = FormatPlainNumber(value, false);
    const int point = shortest.indexOf(DisplayDecimalSeparator);
    const int maskPoint = mask.indexOf(u'.');
    int maskDecimals = 0;
    if (maskPoint >= 0) {
        for (QChar c : mask.mid(maskPoint + 1))
            maskDecimals += IsDigitPlace(c) ? 1 : 0;
    }
    if (point < 0 || shortest.size() - point - 1 <= maskDecimals)
        return FormatMasked(value, mask);
    const double number = value.toDouble();
    QString text = FormatMasked(std::trunc(number), maskPoint < 0 ? mask : mask.left(maskPoint));
    if (number < 0 && !text.startsWith(u'-'))
        text.prepend(u'-');
    return text + shortest.mid(point);
}

bool IsNumberBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

QString WithoutNumberBlanks(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (QChar c : text) {
        if (!IsNumberBlank(c))
            plain.append(c);
    }
    return plain;
}

QVariant ParseNumber(const QString &text, bool integer)
{
    QString plain = WithoutNumberBlanks(text.trimmed());
    if (plain.isEmpty())
        return QVariant(integer ? QMetaType(QMetaType::Int) : QMetaType(QMetaType::Double));
    // Only a sign, digits and (for floating point) one decimal separator.
    int separators = 0;
    int digits = 0;
    for (int i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if ((c == u'+' || c == u'-') && i == 0)
            continue;
        else if (!integer && (c == u',' || c == u'.'))
            ++separators;
        else
            return QVariant();
    }
    if (digits == 0 || separators > 1)
        return QVariant();
    if (plain.startsWith(u'+'))
        plain.remove(0, 1);
    bool ok = false;
    if (integer) {
        const qlonglong value = QLocale::c().toLongLong(plain, &ok);
        if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            return QVariant();
        return QVariant(int(value));
    }
    plain.replace(u',', u'.');
    // "5." and ".5" are numbers too.
    if (plain.endsWith(u'.'))
        plain.chop(1);
    if (plain.startsWith(u'.') || plain.startsWith(QLatin1String("-.")))
        plain.insert(plain.indexOf(u'.'), u'0');
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return QVariant();
    return QVariant(value);
}
