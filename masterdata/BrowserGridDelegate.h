#pragma once

#include "Schema.h"
#include "SortColumnDelegate.h"

#include <QHash>

// The browser grid's delegate: the highlighted sort column of SortColumnDelegate, and
// numbers right-aligned in their field's display form ("20 000", "598,50").
class BrowserGridDelegate : public SortColumnDelegate
{
    Q_OBJECT
public:
    explicit BrowserGridDelegate(QObject *parent = nullptr);

    // The numeric columns of the grid with the schema description of their field.
    void setNumericColumns(const QHash<int, FieldDef> &columns) { m_numericColumns = columns; }
    bool isRightAligned(int column) const { return m_numericColumns.contains(column); }
    // The text a cell of the column shows for value.
    QString cellText(int column, const QVariant &value) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QHash<int, FieldDef> m_numericColumns;
};
