/*
 * Links a search field with a grid so that the keyboard moves between them. One event filter
 * watches both: a letter or digit typed in the grid starts a new search in the field, and arrow,
 * page or Enter keys in the field lead back to the grid.
 */
#include "GridSearchKeys.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

// Accepts exactly one character and lowers it first, so "Á" gives "á"; a null QChar means that the
// key starts no search.
QChar SearchStartChar(const QString &typed)
{
    if (typed.size() != 1)
        return QChar();
    const QChar c = typed.at(0).toLower();
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
        return c;
    static const QString hungarian = QStringLiteral("áéíóőöúűü");
    return hungarian.contains(c) ? c : QChar();
}

GridSearchKeys::GridSearchKeys(QLineEdit *search, QAbstractItemView *grid,
                               std::function<void(const QString &)> runSearch, QObject *parent)
    : QObject(parent)
    , m_search(search)
    , m_grid(grid)
    , m_runSearch(std::move(runSearch))
{
    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
}

// The order matters. Taking the focus selects the whole text through eventFilter, so the selection
// is cleared last and the caret put at the end; otherwise a second key would replace the first.
// Typing "a" and then "b" thus gives "ab".
void GridSearchKeys::startSearchWith(QChar c)
{
    m_search->setFocus(Qt::OtherFocusReason);
    const QString text(c);
    if (m_search->text() == text)
        m_runSearch(text);  // no change of text, so no search of its own
    else
        m_search->setText(text);
    m_search->deselect();
    m_search->setCursorPosition(text.size());
}

bool GridSearchKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search) {
        if (event->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
                m_search->selectAll();
            } else {
                // A click places the caret after the focus arrived: select once it is
                // over, unless typing in the grid has replaced the text meanwhile.
                const QString text = m_search->text();
                QTimer::singleShot(0, m_search, [this, text] {
                    if (m_search->hasFocus() && m_search->text() == text)
                        m_search->selectAll();
                });
            }
        } else if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The callback goes first and may be unset; when it returns true, Enter is used up
                // and the focus stays.
                if (m_onEnter && m_onEnter())
                    return true;
                if (!m_enterMovesToGrid)
                    break;
                m_grid->setFocus(Qt::OtherFocusReason);
                return true;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Up:
            case Qt::Key_Down:
                // This key press only moves the focus; being consumed, it does not change the
                // grid's current row.
                m_grid->setFocus(Qt::OtherFocusReason);
                return true;
            default:
                break;
            }
        }
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Shift is not in the mask, so capitals count as typing, while shortcuts pass through.
        // Enter and Tab carry unprintable text and also reach the grid.
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 && !text.isEmpty()
            && text.at(0).isPrint()) {
            const QChar c = SearchStartChar(text);
            if (!c.isNull())
                startSearchWith(c);
            // Consuming the key also keeps the view's own keyboard search from jumping to a row.
            return true;  // other characters do nothing
        }
    }
    return QObject::eventFilter(watched, event);
}
