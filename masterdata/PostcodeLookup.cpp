/*
 * Finds a town with one query bound to the postcode; an empty postcode skips the query, and only
 * the first row is read.
 */
#include "PostcodeLookup.h"

#include "core/Database.h"

#include <QSqlQuery>

QString LookupTown(QSqlDatabase db, const QString &postcode)
{
    if (postcode.isEmpty())
        return QString();
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT varos FROM irsz WHERE irsz = :irsz;"),
                                      {{QStringLiteral("irsz"), postcode}});
    return query.next() ? query.value(0).toString() : QString();
}
