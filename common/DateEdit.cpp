#include "DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool IsSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'/' || c == u',' || c == u' ';
}

}  // namespace

DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    setDate(date.isValid() ? date : QDate::currentDate());
}

bool DateEdit::sectionJustEntered() const
{
    const QString selected = lineEdit()->selectedText();
    return !selected.isEmpty() && selected == sectionText(currentSection());
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    if (other != Qt::NoModifier || text.size() != 1 || !(text.at(0).isDigit() || IsSeparator(text.at(0)))) {
        m_typing = false;
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = text.at(0);
    QLineEdit *edit = lineEdit();
    if (typed.isDigit()) {
        if (edit->hasSelectedText() && !sectionJustEntered()) {
            // More than one section selected (the whole field): typing starts with the
            // first of them.
            edit->setCursorPosition(edit->selectionStart());
            setSelectedSection(currentSection());
        } else if (!edit->hasSelectedText() && !m_typing) {
            // The cursor stands in a section (after a click or an arrow key).
            setSelectedSection(currentSection());
        }
        m_typing = true;
        QDateEdit::keyPressEvent(event);
        return;
    }
    const bool skip = m_typing && sectionJustEntered();
    m_typing = true;
    if (skip) {
        event->accept();
        return;
    }
    if (typed == u'.') {
        QDateEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent dot(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."),
                  event->isAutoRepeat());
    QDateEdit::keyPressEvent(&dot);
    event->setAccepted(dot.isAccepted());
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_typing = false;
    QDateEdit::focusInEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    m_typing = false;
    QDateEdit::mousePressEvent(event);
}

QDateEdit *NewDatePicker(const QDate &date, QWidget *parent)
{
    return new DateEdit(date, parent);
}
