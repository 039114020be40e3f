#pragma once

#include "Schema.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>

// A text box for a numeric field. It takes only what can form a number of the
// field's type (integer: digits after an optional sign; floating point: also one
// decimal separator, comma or point). A text that still does not convert (a lone
// sign, a number out of range) is refused when the focus leaves the box: the error
// goes to the program-wide handler and the focus comes back.
class NumericEdit : public QLineEdit
{
    Q_OBJECT
public:
    NumericEdit(FieldType type, const QString &field, QWidget *parent = nullptr);

    // The text as a value of the field's type: null for an empty text, an invalid
    // QVariant when the text does not convert.
    static QVariant Convert(const QString &text, FieldType type);
    // The same value written back as text (point as decimal separator).
    static QString Display(const QVariant &value, FieldType type);

    QVariant number() const { return Convert(text(), m_type); }
    bool converts() const { return number().isValid(); }
    // The message with which a text that does not convert is refused.
    QString refusal() const;

    // Leaving the box for this widget is not checked (the cancel button).
    void setUncheckedTarget(QWidget *target) { m_uncheckedTarget = target; }

    // True when the text converts; otherwise the box takes the focus back and the
    // refusal is reported (once, when a check is already on its way).
    bool validate();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refuse();

    FieldType m_type;
    QString m_field;
    QPointer<QWidget> m_uncheckedTarget;
    bool m_checkPending = false;
};
