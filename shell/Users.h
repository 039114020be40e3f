#pragma once

#include <QSqlDatabase>
#include <QString>

// Users, passwords and rights.
//
// A password is never stored as typed: the users table holds a salted Argon2id
// hash string ("$argon2id$..."), made and checked by libsodium. An empty stored
// value matches no password at all.

// The hash string to store for a password. Throws AppError when the hash cannot be
// made (libsodium missing or out of memory).
QString HashPassword(const QString &password);
// Whether typed is the password behind the stored hash; false for an empty stored
// value and for anything that is not a valid hash string.
bool PasswordMatches(const QString &stored, const QString &typed);

// The credential check of the login dialog: the user whose key equals user exactly
// (case-sensitive) with a matching password. On a match sets G().CanEditMasterData
// and G().IsAdmin from the user's flags ("I" = yes, anything else = no) and returns
// true; otherwise changes nothing and returns false.
bool CheckCredentials(QSqlDatabase db, const QString &user, const QString &password);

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
