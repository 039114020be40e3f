/*
 * Gives DbTable the table name tmpossz and a fixed sort order.
 */
#include "totals/TotalsTable.h"

TotalsTable::TotalsTable(QObject *parent, QSqlDatabase db)
    : DbTable(QStringLiteral("tmpossz"), parent, db)
{
}

QString TotalsTable::orderByClause() const
{
    return QStringLiteral("ORDER BY tipus, jarmu, blokk");
}
