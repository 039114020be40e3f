#pragma once

#include "DbLocation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one description of every table: the source for creating a new database, the
// version upgrade, the index maintenance and the field lists. Nothing else describes
// a table.

enum class FieldType { AutoInc, Int, Float, Char, Date, Memo };

struct FieldDef
{
    QString name;
    FieldType type;
    int size = 0;  // characters, for Char
    // Display mask of a number (IntegerMask or DecimalMask of NumberFormat.h) for the
    // lists, the browsers and the edit boxes; empty for numbers shown as they are
    // (keys, years, months, engine capacity).
    QString mask = QString();
    // The value every existing row gets when the version upgrade adds the field to
    // the table of an older database; invalid for a field that stays blank.
    QVariant upgradeValue = QVariant();
};

struct IndexDef
{
    QString name;   // per table, e.g. "idx_telefon"
    QString field;
    // Further columns after field (the index on jarmu carries the date and amount the
    // totals read, so they come from the index alone).
    QStringList covering = {};
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;     // in table order; key fields first
    QStringList key;            // primary key fields in key order
    QList<IndexDef> indexes;    // named secondary indexes, in order
    bool shipped = true;        // false for programok: created on first use
    // Of a per-vehicle table: the columns its index on jarmu carries after jarmu.
    QStringList vehicleCovering = {};

    const FieldDef *field(const QString &fieldName) const;  // case-insensitive; null if none
    int fieldPos(const QString &fieldName) const;           // case-insensitive; -1 if none
    QStringList fieldNames() const;
    // A per-vehicle table: it has a field jarmu that does not lead its key (the key
    // already serves jarmu_kotelezo and jarmu_muvelet), so it gets an index on jarmu.
    bool hasVehicleField() const;
    // The indexes kept beside the primary key: the named ones, then jarmu's.
    QList<IndexDef> storedIndexes() const;
};

// Every table, in alphabetical order.
const QList<TableDef> &Schema();
// A table by name, case-insensitive; null when unknown.
const TableDef *FindTable(const QString &name);

// Name of the Hungarian case-insensitive collation. SQLite: registered on every
// connection; queries name it where they order text, the stored schema never does,
// so that every SQLite tool can read, check and write the file. PostgreSQL: an ICU
// collation of the database (unquoted, the name reads as hu_nocase there), used by
// the indexes of text columns too; the same query text serves both engines.
inline constexpr const char *HuCollation = "HU_NOCASE";

// Statements of an engine built from the description (types from SqlDialect).
QString CreateTableSql(const TableDef &table, DbEngine engine = DbEngine::SQLite);
// Secondary indexes (stored as table + "__" + name) and, for per-vehicle tables, the
// index on jarmu ("<table>__jarmu", with its covering columns). Text columns are
// indexed case-insensitively (SqlDialect::IndexCollation).
QStringList CreateIndexSql(const TableDef &table, DbEngine engine = DbEngine::SQLite);
QString CreateIndexSql(const TableDef &table, const IndexDef &index, DbEngine engine = DbEngine::SQLite);
// Adds one field to the stored table of an older database (it goes to the end).
QString AddColumnSql(const TableDef &table, const FieldDef &field, DbEngine engine = DbEngine::SQLite);
QString StoredIndexName(const QString &table, const QString &indexName);
// An identifier of the schema in double quotes, ready for SQL text.
QString QuoteIdentifier(const QString &name);
// CHAR and MEMO fields: ordered with HU_NOCASE and indexed case-insensitively.
bool IsTextType(FieldType type);
// INT, AUTOINC and FLOAT fields.
bool IsNumberType(FieldType type);

// A field that holds the key of a master row, chosen in the forms from a drop-down of
// the master table's names. The master table's key field has the field's name.
struct LookupDef
{
    QString table;
    QString field;
    QString master;
    QString nameField;
    bool byName = false;     // the list ordered by name (HU_NOCASE), otherwise by key
    bool blankItem = true;   // a blank item first: the field may stay empty
};

// Every lookup field of the forms.
const QList<LookupDef> &Lookups();
// The lookup of a table's field, case-insensitive; null when the field is none.
const LookupDef *FindLookup(const QString &table, const QString &field);
// "SELECT key, name FROM master ORDER BY ..." of a lookup's drop-down.
QString LookupSql(const LookupDef &lookup);
