#pragma once

#include "core/DbError.h"
#include "DbLocation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct sqlite3;

// The database: one SQLite file "flottix.sqlite" in the database folder, or a
// database on a PostgreSQL server (DbLocation).
namespace Database {

inline constexpr const char *FileName = "flottix.sqlite";
// The main program's connection.
inline constexpr const char *DefaultConnection = "Flottix";

QString FilePath(const QString &folder);

// Opens the database file of folder under connectionName (journal DELETE,
// synchronous FULL, busy time-out, HU_NOCASE collation). Throws DbError:
// DriverMissing when Qt's SQLite driver is not installed, FileMissing when the
// folder has no database file, Engine for every other failure.
QSqlDatabase Open(const QString &folder, const QString &connectionName = DefaultConnection);
// Opens the database of location under connectionName: the SQLite folder as above,
// or a connection to the PostgreSQL server. A first connection to an empty PostgreSQL
// database creates the shipped tables and the rows of a new installation, as a new
// SQLite file gets them. Throws DbError: DriverMissing when Qt's driver of the engine
// is not installed, Connection (with a Hungarian message naming the server) when the
// server cannot be reached or refuses the connection, Engine otherwise.
QSqlDatabase Open(const DbLocation &location, const QString &connectionName = DefaultConnection);
// Connects to location under connectionName and creates nothing (for PostgreSQL a
// database of any content, the server's own ones too). Throws DbError as Open.
QSqlDatabase Connect(const DbLocation &location, const QString &connectionName);
// Closes and removes the connection (no-op when absent).
void Close(const QString &connectionName = DefaultConnection);
// The open main connection.
QSqlDatabase Default();
// A value as a statement's parameter gives it to the database: a date as "yyyy-MM-dd"
// text (an invalid one as null), a text in StorableText's form.
QVariant BindValue(const QVariant &value);
// Whether db has lost its database: the server ended the connection (a restart, a
// shutdown, the network), or the SQLite file is no longer where it was opened (a
// network share gone, the file moved or deleted). False for an open, working one.
bool ConnectionLost(QSqlDatabase db);
// Whether the main connection was opened and has lost its database since; a window
// that shows its own database errors hands such a one to the program's error
// handler instead, which says so and connects again.
bool MainConnectionLost();
// Opens db again on the same file or server (with the password typed for this run,
// which the connection keeps in memory), prepared as a new connection; every copy of
// db works again. An SQLite file that is not back at its place is never created
// anew: false, and db stays closed. False, too, when the server cannot be reached.
bool Reconnect(QSqlDatabase db);

// Creates folder (if needed) and a new database file in it with every shipped table,
// its indexes and the rows of a new installation. The file is built under a
// temporary name beside the final one and appears only when complete. Throws
// DbError; refuses to overwrite an existing file.
void CreateNew(const QString &folder);
// The same for location: for PostgreSQL the database must exist (the server's
// administrator creates it) and hold no table yet.
void CreateNew(const DbLocation &location);
// Whether folder holds a database file with at least one table (or a file the
// engine cannot read, which Open then reports). False for no file and for an empty
// database, what an interrupted creation of an earlier version left behind.
bool HoldsDatabase(const QString &folder);
// Removes the folder's database file when it holds no table, with its journal.
// Throws DbError when it cannot be removed.
void RemoveIncomplete(const QString &folder);
// Creates the tables and indexes of the schema that db lacks (an empty file gets
// all shipped tables).
void CreateMissingTables(QSqlDatabase db);
// Creates one table of the schema (shipped or not, e.g. programok) with its indexes
// when db lacks it; returns true when it was created. Throws DbError for a table the
// schema does not know.
bool CreateTable(QSqlDatabase db, const QString &table);

// Registers HU_NOCASE on a connection opened elsewhere.
void RegisterCollation(QSqlDatabase db);
// The engine's own handle of an open connection, for what Qt does not offer
// (collations, the online backup). Throws DbError for a connection that is not an
// open SQLite one.
sqlite3 *NativeHandle(QSqlDatabase db);

QStringList TableNames(QSqlDatabase db);  // existing tables, ordered by name
// Stored names of a table's secondary indexes (not the primary key), ordered.
QStringList IndexNames(QSqlDatabase db, const QString &table);
// Field names of a table as stored, in order. Throws DbError for an unknown table.
QStringList FieldNames(QSqlDatabase db, const QString &table);

// Index maintenance. DropIndexes drops every secondary index of the table (named or
// on jarmu); RebuildIndexes drops them and recreates those of the schema. The
// primary key belongs to the table itself.
void DropIndexes(QSqlDatabase db, const QString &table);
void RebuildIndexes(QSqlDatabase db, const QString &table);

// Moves the counter of a table's AUTOINC key past its highest stored key, after rows
// were written with keys of their own (an import, the rows of a new installation):
// the next new row gets the next key. The counter never moves back, so a deleted
// key is not given again. No-op for a table without AUTOINC key.
void AdvanceAutoKey(QSqlDatabase db, const QString &table);
// The same, to at least value: a moved database goes on after the keys its source had
// given, deleted ones too.
void AdvanceAutoKey(QSqlDatabase db, const QString &table, qint64 value);
// The counter of a table's AUTOINC key: the highest key it has given, deleted rows'
// keys too; 0 before the first and for a table without AUTOINC key.
qint64 AutoKeyCounter(QSqlDatabase db, const QString &table);

// Executes one statement (named parameters :name bound from params: QDate as a date,
// int as an integer). Throws DbError with the engine's message.
void Exec(QSqlDatabase db, const QString &sql, const QVariantMap &params = {});
// Executes statements without parameters in order, sent to the server at once where
// the engine runs a batch of them (one round trip instead of one each). Throws
// DbError with the engine's message for the first that fails; none after it runs.
// Meant for inside a transaction: outside one, whether the statements before a
// failing one stay is the engine's (a batch is all or nothing on PostgreSQL).
void ExecAll(QSqlDatabase db, const QStringList &statements);
// How a query's rows are read: Scrollable keeps every row read (a model can show it,
// the query can go back); Forward reads each row once and keeps none, for a long
// result read from start to end.
enum class QueryRows { Scrollable, Forward };
// Runs a statement with the same binding and returns the active query, positioned
// before its first row (a read-only result whose fields bear the select list's names).
QSqlQuery Query(QSqlDatabase db, const QString &sql, const QVariantMap &params = {},
                QueryRows rows = QueryRows::Scrollable);
// Runs a SELECT and appends all its rows to table, columns matched by position. The
// rows go to the file's own table, even where a temporary view of that name hides it.
// schema is the database's own schema where the caller already has it (OwnSchema);
// left empty, it is asked for.
void AppendByPosition(QSqlDatabase db, const QString &selectSql, const QVariantMap &params,
                      const QString &table, const QString &schema = QString());

// The schema that holds the database's own tables ("main" on SQLite, the current
// schema on PostgreSQL, which takes a question to the server).
QString OwnSchema(QSqlDatabase db);

// The database's own table, named with its schema ("main"."jarmu" on SQLite): a
// temporary view of the same name hides the unqualified name. Throws DbError for a
// table the schema does not know.
QString OwnTable(QSqlDatabase db, const QString &table);
QString OwnTable(const QString &schema, const QString &table);

}  // namespace Database

// Executes a statement on the main connection; database errors pass to the caller
// as DbError.
void ExecSql(const QString &statement);
