#pragma once

#include <QString>
#include <QVariant>

// Null-safe conversions of field values (a null or invalid QVariant is "blank").
QString NullToStr(const QVariant &value, const QString &defaultValue = QString());
// The default also for a value outside the integer's range (never wrapped).
int NullToInt(const QVariant &value, int defaultValue = 0);
qint64 NullToInt64(const QVariant &value, qint64 defaultValue = 0);
double NullToFloat(const QVariant &value, double defaultValue = 0.0);
QString NullToIntText(const QVariant &value);  // decimal integer, "0" when null
QVariant ChooseVar(bool flag, const QVariant &a, const QVariant &b);
