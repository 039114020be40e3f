/*
 * Shows a dataset through a list of record numbers, one per visible row. Sorting rearranges only
 * that list, so the dataset and the colours, both addressed by record, stay where they are.
 * Whoever starts from a row must go through recordAt() to reach the record. Cells are formatted by
 * field kind when they are displayed, while sorting compares the stored values.
 */
#include "overview/OverviewTableModel.h"

#include "Dates.h"
#include "NumberFormat.h"

#include <QBrush>
#include <QCollator>
#include <QDate>

#include <algorithm>
#include <numeric>

OverviewTableModel::OverviewTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// Takes ownership of the dataset and destroys the previous one, so a pointer got earlier from
// dataset() is dead afterwards. The row order returns to the list's own, whatever column was
// sorted before.
void OverviewTableModel::reset(std::unique_ptr<MemoryDataset> data, const QList<QColor> &colours)
{
    beginResetModel();
    m_data = std::move(data);
    m_colours = colours;
    m_order.resize(m_data ? m_data->recordCount() : 0);
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

int OverviewTableModel::recordAt(int row) const
{
    // Gives -1 for a row outside the list, including the row of an invalid index, so callers can
    // test for no selection with one comparison.
    return row >= 0 && row < m_order.size() ? m_order.at(row) : -1;
}

int OverviewTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_order.size());
}

int OverviewTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_data ? 0 : int(m_data->fields().size());
}

QVariant OverviewTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_data)
        return {};
    const int record = recordAt(index.row());
    const ExportFieldKind kind = m_data->fields().at(index.column()).kind;
    const QVariant value = m_data->value(record, index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (value.isNull())
            return QString();
        if (kind == ExportFieldKind::Date)
            return FormatDate(value.toDate());
        if (kind == ExportFieldKind::Integer)
            return FormatMasked(value, QLatin1String(IntegerMask));
        if (kind == ExportFieldKind::Float)
            return FormatMasked(value, QLatin1String(DecimalMask));
        return value.toString();
    case Qt::TextAlignmentRole:
        if (kind == ExportFieldKind::Integer || kind == ExportFieldKind::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The colour list may be empty or shorter than the records; rows beyond it keep the normal
        // colour.
        if (record < m_colours.size() && m_colours.at(record).isValid())
            return QBrush(m_colours.at(record));
        return {};
    case Qt::ToolTipRole:
        return kind == ExportFieldKind::Text ? value : QVariant();
    default:
        return {};
    }
}

QVariant OverviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_data)
        return {};
    return m_data->fields().value(section).label;
}

void OverviewTableModel::sort(int column, Qt::SortOrder order)
{
    // Enabling sorting on a grid asks for a sort at once, when there is no dataset yet; a header
    // without a sort column passes -1.
    if (!m_data || column < 0 || column >= columnCount())
        return;
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Runs of digits compare as numbers, so "ABC-9" comes before "ABC-10".
    collator.setNumericMode(true);
    const ExportFieldKind kind = m_data->fields().at(column).kind;
    const auto less = [&](int a, int b) {
        const QVariant x = m_data->value(a, column);
        const QVariant y = m_data->value(b, column);
        // Exactly one of the two is null here, and the null one is the smaller. Two nulls fall
        // through to the record number below.
        if (x.isNull() != y.isNull())
            return x.isNull();
        if (x.isNull())
            return a < b;
        int compared = 0;
        if (kind == ExportFieldKind::Date)
            compared = x.toDate() < y.toDate() ? -1 : (y.toDate() < x.toDate() ? 1 : 0);
        else if (kind == ExportFieldKind::Integer || kind == ExportFieldKind::Float)
            compared = x.toDouble() < y.toDouble() ? -1 : (y.toDouble() < x.toDouble() ? 1 : 0);
        else
            compared = collator.compare(x.toString(), y.toString());
        // Ties keep the list's own order.
        return compared != 0 ? compared < 0 : a < b;
    };
    emit layoutAboutToBeChanged();
    // The record number as tie-break makes the order total, so the result depends neither on the
    // previous row order nor on std::sort being stable.
    std::sort(m_order.begin(), m_order.end(), less);
    if (order == Qt::DescendingOrder)
        std::reverse(m_order.begin(), m_order.end());
    emit layoutChanged();
}
