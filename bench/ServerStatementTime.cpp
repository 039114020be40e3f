/*
 * Reads planning and execution time from PostgreSQL's pg_stat_statements view: the constructor
 * clears the counters, and both getters sum what has gathered since.
 */
#include "ServerStatementTime.h"

#include "core/Database.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The module's own statements (the reset, the sums) are left out.
const QString Totals = QStringLiteral(
    "SELECT COALESCE(sum(total_exec_time + total_plan_time), 0), COALESCE(sum(calls), 0) "
    "FROM pg_stat_statements WHERE query NOT LIKE '%pg_stat_statements%'");

}  // namespace

ServerStatementTime::ServerStatementTime(QSqlDatabase db) : m_db(db)
{
    Database::Exec(m_db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
    // Discards the statistics of the whole server, not just those of this connection.
    Database::Exec(m_db, QStringLiteral("SELECT pg_stat_statements_reset()"));
}

double ServerStatementTime::milliseconds() const
{
    QSqlQuery sums = Database::Query(m_db, Totals);
    // COALESCE in the query turns the NULL of an empty sum into 0.
    return sums.next() ? sums.value(0).toDouble() : 0;
}

qint64 ServerStatementTime::statements() const
{
    QSqlQuery sums = Database::Query(m_db, Totals);
    return sums.next() ? sums.value(1).toLongLong() : 0;
}
