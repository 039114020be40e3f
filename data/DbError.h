#pragma once

#include "AppError.h"

// An error of the database engine; message() is the engine's own text.
class DbError : public AppError
{
public:
    enum class Kind { Engine, DriverMissing, FileMissing };
    explicit DbError(const QString &message, Kind kind = Kind::Engine)
        : AppError(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
