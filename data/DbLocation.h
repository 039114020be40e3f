#pragma once

#include <QString>

// The database engines Flottix runs on: SQLite, the embedded default (one file in a
// folder), and a PostgreSQL server for larger offices.
enum class DbEngine { SQLite, PostgreSQL };

// Where the database is. For SQLite the folder of the database file; for PostgreSQL
// the server and the database on it. No password: libpq reads it from the user's
// ~/.pgpass, and it is never kept here.
struct DbLocation
{
    DbEngine engine = DbEngine::SQLite;
    QString folder;       // SQLite
    QString host;         // PostgreSQL: name, address or the folder of a local socket
    int port = 5432;
    QString database;
    QString user;         // empty: libpq's default (the system user)
    QString sslMode;      // libpq's sslmode (disable ... verify-full); empty: libpq's default

    static DbLocation SQLiteFolder(const QString &folder)
    {
        DbLocation location;
        location.folder = folder;
        return location;
    }

    // For messages: the folder, or "host:port/database".
    QString displayName() const
    {
        if (engine == DbEngine::SQLite)
            return folder;
        return host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    }
};
