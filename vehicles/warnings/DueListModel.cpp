/*
 * Holds a list of due rows in memory and serves it to a grid, and turns the same rows into a
 * dataset for export. The model does no reading or judging itself: rows arrive finished through
 * setRows(), with their state and vehicle key, and data() looks up a cell by taking the field name
 * from the column and asking the row for it. Column definitions therefore drive text, alignment
 * and header alike, and DueListDataset() uses them again for the labels and types of the exported
 * fields.
 */
#include "warnings/DueListModel.h"

#include "CardExport.h"

#include <algorithm>

DueListModel::DueListModel(const QList<CardColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
}

void DueListModel::setRows(const QList<DueRow> &rows)
{
    // The reset tells attached views to drop their current index and selection, so a caller that
    // wants to keep its place has to note it beforehand and set it again.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QVariant DueListModel::vehicle(int row) const
{
    // The row is checked here because callers pass on whatever row a grid reports, -1 included; a
    // null key stays distinguishable from a real one until it is converted.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).vehicle : QVariant();
}

int DueListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int DueListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DueListModel::data(const QModelIndex &index, int role) const
{
    // Rows and columns are checked against the lists as they stand now, so an index kept from
    // before a shorter setRows() yields an empty value rather than a read past the end.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const CardColumn &column = m_columns.at(index.column());
    const DueRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return CardCellText(column, row.field(column.field));
    case Qt::TextAlignmentRole:
        return IsRightAligned(column) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        // An invalid colour means the state has none of its own; the null value then leaves the
        // text in the view's default colour.
        const QColor colour = DueStateColour(row.state);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers and out-of-range sections go to the base class; the titles here cover the
    // horizontal header.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const CardColumn &column = m_columns.at(section);
    if (role == Qt::DisplayRole)
        return column.title;
    if (role == Qt::TextAlignmentRole)
        return IsRightAligned(column) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DueListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::unique_ptr<MemoryDataset> DueListDataset(const DueListModel &model)
{
    // fields and names grow in step: names.at(f) is the row field that fills fields.at(f), so an
    // addition to one needs the same addition to the other.
    QList<ExportField> fields;
    QStringList names;
    for (const CardColumn &column : model.columns()) {
        fields.append({column.field, column.title, CardColumnKind(column)});
        names.append(column.field);
    }
    // The extra fields are found in the first row, which stands for the rest since the rows of one
    // query share their names. An empty list exports the columns alone.
    if (!model.rows().isEmpty()) {
        const DueRow &first = model.rows().first();
        // The other fields in the order of their names.
        QStringList others = first.names;
        std::sort(others.begin(), others.end());
        for (const QString &name : std::as_const(others)) {
            if (!names.contains(name, Qt::CaseInsensitive)) {
                // A field beside the columns (the vehicle's key) is a number when it
                // holds one, so that a workbook stores it as a number.
                const QVariant value = first.field(name);
                const ExportFieldKind kind = !IsNumberValue(value)                 ? ExportFieldKind::Text
                                             : value.typeId() == QMetaType::Double ? ExportFieldKind::Float
                                                                                   : ExportFieldKind::Integer;
                fields.append({name, name, kind});
                names.append(name);
            }
        }
    }
    auto data = std::make_unique<MemoryDataset>(fields);
    for (const DueRow &row : model.rows()) {
        QVariantList values;
        for (int f = 0; f < fields.size(); ++f) {
            QVariant value = row.field(names.at(f));
            // A date column may hold text with a time behind it: "2024-05-31T00:00:00" is cut to
            // "2024-05-31" and becomes a date. Nulls pass through unchanged, and text that is no
            // ISO date ends as an invalid date.
            if (fields.at(f).kind == ExportFieldKind::Date && !value.isNull() && value.typeId() != QMetaType::QDate)
                value = QDate::fromString(value.toString().left(10), Qt::ISODate);
            values.append(value);
        }
        data->addRecord(values);
    }
    return data;
}
