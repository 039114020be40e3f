#include "LookupCombo.h"

#include "core/Database.h"
#include "core/DbError.h"
#include "core/DbTable.h"
#include "core/Schema.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QSqlQuery>

LookupCombo::LookupCombo(const QString &connection, const LookupDef &lookup, QWidget *parent)
    : QComboBox(parent), m_connection(connection), m_sql(LookupSql(lookup)), m_blankItem(lookup.blankItem)
{
}

void LookupCombo::refill()
{
    QList<std::pair<QString, QVariant>> rows;
    QSqlQuery query = Database::Query(QSqlDatabase::database(m_connection, false), m_sql);
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0)});
    // The chosen key does not change, so nothing is told of the refill.
    const QSignalBlocker quiet(this);
    const QVariant current = key();
    clear();
    if (m_blankItem)
        addItem(QString(), QVariant());
    for (const auto &[name, rowKey] : std::as_const(rows))
        addItem(name, rowKey);
    showKey(current);
}

void LookupCombo::showKey(const QVariant &key)
{
    const bool blank = IsBlank(key);
    int index = -1;
    for (int i = m_blankItem ? 1 : 0; !blank && i < count(); ++i) {
        if (itemData(i).toLongLong() == key.toLongLong()) {
            index = i;
            break;
        }
    }
    if (m_blankItem && count() > 0) {
        // A key whose master row is gone rides on the blank item.
        setItemData(0, index < 0 && !blank ? key : QVariant());
        index = qMax(index, 0);
    }
    setCurrentIndex(index);
}

QVariant LookupCombo::key() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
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
