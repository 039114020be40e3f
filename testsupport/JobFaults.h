#pragma once

// What the tests of the maintenance tool's jobs make a job meet: a lock another
// connection or process holds on a folder's SQLite database, a file that is no
// database.

#include "core/Database.h"
#include "core/DbError.h"
#include "core/Transaction.h"

#include <QFile>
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

// Overwrites the database file of folder with bytes that are no SQLite database.
inline bool MakeNoDatabase(const QString &folder)
{
    QFile file(Database::FilePath(folder));
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(8192, 'x')) == 8192;
}
