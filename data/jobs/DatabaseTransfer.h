#pragma once

#include "DbLocation.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class JobProgress;
struct TableDef;

// Moving a database to another engine or place: from an SQLite file to a PostgreSQL
// server and back. Every table of the schema that the source holds is copied with its
// keys, in one transaction on the target, and compared afterwards by row count and
// checksum; the source is only read.

// A table's fingerprint: its rows and a SHA-256 over them in key order, each value
// written in one canonical form for its field type (integers in decimal, floating
// point numbers in their shortest exact form, dates as yyyy-MM-dd, text as UTF-8,
// NULL apart from an empty text), so that the same data gives the same checksum on
// either engine.
struct TableChecksum
{
    qint64 rows = 0;
    QString sha256;  // hexadecimal
};

// Reads the table def of db in key order and computes its checksum; the fields are
// the schema's. rowsRead is called after every chunk of rows with their number.
TableChecksum ChecksumTable(QSqlDatabase db, const TableDef &def,
                            const std::function<void(int rowsRead)> &rowsRead = {});

struct TransferredTable
{
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QString sourceChecksum;
    QString targetChecksum;

    bool equal() const { return sourceRows == targetRows && sourceChecksum == targetChecksum; }
};

// Copies the database of source into target: for SQLite a folder without a database
// file (one is made), for PostgreSQL an existing database without tables. The tables
// are created from the schema and filled with the source's rows, keys kept; each
// key counter goes on after the highest key. After the copy the target's tables are
// read back and compared with the source's; only when every table is equal is the
// transaction committed (and a new SQLite file put in its place). Throws AppError with
// a Hungarian message when the target is not empty, the source cannot be read or
// differs from the schema, a row cannot be stored or a table compares unequal; the
// target is then left as it was (no file, no table). The source is opened read-only.
// Tables of the source that the schema does not know stay behind; progress.info names
// them at the end.
QList<TransferredTable> TransferDatabase(const DbLocation &source, const DbLocation &target,
                                         JobProgress &progress);

// The checksum as the result table shows it (its first 16 digits).
QString ShortChecksum(const QString &sha256);
