#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include <vector>

// The whole result of a query, read at once from start to end and held compactly, as
// a read-only table: a value takes a byte for its kind and its own bytes (a whole
// number as a variable-length integer, text as UTF-8), so a million rows of ten
// columns need tens of megabytes instead of the hundreds a list of QVariants takes.
// No read lock stays on the database while the result is looked at.
//
// A value reads back as the driver gave it: of the same type, null ones included.
// The column titles are the result's field names.
class QueryResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Runs sql on db and reads every row. On failure (when the statement is run or
    // while its rows are read) the model is empty and lastError() tells why.
    bool setQuery(const QString &sql, QSqlDatabase db);
    void clear();
    QSqlError lastError() const { return m_error; }

    // The result's fields: names and types as the driver gives them.
    QSqlRecord record() const { return m_record; }
    QVariant value(int row, int column) const;
    // The same value read alone, without decoding the rest of its row: for a pass down
    // one column.
    QVariant columnValue(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Where a row's values begin: the block and the offset in it.
    struct RowStart
    {
        quint32 block;
        quint32 offset;
    };

    void reset();
    void appendValue(const QVariant &value);
    void endRow();
    const char *rowStart(int row) const;
    // Reads the value at p and moves p past it.
    QVariant decodeValue(const char *&p) const;
    void decodeRow(int row) const;

    QSqlRecord m_record;
    QSqlError m_error;
    // The encoded rows in blocks of about a megabyte that never move once filled
    // (a row lies in one block), so the result grows without being copied.
    std::vector<QByteArray> m_blocks;
    std::vector<RowStart> m_rows;
    QByteArray m_pending;      // the row being read
    QList<QVariant> m_others;  // values of types without an encoding of their own
    // The row decoded last: a view and an export ask for a row's values one by one.
    mutable int m_decodedRow = -1;
    mutable QList<QVariant> m_decoded;
};
