#pragma once

#include <QString>
#include <stdexcept>

// An error that travels as an exception. Windows catch the ones they expect;
// everything else reaches the program-wide error handler, which shows and logs
// message().
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An ordinary entry mistake (an item entered twice and the like): RunGuarded shows its
// Hungarian message with ShowError and reports nothing; the dialog that raised it
// stays open with what was typed.
class EntryError : public AppError
{
public:
    using AppError::AppError;
};
