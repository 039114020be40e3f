#pragma once

#include "archive/ArchiveBar.h"

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The steps of an SQLite snapshot that writing an archive and restoring one share.

// A connection name of its own for purpose: "Flottix<purpose>-<unique number>".
QString UniqueConnection(const QString &purpose);

// Copies the database of source into target with the engine's online backup, a few
// pages per step so that progress hears how much is done. The target is written in
// one transaction that a failure rolls back. A source that another connection
// changes between the steps would make the engine start again; the callers hold a
// read transaction on the source over all steps, so that cannot happen.
void CopyPages(sqlite3 *source, sqlite3 *target, const Fraction &progress);

// Takes the read lock of a transaction at once (a deferred one takes it at its first read).
void BeginReading(QSqlDatabase db);
