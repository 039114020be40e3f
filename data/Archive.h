#pragma once

#include <QDate>
#include <QString>

// Archives of the database: a ZIP file holding a consistent snapshot of the database
// file under its own name, packed at the fastest deflate level.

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
// live file, so a writer on another connection cannot tear it. Throws DbError when
// the snapshot fails and AppError when the archive cannot be written; the earlier
// file of that name is then left as it was.
void WriteDatabaseArchive(const QString &databaseFolder, const QString &zipPath);
