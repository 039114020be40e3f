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
