/*
 * A right-aligned line edit for one number field that converts between the field's value and its
 * formatted text. setValue() formats, value() parses, and the checks rest on whether value() is
 * valid. A text that does not convert ends in refuse(), reached directly from validate() or later
 * from a check that focusOutEvent() queues; m_checkPending keeps the two from both showing the
 * message.
 */
#include "NumericEdit.h"

#include "EntryError.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumberValidator.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

NumericEdit::NumericEdit(const FieldDef &field, const QString &caption, QWidget *parent)
    : QLineEdit(parent), m_type(field.type), m_mask(field.mask), m_caption(caption)
{
    setValidator(new NumberValidator(isInteger(), this));
    setAlignment(Qt::AlignRight);
    setAccessibleName(caption);
}

void NumericEdit::setValue(const QVariant &value)
{
    setText(FormatEditNumber(value, m_mask, isInteger()));
    // Keeps isModified() false until the user types, so that focusOutEvent() does not reformat a
    // value nobody edited.
    setModified(false);
}

QVariant NumericEdit::value() const
{
    return ParseNumber(text(), isInteger());
}

QVariant NumericEdit::checkedValue()
{
    const QVariant number = value();
    if (!number.isValid())
        throw EntryError(refusal(), this);
    return number;
}

QString NumericEdit::refusal() const
{
    const QString example = FormatEditNumber(isInteger() ? QVariant(12500) : QVariant(7.5),
                                             isInteger() ? QString::fromLatin1(IntegerMask)
                                                         : QString::fromLatin1(DecimalMask),
                                             isInteger());
    return QStringLiteral("%1: érvénytelen szám, például %2").arg(m_caption, example);
}

bool NumericEdit::validate()
{
    if (converts())
        return true;
    // A check already queued shows the refusal itself; the caller still gets false.
    if (!m_checkPending)
        refuse();
    return false;
}

void NumericEdit::refuse()
{
    setFocus(Qt::OtherFocusReason);
    ShowError(refusal(), this);
    // Showing the message may have moved the focus, so it is asked for again.
    setFocus(Qt::OtherFocusReason);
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
    if (converts()) {
        // What was typed is shown in the display form ("12500" -> "12 500").
        if (isModified())
            setValue(value());
        return;
    }
    if (m_checkPending)
        return;
    QWidget *next = QApplication::focusWidget();
    if (next && next == m_uncheckedTarget)
        return;
    // Refused once the focus change is over, so the focus can come back.
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        // The text may have been corrected or the form closed between the focus change and this
        // call.
        if (window()->isVisible() && isVisible() && !converts())
            refuse();
    });
}
