#pragma once

#include "core/PasswordHash.h"

#include <QSqlDatabase>
#include <QString>

// Users, passwords and rights. Passwords are kept as hashes (PasswordHash.h).

// The credential check of the login dialog: the user whose key equals user exactly
// (case-sensitive) with a matching password. On a match sets G().CanEditMasterData
// and G().IsAdmin from the user's flags ("I" = yes, anything else = no) and returns
// true; otherwise changes nothing and returns false.
bool CheckCredentials(QSqlDatabase db, const QString &user, const QString &password);
// The pause before the next login may be tried after failures in a row: none after
// the first two, then 1, 2, 4, ... seconds, at most 60.
int LoginPauseSeconds(int failuresInARow);

// Stores the hash of newPassword as the password of user (key compared exactly).
// Throws DbError on a database failure.
void StorePassword(QSqlDatabase db, const QString &user, const QString &newPassword);

// What a new password typed twice means.
enum class NewPassword {
    Keep,      // both fields empty and a password already stored: keep it
    Missing,   // no password: refused
    Mismatch,  // the two texts differ
    Store      // store the hash of the password
};
// stored is the current stored value (empty for a new user); the texts are compared
// exactly.
NewPassword CheckNewPassword(const QString &stored, const QString &password,
                             const QString &confirmation);
