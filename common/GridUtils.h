#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QAbstractItemView;
class QBoxLayout;
class QLabel;
class QWidget;
class QTableView;

inline const QColor SortHighlightColor(255, 255, 185);
inline const QColor FocusColor(166, 202, 240);
inline const QColor HintColor(255, 218, 181);

// Paints every column of the grid in the normal window colour, then the given
// column in SortHighlightColor.
void HighlightSortColumn(QTableView *grid, int column);
// The same for a grid ordered by several columns: all of them highlighted.
void HighlightSortColumns(QTableView *grid, const QList<int> &columns);
// The column the grid has highlighted, -1 when none.
int HighlightedColumn(const QTableView *grid);
// Every highlighted column, in the order given.
QList<int> HighlightedColumns(const QTableView *grid);

// "count: current", e.g. "25: 3" for the third of 25 records (current counted
// from 1, 0 when there is no current record).
QString RecordPosText(int recordCount, int currentRecord);
// The same for a view over a model: total rows (fetching all) and the current row.
QString RecordPosText(QAbstractItemView *view);

// How ColumnWidths turns a column's exact share into whole pixels.
enum class Rounding {
    Down,    // the fractional part dropped
    Nearest  // to the nearest pixel, halves away from zero
};

// The widths of columns sharing room pixels: each column share / whole of room,
// rounded as asked, never below 0. Shares are fractions with whole 1, per cents
// with whole 100.
QList<int> ColumnWidths(int room, const QList<double> &shares, Rounding rounding,
                        double whole = 1.0);

// The two-panel status bar of a list window ("sbAllapot"), added at the end of
// layout; returns its first panel ("lblPozicio", centred) for RecordPosText.
QLabel *AddRecordStatusBar(QWidget *window, QBoxLayout *layout);

// A list window's grid: read-only, whole rows, one row at a time, no row numbers.
QTableView *NewRecordGrid(QWidget *parent, const QString &objectName);
