#pragma once

#include <QRect>

// The per-installation configuration in the INI file.

// Reads every key read at start into G(), the configured database too (see
// ReadDbLocation), then, for an SQLite database, checks its folder. When the folder
// to be used is the default one (none configured, or the configured one is missing),
// EnsureDefaultDatabase runs first. Throws DbError when that fails.
void ReadConfig();

// When the default database folder BaseFolder/Data holds no complete database yet,
// creates one there (the first start of an installation, or one that was
// interrupted). Throws DbError.
void EnsureDefaultDatabase();

// If DatabaseFolder is empty or names no folder: shows the reset message, sets it
// to BaseFolder/Data and writes it to the INI file at once. True when it reset.
bool CheckDatabaseFolder();

// Writes the keys written at a normal exit (the database of the next start with
// WriteDbLocation, no password); geometry is the main window's. Returns the Hungarian
// message of the first write that failed (the file then keeps its older lines), or
// an empty text.
QString WriteConfig(const QRect &mainGeometry);
