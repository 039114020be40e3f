#pragma once

#include "CardLists.h"
#include "DueState.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// What the warnings window lists, callable without the window.

// One row of a warnings list: the vehicle it belongs to, its fields and how urgent
// it is.
struct DueRow
{
    QVariant vehicle;     // jarmu
    QStringList names;    // the result's field names (shared by the rows of a list)
    QVariantList values;  // in the order of names
    DueState state = DueState::Fine;

    // The value of a field by name; null when the row has no such field.
    QVariant field(const QString &name) const;
};

// The mandatory-items list query, line by line, with the parameter :pdat (the
// warning date); the last line is the sort line that re-sorting replaces.
QStringList MandatoryWarningSql();
// The columns of the mandatory-items grid: field, title, per cent of (width - 40).
const QList<CardColumn> &MandatoryWarningColumns();
// The sort line for a column of that grid: its field, text fields in the Hungarian
// case-insensitive collation. The field comes from the fixed column list only.
QString MandatoryWarningSortLine(int column);
// Runs sql (the lines of MandatoryWarningSql, possibly re-sorted) for the warning
// date; every row with its state for window. Throws DbError.
QList<DueRow> ReadMandatoryWarnings(QSqlDatabase db, const QStringList &sql, const QDate &warningDate,
                                    const DueWindow &window);

// The columns of the service-operations grid.
const QList<CardColumn> &ServiceWarningColumns();
// Every current service operation of every vehicle that is expired or due soon in
// window (the due date on or before window.until, or the due reading within
// window.kmDistance of the odometer): expired ones first, then by due date and
// registration number. Throws DbError.
QList<DueRow> ReadServiceWarnings(QSqlDatabase db, const DueWindow &window);

// The panel above the mandatory items: "2025.03.05-ig lejáró tételek".
QString MandatoryWarningCaption(const QDate &warningDate);
// The caption above the service operations: "2025.03.05-ig vagy 1 000 km-en belül
// esedékes szerviz műveletek".
QString ServiceWarningCaption(const QDate &warningDate, int kmDistance);

// The column widths of a warnings grid of the given width: each its share of
// (gridWidth - 40), rounded.
QList<int> WarningColumnWidths(const QList<CardColumn> &columns, int gridWidth);
