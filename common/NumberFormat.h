#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

// How the program writes and reads numbers: a blank as thousands separator and a
// decimal comma ("12 500", "7,50"). Typing accepts a comma or a point and ignores
// thousands blanks.

// Display masks: amounts, odometer readings and kilometres as whole numbers, litres,
// unit prices and norms with two decimals. Thousands are separated by blanks.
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

// A number of a field without a display mask: an integer as its digits ("2018"), a
// floating point number in its shortest form with a decimal comma ("1,125"), to 15
// significant digits and never with an exponent ("0,000001").
QString FormatPlainNumber(const QVariant &value, bool integer);

// A number as an edit box shows it: the mask's grouping and at least its decimals,
// more when the value has them, so that a box never hides part of a stored value
// ("7,50", "1,1234567", "12 500"). Without a mask, FormatPlainNumber.
QString FormatEditNumber(const QVariant &value, const QString &mask, bool integer);

// Thousands blanks that typing and pasting may bring: space, no-break space and
// narrow no-break space.
bool IsNumberBlank(QChar c);
QString WithoutNumberBlanks(const QString &text);

// The largest number of digits an integer field (32-bit signed) can hold.
inline constexpr int IntegerDigits = 10;

// The typed text as a value: an empty text gives a null value of the type (Int or
// Double); a text that is no number of the type (a lone sign, an integer beyond the
// 32-bit range, letters) gives an invalid QVariant. A sign, a comma or a point as
// decimal separator and thousands blanks are accepted.
QVariant ParseNumber(const QString &text, bool integer);
