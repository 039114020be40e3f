/*
 * Gives windows one database table to read, search, edit and save without overwriting what another
 * workstation stored meanwhile. Each edit passes through setData(), which keeps a copy of the row
 * as read in m_loaded before its first change. post() opens a transaction if none is active and
 * calls submitAll(), which comes back to the insert and update overrides here; an update is
 * compared with the stored row first and then run by execEdit(). The overrides can only return
 * false, so they leave the details of a refusal in m_conflict for post() to throw. m_loaded is
 * keyed by row number, so select() empties it whenever the rows are read again.
 */
#include "core/DbTable.h"

#include "core/Database.h"
#include "core/RowConflict.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "TextUtils.h"
#include "core/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace {

// Windows name a table by its file name ("jarmu.DB") or by its bare name.
QString BareTableName(const QString &table)
{
    return table.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive) ? table.chopped(3) : table;
}

// A QDate becomes ISO text, so 5 March 2024 compares as "2024-03-05", the form in which setValue()
// stores dates.
QString CompareText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

// Null for a table outside the schema, for a key of several fields and for a single key that the
// engine does not number. Callers must check for it.
const FieldDef *AutoIncKey(const TableDef *def)
{
    if (!def || def->key.size() != 1)
        return nullptr;
    const FieldDef *key = def->field(def->key.first());
    return key && key->type == FieldType::AutoInc ? key : nullptr;
}

}  // namespace

