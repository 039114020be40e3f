#pragma once

#include <QString>

// The database engines Flottix runs on: SQLite, the embedded default (one file in a
// folder), and a PostgreSQL server for larger offices.
enum class DbEngine { SQLite, PostgreSQL };

// Where the database is. For SQLite the folder of the database file; for PostgreSQL
// the server and the database on it. The password normally comes from the user's
// ~/.pgpass through libpq; one typed at start is kept in memory only, for this run.
struct DbLocation
{
    DbEngine engine = DbEngine::SQLite;
    QString folder;       // SQLite
    QString host;         // PostgreSQL: name, address or the folder of a local socket
    int port = 5432;
    QString database;
    QString user;         // empty: libpq's default (the system user)
    QString sslMode;      // libpq's sslmode (disable ... verify-full); empty: libpq's default
    // Memory only: a password the user typed for this run. Never written to the INI
    // file, never logged, never part of a message or of displayName().
    QString password;

    static DbLocation SQLiteFolder(const QString &folder)
    {
        DbLocation location;
        location.folder = folder;
        return location;
    }

    // Whether other names the same database (the password left aside).
    bool sameDatabase(const DbLocation &other) const
    {
        if (engine != other.engine)
            return false;
        if (engine == DbEngine::SQLite)
            return folder == other.folder;
        return host == other.host && port == other.port && database == other.database && user == other.user
            && sslMode == other.sslMode;
    }

    // For messages: the folder, or "host:port/database".
    QString displayName() const
    {
        if (engine == DbEngine::SQLite)
            return folder;
        return host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    }
};
