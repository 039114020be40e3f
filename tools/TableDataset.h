#pragma once

#include "ExportDataset.h"

#include <QHash>

#include <functional>

class DbTable;
class QAbstractItemView;

// An open table as a dataset: the table's fields in table order, typed by the
// schema, followed by the fields the caller adds (looked-up names, calculated
// values). The record an export ends on is selected in a view when one is given.
class TableDataset : public ExportDataset
{
public:
    using Calculated = std::function<QVariant(int row)>;
    using Shown = std::function<QString(int row)>;

    explicit TableDataset(DbTable *table, QAbstractItemView *view = nullptr);

    // Display labels by field name (case-insensitive); fields without one show their name.
    void setLabel(const QString &field, const QString &label);
    void addCalculated(const ExportField &field, Calculated value);
    // The text the window's grid shows for a field (case-insensitive name), for text().
    void setShown(const QString &field, Shown text);

    QList<ExportField> fields() const override { return m_fields; }
    int recordCount() const override;
    QVariant value(int record, int field) const override;
    QString text(int record, int field) const override;
    void showCurrentRecord() override;

private:
    DbTable *m_table;
    QAbstractItemView *m_view;
    QList<ExportField> m_fields;
    int m_tableFields = 0;
    QList<Calculated> m_calculated;
    QHash<int, Shown> m_shown;  // by field
};
