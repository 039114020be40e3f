#pragma once

#include "ReadRow.h"

// The cells of the rows a reader gave, for comparing with the rows written.
inline QList<QStringList> Cells(const QList<ReadRow> &rows)
{
    QList<QStringList> cells;
    for (const ReadRow &row : rows)
        cells.append(row.cells);
    return cells;
}
