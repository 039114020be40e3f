/*
 * Reads the owner and the login setting through queries cut to the first row of a fixed order, so
 * repeated calls agree on the row.
 */
#include "core/OwnerData.h"

#include "core/Database.h"
#include "core/Schema.h"

namespace {
// Gives an invalid QVariant when there is no row; as text that is empty, so ReadLoginRequired
// answers false for an empty table.
QVariant firstValue(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query = Database::Query(db, sql);
    return query.next() ? query.value(0) : QVariant();
}
}  // namespace

QSqlRecord ReadOwnerRow(QSqlDatabase db)
{
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT * FROM tulajdonos ORDER BY tulajdonos COLLATE ")
                                              + QLatin1String(HuCollation) + QStringLiteral(" LIMIT 1;"));
    return query.next() ? query.record() : QSqlRecord();
}

QString ReadOwnerName(QSqlDatabase db)
{
    return ReadOwnerRow(db).value(QStringLiteral("tulajdonos")).toString();
}

bool ReadLoginRequired(QSqlDatabase db)
{
    return firstValue(db, QStringLiteral("SELECT vanbelep FROM beallit ORDER BY beallit LIMIT 1;"))
               .toString()
           == QLatin1String("I");
}
