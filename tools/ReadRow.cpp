/*
 * Guesses whether a table starts with a heading row by comparing its first row with the rows below
 * it.
 */
#include "ReadRow.h"

#include "Dates.h"
#include "NumberFormat.h"

namespace {

bool IsValue(const QString &cell)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return false;
    const QVariant number = ParseNumber(text, false);
    // Only the first ten characters are tried as a date, so "2024-02-29 10:30" is tested as
    // "2024-02-29".
    return (number.isValid() && !number.isNull()) || ParseDateText(text.left(10)).isValid();
}

}  // namespace

bool FirstRowIsHeader(const QList<ReadRow> &rows)
{
    if (rows.size() < 2)
        return false;
    const QStringList &first = rows.first().cells;
    for (const QString &cell : first) {
        if (IsValue(cell))
            return false;
    }
    // A few rows are enough to see the kind of the columns.
    const qsizetype looked = qMin<qsizetype>(rows.size(), 20);
    // The limit of 20 includes the first row, so at most 19 later rows are examined.
    for (qsizetype r = 1; r < looked; ++r) {
        const QStringList &cells = rows.at(r).cells;
        for (qsizetype c = 0; c < cells.size() && c < first.size(); ++c) {
            if (!first.at(c).trimmed().isEmpty() && IsValue(cells.at(c)))
                return true;
        }
    }
    return false;
}
