/*
 * Prepares the lists of a vehicle card, plain table grids and report rows for export. Lists and
 * grids are wrapped in a TableDataset that stays tied to the live table and, for card lists, to
 * the grid's model, so these must outlive it. Report rows are instead copied into a MemoryDataset,
 * which needs neither query nor report afterwards. Column order comes from the list definition or
 * the field list, and card lists rely on grid column c showing entry c of the definition.
 */
#include "CardExport.h"

#include "core/DbTable.h"
#include "NumberFormat.h"
#include "TableDataset.h"
#include "ReportLayout.h"
#include "rpt_UtnyilvHavi.h"

#include <QSqlRecord>
#include <QTableView>

// The edit mask decides the type; a column with another mask or none is exported as text.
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
        // A lookup column gets no label here, because it is added below as a calculated field with
        // its own title.
        if (column.lookup.keyField.isEmpty())
            data->setLabel(column.field, column.title);
        // Without a grid there are no displayed texts, so only the labels are set and lookup
        // columns are not added.
        if (!model)
            continue;
        // The value of a lookup column is what the grid displays. The function keeps the model
        // pointer and reads the cell when called, not now.
        if (!column.lookup.keyField.isEmpty())
            data->addCalculated({column.field, column.title, ExportFieldKind::Text},
                                [model, c](int row) { return model->index(row, c).data(); });
        data->setShown(column.field, [model, c](int row) { return model->index(row, c).data().toString(); });
    }
    return data;
}

// The grid must not be null here, unlike in CardListDataset(), since the current column widths are
// taken from it.
QList<HtmlColumn> CardListHtmlColumns(const CardListDef &list, const QTableView *grid)
{
    QList<HtmlColumn> columns;
    for (int c = 0; c < list.columns.size(); ++c) {
        const CardColumn &column = list.columns.at(c);
        columns.append({column.field, column.title, grid->columnWidth(c),
                        IsRightAligned(column) ? Qt::AlignRight : Qt::AlignLeft, column.mask});
    }
    return columns;
}

std::unique_ptr<TableDataset> GridTableDataset(DbTable *table, QTableView *grid)
{
    auto data = std::make_unique<TableDataset>(table, grid);
    // Titles are taken over only if the grid shows the table directly; with another model in
    // between, the table's headers need not be what the user sees.
    if (grid && grid->model() == table) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString title = table->headerData(c, Qt::Horizontal).toString();
            if (!title.isEmpty())
                data->setLabel(table->record().fieldName(c), title);
        }
    }
    return data;
}

// Picks the values by field name in the order of fields, so the query may return its columns in
// another order or have more of them. A name that the row lacks gives an invalid, empty value and
// no error.
std::unique_ptr<MemoryDataset> ReportRowsDataset(const ReportDefinition &report, QSqlDatabase db,
                                                 const QList<ExportField> &fields)
{
    auto data = std::make_unique<MemoryDataset>(fields);
    for (const QSqlRecord &row : ReadReportRows(report, db)) {
        QVariantList values;
        for (const ExportField &field : fields)
            values.append(row.value(field.name));
        data->addRecord(values);
    }
    return data;
}

std::unique_ptr<MemoryDataset> MonthlyTripLogDataset(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    using enum ExportFieldKind;
    // The first text of each entry must match a column of the report's query, the second is the
    // exported title. The order here is the column order of the export.
    const QList<ExportField> fields = {
        {QStringLiteral("rendszam"), QStringLiteral("Rendszám"), Text},
        {QStringLiteral("honap_nev"), QStringLiteral("Hónap"), Text},
        {QStringLiteral("datum"), QStringLiteral("Dátum"), Date},
        {QStringLiteral("cel"), QStringLiteral("Az út célja"), Text},
        {QStringLiteral("honnan_varos"), QStringLiteral("Honnan"), Text},
        {QStringLiteral("honnan_cim"), QStringLiteral("Honnan cím"), Text},
        {QStringLiteral("hova_varos"), QStringLiteral("Hová"), Text},
        {QStringLiteral("hova_cim"), QStringLiteral("Hová cím"), Text},
        {QStringLiteral("km"), QStringLiteral("Km"), Integer},
        {QStringLiteral("kmora_indul"), QStringLiteral("Km.óra indulás"), Integer},
        {QStringLiteral("kmora_erkez"), QStringLiteral("Km.óra érkezés"), Integer},
        {QStringLiteral("magan"), QStringLiteral("Magánút"), Text},
        {QStringLiteral("dolgozo_nev"), QStringLiteral("Gk.vezető"), Text},
        {QStringLiteral("nyito_kmora"), QStringLiteral("Km.óra a hónap elején"), Integer},
        {QStringLiteral("zaro_kmora"), QStringLiteral("Km.óra a hónap végén"), Integer},
        {QStringLiteral("uzleti_km"), QStringLiteral("Üzleti km"), Integer},
        {QStringLiteral("magan_km"), QStringLiteral("Magán km"), Integer},
    };
    return ReportRowsDataset(TqrUtnyilvHavi(db, vehicle, from, to).definition(), db, fields);
}
