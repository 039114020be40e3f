#pragma once

#include "core/Schema.h"
#include "SortColumnDelegate.h"

#include <QHash>

// The browser grid's delegate: the highlighted sort column of SortColumnDelegate,
// numbers right-aligned in their field's display form ("20 000", "598,50"), and the
// key of a lookup field shown as its master row's name.
class BrowserGridDelegate : public SortColumnDelegate
{
    Q_OBJECT
public:
    explicit BrowserGridDelegate(QObject *parent = nullptr);

    // The numeric columns of the grid with the schema description of their field.
    void setNumericColumns(const QHash<int, FieldDef> &columns) { m_numericColumns = columns; }
    // The lookup columns of the grid, each with the names of its master rows by key.
    void setLookupColumns(const QHash<int, QHash<qint64, QString>> &columns) { m_lookupColumns = columns; }
    bool isRightAligned(int column) const { return m_numericColumns.contains(column); }
    // The text a cell of the column shows for value.
    QString cellText(int column, const QVariant &value) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QHash<int, FieldDef> m_numericColumns;
    QHash<int, QHash<qint64, QString>> m_lookupColumns;
};
