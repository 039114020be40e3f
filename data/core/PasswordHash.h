#pragma once

#include <QString>

// Passwords are never stored as typed: the users table holds a salted Argon2id hash
// string ("$argon2id$..."), made and checked by libsodium. The main program and the
// maintenance tool share these functions. An empty stored value matches no password.

// The hash string to store for a password. Throws AppError when the hash cannot be
// made (libsodium missing or out of memory).
QString HashPassword(const QString &password);
// Whether typed is the password behind the stored hash; false for an empty stored
// value and for anything that is not a valid hash string.
bool PasswordMatches(const QString &stored, const QString &typed);
// Costs what PasswordMatches costs for a stored hash, and matches nothing: the check
// for a user name that does not exist (or has no password), so that the time a
// failed login takes does not tell whether the name exists.
bool MatchesNoPassword(const QString &typed);
// Whether a stored value is a hash string of ours rather than a password kept in
// clear by an older version.
bool IsPasswordHash(const QString &stored);

// The cost of the hashes HashPassword makes from now on. The program never calls it:
// it always hashes at libsodium's interactive cost. Test code lowers the cost so
// that its many hashes are quick, and restores it (cheap false) when done; checking
// a stored hash follows the cost written in it either way.
void SetPasswordHashCheapForTests(bool cheap);
