#pragma once

#include "core/Database.h"
#include "core/DbTable.h"

// The cost table tmpossz as the totals tab shows it: ordered by its whole key
// (tipus, jarmu, blokk).
class TotalsTable : public DbTable
{
    Q_OBJECT
public:
    explicit TotalsTable(QObject *parent = nullptr,
                         QSqlDatabase db = QSqlDatabase::database(Database::DefaultConnection));

protected:
    QString orderByClause() const override;
};
