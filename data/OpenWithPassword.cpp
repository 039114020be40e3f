/*
 * Tries to open a database and, as long as a PostgreSQL server refuses the connection over its
 * password, asks for one and tries again; false means the asker returned false.
 */
#include "OpenWithPassword.h"

#include "DbSettings.h"

bool OpenWithPassword(DbLocation &location, const DbOpener &open, const PasswordAsker &ask)
{
    // Attempts are not limited: success, a false from ask or an error of another kind ends the
    // loop.
    for (;;) {
        bool again = false;
        try {
            open(location);
            return true;
        } catch (const DbError &error) {
            if (location.engine != DbEngine::PostgreSQL || error.kind() != DbError::Kind::Connection
                || !IsPasswordRefusal(error.message()))
                throw;
            // A password was given (typed, or from ~/.pgpass) and refused.
            again = error.message().contains(QLatin1String("password authentication failed"));
        }
        QString password;
        if (!ask(location, again, password))
            return false;
        location.password = password;
    }
}

bool OpenWithPassword(DbLocation &location, const QString &connectionName)
{
    return OpenWithPassword(
        location, [&connectionName](const DbLocation &target) { return Database::Open(target, connectionName); },
        AskDbPassword);
}
