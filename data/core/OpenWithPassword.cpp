/*
 * Tries to open a database, and when the server refuses for the password, asks for one and tries
 * again with it. The first attempt uses whatever password the location already carries.
 */
#include "core/OpenWithPassword.h"

#include "DbSettings.h"

#include <QApplication>
#include <QScopeGuard>

bool OpenWithPassword(DbLocation &location, const DbOpener &open, const PasswordAsker &ask)
{
    for (;;) {
        bool again = false;
        try {
            open(location);
            return true;
        } catch (const DbError &error) {
            // The bare throw passes any other failure on unchanged, so the caller sees the error
            // that open raised.
            if (location.engine != DbEngine::PostgreSQL || error.kind() != DbError::Kind::Connection
                || !IsPasswordRefusal(error.message()))
                throw;
            // A password was given (typed, or from ~/.pgpass) and refused.
            again = IsWrongPassword(error.message());
        }
        QString password;
        if (!ask(location, again, password))
            return false;
        // The next round opens with this password, as open reads it from location.
        location.password = password;
    }
}

bool OpenWithPassword(DbLocation &location, const QString &connectionName)
{
    return OpenWithPassword(
        location,
        [&connectionName](const DbLocation &target) {
            // A server may take its time (up to the connection time-out) to answer.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Runs when Open throws too, so the password question appears under the normal cursor.
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            return Database::Open(target, connectionName);
        },
        AskDbPassword);
}
