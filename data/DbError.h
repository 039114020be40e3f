#pragma once

#include "AppError.h"

#include <QSqlError>

// An error of the database engine; message() is the engine's own text.
class DbError : public AppError
{
public:
    // Busy: another connection holds a lock on the database file. Connection: the
    // database server cannot be reached or refuses the connection.
    enum class Kind { Engine, DriverMissing, FileMissing, Busy, Connection };
    explicit DbError(const QString &message, Kind kind = Kind::Engine)
        : AppError(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

    // A failed engine call: the engine's own message when it gave one, else Qt's.
    static DbError fromSql(const QSqlError &error)
    {
        // SQLite's SQLITE_BUSY (5) and SQLITE_LOCKED (6).
        const QString code = error.nativeErrorCode();
        const Kind kind = code == QLatin1String("5") || code == QLatin1String("6") ? Kind::Busy
                                                                                   : Kind::Engine;
        return DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), kind);
    }

private:
    Kind m_kind;
};
