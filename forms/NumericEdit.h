#pragma once

#include "core/Schema.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>

// The number box of every form: everything it knows of its field (type, size, the
// typing rule, the display mask) comes from the field's schema description.
// It shows its value the Hungarian way ("12 500", "7,50"; a value with more decimals
// than the mask keeps them, "1,1234567"), accepts a comma or a point and thousands
// blanks while typing, and writes the typed number back in the display form when it
// is left. A text that still does not convert (a lone sign, a number out of range)
// is refused when the box is left or the form is saved: a message names the field
// ("Km óra jelenleg: érvénytelen szám, például 12 500") and the focus comes back.
class NumericEdit : public QLineEdit
{
    Q_OBJECT
public:
    NumericEdit(const FieldDef &field, const QString &caption, QWidget *parent = nullptr);

    void setValue(const QVariant &value);
    // The text as a value of the field's type: a null value for an empty text, an
    // invalid QVariant when the text does not convert.
    QVariant value() const;
    bool converts() const { return value().isValid(); }
    // value() for saving: throws EntryError (the refusal, with this box) when the
    // text does not convert.
    QVariant checkedValue();
    // The message with which a text that does not convert is refused.
    QString refusal() const;
    const QString &caption() const { return m_caption; }
    bool isInteger() const { return m_type != FieldType::Float; }

    // Leaving the box for this widget is not checked (the cancel button).
    void setUncheckedTarget(QWidget *target) { m_uncheckedTarget = target; }

    // True when the text converts; otherwise the box takes the focus back and the
    // refusal is shown (once, when a check is already on its way).
    bool validate();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refuse();

    FieldType m_type;
    QString m_mask;
    QString m_caption;
    QPointer<QWidget> m_uncheckedTarget;
    bool m_checkPending = false;
};
