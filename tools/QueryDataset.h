#pragma once

#include "ExportDataset.h"

class QAbstractItemView;
class QueryResultModel;

// The result of a query as a dataset: the result's columns in order, each named and
// labelled by its column title. A whole number column exports as an integer, a real
// one as a number (a value that is no number as its text), a binary one as a blob, a
// column of stored dates ("2024-02-29", blanks allowed) as dates, anything else as text. The record an
// export ends on is selected in a view when one is given.
class QueryDataset : public ExportDataset
{
public:
    explicit QueryDataset(const QueryResultModel *model, QAbstractItemView *view = nullptr);

    QList<ExportField> fields() const override { return m_fields; }
    int recordCount() const override;
    QVariant value(int record, int field) const override;
    void showCurrentRecord() override;

private:
    const QueryResultModel *m_model;
    QAbstractItemView *m_view;
    QList<ExportField> m_fields;
};
