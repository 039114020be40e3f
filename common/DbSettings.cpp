/*
 * Reads and writes the database location in the INI file, decides which TLS modes a host may use,
 * recognises password refusals in connection messages and asks the user for a password. Reading
 * passes the stored sslmode through AllowedSslMode, which depends on IsLocalServer and so on the
 * host and the environment. Writing stores the location as it is given, without that check. A
 * typed password goes back to the caller only and has no INI key.
 */
#include "DbSettings.h"

#include "Folders.h"
#include "Globals.h"
#include "Ini.h"
#include "InputMasked.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>

namespace {
const QString Section = QStringLiteral("Adatbazis");
const QString Motor = QStringLiteral("Motor");
const QString Utvonal = QStringLiteral("Utvonal");
const QString Kiszolgalo = QStringLiteral("Kiszolgalo");
const QString Port = QStringLiteral("Port");
const QString Nev = QStringLiteral("Nev");
const QString Felhasznalo = QStringLiteral("Felhasznalo");
const QString SslMod = QStringLiteral("SslMod");

const QString PostgreSQLName = QStringLiteral("PostgreSQL");
const QString SQLiteName = QStringLiteral("SQLite");

constexpr int DefaultPort = 5432;

const QStringList &SslModes()
{
    // The order matters: AllowedSslModes cuts this list at "require" for a remote server, and the
    // first entry left is the default.
    static const QStringList modes = {QString(),
                                      QStringLiteral("disable"),
                                      QStringLiteral("allow"),
                                      QStringLiteral("prefer"),
                                      QStringLiteral("require"),
                                      QStringLiteral("verify-ca"),
                                      QStringLiteral("verify-full")};
    return modes;
}
}  // namespace

DbLocation ReadDbLocation()
{
    return ReadDbLocationFrom(G().IniFileName);
}

DbLocation ReadDbLocationFrom(const QString &iniFileName)
{
    const auto read = [&iniFileName](const QString &key, const QString &defaultValue = QString()) {
        return IniReadTextFrom(iniFileName, Section, key, defaultValue).trimmed();
    };
    DbLocation location;
    location.engine = read(Motor).compare(PostgreSQLName, Qt::CaseInsensitive) == 0 ? DbEngine::PostgreSQL
                                                                                    : DbEngine::SQLite;
    // Unlike the values read through the lambda, the folder is not trimmed here.
    location.folder = IniReadTextFrom(iniFileName, Section, Utvonal, DefaultDatabaseFolder());
    location.host = read(Kiszolgalo);
    bool ok = false;
    const int port = read(Port).toInt(&ok);
    // A text that is no number leaves ok false, and 0 or 70000 fails the range; each of them gives
    // 5432.
    location.port = ok && port >= 1 && port <= 65535 ? port : DefaultPort;
    location.database = read(Nev);
    location.user = read(Felhasznalo);
    // The host must be set by now, because it decides which modes are allowed.
    location.sslMode = AllowedSslMode(location.host, read(SslMod));
    return location;
}

bool WriteDbLocation(const DbLocation &location, QString *error)
{
    return WriteDbLocationTo(G().IniFileName, location, error);
}

bool WriteDbLocationTo(const QString &iniFileName, const DbLocation &location, QString *error)
{
    // Every key by name: the password has none.
    const QList<QPair<QString, QString>> values = {
        {Motor, location.engine == DbEngine::PostgreSQL ? PostgreSQLName : SQLiteName},
        {Utvonal, location.folder},
        {Kiszolgalo, location.host},
        {Port, QString::number(location.port)},
        {Nev, location.database},
        {Felhasznalo, location.user},
        {SslMod, location.sslMode},
    };
    bool written = true;
    // The write stands before "&& written" so that one failed key does not keep the later ones
    // from being tried. error is passed only until the first failure, so a later message cannot
    // replace it.
    for (const auto &[key, value] : values)
        written = IniWriteTextTo(iniFileName, Section, key, value, written ? error : nullptr) && written;
    return written;
}

namespace {

// One entry of a libpq host or hostaddr list: empty (libpq's default socket), a socket
// folder, localhost or a loopback address.
bool IsLocalEntry(const QString &entry)
{
    const QString name = entry.trimmed();
    return name.isEmpty() || name.startsWith(QLatin1Char('/'))
        || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || name == QLatin1String("127.0.0.1") || name == QLatin1String("::1");
}

// Whether every entry of a comma-separated libpq list is local: libpq tries them in
// turn, so one remote entry after a local one that fails reaches the remote server.
bool IsLocalList(const QString &list)
{
    // Splitting an empty text gives one empty entry, which counts as local, so an unset PGHOSTADDR
    // does not make a server remote.
    const QStringList entries = list.split(QLatin1Char(','));
    return std::all_of(entries.cbegin(), entries.cend(), IsLocalEntry);
}

}  // namespace

bool IsLocalServer(const QString &host)
{
    // libpq takes an empty host from PGHOST, and PGHOSTADDR's addresses in place of
    // the hosts' own: the connection goes where they say.
    const QString hosts = host.trimmed().isEmpty() ? qEnvironmentVariable("PGHOST") : host;
    return IsLocalList(hosts) && IsLocalList(qEnvironmentVariable("PGHOSTADDR"));
}

QStringList AllowedSslModes(const QString &host)
{
    if (IsLocalServer(host))
        return SslModes();
    // "require" stands at index 4, so mid() leaves it, verify-ca and verify-full.
    return SslModes().mid(SslModes().indexOf(QStringLiteral("require")));
}

QString AllowedSslMode(const QString &host, const QString &sslMode)
{
    const QStringList allowed = AllowedSslModes(host);
    // Neither list that AllowedSslModes returns is empty, so first() always has an entry to give.
    return allowed.contains(sslMode) ? sslMode : allowed.first();
}

bool IsPasswordRefusal(const QString &message)
{
    // A wrong password counts as a refusal too, but a missing one is not a wrong password.
    return message.contains(QLatin1String("fe_sendauth: no password supplied")) || IsWrongPassword(message);
}

bool IsWrongPassword(const QString &message)
{
    return message.contains(QLatin1String("password authentication failed"));
}

bool AskDbPassword(const DbLocation &location, bool again, QString &password)
{
    QString prompt = QStringLiteral("Jelszó a(z) %1 adatbázishoz:").arg(location.displayName());
    if (again)
        prompt = QStringLiteral("A kiszolgáló nem fogadta el a jelszót.\n") + prompt;
    InputMaskedDialog dialog(QStringLiteral("Adatbázis jelszó"), prompt, QString(), QString(),
                             QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("frm_DbJelszo"));
    dialog.edit()->setEchoMode(QLineEdit::Password);
    // On cancel the caller's password keeps its earlier value.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The text is passed on as typed, without trimming, since blanks may belong to a password; an
    // empty one confirmed with OK also returns true.
    password = dialog.edit()->text();
    return true;
}
