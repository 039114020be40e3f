#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The check of a user name and password against the users table, for the program's
// login and the maintenance tool's administrator login.

struct UserRights
{
    bool admin = false;           // rendszergazda
    bool editMasterData = false;  // torzsszerkeszt
};

// The rights of the user whose key equals user exactly (case-sensitive) when the
// password matches its stored hash ("I" = yes, anything else = no); nothing when the
// user is unknown or the password does not match. Throws DbError.
std::optional<UserRights> VerifyCredentials(QSqlDatabase db, const QString &user, const QString &password);
