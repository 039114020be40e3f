#pragma once

#include <QString>
#include <QVariant>

// Number display patterns such as "### ### ##0" and "### ### ##0.00": the digits
// are grouped by threes with blanks, the number of 0/# after the point gives the
// decimals (rounded), and the decimal separator is the locale's. No leading blanks.
QString FormatNumber(double value, const QString &pattern);
// The same for a field value; a null value gives an empty text.
QString FormatNumber(const QVariant &value, const QString &pattern);

inline const QString IntegerMask = QStringLiteral("### ### ##0");
inline const QString DecimalMask = QStringLiteral("### ### ##0.00");
