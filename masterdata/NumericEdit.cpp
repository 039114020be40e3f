/*
 * Restricts typing with a pattern and converts the text to an int or double, with the validity of
 * the resulting QVariant as the one test for a good entry. A failed test leads to the same refusal
 * from two sides: at once when the owner validates, or from a queued check after the focus has
 * left. A pending flag shared by both keeps one bad text from being reported twice.
 */
#include "NumericEdit.h"

#include "ErrorSink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

NumericEdit::NumericEdit(FieldType type, const QString &field, QWidget *parent)
    : QLineEdit(parent), m_type(type), m_field(field)
{
    // Every part of the pattern is optional, so a lone "-" or "," passes the validator; converts()
    // has to catch those.
    const QString pattern = type == FieldType::Float ? QStringLiteral("[+-]?[0-9]*([.,][0-9]*)?")
                                                     : QStringLiteral("[+-]?[0-9]*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QVariant NumericEdit::Convert(const QString &text, FieldType type)
{
    const QString trimmed = text.trimmed();
    // A QVariant made from a type alone is null yet valid, so an empty box passes converts() and
    // stands for a blank field.
    if (trimmed.isEmpty())
        return QVariant(type == FieldType::Float ? QMetaType(QMetaType::Double)
                                                 : QMetaType(QMetaType::Int));
    bool ok = false;
    if (type == FieldType::Float) {
        QString normal = trimmed;
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        const double value = normal.toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    // toInt() also fails on overflow, so "3000000000" gives an invalid QVariant.
    const int value = trimmed.toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

QString NumericEdit::Display(const QVariant &value, FieldType type)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // Fifteen significant digits show 0.1 as "0.1", without the binary rounding tail that 17
    // digits would bring out.
    if (type == FieldType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return QString::number(value.toLongLong());
}

QString NumericEdit::refusal() const
{
    const QString kind = m_type == FieldType::Float ? QStringLiteral("floating point")
                                                    : QStringLiteral("integer");
    return QStringLiteral("Invalid input value: '%1' is not a valid %2 value for field '%3'")
        .arg(text(), kind, m_field);
}

bool NumericEdit::validate()
{
    if (converts())
        return true;
    if (!m_checkPending)
        refuse();
    return false;
}

void NumericEdit::refuse()
{
    setFocus(Qt::OtherFocusReason);
    ReportAppErrorText(refusal());
}

void NumericEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move inside the window counts as leaving the box: not a message box or
    // another window taking the activation.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    if (converts() || m_checkPending)
        return;
    // The focus widget is already the new one when the focus-out event arrives.
    QWidget *next = QApplication::focusWidget();
    if (next && next == m_uncheckedTarget)
        return;
    // Refused once the focus change is over, so the focus can come back.
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        // Things may have changed by the time the timer fires, so window and text are tested
        // again.
        if (window()->isVisible() && !converts())
            refuse();
    });
}
