#include "Conversions.h"

#include <cmath>
#include <limits>

// A value that is present but cannot be converted counts as blank as well.

QString NullToStr(const QVariant &value, const QString &defaultValue)
{
    if (value.isNull())
        return defaultValue;
    return value.toString();
}

namespace {

// The whole number a value holds when it lies within [min, max]; false for a blank, a
// text that is no integer and a number outside the range. Floating values round to
// the nearest integer.
bool ToInteger(const QVariant &value, qint64 min, qint64 max, qint64 &result)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The bounds as doubles: min is exact, max + 0.5 rounds up to 2^63 for int64.
        if (!std::isfinite(d) || d < double(min) - 0.5 || d >= double(max) + 0.5)
            return false;
        result = qRound64(d);
        return result >= min && result <= max;
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(max))
            return false;
        result = qint64(u);
        return result >= min;
    }
    default: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v < min || v > max)
            return false;
        result = v;
        return true;
    }
    }
}

}  // namespace

int NullToInt(const QVariant &value, int defaultValue)
{
    qint64 result = 0;
    if (!ToInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), result))
        return defaultValue;
    return int(result);
}

qint64 NullToInt64(const QVariant &value, qint64 defaultValue)
{
    qint64 result = 0;
    if (!ToInteger(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), result))
        return defaultValue;
    return result;
}

double NullToFloat(const QVariant &value, double defaultValue)
{
    if (value.isNull())
        return defaultValue;
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok ? result : defaultValue;
}

QString NullToIntText(const QVariant &value)
{
    return QString::number(NullToInt(value, 0));
}

QVariant ChooseVar(bool flag, const QVariant &a, const QVariant &b)
{
    return flag ? a : b;
}
