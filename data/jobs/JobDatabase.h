#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>

// The database of a job of the maintenance tool, named by the folder text the user
// typed.

// The maintenance tool's connection.
inline constexpr const char *JobConnection = "Kx9";
// "Nem létező adatbázis mappa.": the text when the folder text names no folder.
QString MissingFolderMessage();
// The working folder: the text with one trailing separator removed; empty when the
// text names no existing folder.
QString WorkingFolder(const QString &folderText);

// The open database of a job under JobConnection, closed when the job ends: the
// database file of a folder, or the database of a location (a PostgreSQL database is
// connected to as it is, nothing is created in it). It waits only briefly for a lock
// that another connection holds. The constructor throws DbError.
class JobDatabase
{
public:
    explicit JobDatabase(const QString &folder);
    explicit JobDatabase(const DbLocation &location);
    ~JobDatabase();
    JobDatabase(const JobDatabase &) = delete;
    JobDatabase &operator=(const JobDatabase &) = delete;
    QSqlDatabase db() const { return m_db; }

private:
    QSqlDatabase m_db;
};
