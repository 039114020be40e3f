#pragma once

#include <QList>
#include <QStringList>

// One line of a table read from a file (a delimited text or a workbook sheet): the
// line number the user sees in the file (for a delimited text the physical line the
// record begins on, for a sheet the row number) and its cells as text. Numbers are
// written with a decimal point, dates as "yyyy-MM-dd", times as "HH:mm" or "HH:mm:ss".
struct ReadRow
{
    int line = 0;
    QStringList cells;
};

// Whether the first row of a table names its columns: none of its cells is a number
// or a date, and a later row has a number or a date in a column where the first row
// has a text.
bool FirstRowIsHeader(const QList<ReadRow> &rows);
