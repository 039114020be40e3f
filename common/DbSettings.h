#pragma once

#include "DbLocation.h"

#include <QString>
#include <QStringList>

class QWidget;

// The configured database in the INI file, section [Adatbazis]:
//   Motor        SQLite | PostgreSQL (anything else: SQLite)
//   Utvonal      the SQLite folder (default: DefaultDatabaseFolder())
//   Kiszolgalo   PostgreSQL host: name, address or the folder of a local socket
//   Port         1-65535 (default 5432)
//   Nev          database name
//   Felhasznalo  user name (empty: the system user)
//   SslMod       libpq's sslmode; raised to what the TLS rule requires
// A password is never among them: libpq reads it from ~/.pgpass, or the user types
// it at start (kept in memory only).
DbLocation ReadDbLocation();  // from G().IniFileName
DbLocation ReadDbLocationFrom(const QString &iniFileName);
// Writes every key above (the server keys also when the engine is SQLite, so that a
// switch back finds them); the password is never written. False when the file
// cannot be written; the first failure's Hungarian message then goes into error.
bool WriteDbLocation(const DbLocation &location, QString *error = nullptr);  // to G().IniFileName
bool WriteDbLocationTo(const QString &iniFileName, const DbLocation &location, QString *error = nullptr);

// The TLS rule: a server that is not local is reached only over TLS.
// Local: empty, "localhost", 127.0.0.1, ::1, or a socket folder (starting with "/");
// a libpq host list ("/run/postgresql,db.example.hu") only when every host of it is,
// and only when every address of the environment's PGHOSTADDR (which libpq connects
// to instead of the hosts) is too. An empty host is judged by PGHOST.
bool IsLocalServer(const QString &host);
// The sslmodes allowed for host, from the weakest; the first is the default. Local:
// "" (libpq's default), disable, allow, prefer, require, verify-ca, verify-full;
// otherwise require, verify-ca, verify-full.
QStringList AllowedSslModes(const QString &host);
// sslMode when the rule allows it for host, else the rule's default (a weaker or
// unknown mode on a remote server becomes "require").
QString AllowedSslMode(const QString &host, const QString &sslMode);

// Whether a refused connection's message says that the server wants a password that
// was not given or not accepted (libpq's "fe_sendauth: no password supplied",
// "password authentication failed"); IsWrongPassword only the latter.
bool IsPasswordRefusal(const QString &message);
bool IsWrongPassword(const QString &message);
// Asks the password of location in a masked input ("Jelszó a(z) … adatbázishoz:");
// again tells that the last one was refused. True and password set on OK.
bool AskDbPassword(const DbLocation &location, bool again, QString &password);
