/*
 * Presents a table as one card list, translating list columns to table columns while leaving row
 * numbers unchanged. Cell values are read from the table on request, so the model holds no row
 * data, just the names cached from the master tables. The table's change signals are passed on as
 * the model's own, and they also mark that cache as stale. Row colours are worked out at painting
 * time from the due context. The table must outlive the model's use.
 */
#include "card/CardListModel.h"

#include "core/DbTable.h"
#include "GridUtils.h"
#include "core/Schema.h"

#include <QSqlQuery>

CardListModel::CardListModel(const CardListDef &list, DbTable *table, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_table(table)
{
    for (const CardColumn &column : m_list.columns) {
        // A look-up column points at its key field, as its own field name belongs to the master
        // table.
        const QString field = column.lookup.keyField.isEmpty() ? column.field : column.lookup.keyField;
        m_sourceColumns.append(m_table->fieldPos(field));
    }
    // Today's date is fixed at this moment; the window moves on only when setDueContext supplies
    // another.
    m_dueWindow = DefaultDueWindow();
    connectTable();
}

void CardListModel::setDueContext(const QVariant &odometer, const DueWindow &window)
{
    m_odometer = odometer;
    m_dueWindow = window;
    // An empty list is skipped because it has no valid last index to report.
    if (m_list.dueRows != DueRowKind::None && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

DueState CardListModel::dueState(int row) const
{
    if (m_list.dueRows == DueRowKind::None || row < 0 || row >= rowCount())
        return DueState::Fine;
    // Facts are read from the table by field name, so they do not depend on which columns the list
    // shows.
    const auto field = [this, row](const QString &name) { return m_table->value(row, name); };
    return DueStateOf(RowDueFacts(m_list.dueRows, field, m_odometer), m_dueWindow);
}

// Each "about to" signal must be matched by its closing one, otherwise views lose track of the
// rows.
void CardListModel::connectTable()
{
    const auto stale = [this] { m_lookupsStale = true; };
    connect(m_table, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(m_table, &QAbstractItemModel::modelReset, this, [this, stale] {
        // Marked stale before the reset ends, because views read the cells again in response and
        // would get the old names.
        stale();
        endResetModel();
    });
    connect(m_table, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(m_table, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(m_table, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(m_table, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(m_table, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { emit layoutAboutToBeChanged(); });
    connect(m_table, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    connect(m_table, &QAbstractItemModel::dataChanged, this,
            [this, stale](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                stale();
                // The whole row is reported, not the changed columns: table and list columns are
                // numbered differently, and one field such as km_lejar can recolour every cell of
                // the row.
                if (columnCount() > 0)
                    emit dataChanged(index(topLeft.row(), 0),
                                     index(bottomRight.row(), columnCount() - 1));
            });
}

void CardListModel::setHighlighting(bool on)
{
    if (m_highlighting == on)
        return;
    m_highlighting = on;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

// Called from the const data(), hence the mutable members. The stale flag is cleared first, so a
// failed query leaves its column without names until the table changes again, rather than being
// repeated for each cell.
void CardListModel::loadLookups() const
{
    m_lookupsStale = false;
    m_lookups.clear();
    for (int i = 0; i < m_list.columns.size(); ++i) {
        const CardLookup &lookup = m_list.columns.at(i).lookup;
        if (lookup.keyField.isEmpty())
            continue;
        // The names come from the fixed list description, never from user input.
        QSqlQuery query(m_table->database());
        // The key field has the same name as the master table: for the fuel column this reads
        // benzin and benzin_nev from benzin.
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3")
                                .arg(QuoteIdentifier(lookup.masterTable),
                                     QuoteIdentifier(lookup.resultField),
                                     QuoteIdentifier(lookup.masterTable));
        QHash<qlonglong, QString> names;
        if (query.exec(sql)) {
            while (query.next())
                names.insert(query.value(0).toLongLong(), query.value(1).toString());
        }
        // Stored by list column, not by master table, which lets data() find the names with the
        // index's column alone.
        m_lookups.insert(i, names);
    }
}

int CardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table->rowCount();
}

int CardListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.columns.size();
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_list.columns.size())
        return {};
    const CardColumn &column = m_list.columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const int source = m_sourceColumns.at(index.column());
        // A negative position means that the table has no such field; the cell is left empty.
        if (source < 0)
            return QString();
        const QVariant value = m_table->data(m_table->index(index.row(), source));
        if (column.lookup.keyField.isEmpty())
            return CardCellText(column, value);
        // An empty key must stop here, as toLongLong would turn it into 0 and could pick up the
        // name of a master row with key 0.
        if (value.isNull() || value.toString().isEmpty())
            return QString();
        // Names are loaded when the first cell with a key is shown, so a list without look-ups
        // runs no query.
        if (m_lookupsStale)
            loadLookups();
        // A key missing from the master table gives an empty text.
        return m_lookups.value(index.column()).value(value.toLongLong());
    }
    case Qt::TextAlignmentRole:
        return IsRightAligned(column) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                      : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        const QColor colour = DueStateColour(dueState(index.row()));
        // An empty variant leaves the view its normal text colour.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::BackgroundRole:
        if (m_highlighting && m_list.highlighted.contains(index.column()))
            return SortHighlightColor;
        return {};
    default:
        return {};
    }
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_list.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const CardColumn &column = m_list.columns.at(section);
    if (role == Qt::DisplayRole)
        return column.title;
    if (role == Qt::TextAlignmentRole)
        return IsRightAligned(column) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                      : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CardListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
