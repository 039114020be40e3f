/*
 * Judges typed numbers in two steps: a pattern rejects characters that cannot form a number, then
 * ParseNumber() tells whether the text is complete.
 */
#include "NumberValidator.h"

#include "NumberFormat.h"

#include <QRegularExpression>

NumberValidator::NumberValidator(bool integer, QObject *parent)
    : QValidator(parent), m_integer(integer)
{
}

QValidator::State NumberValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    return Check(input, m_integer);
}

QValidator::State NumberValidator::Check(const QString &text, bool integer)
{
    static const QRegularExpression IntegerChars(
        QStringLiteral("\\A[+-]?[0-9]{0,%1}\\z").arg(IntegerDigits));
    static const QRegularExpression FloatChars(QStringLiteral("\\A[+-]?[0-9]*([.,][0-9]*)?\\z"));
    const QString plain = WithoutNumberBlanks(text);
    if (!(integer ? IntegerChars : FloatChars).match(plain).hasMatch())
        return Invalid;
    // An empty text parses to a null but valid QVariant, so it is Acceptable; "3000000000" fits
    // ten digits but not 32 bits, so it is Intermediate.
    return ParseNumber(plain, integer).isValid() ? Acceptable : Intermediate;
}
