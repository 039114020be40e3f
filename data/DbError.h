#pragma once

#include "AppError.h"

#include <QSqlError>

// An error of the database engine; message() is the engine's own text, except for
// the two kinds a user meets when several workstations share the database, which
// carry a Hungarian message and are shown without the error report.
class DbError : public AppError
{
public:
    // Busy: another connection held a lock on the database longer than the busy
    // time-out. Conflict: another workstation changed or deleted what a save relies on;
    // nothing was stored. Connection: the database server cannot be reached or refuses
    // the connection.
    enum class Kind { Engine, DriverMissing, FileMissing, Busy, Conflict, Connection };
    explicit DbError(const QString &message, Kind kind = Kind::Engine)
        : AppError(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool showsAsMessage() const override { return m_kind == Kind::Busy || m_kind == Kind::Conflict; }

    static QString busyMessage()
    {
        return QStringLiteral("Az adatbázist most egy másik program vagy munkaállomás használja. "
                              "Várjon egy kicsit, majd próbálja újra.");
    }

    // A failed engine call: the engine's own message when it gave one, else Qt's.
    static DbError fromSql(const QSqlError &error)
    {
        // SQLite's SQLITE_BUSY (5) and SQLITE_LOCKED (6); PostgreSQL's lock_not_available
        // (55P03, a lock not given within lock_timeout).
        const QString code = error.nativeErrorCode();
        const Kind kind = code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("55P03")
                              ? Kind::Busy
                              : Kind::Engine;
        if (kind == Kind::Busy)
            return DbError(busyMessage(), kind);
        return DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), kind);
    }

private:
    Kind m_kind;
};
