#pragma once

#include "DbError.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlTableModel>

// A table opened by a window: a QSqlTableModel with manual submit and what the
// windows need of it. Text columns are ordered with the Hungarian case-insensitive
// collation. Failures throw DbError with the engine's message.
class DbTable : public QSqlTableModel
{
    Q_OBJECT
public:
    enum class Match { Exact, PartialNoCase };

    explicit DbTable(const QString &table, QObject *parent = nullptr,
                     QSqlDatabase db = QSqlDatabase::database("Flottix"));

    void open();    // select(); reads every row so counts are final
    void refresh(); // select() again, keeping nothing

    // Rows of one vehicle only ("jarmu=" + key); clearFilter() shows all again.
    void setVehicleFilter(int vehicle);
    void clearFilter();
    // Orders by a field (case-insensitive name); text fields use HU_NOCASE.
    void orderBy(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    QString orderField() const { return m_orderField; }

    // First row at or after fromRow whose field equals value (Exact) or starts with
    // it ignoring case, Hungarian letters included (PartialNoCase); -1 when none.
    int locate(const QString &field, const QVariant &value, Match match, int fromRow = 0);

    int fieldPos(const QString &field) const;  // case-insensitive, -1 when none
    QVariant value(int row, const QString &field) const;  // null for blank
    QDate dateValue(int row, const QString &field) const;
    void setValue(int row, const QString &field, const QVariant &value);

    // A new row at the end with the given values; returns its row.
    int insertNew(const QVariantMap &values = {});
    // Writes pending changes; a new row's AUTOINC key is readable at once.
    void post();
    // Discards pending changes.
    void cancel();
    // Deletes a row at once.
    void deleteRow(int row);

    int recordCount();  // all rows (fetches the rest)

protected:
    QString orderByClause() const override;

private:
    QString m_orderField;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
