#include "core/UserLogin.h"

#include "core/Database.h"
#include "core/PasswordHash.h"

#include <QSqlQuery>

std::optional<UserRights> VerifyCredentials(QSqlDatabase db, const QString &user, const QString &password)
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
        return std::nullopt;
    const auto yes = [](const QVariant &flag) { return flag.toString() == QLatin1String("I"); };
    return UserRights{yes(query.value(1)), yes(query.value(2))};
}
