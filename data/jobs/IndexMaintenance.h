#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class JobProgress;

// The maintenance ("Karbantartás"): rebuilds the indexes of the listed tables from
// the schema and checks the database file.

// The tables whose indexes the maintenance rebuilds, in its order (programok, the
// downloaded catalogue, is left alone).
const QStringList &MaintainedTables();

// Runs the maintenance on the database of the typed folder text (a folder that does
// not exist is reported); the rest as for a location.
void RunIndexMaintenance(const QString &folderText, JobProgress &progress);
// Runs the maintenance on the database of location: for each table,
// "Index készítés: " + table + ".DB" in the status line and its indexes rebuilt in
// one transaction; a failing table is reported and keeps its indexes, and the job
// goes on. A database locked by another connection (its commit kept waiting by a
// reader too) is reported once and ends the job without "kész" and without changes
// to the remaining tables. Then, on SQLite, the integrity check, and "Indexek
// újraépítése kész."; a table found damaged is named once, with the advice of a
// damaged file. A file that is no database gets that advice alone. Throws DbError
// when the database cannot be opened.
void RunIndexMaintenance(const DbLocation &location, JobProgress &progress);

// Drops every index of one table and builds those of the schema (its named indexes
// and the index on jarmu of a per-vehicle table), then rebuilds the table's primary
// key index (and on PostgreSQL its statistics); all in one transaction, so a failure
// leaves the indexes as they were. Throws DbError (Kind::Busy when another connection
// holds the database or the table).
void RebuildTableIndexes(QSqlDatabase db, const QString &table);

// The integrity check of an SQLite file: the damaged tables, in schema order; ""
// stands for damage that belongs to no table. Empty when the file is sound, and for a
// PostgreSQL database, whose files the server alone can check.
QStringList DamagedTables(QSqlDatabase db);
// The message for a failed integrity check.
QString DamageMessage(const QStringList &damagedTables);
