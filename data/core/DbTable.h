#pragma once

#include "core/Database.h"
#include "core/DbError.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringList>
#include <QVariantMap>

#include <optional>

struct FieldDef;
struct TableDef;

// A value that stands for no value: null, or one whose text is empty (an empty text,
// an invalid date). A table reads such a field as null and stores it as NULL.
bool IsBlank(const QVariant &value);

// A table opened by a window: a QSqlTableModel with manual submit and what the
// windows need of it. Text columns are ordered with the Hungarian case-insensitive
// collation. Failures throw DbError with the engine's message.
//
// Several workstations may share the database. A row is saved only when the stored
// row still holds what this table read (every field); otherwise nothing is stored,
// the fields the user left alone take the stored values, and post() throws a
// DbError of kind Conflict whose Hungarian message lists what the other workstation
// saved. Saving again then stores the user's values. A new row of a vehicle that
// another workstation deleted is refused the same way.
class DbTable : public QSqlTableModel
{
    Q_OBJECT
public:
    enum class Match { Exact, PartialNoCase };

    explicit DbTable(const QString &table, QObject *parent = nullptr,
                     QSqlDatabase db = QSqlDatabase::database(Database::DefaultConnection));

    void open();    // select(); reads every row so counts are final
    void refresh(); // select() again, keeping nothing

    // Rows of one vehicle only ("jarmu=" + key); clearFilter() shows all again.
    void setVehicleFilter(int vehicle);
    void clearFilter();
    // Orders by a field (case-insensitive name); text fields use HU_NOCASE. An open
    // table is read again in the new order. Throws DbError for an unknown field.
    void orderBy(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    // The same for a column (a view's header click ends here too).
    void setSort(int column, Qt::SortOrder order) override;
    QString orderField() const { return m_orderField; }

    // First row at or after fromRow whose field equals value (Exact) or starts with
    // it ignoring case, Hungarian letters included (PartialNoCase); -1 when none.
    int locate(const QString &field, const QVariant &value, Match match, int fromRow = 0);

    int fieldPos(const QString &field) const;  // case-insensitive, -1 when none
    // Field values by name; blank (null or empty text) reads as null. Throws DbError
    // for an unknown field.
    QVariant value(int row, const QString &field) const;
    QDate dateValue(int row, const QString &field) const;  // from "yyyy-MM-dd"
    // Stores a QDate as "yyyy-MM-dd", empty text as null, and cuts CHAR text to the
    // field's size.
    void setValue(int row, const QString &field, const QVariant &value);

    // A new row at the end with the given values; returns its row.
    int insertNew(const QVariantMap &values = {});
    // Whether the row was added by insertNew and is not saved yet.
    bool isNewRow(int row) const { return row >= QSqlQueryModel::rowCount(); }
    // Writes pending changes, in a transaction of its own (taking the write lock at
    // once) unless one is already active; a new row's AUTOINC key is readable at once.
    // On failure throws DbError with the engine's message and keeps the changes
    // pending.
    void post();

    // The message a save of the row would be refused with because another
    // workstation changed or deleted the stored row since this table read it; empty
    // when it did not (or the row is new). As after a refused save, the fields the
    // user left alone then show the stored values and saving again stores the row.
    // For a save that checks more than the row, to refuse once naming everything.
    QString changedElsewhere(int row);
    // Names a field in the messages of a save that another workstation prevented.
    void setCaption(const QString &field, const QString &caption);
    // The value of a field that the database holds as far as this table knows: the
    // value read, or one recorded by setStoredValue.
    QVariant knownStoredValue(int row, const QString &field) const;
    // The database holds value in the field now (written by another statement of
    // this workstation): the row shows it, and a later save does not count it as
    // another workstation's change.
    void setStoredValue(int row, const QString &field, const QVariant &value);
    // setStoredValue for each value, then takenOver(row) so that forms show them.
    void takeOver(int row, const QVariantMap &values);
    // The AUTOINC key given to the last row inserted by post() (null when none), and
    // the row where that record stands after post() read the table again (-1 if none).
    QVariant lastInsertKey() const { return m_lastInsertKey; }
    int lastInsertRow() const { return m_lastInsertRow; }
    // A row's pending values, taken before a save that may fail after the table was
    // written (a transaction rolled back, a commit refused), to be put back after the
    // table has been read again. A new row is one whose AUTOINC key is still null.
    struct PendingRow
    {
        QVariant key;         // the AUTOINC key; null for a new row
        QVariantMap values;   // every field but the key
        QStringList changed;  // of a stored row: the fields changed since they were read
    };
    PendingRow pendingRow(int row) const;
    // Reads the table again and makes the row pending once more, by its identity, not
    // its position: a new row is added at the end again; a stored row is found by its
    // key and takes back the fields the user changed (the others show what is stored
    // now, as after a refused save). A stored row that another workstation deleted
    // comes back as a new one, so nothing typed is lost. Returns where the row stands.
    // Throws DbError for a table without an AUTOINC key.
    int restorePending(const PendingRow &pending);
    // Discards pending changes.
    void cancel();
    // Deletes a row at once.
    void deleteRow(int row);

    int recordCount();  // all rows (fetches the rest)

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool select() override;

signals:
    // The row's values changed to what another workstation stored (see above).
    void takenOver(int row);

protected:
    QString orderByClause() const override;
    bool insertRowIntoTable(const QSqlRecord &values) override;
    bool updateRowInTable(int row, const QSqlRecord &values) override;
    bool deleteRowFromTable(int row) override;

private:
    // Runs one INSERT, UPDATE or DELETE of the table as QSqlTableModel would, with a
    // query of its own: the model's kept prepared query dies with its connection, so
    // after Database::Reconnect it failed ("Parameter count mismatch", or a prepared
    // statement the new server session does not know).
    bool execEdit(QSqlDriver::StatementType type, const QSqlRecord &values, const QSqlRecord &where);
    void fetchAll();
    void applyFilter(const QString &filter);
    int checkedFieldPos(const QString &field) const;
    const FieldDef *fieldDef(int pos) const;  // null outside the schema
    bool isTextField(int pos) const;
    bool isNumericField(int pos) const;
    QVariant storedValue(int pos, const QVariant &value) const;
    // The stored row of key values (the table's key fields of loaded); empty when gone.
    std::optional<QSqlRecord> storedRow(const QSqlRecord &loaded);
    bool refuse(const QString &message);

    struct Conflict
    {
        QString message;
        int row = -1;
        QVariantMap takeOver;  // fields the user left alone: the stored values
        QSqlRecord stored;     // the row as stored now (empty when deleted)
    };

    const TableDef *m_def = nullptr;
    bool m_opened = false;
    QString m_orderField;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    QVariant m_lastInsertKey;
    int m_lastInsertRow = -1;
    // Rows changed since they were read: their values as read (or as known stored).
    QHash<int, QSqlRecord> m_loaded;
    QHash<QString, QString> m_captions;
    std::optional<Conflict> m_conflict;

    // The conflict of saving mine as the row, or none.
    std::optional<Conflict> findConflict(int row, const QSqlRecord &mine);
    void learnConflict(const Conflict &conflict);
};
