#include "DateEdit.h"

#include "Dates.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool IsSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'/' || c == u',' || c == u' ';
}

// The typed keys as a whole date: a four-digit year, the month and the day, with
// any separators between them ("2018/05/14", "2018, 5, 14"), or eight digits.
QDate TypedDate(const QString &typed)
{
    static const QRegularExpression Separators(QStringLiteral("[-/,. ]+"));
    QString dotted = typed.trimmed();
    dotted.replace(Separators, QStringLiteral("."));
    return ParseDateText(dotted);
}

}  // namespace

DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    setDate(date.isValid() ? date : QDate::currentDate());
    // A click in the text moves the cursor: typing starts anew there.
    lineEdit()->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        endTyping();
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::sectionJustEntered() const
{
    const QString selected = lineEdit()->selectedText();
    return !selected.isEmpty() && selected == sectionText(currentSection());
}

void DateEdit::endTyping()
{
    m_typing = false;
    m_typed.clear();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    if (other == Qt::NoModifier && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        // A correction goes on with the same typing.
        m_typed.chop(1);
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (other != Qt::NoModifier || text.size() != 1 || !(text.at(0).isDigit() || IsSeparator(text.at(0)))) {
        endTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = text.at(0);
    if (!m_typing && typed == u' ') {
        // A blank before anything else is typed is nothing.
        event->accept();
        return;
    }
    if (!m_typing)
        m_typed.clear();
    m_typed += typed;
    typeKey(event);
    m_typing = true;
    const QDate whole = TypedDate(m_typed);
    if (whole.isValid() && whole != date())
        setDate(whole);
}

void DateEdit::typeKey(QKeyEvent *event)
{
    const QChar typed = event->text().at(0);
    QLineEdit *edit = lineEdit();
    if (typed.isDigit()) {
        const QString selected = edit->selectedText();
        if (std::any_of(selected.cbegin(), selected.cend(), [](QChar c) { return !c.isDigit(); })) {
            // More than one section selected (the whole field): typing starts with the
            // first of them.
            edit->setCursorPosition(edit->selectionStart());
            setSelectedSection(currentSection());
        } else if (selected.isEmpty() && !m_typing) {
            // The cursor stands in a section (after a click or an arrow key).
            setSelectedSection(currentSection());
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (m_typing && sectionJustEntered()) {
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
    endTyping();
    QDateEdit::focusInEvent(event);
}

QDateEdit *NewDatePicker(const QDate &date, QWidget *parent)
{
    return new DateEdit(date, parent);
}