// Zero is not blank, since its text is "0".
bool IsBlank(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

// m_def is null when the schema does not know the table; the methods then fall back on what the
// driver reports, and the checks against other workstations are skipped. With manual submit an
// edit stays in memory until submitAll().
DbTable::DbTable(const QString &table, QObject *parent, QSqlDatabase db)
    : QSqlTableModel(parent, db), m_def(FindTable(BareTableName(table)))
{
    setTable(m_def ? m_def->name : BareTableName(table));
    setEditStrategy(OnManualSubmit);
}

void DbTable::open()
{
    if (!select())
        throw DbError::fromSql(lastError());
    // The model may fetch rows in blocks, and rowCount() counts only those fetched so far.
    fetchAll();
    m_opened = true;
}

void DbTable::refresh()
{
    open();
}

void DbTable::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

void DbTable::applyFilter(const QString &filter)
{
    setFilter(filter);
    // Read through open(), so that a failed read throws and all rows are fetched.
    if (m_opened)
        open();
}

void DbTable::setVehicleFilter(int vehicle)
{
    // Called only for its exception: a table without the field is refused before a filter on it
    // reaches the engine.
    checkedFieldPos(QStringLiteral("jarmu"));
    applyFilter(QStringLiteral("jarmu=") + QString::number(vehicle));
}

void DbTable::clearFilter()
{
    applyFilter(QString());
}

void DbTable::orderBy(const QString &field, Qt::SortOrder order)
{
    setSort(checkedFieldPos(field), order);
    if (m_opened)
        open();
}

void DbTable::setSort(int column, Qt::SortOrder order)
{
    QSqlTableModel::setSort(column, order);
    // The field is remembered by name, because orderByClause() looks it up by name. A column out
    // of range, such as -1, leaves the name empty and so removes the ordering.
    m_orderField = column >= 0 && column < record().count() ? record().fieldName(column) : QString();
    m_order = order;
}

// For a text field nev in a table with the key id, descending order gives in outline: ORDER BY nev
// COLLATE (the Hungarian collation) DESC NULLS LAST, id DESC. Without a known order field the
// clause is empty.
QString DbTable::orderByClause() const
{
    const int pos = fieldPos(m_orderField);
    if (m_orderField.isEmpty() || pos < 0)
        return QString();
    QString clause = QStringLiteral("ORDER BY ") + QuoteIdentifier(m_orderField);
    if (isTextField(pos))
        clause += QStringLiteral(" COLLATE ") + QLatin1String(HuCollation);
    // Blank values before the others, and after them in descending order: SQLite's
    // own order, which PostgreSQL takes only when told.
    const QString direction = m_order == Qt::DescendingOrder ? QStringLiteral(" DESC")
                                                             : QStringLiteral(" ASC");
    clause += direction
              + (m_order == Qt::DescendingOrder ? QStringLiteral(" NULLS LAST")
                                                : QStringLiteral(" NULLS FIRST"));
    // Values equal in Hungarian order ("Nagy Ödön", "NAGY ÖDÖN") come in key order,
    // the same on both engines (each would keep them in an order of its own).
    if (m_def) {
        for (const QString &key : m_def->key) {
            // The order field itself may be part of the key; it already leads the clause and is
            // not repeated.
            if (key.compare(m_orderField, Qt::CaseInsensitive) != 0)
                clause += QStringLiteral(", ") + QuoteIdentifier(key) + direction;
        }
    }
    return clause;
}

// Scans the rows in their present order, pending values included. A negative fromRow counts as 0,
// and one past the end finds nothing.
int DbTable::locate(const QString &field, const QVariant &value, Match match, int fromRow)
{
    const int pos = checkedFieldPos(field);
    fetchAll();
    const bool numeric = isNumericField(pos);
    const QString target = CompareText(value);
    for (int row = qMax(0, fromRow); row < rowCount(); ++row) {
        const QVariant current = this->value(row, field);
        if (match == Match::PartialNoCase) {
            // An empty target is the start of every text, so it matches the first row looked at.
            if (current.toString().startsWith(target, Qt::CaseInsensitive))
                return row;
        } else if (IsBlank(value) || IsBlank(current)) {
            // A blank value finds only a blank field. Settled before the numeric branch, where an
            // empty text would not convert and could never match.
            if (IsBlank(value) && IsBlank(current))
                return row;
        } else if (numeric) {
            bool currentOk = false;
            bool targetOk = false;
            const double a = current.toDouble(&currentOk);
            const double b = value.toDouble(&targetOk);
            // Compared as numbers, so the text "12" finds 12 and 12.0. A text that is no number,
            // such as "12a", matches nothing.
            if (currentOk && targetOk && a == b)
                return row;
        } else if (current.toString() == target) {
            return row;
        }
    }
    return -1;
}

int DbTable::fieldPos(const QString &field) const
{
    const QSqlRecord rec = record();
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Stops a misspelt name here; with the position -1 a read would quietly give null.
int DbTable::checkedFieldPos(const QString &field) const
{
    const int pos = fieldPos(field);
    if (pos < 0)
        throw DbError(QStringLiteral("Ismeretlen mező: ") + tableName() + QLatin1Char('.') + field);
    return pos;
}

// Null also for a column that the schema does not list; isTextField() and isNumericField() then go
// by the type the driver reports.
const FieldDef *DbTable::fieldDef(int pos) const
{
    return m_def ? m_def->field(record().fieldName(pos)) : nullptr;
}

bool DbTable::isTextField(int pos) const
{
    if (const FieldDef *f = fieldDef(pos))
        return IsTextType(f->type);
    return record().field(pos).metaType().id() == QMetaType::QString;
}

bool DbTable::isNumericField(int pos) const
{
    if (const FieldDef *f = fieldDef(pos))
        return f->type == FieldType::AutoInc || f->type == FieldType::Int
            || f->type == FieldType::Float;
    switch (record().field(pos).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QVariant DbTable::value(int row, const QString &field) const
{
    // data() gives the pending value of an edited field, not the stored one; knownStoredValue() is
    // for that.
    const QVariant v = data(index(row, checkedFieldPos(field)));
    return IsBlank(v) ? QVariant() : v;
}

QDate DbTable::dateValue(int row, const QString &field) const
{
    const QVariant v = value(row, field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Only the first ten characters count: "2024-03-05 10:30" gives 5 March 2024. A blank field
    // gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QVariant DbTable::storedValue(int pos, const QVariant &value) const
{
    // Dates as "yyyy-MM-dd" text, texts without what no engine stores alike.
    const QVariant bound = Database::BindValue(value);
    if (IsBlank(bound))
        return QVariant();
    const FieldDef *f = fieldDef(pos);
    // Cut already here, so that the row shows the text that will be stored and a later comparison
    // with the stored row finds no false difference.
    if (f && f->type == FieldType::Char && f->size > 0)
        return CutText(bound.toString(), f->size);
    return bound;
}

void DbTable::setValue(int row, const QString &field, const QVariant &value)
{
    const int pos = checkedFieldPos(field);
    if (!setData(index(row, pos), storedValue(pos, value)))
        throw DbError(QStringLiteral("A mező nem írható: ") + tableName() + QLatin1Char('.') + field);
}

int DbTable::insertNew(const QVariantMap &values)
{
    // The new row must come after the last stored one, so the rest is fetched before rowCount()
    // gives its position.
    fetchAll();
    const int row = rowCount();
    if (!insertRow(row))
        throw DbError::fromSql(lastError());
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            setValue(row, it.key(), it.value());
    } catch (const DbError &) {
        // One refused value, such as one for an unknown field, takes the whole new row away again;
        // no half-filled row stays pending.
        revertRow(row);
        throw;
    }
    return row;
}

bool DbTable::insertRowIntoTable(const QSqlRecord &values)
{
    // A row of a vehicle that another workstation deleted would be left without it.
    const QString vehicleField = QStringLiteral("jarmu");
    // The vehicle table itself is left out, because the vehicle being inserted cannot be there
    // yet. A row with a blank vehicle belongs to none and needs no check.
    if (m_def && m_def->name != vehicleField && m_def->field(vehicleField)
        && !IsBlank(values.value(vehicleField))) {
        // Locked until the save ends, so that no deletion of the vehicle slips in.
        QSqlQuery vehicle = Database::Query(database(),
                                            QStringLiteral("SELECT 1 FROM jarmu WHERE jarmu=:jarmu")
                                                + SqlDialect::ForShare(SqlDialect::EngineOf(database())),
                                            {{vehicleField, values.value(vehicleField)}});
        if (!vehicle.next()) {
            // The row -1 tells post() that there are no stored values to take over.
            m_conflict = Conflict{VehicleDeletedMessage(), -1, {}, {}};
            return refuse(m_conflict->message);
        }
    }
    // Told as QSqlTableModel tells it (a browser learns a composite key by it); a
    // change of the copy is not stored.
    QSqlRecord inserted = values;
    emit beforeInsert(inserted);
    if (!execEdit(QSqlDriver::InsertStatement, values, QSqlRecord()))
        return false;
    if (const FieldDef *key = AutoIncKey(m_def)) {
        // A key given with the row is the row's key; otherwise the engine gave one.
        const int pos = values.indexOf(key->name);
        // A field not marked as generated is left out of the INSERT, so its value here is not what
        // the engine stored.
        if (pos >= 0 && values.isGenerated(pos) && !values.isNull(pos)) {
            m_lastInsertKey = values.value(pos);
        } else {
            // Asked on the same connection right after the INSERT, before another insert can
            // replace the answer.
            QSqlQuery query(database());
            if (query.exec(SqlDialect::LastInsertKey(SqlDialect::EngineOf(database()))) && query.next())
                m_lastInsertKey = query.value(0);
        }
    }
    return true;
}

// Called by submitAll() for a changed stored row. Returning true without a statement counts as
// saved.
bool DbTable::updateRowInTable(int row, const QSqlRecord &values)
{
    if (m_def && !m_def->key.isEmpty() && m_loaded.contains(row)) {
        const QSqlRecord loaded = m_loaded.value(row);
        // A row that holds only what is stored already (values this workstation
        // wrote by other statements) has nothing to save.
        const QSqlRecord mine = record(row);
        bool changed = false;
        for (int i = 0; i < loaded.count() && !changed; ++i)
            changed = !SameFieldValue(mine.value(loaded.fieldName(i)), loaded.value(i));
        if (!changed)
            return true;
        // Kept in the member because the base class passes on only the false result; post() picks
        // it up from there.
        m_conflict = findConflict(row, mine);
        if (m_conflict)
            return refuse(m_conflict->message);
    }
    return execEdit(QSqlDriver::UpdateStatement, values, primaryValues(row));
}

bool DbTable::deleteRowFromTable(int row)
{
    return execEdit(QSqlDriver::DeleteStatement, QSqlRecord(), primaryValues(row));
}

// The UPDATE and DELETE statements are put together from two parts, in outline "UPDATE t SET a=?"
// and "WHERE id=?". Values must therefore be bound first and the key values after them, in the
// order of the placeholders.
bool DbTable::execEdit(QSqlDriver::StatementType type, const QSqlRecord &values, const QSqlRecord &where)
{
    QSqlDatabase db = database();
    const QSqlDriver *driver = db.driver();
    QString statement = driver->sqlStatement(type, tableName(), values, true);
    if (type != QSqlDriver::InsertStatement) {
        const QString condition = driver->sqlStatement(QSqlDriver::WhereStatement, tableName(), where, true);
        // Without a condition the statement would change or delete every row of the table, so it
        // is dropped and reported as an error below.
        if (condition.isEmpty())
            statement.clear();
        else
            statement += QLatin1Char(' ') + condition;
    }
    if (statement.isEmpty()) {
        setLastError(QSqlError(QStringLiteral("Nincs mentendő mező vagy kulcs: ") + tableName(), QString(),
                               QSqlError::StatementError));
        return false;
    }
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        setLastError(query.lastError());
        return false;
    }
    for (int i = 0; i < values.count(); ++i) {
        // The driver writes a placeholder only for generated fields; binding any other would shift
        // the values that follow.
        if (values.isGenerated(i))
            query.addBindValue(Database::BindValue(values.value(i)));
    }
    // A null key value is written "IS NULL" in the condition and takes no value.
    for (int i = 0; i < where.count(); ++i) {
        if (where.isGenerated(i) && !where.isNull(i))
            query.addBindValue(where.value(i));
    }
    if (!query.exec()) {
        setLastError(query.lastError());
        return false;
    }
    return true;
}

// Compares three versions of the row: as read, as stored now and as edited here. It changes
// nothing in the model; learnConflict() does that.
std::optional<DbTable::Conflict> DbTable::findConflict(int row, const QSqlRecord &mine)
{
    const QSqlRecord loaded = m_loaded.value(row);
    const std::optional<QSqlRecord> stored = storedRow(loaded);
    if (!stored)
        return Conflict{DeletedMessage(), row, {}, {}};
    const QList<RowChange> changes = ChangedByOthers(loaded, *stored, mine);
    if (changes.isEmpty())
        return std::nullopt;
    Conflict conflict{ChangedMessage(database(), m_def, changes, m_captions), row, {}, *stored};
    for (const RowChange &change : changes) {
        // A field changed on both sides is not taken over: if the user typed 130 where the other
        // workstation saved 120, the 130 stays and the next save writes it.
        if (!change.mineChanged)
            conflict.takeOver.insert(change.field, change.stored);
    }
    return conflict;
}

void DbTable::learnConflict(const Conflict &conflict)
{
    // What the other workstation stored is known from now on; the fields the user
    // left alone show it.
    QSqlRecord &loaded = m_loaded[conflict.row];
    // With the stored values as the new basis, the next save finds no conflict unless the row
    // changes once more. For a deleted row the stored record is empty, so the basis stays and the
    // next save is refused again.
    for (int i = 0; i < conflict.stored.count(); ++i)
        loaded.setValue(conflict.stored.fieldName(i), conflict.stored.value(i));
    for (auto it = conflict.takeOver.cbegin(); it != conflict.takeOver.cend(); ++it)
        QSqlTableModel::setData(index(conflict.row, checkedFieldPos(it.key())), it.value());
    emit takenOver(conflict.row);
}

QString DbTable::changedElsewhere(int row)
{
    // A row without a copy in m_loaded has no edits to save, so there is nothing to compare.
    if (!m_def || m_def->key.isEmpty() || !m_loaded.contains(row) || isNewRow(row))
        return QString();
    const std::optional<Conflict> conflict = findConflict(row, record(row));
    if (!conflict)
        return QString();
    learnConflict(*conflict);
    return conflict->message;
}

// Needs a table with a key in the schema, which both paths to it check. The key values come from
// the row as read, so the row is found even when the user has edited a key field. A key of two
// fields is bound as k0 and k1.
std::optional<QSqlRecord> DbTable::storedRow(const QSqlRecord &loaded)
{
    QStringList fields;
    for (int i = 0; i < loaded.count(); ++i)
        fields.append(QuoteIdentifier(loaded.fieldName(i)));
    QStringList conditions;
    QVariantMap keys;
    for (const QString &key : m_def->key) {
        const QString name = QStringLiteral("k") + QString::number(keys.size());
        conditions.append(QuoteIdentifier(key) + QStringLiteral("=:") + name);
        keys.insert(name, loaded.value(key));
    }
    QSqlQuery query = Database::Query(database(),
                                      QStringLiteral("SELECT ") + fields.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                                          + QuoteIdentifier(m_def->name) + QStringLiteral(" WHERE ")
                                          + conditions.join(QStringLiteral(" AND "))
                                          // No other workstation writes the row between the
                                          // comparison and this one's write.
                                          + SqlDialect::ForUpdate(SqlDialect::EngineOf(database())),
                                      keys);
    if (!query.next())
        return std::nullopt;
    return query.record();
}

bool DbTable::refuse(const QString &message)
{
    // Passed as the database text, which DbError::fromSql() prefers, so the message stays whole
    // for a caller that reads lastError().
    setLastError(QSqlError(QString(), message, QSqlError::TransactionError));
    return false;
}

void DbTable::post()
{
    // Cleared first, so that a save that fails or inserts nothing does not show the key of an
    // earlier one.
    m_lastInsertKey = QVariant();
    m_lastInsertRow = -1;
    m_conflict.reset();
    // The checks against other workstations and the writes happen under one lock.
    std::optional<Transaction> transaction;
    // Inside a transaction already active, committing or rolling back is left to whoever began it.
    if (!Transaction::Active(database()))
        transaction.emplace(database(), Transaction::Lock::Immediate);
    if (!submitAll()) {
        const std::optional<Conflict> conflict = std::exchange(m_conflict, std::nullopt);
        // The error is built before the transaction ends and the model is touched, while
        // lastError() still belongs to the failed save.
        const DbError error = conflict ? DbError(conflict->message, DbError::Kind::Conflict)
                                       : DbError::fromSql(lastError());
        // The transaction ends before learnConflict() emits takenOver(), so the forms' handlers do
        // not run while this save holds its lock.
        transaction.reset();
        if (conflict && conflict->row >= 0)
            learnConflict(*conflict);
        throw error;
    }
    if (transaction)
        transaction->commit();
    // A successful submitAll() has read the table again, perhaps only its first block, and the
    // saved row may now stand elsewhere. It is searched by key; when the filter hides it, the
    // result is -1.
    fetchAll();
    if (const FieldDef *key = AutoIncKey(m_def); key && !m_lastInsertKey.isNull())
        m_lastInsertRow = locate(key->name, m_lastInsertKey, Match::Exact);
}

DbTable::PendingRow DbTable::pendingRow(int row) const
{
    const FieldDef *key = AutoIncKey(m_def);
    if (!key)
        throw DbError(QStringLiteral("A tábla sorai nem azonosíthatók: ") + tableName());
    PendingRow pending;
    pending.key = value(row, key->name);
    const QSqlRecord fields = record(row);
    const auto loaded = m_loaded.constFind(row);
    for (int i = 0; i < fields.count(); ++i) {
        const QString field = fields.fieldName(i);
        if (field.compare(key->name, Qt::CaseInsensitive) == 0)
            continue;
        const QVariant current = value(row, field);
        pending.values.insert(field, current);
        // Compared with the row as read, so a value typed and then set back does not count as
        // changed.
        if (loaded != m_loaded.cend() && !SameFieldValue(current, loaded->value(field)))
            pending.changed.append(field);
    }
    return pending;
}

int DbTable::restorePending(const PendingRow &pending)
{
    const FieldDef *key = AutoIncKey(m_def);
    if (!key)
        throw DbError(QStringLiteral("A tábla sorai nem azonosíthatók: ") + tableName());
    cancel();
    refresh();
    // A null key must not reach locate(), which would take it as a search for a blank field.
    const int row = pending.key.isNull() ? -1 : locate(key->name, pending.key, Match::Exact);
    if (row < 0)
        return insertNew(pending.values);
    // Setting a value on the freshly read row makes a new copy in m_loaded, so the next save is
    // compared with what was just read.
    for (const QString &field : pending.changed)
        setValue(row, field, pending.values.value(field));
    return row;
}

void DbTable::cancel()
{
    revertAll();
    m_loaded.clear();
}

void DbTable::setCaption(const QString &field, const QString &caption)
{
    m_captions.insert(field, caption);
}

QVariant DbTable::knownStoredValue(int row, const QString &field) const
{
    const int pos = checkedFieldPos(field);
    const auto loaded = m_loaded.constFind(row);
    // A row without a copy has not been edited since it was read, so its shown value is the one
    // read.
    const QVariant v = loaded != m_loaded.cend() ? loaded->value(pos) : data(index(row, pos));
    return IsBlank(v) ? QVariant() : v;
}

void DbTable::setStoredValue(int row, const QString &field, const QVariant &value)
{
    const int pos = checkedFieldPos(field);
    // This order matters: setValue() first makes the copy of the row through setData(). Touching
    // m_loaded[row] earlier would create an empty record, which setData() would then keep as the
    // row as read.
    setValue(row, field, value);
    m_loaded[row].setValue(pos, storedValue(pos, value));
}

void DbTable::takeOver(int row, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setStoredValue(row, it.key(), it.value());
    // One signal after the last value, so that forms do not show a half-updated row.
    emit takenOver(row);
}

// Edits from a view and from setValue() both end here. Only the first change makes the copy: a
// field read as 100 and set to 110, then 120, is still known as 100.
bool DbTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The row as read, before its first change: what a save compares the stored row with.
    if (role == Qt::EditRole && index.isValid() && !m_loaded.contains(index.row()))
        m_loaded.insert(index.row(), record(index.row()));
    return QSqlTableModel::setData(index, value, role);
}

// The base class also calls this after a successful submitAll(). Old copies would otherwise be
// matched with whatever rows now have their numbers.
bool DbTable::select()
{
    m_loaded.clear();
    return QSqlTableModel::select();
}

void DbTable::deleteRow(int row)
{
    if (!removeRow(row))
        throw DbError::fromSql(lastError());
    // With manual submit removeRow() only marks the row; submitAll() deletes it and writes the
    // table's other pending changes along with it.
    if (!submitAll()) {
        // Copied before revertRow() takes the deletion mark off, so that the row stays in the
        // table and the engine's message is kept.
        const DbError error = DbError::fromSql(lastError());
        revertRow(row);
        throw error;
    }
    fetchAll();
}

// New rows that are not saved yet are counted too.
int DbTable::recordCount()
{
    fetchAll();
    return rowCount();
}
