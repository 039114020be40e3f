#pragma once

#include "DbLocation.h"

#include <QString>
#include <QStringList>

#include <functional>

// The archive of a PostgreSQL database through the server's client programs: pg_dump
// writes it, pg_restore reads it, psql puts it in place. They run with argument
// lists, never through a shell. The password, when the server asks for one, comes
// from the user's ~/.pgpass (or the file PGPASSFILE names) through libpq: it is never
// on a command line or in the environment that this program sets.
namespace ServerArchive {

// The client program name for a server of major version serverMajor: the one of that
// version in a folder root/<version>/bin (Debian's layout), else the newest newer one
// (the client programs read older servers and dumps), else the one on PATH. Throws
// AppError naming the Debian package of the server's version when there is none.
QString FindClientProgram(const QString &name, int serverMajor,
                          const QStringList &roots = {QStringLiteral("/usr/lib/postgresql")});

// Writes a custom-format dump of the database of location into dumpPath: what was
// committed when the dump began, whatever other connections write meanwhile. progress,
// when given, hears how much is done (0 to 1) as the tables are dumped. Throws DbError
// (Busy when a table stays locked by another connection) and AppError.
void Dump(const DbLocation &location, const QString &dumpPath, const std::function<void(double)> &progress = {});

// Restores the tables and rows of the dump at dumpPath (what PrepareRestore would keep
// of it) into the empty database scratch, in one transaction, with files of its work
// beside workPath. Throws AppError when the dump is damaged or holds no Flottix
// database.
void RestoreInto(const DbLocation &scratch, const QString &dumpPath, const QString &workPath);

// Reads the dump at dumpPath whole and writes the statements that rebuild its tables
// (dropping those of the same name first) into scriptPath; the database is not
// touched. Throws AppError when the dump is damaged or holds no Flottix database.
void PrepareRestore(const DbLocation &location, const QString &dumpPath, const QString &scriptPath);

// Drops every table of the schema that the database holds and runs the script of
// PrepareRestore, all in one transaction: the database is the archived one, or, after
// a failure, the one it was. Throws DbError (Busy when another connection holds a
// table longer than a few seconds) and AppError.
void ApplyRestore(const DbLocation &location, const QString &scriptPath);

}  // namespace ServerArchive
