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
    // An error the user can act on (another workstation holds or changed the data):
    // its Hungarian message is shown as it is, without the error report.
    virtual bool showsAsMessage() const { return false; }

private:
    QString m_message;
};
