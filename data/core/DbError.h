#pragma once

#include "AppError.h"

#include <QSqlError>
#include <QStringList>

// An error of the database engine; message() is the engine's own text, except for
// the two kinds a user meets when several workstations share the database, which
// carry a Hungarian message and are shown without the error report.
class DbError : public AppError
{
public:
    // Busy: another connection held a lock on the database longer than the busy
    // time-out. Conflict: another workstation changed or deleted what a save relies on;
    // nothing was stored. Connection: the database server cannot be reached or refuses
    // the connection. Damaged: the SQLite file is damaged or no database at all
    // ("database disk image is malformed", "file is not a database"; the engine's text
    // is kept). Storage: SQLite cannot write or reach its file (a full disk, a
    // read-only or missing file, an I/O error): what follows would fail alike.
    enum class Kind { Engine, DriverMissing, FileMissing, Busy, Conflict, Connection, Damaged, Storage };
    explicit DbError(const QString &message, Kind kind = Kind::Engine)
        : AppError(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool showsAsMessage() const override { return m_kind == Kind::Busy || m_kind == Kind::Conflict; }

    static QString busyMessage()
    {
        return QStringLiteral("Az adatbázist most egy másik program vagy munkaállomás használja. "
                              "Várjon egy kicsit, majd próbálja újra.");
    }

    // The words for a Storage failure, before the engine's own in brackets.
    static QString storageMessage(const QString &engineText)
    {
        return QStringLiteral("Nincs elég hely a lemezen, vagy a lemez nem írható (") + engineText
               + QStringLiteral(").");
    }

    // A failed engine call: the engine's own message when it gave one, else Qt's.
    static DbError fromSql(const QSqlError &error)
    {
        // SQLite's SQLITE_BUSY (5) and SQLITE_LOCKED (6); PostgreSQL's lock time-out
        // (55P03), deadlock (40P01) and serialization failure (40001): another
        // connection holds what this one needs, and trying again later helps.
        static const QStringList busyCodes = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("55P03"),
                                              QStringLiteral("40P01"), QStringLiteral("40001")};
        // SQLite's SQLITE_CORRUPT (11) and SQLITE_NOTADB (26): a damaged file
        // (PostgreSQL's codes have five characters).
        static const QStringList damagedCodes = {QStringLiteral("11"), QStringLiteral("26")};
        Kind kind = Kind::Engine;
        if (busyCodes.contains(error.nativeErrorCode()))
            kind = Kind::Busy;
        else if (damagedCodes.contains(error.nativeErrorCode()))
            kind = Kind::Damaged;
        else if (isStorageCode(error.nativeErrorCode()))
            kind = Kind::Storage;
        if (kind == Kind::Busy)
            return DbError(busyMessage(), kind);
        return DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), kind);
    }

private:
    // SQLite's SQLITE_READONLY (8), SQLITE_IOERR (10), SQLITE_FULL (13) and
    // SQLITE_CANTOPEN (14), extended codes (SQLITE_IOERR_WRITE, 778) included: their low
    // byte. A PostgreSQL SQLSTATE has five characters and is never one of them.
    static bool isStorageCode(const QString &code)
    {
        bool number = false;
        const int value = code.toInt(&number);
        const int primary = value & 0xff;
        return number && code.size() < 5 && (primary == 8 || primary == 10 || primary == 13 || primary == 14);
    }

    Kind m_kind;
};
