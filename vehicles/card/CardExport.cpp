/*
 * Prepares the card's grids for export by combining a table's stored fields with what the grid's
 * model displays. Titles and number kinds come from the list description, looked-up names and
 * shown texts from the model, and widths from the view.
 */
#include "CardExport.h"

#include "DbTable.h"
#include "NumberFormat.h"
#include "TableDataset.h"

#include <QSqlRecord>
#include <QTableView>

ExportFieldKind CardColumnKind(const CardColumn &column)
{
    if (column.mask == QLatin1String(DateMask))
        return ExportFieldKind::Date;
    if (column.mask == QLatin1String(IntegerMask))
        return ExportFieldKind::Integer;
    if (column.mask == QLatin1String(DecimalMask))
        return ExportFieldKind::Float;
    return ExportFieldKind::Text;
}

std::unique_ptr<TableDataset> CardListDataset(const CardListDef &list, DbTable *table, QTableView *grid)
{
    auto data = std::make_unique<TableDataset>(table, grid);
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    for (int c = 0; c < list.columns.size(); ++c) {
        const CardColumn &column = list.columns.at(c);
        // A looked-up name is not a field of the table, so it cannot be labelled here and is added
        // below as a calculated field.
        if (column.lookup.keyField.isEmpty())
            data->setLabel(column.field, column.title);
        if (!model)
            continue;
        // The lambdas keep a plain pointer to the model and read it when called, so the model must
        // outlive their use. Position c serves as list column and model column alike, so both must
        // keep the same order.
        if (!column.lookup.keyField.isEmpty())
            data->addCalculated({column.field, column.title, ExportFieldKind::Text},
                                [model, c](int row) { return model->index(row, c).data(); });
        data->setShown(column.field, [model, c](int row) { return model->index(row, c).data().toString(); });
    }
    return data;
}

QList<HtmlColumn> CardListHtmlColumns(const CardListDef &list, const QTableView *grid)
{
    QList<HtmlColumn> columns;
    for (int c = 0; c < list.columns.size(); ++c) {
        const CardColumn &column = list.columns.at(c);
        // The grid must not be null here, unlike in CardListDataset.
        columns.append({column.field, column.title, grid->columnWidth(c),
                        IsRightAligned(column) ? Qt::AlignRight : Qt::AlignLeft, column.mask});
    }
    return columns;
}

std::unique_ptr<TableDataset> GridTableDataset(DbTable *table, QTableView *grid)
{
    auto data = std::make_unique<TableDataset>(table, grid);
    // Labels are taken just when the grid shows the table itself, since then column c is also
    // field c.
    if (grid && grid->model() == table) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString title = table->headerData(c, Qt::Horizontal).toString();
            if (!title.isEmpty())
                data->setLabel(table->record().fieldName(c), title);
        }
    }
    return data;
}
