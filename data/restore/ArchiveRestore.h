#pragma once

#include "DbLocation.h"

#include <QString>
#include <QtGlobal>

class JobProgress;

// The largest database a restore unpacks; beyond it an archive is taken for damaged
// or hostile. (The free space of the temporary folder limits it further.)
inline constexpr qint64 MaxRestoreBytes = 16LL * 1024 * 1024 * 1024;

// Puts the database of the archive zipPath in place of the database of
// databaseFolder. The archive is refused (AppError, the live database untouched)
// when an entry name would leave the folder it is unpacked to, when it holds no
// database file, when the database would unpack to more than maxBytes, when the
// unpacked database fails the engine's integrity check or is no Flottix database.
// Before anything changes, the live database is archived to keepArchivePath. The
// archived database is then copied into the live one by the engine in one write
// transaction: other connections (the program's own included, which should hold no
// open statement) see the old database or the restored one, never a mixture, and a
// failure leaves the old one. Throws DbError when the engine fails.
void RestoreDatabaseArchive(const QString &databaseFolder, const QString &zipPath, const QString &keepArchivePath,
                            JobProgress *progress = nullptr, qint64 maxBytes = MaxRestoreBytes);
// The same for the database of location. On PostgreSQL the archive's dump is first
// restored into a scratch database of its own on the server (ScratchDatabase; the
// login needs the right to create databases) and checked and made fit there as an
// SQLite file is on its copy; a damaged or foreign dump, or one that fails the check,
// is refused with AppError. Only then, after the live database was archived, one
// transaction drops the tables of the schema and rebuilds them from what passed: the
// database is the archived one, or after a failure the one it was. A table that
// another connection holds for more than a few seconds ends it (DbError, Kind::Busy),
// as does another restore of the same database under way.
void RestoreDatabaseArchive(const DbLocation &location, const QString &zipPath, const QString &keepArchivePath,
                            JobProgress *progress = nullptr, qint64 maxBytes = MaxRestoreBytes);
