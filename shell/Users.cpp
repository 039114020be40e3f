/*
 * Checks logins against the table felhasznalo, stores new passwords as hashes and judges a
 * password typed twice. A successful login leaves the user's rights in the global state.
 */
#include "Users.h"

#include "Database.h"
#include "Globals.h"

namespace {

bool IsYes(const QVariant &flag)
{
    return flag.toString() == QLatin1String("I");
}

}  // namespace

bool CheckCredentials(QSqlDatabase db, const QString &user, const QString &password)
{
    // The key column compares with SQLite's BINARY collation: the exact letters.
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT jelszo, rendszergazda, torzsszerkeszt FROM felhasznalo "
                       "WHERE felhasznalo = :user;"),
        {{QStringLiteral("user"), user}});
    // An unknown user and a wrong password give the same false. The rights are written after this
    // test, so a failed login leaves the earlier ones.
    if (!query.next() || !PasswordMatches(query.value(0).toString(), password))
        return false;
    AppState &g = G();
    g.IsAdmin = IsYes(query.value(1));
    g.CanEditMasterData = IsYes(query.value(2));
    return true;
}

void StorePassword(QSqlDatabase db, const QString &user, const QString &newPassword)
{
    Database::Exec(db, QStringLiteral("UPDATE felhasznalo SET jelszo = :hash WHERE felhasznalo = :user;"),
                   {{QStringLiteral("hash"), HashPassword(newPassword)}, {QStringLiteral("user"), user}});
}

// The order of the tests decides: two empty fields mean Keep with a stored password but Missing
// without one, and an empty password with a filled confirmation is Missing, not Mismatch.
NewPassword CheckNewPassword(const QString &stored, const QString &password, const QString &confirmation)
{
    if (password.isEmpty() && confirmation.isEmpty() && !stored.isEmpty())
        return NewPassword::Keep;
    if (password.isEmpty())
        return NewPassword::Missing;
    if (password != confirmation)
        return NewPassword::Mismatch;
    return NewPassword::Store;
}
