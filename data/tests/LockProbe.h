#pragma once

// Probes of the lock another connection or process holds on a folder's SQLite
// database, for the tests that make a job meet a busy database.

#include "Database.h"
#include "DbError.h"
#include "Transaction.h"

#include <QSqlDatabase>
#include <QString>

// Whether another connection holds the write lock of the folder's database.
inline bool WriteLocked(const QString &folder)
{
    bool locked = false;
    {
        QSqlDatabase probe = Database::Open(folder, "maintenance-probe");
        Database::Exec(probe, "PRAGMA busy_timeout=0");
        try {
            Transaction transaction(probe, Transaction::Lock::Immediate);
        } catch (const DbError &e) {
            locked = e.kind() == DbError::Kind::Busy;
        }
    }
    Database::Close("maintenance-probe");
    return locked;
}

// Whether another connection reads the folder's database in an open transaction:
// nobody may then write it.
inline bool ReadLocked(const QString &folder)
{
    bool locked = false;
    {
        QSqlDatabase probe = Database::Open(folder, "maintenance-probe");
        Database::Exec(probe, "PRAGMA busy_timeout=0");
        try {
            Database::Exec(probe, "BEGIN EXCLUSIVE");
            Database::Exec(probe, "ROLLBACK");
        } catch (const DbError &e) {
            locked = e.kind() == DbError::Kind::Busy;
        }
    }
    Database::Close("maintenance-probe");
    return locked;
}
