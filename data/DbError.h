#pragma once

#include "AppError.h"

#include <QSqlError>

// An error of the database engine; message() is the engine's own text.
class DbError : public AppError
{
public:
    enum class Kind { Engine, DriverMissing, FileMissing };
    explicit DbError(const QString &message, Kind kind = Kind::Engine)
        : AppError(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

    // A failed engine call: the engine's own message when it gave one, else Qt's.
    static DbError fromSql(const QSqlError &error)
    {
        return DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }

private:
    Kind m_kind;
};
