/*
 * Checks logins, computes the pause after failed ones and handles new passwords. A successful
 * check leaves the name and rights in the shared G() state.
 */
#include "Users.h"

#include "core/Database.h"
#include "Globals.h"
#include "core/UserLogin.h"

bool CheckCredentials(QSqlDatabase db, const QString &user, const QString &password)
{
    const std::optional<UserRights> rights = VerifyCredentials(db, user, password);
    if (!rights)
        return false;
    AppState &g = G();
    g.UserName = user;
    g.IsAdmin = rights->admin;
    g.CanEditMasterData = rights->editMasterData;
    return true;
}

int LoginPauseSeconds(int failuresInARow)
{
    // The branch at 9 keeps the shift small: 3 failures give 1, 8 give 32, and from 9 on the
    // result is 60.
    if (failuresInARow < 3)
        return 0;
    return failuresInARow >= 9 ? 60 : qMin(60, 1 << (failuresInARow - 3));
}

void StorePassword(QSqlDatabase db, const QString &user, const QString &newPassword)
{
    Database::Exec(db, QStringLiteral("UPDATE felhasznalo SET jelszo = :hash WHERE felhasznalo = :user;"),
                   {{QStringLiteral("hash"), HashPassword(newPassword)}, {QStringLiteral("user"), user}});
}

NewPassword CheckNewPassword(const QString &stored, const QString &password, const QString &confirmation)
{
    // A new user has nothing stored, so two empty fields fall through to Missing.
    if (password.isEmpty() && confirmation.isEmpty() && !stored.isEmpty())
        return NewPassword::Keep;
    if (password.isEmpty())
        return NewPassword::Missing;
    if (password != confirmation)
        return NewPassword::Mismatch;
    return NewPassword::Store;
}
