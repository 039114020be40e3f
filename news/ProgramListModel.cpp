/*
 * Adds two calculated columns behind the fields of an SQL query. For a query of N fields they take
 * the columns N and N + 1, and their texts are worked out from the row's record at each request.
 * Other cells go on to QSqlQueryModel, so storedColumns() is the border on which data(),
 * headerData() and flags() decide.
 */
#include "ProgramListModel.h"

#include "ProgramCatalogue.h"

#include <QSqlRecord>

namespace {

const QString ShortField = QStringLiteral("rovid");
const QString FreeField = QStringLiteral("ingyenesstr");

} // namespace

ProgramListModel::ProgramListModel(QObject *parent) : QSqlQueryModel(parent) {}

// Names the base class on purpose: the override below counts the calculated columns too and itself
// calls this method.
int ProgramListModel::storedColumns() const
{
    return QSqlQueryModel::columnCount();
}

int ProgramListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int stored = storedColumns();
    // Seven fields give nine columns, with rovid at 7 and ingyenesstr at 8. Without a query there
    // are no calculated columns either.
    return stored > 0 ? stored + 2 : 0;
}

int ProgramListModel::fieldColumn(const QString &field) const
{
    if (storedColumns() == 0)
        return -1;
    if (field.compare(ShortField, Qt::CaseInsensitive) == 0)
        return storedColumns();
    if (field.compare(FreeField, Qt::CaseInsensitive) == 0)
        return storedColumns() + 1;
    return record().indexOf(field);
}

QVariant ProgramListModel::fieldValue(int row, const QString &field) const
{
    return record(row).value(field);
}

QVariant ProgramListModel::data(const QModelIndex &index, int role) const
{
    const int stored = storedColumns();
    if (!index.isValid() || index.column() < stored)
        return QSqlQueryModel::data(index, role);
    // Other roles, such as font or alignment, stay empty, so the view uses its defaults for these
    // two columns.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (index.column() == stored)
        return ShortDescription(fieldValue(index.row(), QStringLiteral("leiras")).toString());
    return FreeText(fieldValue(index.row(), QStringLiteral("ingyenes")).toString());
}

QVariant ProgramListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int stored = storedColumns();
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && stored > 0) {
        if (section == stored)
            return QStringLiteral("Rövid");
        if (section == stored + 1)
            return QStringLiteral("Ingyenes");
        const QString field = record().fieldName(section);
        if (field == QLatin1String("programok_nev"))
            return QStringLiteral("Program");
        if (field == QLatin1String("kategoria"))
            return QStringLiteral("Kategória");
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}

bool ProgramListModel::isFree(int row) const
{
    return fieldValue(row, QStringLiteral("ingyenes")).toString() == QLatin1String("I");
}

Qt::ItemFlags ProgramListModel::flags(const QModelIndex &index) const
{
    // Calculated cells can be selected but not edited, as no field stands behind them.
    if (index.isValid() && index.column() >= storedColumns())
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return QSqlQueryModel::flags(index);
}
