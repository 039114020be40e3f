#pragma once

#include "SortColumnDelegate.h"

#include <QColor>

// The catalogue grid's delegate: rows of free programs light green, except in the
// column that shows the order (highlighted as in every list) and in the selected row.
class CatalogueGridDelegate : public SortColumnDelegate
{
    Q_OBJECT
public:
    explicit CatalogueGridDelegate(QObject *parent = nullptr);

    static inline const QColor FreeColor{193, 255, 224};

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
