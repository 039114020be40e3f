#pragma once

#include "CardLists.h"
#include "ExportDataset.h"
#include "HtmlExport.h"
#include "MemoryDataset.h"
#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>

class DbTable;
class QTableView;
class TableDataset;

// How a list column's values are exported: dates as dates, numbers of a mask as
// numbers, everything else as text.
ExportFieldKind CardColumnKind(const CardColumn &column);

// What the card's "Excelbe" and "Html" hand to the export for a record list: every
// field of the list's table, labelled with the list's column titles, followed by the
// names the list looks up, and the texts of its columns as the grid shows them.
// Moving the export's record moves the grid.
std::unique_ptr<TableDataset> CardListDataset(const CardListDef &list, DbTable *table, QTableView *grid);
// The columns of a record list's HTML page: titles, masks and alignment of the list,
// widths of its grid.
QList<HtmlColumn> CardListHtmlColumns(const CardListDef &list, const QTableView *grid);

// A table shown in a grid whose columns are the table's fields (the totals tab): the
// fields labelled with the grid's column titles.
std::unique_ptr<TableDataset> GridTableDataset(DbTable *table, QTableView *grid);

// The rows of a report (its query, vehicle filter and calculated fields) as a list for
// the exports: the given fields in order, so that the export shows the report's figures.
std::unique_ptr<MemoryDataset> ReportRowsDataset(const ReportDefinition &report, QSqlDatabase db,
                                                 const QList<ExportField> &fields);
// The monthly trip log of a vehicle as a list: each trip with its vehicle, month,
// purpose, both ends, km, readings, private flag and driver, and its month's opening
// and closing reading and business and private km.
std::unique_ptr<MemoryDataset> MonthlyTripLogDataset(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);
