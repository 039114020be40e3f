/*
 * Begins, commits and rolls back a database transaction on the given connection, and tells from
 * SQLite's autocommit flag whether one is open.
 */
#include "Transaction.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

Transaction::Transaction(QSqlDatabase db, Lock lock)
    : m_db(db)
{
    if (lock == Lock::Deferred) {
        if (!m_db.transaction())
            throw DbError::fromSql(m_db.lastError());
        return;
    }
    // Qt's transaction() begins a deferred one; commit and rollback are the same.
    QSqlQuery begin(m_db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DbError::fromSql(begin.lastError());
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw DbError::fromSql(m_db.lastError());
    // Set only after a successful commit, so that a failed one is still rolled back by the
    // destructor.
    m_done = true;
}

bool Transaction::Active(QSqlDatabase db)
{
    return sqlite3_get_autocommit(Database::NativeHandle(db)) == 0;
}
