#include "Users.h"

#include "Database.h"
#include "Globals.h"
#include "PasswordHash.h"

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
    // An unknown name (or a user without a password) costs one hash check too.
    const bool found = query.next() && IsPasswordHash(query.value(0).toString());
    if (found ? !PasswordMatches(query.value(0).toString(), password) : !MatchesNoPassword(password))
        return false;
    AppState &g = G();
    g.IsAdmin = IsYes(query.value(1));
    g.CanEditMasterData = IsYes(query.value(2));
    return true;
}

int LoginPauseSeconds(int failuresInARow)
{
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
    if (password.isEmpty() && confirmation.isEmpty() && !stored.isEmpty())
        return NewPassword::Keep;
    if (password.isEmpty())
        return NewPassword::Missing;
    if (password != confirmation)
        return NewPassword::Mismatch;
    return NewPassword::Store;
}
