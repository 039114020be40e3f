#include "Conversions.h"

// A value that is present but cannot be converted counts as blank as well.

QString NullToStr(const QVariant &value, const QString &defaultValue)
{
    if (value.isNull())
        return defaultValue;
    return value.toString();
}

int NullToInt(const QVariant &value, int defaultValue)
{
    if (value.isNull())
        return defaultValue;
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : defaultValue;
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
