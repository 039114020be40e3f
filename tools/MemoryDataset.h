#pragma once

#include "ExportDataset.h"

// A dataset held in memory: fields and rows given by the caller, for lists that are
// not a table (a chart's values, a computed list).
class MemoryDataset : public ExportDataset
{
public:
    explicit MemoryDataset(const QList<ExportField> &fields) : m_fields(fields) {}

    void addRecord(const QVariantList &values) { m_rows.append(values); }

    QList<ExportField> fields() const override { return m_fields; }
    int recordCount() const override { return int(m_rows.size()); }
    QVariant value(int record, int field) const override { return m_rows.at(record).value(field); }

private:
    QList<ExportField> m_fields;
    QList<QVariantList> m_rows;
};
