#pragma once

#include "SortColumnDelegate.h"

#include <QSet>

// The browser grid's delegate: the highlighted sort column of SortColumnDelegate, and
// numbers right-aligned.
class BrowserGridDelegate : public SortColumnDelegate
{
    Q_OBJECT
public:
    explicit BrowserGridDelegate(QObject *parent = nullptr);

    void setNumericColumns(const QSet<int> &columns) { m_numericColumns = columns; }
    bool isRightAligned(int column) const { return m_numericColumns.contains(column); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QSet<int> m_numericColumns;
};
