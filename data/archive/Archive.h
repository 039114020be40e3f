#pragma once

#include "DbLocation.h"

#include <QDate>
#include <QString>

class JobProgress;

// Archives of the database: a ZIP file holding a consistent snapshot of the database,
// packed at the fastest deflate level. An SQLite database is its file under its own
// name; a PostgreSQL database is pg_dump's custom-format dump (ServerDumpEntry).

// The entry of a PostgreSQL database's dump in its archive.
inline constexpr const char *ServerDumpEntry = "flottix.pgdump";
// The entry that holds the database of an engine.
QString ArchiveEntryName(DbEngine engine);

// The archive folder of a folder: folder + "/Archiv".
QString ArchiveFolder(const QString &folder);
// The dated archive name proposed for day: archiveFolder + "/" + yyyyMMdd + ".zip".
QString ArchiveFileName(const QString &archiveFolder, const QDate &day);
// The dated name when no such file exists yet, else the first free one of
// yyyyMMdd_2.zip, yyyyMMdd_3.zip, ...: an archive written without asking never
// replaces an earlier one.
QString FreeArchiveFileName(const QString &archiveFolder, const QDate &day);

// Packs a snapshot of the database of databaseFolder into zipPath, replacing a file
// of that name; the folder of zipPath is created when missing. The snapshot is taken
// by the database engine (what is committed at that moment), never by copying the
// live file, so a writer on another connection cannot tear it; such a writer waits
// while the snapshot is taken, not while it is packed. Throws DbError when the
// snapshot fails and AppError when the archive cannot be written; the earlier file of
// that name is then left as it was. progress, when given, hears the snapshot and the
// packing as one run of the bar.
void WriteDatabaseArchive(const QString &databaseFolder, const QString &zipPath, JobProgress *progress = nullptr);
// Who may read a new archive: the users its folder lets in (the group of a shared
// folder; never others), or its owner alone (the archive before an upgrade, which
// holds the passwords an older version kept in clear).
enum class ArchiveAccess { LikeFolder, OwnerOnly };
// The same for the database of location. On PostgreSQL the snapshot is pg_dump's,
// taken with the client programs of the server's version (an AppError names their
// Debian package when they are missing); it waits a few seconds at most for a table
// that another connection holds locked (DbError, Kind::Busy).
void WriteDatabaseArchive(const DbLocation &location, const QString &zipPath, JobProgress *progress = nullptr,
                          ArchiveAccess access = ArchiveAccess::LikeFolder);

// Whether an entry name of an archive stays inside the folder it would be unpacked
// to: a relative path without a ".." part or a drive.
bool IsSafeEntryName(const QString &name);
