#include "Users.h"

#include "AppError.h"
#include "Database.h"
#include "Globals.h"

#include <QByteArray>
#include <sodium.h>

namespace {

void RequireSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(QStringLiteral("A jelszókezelő könyvtár nem indítható"));
}

// The password's bytes, wiped from memory when they are no longer needed.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool IsYes(const QVariant &flag)
{
    return flag.toString() == QLatin1String("I");
}

}  // namespace

QString HashPassword(const QString &password)
{
    RequireSodium();
    const SecretBytes secret(password);
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw AppError(QStringLiteral("Nincs elég memória a jelszó titkosításához"));
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return false;
    const QByteArray hash = stored.toLatin1();
    // A valid hash string always fits the buffer libsodium expects.
    if (hash.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    RequireSodium();
    char buffer[crypto_pwhash_STRBYTES] = {};
    std::copy(hash.cbegin(), hash.cend(), buffer);
    const SecretBytes secret(typed);
    return crypto_pwhash_str_verify(buffer, secret.data(), secret.size()) == 0;
}

bool CheckCredentials(QSqlDatabase db, const QString &user, const QString &password)
{
    // The key column compares with SQLite's BINARY collation: the exact letters.
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT jelszo, rendszergazda, torzsszerkeszt FROM felhasznalo "
                       "WHERE felhasznalo = :user;"),
        {{QStringLiteral("user"), user}});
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
