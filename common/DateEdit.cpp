#include "DateEdit.h"

#include "Dates.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool IsSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'/' || c == u',' || c == u' ';
}

// The typed keys with every run of separators as one dot, without blanks around.
QString Dotted(const QString &typed)
{
    static const QRegularExpression Separators(QStringLiteral("[-/,. ]+"));
    QString dotted = typed.trimmed();
    dotted.replace(Separators, QStringLiteral("."));
    return dotted;
}

// The typed keys as a whole date: a four-digit year, the month and the day, with
// any separators between them ("2018/05/14", "2018, 5, 14"), or eight digits.
QDate TypedDate(const QString &typed)
{
    return ParseDateText(Dotted(typed));
}

// The parts of typed keys that have the shape of a whole date, its day finished
// (two digits, or one and a separator): year, month and day; empty otherwise.
QStringList FinishedDate(const QString &typed)
{
    static const QRegularExpression Compact(QStringLiteral("\\A(\\d{4})(\\d{2})(\\d{2})\\z"));
    static const QRegularExpression Parted(
        QStringLiteral("\\A(\\d{4})\\.(\\d{1,2})\\.(\\d{2}|\\d\\.)\\.?\\z"));
    const QString dotted = Dotted(typed);
    for (const QRegularExpression *form : {&Compact, &Parted}) {
        const QRegularExpressionMatch match = form->match(dotted);
        if (match.hasMatch())
            return {match.captured(1), match.captured(2), match.captured(3).remove(u'.')};
    }
    return {};
}

}  // namespace

DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLatin1String(DateMask));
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

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    const QDate pasted = TypedDate(input);
    if (!pasted.isValid() || pasted < minimumDate() || pasted > maximumDate())
        return state;
    input = pasted.toString(displayFormat());
    pos = int(input.size());
    return QValidator::Acceptable;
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
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QDate pasted = TypedDate(QGuiApplication::clipboard()->text());
        if (pasted.isValid() && pasted >= minimumDate() && pasted <= maximumDate()) {
            endTyping();
            setDate(pasted);
            event->accept();
            return;
        }
    }
    if (other == Qt::NoModifier && event->key() == Qt::Key_Backspace && m_typing) {
        // A correction goes on with the same typing.
        m_typed.chop(1);
        QDateEdit::keyPressEvent(event);
        takeTypedDate();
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
    if (m_typing && typed.isDigit() && TypedDate(m_typed).isValid() && !FinishedDate(m_typed).isEmpty()) {
        // A digit after a whole date begins the next one.
        endTyping();
        setSelectedSection(YearSection);
    }
    if (!m_typing)
        m_typed.clear();
    m_typed += typed;
    typeKey(event);
    m_typing = true;
    takeTypedDate();
}

void DateEdit::takeTypedDate()
{
    const QDate whole = TypedDate(m_typed);
    const QStringList finished = FinishedDate(m_typed);
    if (whole.isValid() && whole >= minimumDate() && whole <= maximumDate()) {
        if (whole != date())
            setDate(whole);
        // The cursor after the day, where the typing goes on (Backspace corrects it).
        lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
        return;
    }
    if (finished.isEmpty())
        return;
    // A whole date typed that does not exist (2019.02.29, month 13) or lies outside
    // the field's range: the field says so, and the wrong part is typed again.
    QApplication::beep();
    const int month = finished.at(1).toInt();
    const bool monthWrong = month < 1 || month > 12;
    m_typed = finished.at(0) + u'.' + (monthWrong ? QString() : finished.at(1) + u'.');
    setSelectedSection(monthWrong ? MonthSection : DaySection);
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
