#include "LookupCombo.h"

#include "DbError.h"
#include "RecordFields.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QSqlDatabase>

LookupCombo::LookupCombo(const QString &connection, const QString &sql, QWidget *parent)
    : QComboBox(parent), m_connection(connection), m_sql(sql)
{
}

void LookupCombo::refill()
{
    // The chosen key does not change, so nothing is told of the refill.
    const QSignalBlocker quiet(this);
    FillLookup(this, QSqlDatabase::database(m_connection, false), m_sql, LookupKey(this));
}

void LookupCombo::focusInEvent(QFocusEvent *event)
{
    // Coming back from the own pop-up changes nothing: its chosen item is still being
    // taken over.
    if (event->reason() != Qt::PopupFocusReason && count() > 0) {
        try {
            refill();
        } catch (const DbError &) {
            // The list stays as it was; the next save reports what is wrong with the
            // database, which a message from here would repeat at every focus change.
        }
    }
    QComboBox::focusInEvent(event);
}
