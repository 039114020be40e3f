#include "core/Transaction.h"

#include "core/Database.h"
#include "core/DbError.h"
#include "core/SqlDialect.h"

#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// Connections (by name) with an open Transaction.
QMutex openMutex;
QSet<QString> openConnections;

void MarkOpen(const QString &connectionName)
{
    const QMutexLocker lock(&openMutex);
    if (openConnections.contains(connectionName))
        throw DbError(QStringLiteral("Az adatbázis-kapcsolaton már fut egy tranzakció: ") + connectionName);
    openConnections.insert(connectionName);
}

void MarkClosed(const QString &connectionName)
{
    const QMutexLocker lock(&openMutex);
    openConnections.remove(connectionName);
}

}  // namespace

Transaction::Transaction(QSqlDatabase db, Lock lock)
    : m_db(db)
{
    MarkOpen(m_db.connectionName());
    try {
        if (lock == Lock::Deferred) {
            if (!m_db.transaction())
                throw DbError::fromSql(m_db.lastError());
            return;
        }
        // Qt's transaction() begins a deferred one; commit and rollback are the same.
        QSqlQuery begin(m_db);
        if (!begin.exec(SqlDialect::BeginImmediate(SqlDialect::EngineOf(m_db))))
            throw DbError::fromSql(begin.lastError());
    } catch (const DbError &) {
        MarkClosed(m_db.connectionName());
        throw;
    }
}

Transaction::~Transaction()
{
    if (!m_done) {
        m_db.rollback();
        end();
    }
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        // Qt's SQLite driver reports a failed COMMIT without the engine's code: a
        // reader that kept the writer from finishing is a busy database all the same.
        if (SqlDialect::EngineOf(m_db) == DbEngine::SQLite) {
            const int code = sqlite3_errcode(Database::NativeHandle(m_db));
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                throw DbError(DbError::busyMessage(), DbError::Kind::Busy);
        }
        throw DbError::fromSql(m_db.lastError());
    }
    m_done = true;
    end();
}

void Transaction::end()
{
    MarkClosed(m_db.connectionName());
}

bool Transaction::Active(QSqlDatabase db)
{
    if (SqlDialect::EngineOf(db) == DbEngine::SQLite)
        return sqlite3_get_autocommit(Database::NativeHandle(db)) == 0;
    const QMutexLocker lock(&openMutex);
    return openConnections.contains(db.connectionName());
}
