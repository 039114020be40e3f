#pragma once

#include "DbLocation.h"

#include <QString>

// The check of a database unpacked from an archive before it replaces the live one:
// what a restore puts in place must be a Flottix database that the program can start
// on, whoever wrote the archive.

// How long each check of the unpacked database may take at most.
inline constexpr int ArchiveCheckSeconds = 600;

// Checks the database file of folder (a copy: it is changed) and makes it fit to
// replace the live database, or throws AppError saying in Hungarian why it is
// refused. The engine's integrity check must pass; triggers, views and tables and
// indexes that the schema does not know are dropped; every shipped table must be
// there as a plain table (an older version's database is brought up to date by the
// version upgrade, on the copy); each table must have the schema's fields, of the
// schema's kinds, and its key; the indexes are rebuilt from the schema; the settings
// row must read. Each check that reads the file stops after secondsPerCheck.
void PrepareArchivedDatabase(const QString &folder, int secondsPerCheck = ArchiveCheckSeconds);
// The same for the database of copy: an SQLite file as above, or a scratch database on
// the server holding what a dump restored (there the server vouches for its pages,
// and constraints beside the primary keys are dropped too). The upgrade's archive of
// the copy goes to workFolder's "Archiv".
void PrepareArchivedDatabase(const DbLocation &copy, const QString &workFolder,
                             int secondsPerCheck = ArchiveCheckSeconds);
