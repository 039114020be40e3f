#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct FieldDef;

// The SQL text that differs between the engines, all in one place. Everything else
// builds its statements from these pieces and from the schema description, so a
// statement either runs on both engines as it is or takes its engine's words here.
namespace SqlDialect {

// The engine of an open connection (by its Qt driver).
DbEngine EngineOf(const QSqlDatabase &db);
// Qt's driver of an engine ("QSQLITE", "QPSQL").
QString DriverName(DbEngine engine);

// The column type of a field; autoKey for the AUTOINC field that alone is the key:
// it then carries the primary key and the counter that gives 1 to the first row and
// never gives a key again.
QString ColumnType(DbEngine engine, const FieldDef &field, bool autoKey);
// The collation of the text columns of the stored indexes: case-insensitive, and on
// PostgreSQL the Hungarian one that the queries order with.
QString IndexCollation(DbEngine engine);
// Statements that go before the first table of a new database (the collation that
// the stored indexes use, where it lives in the database).
QStringList SchemaPrerequisites(DbEngine engine);

// Settings of every new connection.
QStringList SessionSetup(DbEngine engine);
// How long a statement of this connection waits for a lock that another connection
// holds before it fails as busy.
QString LockWait(DbEngine engine, int ms);
// Begins a transaction that takes the write lock at once, where the engine has one.
QString BeginImmediate(DbEngine engine);
// Inside a transaction begun by BeginImmediate: keeps every other connection from
// writing to tables (and from locking their rows) until the transaction ends; reading
// them goes on. Nothing on SQLite, where that transaction holds the write lock of the
// whole database already.
QStringList HoldAgainstWriters(DbEngine engine, const QStringList &tables);
// Inside a transaction: waits until no other connection is making the schema of this
// database and keeps them waiting until the end of the transaction. Empty where the
// engine needs none (an SQLite database is made in a file of its own).
QString SchemaCreationLock(DbEngine engine);
// Makes a connection read-only: it refuses every change, and each transaction on it
// reads one consistent state of the database from its first statement to its end.
QStringList ReadOnlySession(DbEngine engine);
// The collation that orders text by its characters' code points, the same on both
// engines whatever the database's locale (for the canonical order of a comparison).
QString CodePointCollation(DbEngine engine);

// The tables of the database (one column, ordered by name).
QString TableNames(DbEngine engine);
// The columns of the table :table in stored order (one column).
QString FieldNames(DbEngine engine);
// The columns of the table :table in stored order: name, declared type, whether the
// primary key holds it, and its default's expression (null for none; four columns).
QString ColumnsWithKey(DbEngine engine);
// The secondary indexes of the table :table (not the primary key), ordered by name.
QString IndexNames(DbEngine engine);
// The schema that holds the database's own tables (one row, one column).
QString CurrentSchema(DbEngine engine);
// The ending of a SELECT that locks the rows it reads until the transaction ends,
// against writers (ForUpdate) or against deleting and changing them (ForShare). Empty
// on SQLite, where a writing transaction holds the whole database already.
QString ForUpdate(DbEngine engine);
QString ForShare(DbEngine engine);
// The operator of a LIKE that ignores case (SQLite's LIKE does for Latin letters).
QString CaseInsensitiveLike(DbEngine engine);
// The schema of this connection's temporary tables and views.
QString TempSchema(DbEngine engine);
// A join of `table` to the rows before it by the keys the correlated subquery `keys`
// selects for each of them (its one column named as `table`'s `key`, usually with
// ORDER BY and LIMIT: "each vehicle's latest ten"). SQLite reads the keys once per
// outer row through "IN"; PostgreSQL's planner would test that subquery for every pair
// of rows (hours on a large fleet) and is given a LATERAL join instead.
QString JoinByCorrelatedKeys(DbEngine engine, const QString &table, const QString &key, const QString &keys);
// Whether one text of several statements without parameters runs them all, in order,
// stopping at the first that fails (PostgreSQL; SQLite's driver runs only the first).
bool RunsStatementBatches(DbEngine engine);
// The AUTOINC key given to the last row this connection inserted (one row).
QString LastInsertKey(DbEngine engine);
// Moves the counter of table's AUTOINC field past the highest stored key, never
// back; empty where the engine does that by itself (SQLite). Binds :table and :field.
QString AdvanceAutoKey(DbEngine engine, const QString &table, const QString &field);
// The counter of a table's AUTOINC field: the highest key it has given (one row; no
// row or NULL before the first). Binds :table (the table's name) and :field.
QString AutoKeyCounter(DbEngine engine);
// Moves that counter to :value unless it stands higher already. Binds :table (the
// table's name), :field and :value.
QStringList RaiseAutoKey(DbEngine engine);

// Settings of a maintenance job's connection, after SessionSetup: it waits only
// briefly for a lock that another connection holds, then fails as busy.
QStringList JobSessionSetup(DbEngine engine);
// The declared type of the column :field of the table :table, names compared without
// case (one row, one column; no row for a missing column).
QString DeclaredType(DbEngine engine);
// Rebuilds what the engine keeps beside a table of the schema once its secondary
// indexes were made anew: the primary key's index, and on PostgreSQL the planner's
// statistics. SQLite gets no ANALYZE: its query plans are chosen without statistics.
QStringList RebuildTableStatements(DbEngine engine, const QString &table);
// The server's version as one number (one row, one column; PostgreSQL's
// server_version_num, 150004 for 15.4; SQLite's version text).
QString ServerVersion(DbEngine engine);

}  // namespace SqlDialect
