#pragma once

#include "core/Database.h"

#include <functional>

// Asks the password of location; again tells that the last one was refused. True and
// password set on OK.
using PasswordAsker = std::function<bool(const DbLocation &location, bool again, QString &password)>;
// Opens location (Database::Open under a connection of the caller's choice).
using DbOpener = std::function<QSqlDatabase(const DbLocation &location)>;

// Opens location with open. When the server refuses for want of a password (none in
// ~/.pgpass, or a wrong one), asks it with ask and tries once per answer, until one is
// accepted or the user cancels. The accepted password stays in location.password, in
// memory only, so that the run can connect again. False when the user cancelled.
// Throws DbError as open does for every other failure.
bool OpenWithPassword(DbLocation &location, const DbOpener &open, const PasswordAsker &ask);
// The same with Database::Open under connectionName and the masked question of
// AskDbPassword.
bool OpenWithPassword(DbLocation &location, const QString &connectionName = Database::DefaultConnection);
