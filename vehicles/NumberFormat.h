#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

// Display masks of the lists: amounts, odometer readings and kilometres as whole
// numbers, litres, unit prices and norms with two decimals. Thousands are separated
// by blanks.
inline constexpr const char *IntegerMask = "### ### ##0";
inline constexpr const char *DecimalMask = "### ### ##0.00";
// The decimal point of a mask is shown as the Hungarian decimal comma.
inline constexpr QChar DisplayDecimalSeparator = u',';

// Formats a number by a mask of digit places ('#' optional, '0' always shown) and
// literal characters (the blanks). Digits are placed from the decimal point
// leftwards; a literal is written only when a digit stands left of it, so there are
// no leading blanks; digits beyond the mask go in front. The number of places after
// the mask's '.' gives the decimals (rounded). A null value, or one that is not a
// number, gives an empty text.
QString FormatMasked(const QVariant &value, const QString &mask);
