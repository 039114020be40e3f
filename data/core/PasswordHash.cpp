/*
 * Makes and checks password hashes through libsodium, which each path starts first. The typed
 * password is held as UTF-8 bytes in SecretBytes, so hashing and checking see the same bytes for
 * the same text. The cost flag is read only when a hash is made.
 */
#include "core/PasswordHash.h"

#include "AppError.h"

#include <QByteArray>
#include <algorithm>
#include <sodium.h>

namespace {

void RequireSodium()
{
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure. The static keeps the first answer for the whole run.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(QStringLiteral("A jelszókezelő könyvtár nem indítható"));
}

// The password's bytes, wiped from memory when they are no longer needed.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    // The non-const data() would detach from a shared buffer and wipe the copy; with copying
    // deleted and only constData() given out, m_bytes is the sole owner.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// Argon2id's cost: libsodium's interactive limits, lowered only by test code.
bool g_cheapHashes = false;

}  // namespace

void SetPasswordHashCheapForTests(bool cheap)
{
    g_cheapHashes = cheap;
}

QString HashPassword(const QString &password)
{
    RequireSodium();
    const SecretBytes secret(password);
    char hash[crypto_pwhash_STRBYTES] = {};
    const unsigned long long opsLimit =
        g_cheapHashes ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memLimit = g_cheapHashes ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), opsLimit, memLimit) != 0)
        throw AppError(QStringLiteral("Nincs elég memória a jelszó titkosításához"));
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString &stored, const QString &typed)
{
    if (!IsPasswordHash(stored))
        return false;
    RequireSodium();
    const QByteArray hash = stored.toLatin1();
    // The check reads a zero-terminated string; IsPasswordHash lets through only hashes shorter
    // than this buffer, so at least one zero stays behind the copied text.
    char buffer[crypto_pwhash_STRBYTES] = {};
    std::copy(hash.cbegin(), hash.cend(), buffer);
    const SecretBytes secret(typed);
    return crypto_pwhash_str_verify(buffer, secret.data(), secret.size()) == 0;
}

bool MatchesNoPassword(const QString &typed)
{
    // A hash of random bytes at the cost of the stored ones, made once per run.
    static const QString dummy = [] {
        unsigned char random[32];
        RequireSodium();
        randombytes_buf(random, sizeof random);
        // Hex turns the 32 random bytes into 64 plain characters.
        return HashPassword(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex()));
    }();
    // The result is dropped on purpose: only the time spent counts.
    PasswordMatches(dummy, typed);
    return false;
}

bool IsPasswordHash(const QString &stored)
{
    // A valid hash string always fits the buffer libsodium expects.
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
        && stored.size() < int(crypto_pwhash_STRBYTES);
}
