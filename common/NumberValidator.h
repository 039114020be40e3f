#pragma once

#include <QValidator>

// The one typing rule of a numeric field: the characters that can form a number of
// the field's type and size, a sign included. Integer (32-bit): an optional sign
// and at most ten digits; floating point: an optional sign, digits and one decimal
// separator, comma or point. Thousands blanks are allowed and ignored. A text that
// is still no number (a lone sign, an integer beyond the range) is Intermediate: the
// box refuses it when it is left.
class NumberValidator : public QValidator
{
    Q_OBJECT
public:
    NumberValidator(bool integer, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // validate() without a box, for tests and callers that check a whole text.
    static State Check(const QString &text, bool integer);

private:
    bool m_integer;
};
