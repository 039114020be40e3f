#include "Database.h"

#include "Schema.h"
#include "SeedData.h"
#include "Transaction.h"

#include <QCollator>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <memory>
#include <sqlite3.h>

namespace {

constexpr const char *DriverName = "QSQLITE";

// SQLite hands the strings over as native UTF-16 with lengths in bytes.
int CompareHungarian(void *collator, int length1, const void *text1, int length2,
                     const void *text2)
{
    // Halving turns bytes into UTF-16 units: 12 bytes make a view of 6. The cast relies on
    // two-byte alignment, which SQLITE_UTF16_ALIGNED requests at registration.
    const QStringView a(static_cast<const QChar *>(text1), length1 / 2);
    const QStringView b(static_cast<const QChar *>(text2), length2 / 2);
    return static_cast<const QCollator *>(collator)->compare(a, b);
}

void DestroyCollator(void *collator)
{
    delete static_cast<QCollator *>(collator);
}

// A value as the database stores it: dates as "yyyy-MM-dd" text.
QVariant SqlValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate) {
        const QDate date = value.toDate();
        // An invalid date becomes a null of string type, so the column gets NULL instead of an
        // empty text.
        return date.isValid() ? QVariant(date.toString(Qt::ISODate))
                              : QVariant(QMetaType::fromType<QString>());
    }
    return value;
}

QString Placeholder(const QString &name)
{
    // Keys may be written either way: "table" and ":table" both give ":table".
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

const TableDef &KnownTable(const QString &table)
{
    const TableDef *def = FindTable(table);
    if (!def)
        throw DbError(QStringLiteral("Ismeretlen tábla: ") + table);
    return *def;
}

void RequireDriver()
{
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(DriverName)))
        throw DbError(QStringLiteral("Az SQLite adatbázis-meghajtó (QSQLITE) nincs telepítve."),
                      DbError::Kind::DriverMissing);
}

// Opens path under connectionName without checking that the file exists.
QSqlDatabase OpenConnection(const QString &path, const QString &connectionName)
{
    RequireDriver();
    // addDatabase replaces a connection of the same name, so an earlier one is closed properly
    // first.
    Database::Close(connectionName);

    // Kept outside the block because the handle must go out of scope before Close removes the
    // connection, and the error would go with it.
    QSqlError openError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(DriverName), connectionName);
        db.setDatabaseName(path);
        if (db.open()) {
            try {
                Database::Exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
                Database::Exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
                Database::Exec(db, QStringLiteral("PRAGMA busy_timeout=5000"));
                Database::RegisterCollation(db);
                return db;
            } catch (const DbError &) {
                // Lets go of this handle, since removeDatabase expects that no copy of the
                // connection is still held.
                db = QSqlDatabase();
                Database::Close(connectionName);
                throw;
            }
        }
        openError = db.lastError();
    }
    Database::Close(connectionName);
    throw DbError::fromSql(openError);
}

// Creates the indexes of def whose field the stored table has (an older table may
// still lack a field that the upgrade adds later).
void CreateIndexes(QSqlDatabase db, const TableDef &def)
{
    // FieldNames throws for a missing table, so the table has to be created first, as EnsureTable
    // does.
    const QStringList stored = Database::FieldNames(db, def.name);
    for (const IndexDef &index : def.storedIndexes()) {
        if (stored.contains(index.field, Qt::CaseInsensitive))
            Database::Exec(db, CreateIndexSql(def, index));
    }
}

// Returns true only when the table was created here; the indexes are gone through for a table that
// already existed as well.
bool EnsureTable(QSqlDatabase db, const TableDef &def, const QStringList &existing)
{
    const bool missing = !existing.contains(def.name, Qt::CaseInsensitive);
    if (missing)
        Database::Exec(db, CreateTableSql(def));
    CreateIndexes(db, def);
    return missing;
}

void CreateShippedTables(QSqlDatabase db)
{
    const QStringList existing = Database::TableNames(db);
    for (const TableDef &def : Schema()) {
        if (def.shipped)
            EnsureTable(db, def, existing);
    }
}

}  // namespace

namespace Database {

QString FilePath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(FileName));
}

QSqlDatabase Open(const QString &folder, const QString &connectionName)
{
    // Checked before the file, so a missing driver is the error reported even when the file is
    // missing too.
    RequireDriver();
    const QString path = FilePath(folder);
    // SQLite creates a missing file on opening, so without this test a wrong folder would get an
    // empty database.
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("Az adatbázis fájl nem található: ")
                          + QDir::toNativeSeparators(path),
                      DbError::Kind::FileMissing);
    return OpenConnection(path, connectionName);
}

void Close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The false keeps database() from opening a closed connection. The block ends the handle's
        // life before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase Default()
{
    const QString name = QLatin1String(DefaultConnection);
    if (!QSqlDatabase::contains(name))
        throw DbError(QStringLiteral("Az adatbázis nincs megnyitva."));
    return QSqlDatabase::database(name, false);
}

// False both for a missing file and for one without tables. A file that fails to open counts as
// holding a database, which keeps RemoveIncomplete from deleting it.
bool HoldsDatabase(const QString &folder)
{
    const QString path = FilePath(folder);
    if (!QFileInfo(path).isFile())
        return false;
    // A fresh name for each check keeps OpenConnection from closing a connection that is in use
    // elsewhere.
    const QString connectionName =
        QStringLiteral("FlottixCheck-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool empty = false;
    try {
        // Opening rolls back what an interrupted writer left in a journal.
        QSqlDatabase db = OpenConnection(path, connectionName);
        empty = TableNames(db).isEmpty();
    } catch (const DbError &) {
        // A file the engine cannot read is no leftover of ours: opening it reports why.
        empty = false;
    }
    Close(connectionName);
    return !empty;
}

void RemoveIncomplete(const QString &folder)
{
    const QString path = FilePath(folder);
    // The file test is needed here too, because HoldsDatabase also returns false when there is no
    // file.
    if (QFileInfo(path).isFile() && !HoldsDatabase(folder)) {
        QFile::remove(path + QStringLiteral("-journal"));
        if (!QFile::remove(path))
            throw DbError(QStringLiteral("Az adatbázis fájl nem törölhető: ") + QDir::toNativeSeparators(path));
    }
}

void CreateNew(const QString &folder)
{
    const QString path = FilePath(folder);
    // Anything of that name stops the creation, a folder included.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Az adatbázis fájl már létezik: ")
                      + QDir::toNativeSeparators(path));
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("A mappa nem hozható létre: ")
                      + QDir::toNativeSeparators(folder));

    // The database is built under a temporary name beside its final one and renamed
    // only when it is complete, so an interrupted creation (killed, disk full) never
    // leaves a database file without its tables. A leftover of an earlier attempt,
    // with its journal, goes first: that journal must not be applied to a new file.
    const QString temporary = path + QStringLiteral(".new");
    const auto removeTemporary = [&temporary] {
        QFile::remove(temporary + QStringLiteral("-journal"));
        // A failed remove still counts as success when nothing is there; the result is false only
        // if the file stays in place.
        return QFile::remove(temporary) || !QFileInfo::exists(temporary);
    };
    if (!removeTemporary())
        throw DbError(QStringLiteral("Az ideiglenes adatbázis fájl nem törölhető: ")
                      + QDir::toNativeSeparators(temporary));

    const QString connectionName =
        QStringLiteral("FlottixCreate-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = OpenConnection(temporary, connectionName);
        // Declared after db, so it is destroyed first. When a step throws, the rollback is done
        // and both objects are gone before the handler calls Close.
        Transaction transaction(db);
        CreateShippedTables(db);
        InsertSeedRows(db);
        transaction.commit();
    } catch (const DbError &) {
        Close(connectionName);
        removeTemporary();
        throw;
    }
    Close(connectionName);
    // QFile::rename does not overwrite: if a file has appeared at path since the check above, it
    // is kept and the call fails. The connection is closed beforehand so that the file is no
    // longer held open.
    if (!QFile::rename(temporary, path)) {
        removeTemporary();
        throw DbError(QStringLiteral("Az adatbázis fájl nem hozható létre: ")
                      + QDir::toNativeSeparators(path));
    }
}

void CreateMissingTables(QSqlDatabase db)
{
    Transaction transaction(db);
    CreateShippedTables(db);
    transaction.commit();
}

// Returns false when the table was already there. An unknown name throws before the transaction
// begins.
bool CreateTable(QSqlDatabase db, const QString &table)
{
    const TableDef &def = KnownTable(table);
    Transaction transaction(db);
    const bool created = EnsureTable(db, def, TableNames(db));
    transaction.commit();
    return created;
}

sqlite3 *NativeHandle(QSqlDatabase db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked first because constData() is untyped. It points at the stored
    // sqlite3 pointer, not at the connection itself, hence the dereference below.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("A kapcsolat nem SQLite adatbázishoz tartozik."));
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        throw DbError(QStringLiteral("Az adatbázis nincs megnyitva."));
    return connection;
}

void RegisterCollation(QSqlDatabase db)
{
    sqlite3 *connection = NativeHandle(db);
    auto collator = std::make_unique<QCollator>(QLocale(QLocale::Hungarian, QLocale::Hungary));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    // On success SQLite owns the collator and deletes it through DestroyCollator.
    const int rc = sqlite3_create_collation_v2(connection, HuCollation, SQLITE_UTF16_ALIGNED,
                                               collator.get(), CompareHungarian,
                                               DestroyCollator);
    // When registration fails SQLite does not call the destroy callback, so the unique_ptr must
    // still own the collator here; release() comes only after this check.
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(connection)));
    collator.release();
}

QStringList TableNames(QSqlDatabase db)
{
    // A bare underscore in LIKE matches any character, so it is escaped: "sqlite_sequence" is left
    // out, while a table named "sqlites" would be listed.
    QSqlQuery query = Query(db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QStringList FieldNames(QSqlDatabase db, const QString &table)
{
    QSqlQuery query = Query(db, QStringLiteral("SELECT name FROM pragma_table_info(:table) ORDER BY cid"),
                            {{QStringLiteral("table"), table}});
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    if (names.isEmpty())
        throw DbError(QStringLiteral("Ismeretlen tábla: ") + table);
    return names;
}

void DropIndexes(QSqlDatabase db, const QString &table)
{
    // Indexes without SQL text are the engine's own (primary key).
    QSqlQuery query = Query(db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
        "AND tbl_name = :table COLLATE NOCASE"), {{QStringLiteral("table"), table}});
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    // The names are collected and the query finished before the first DROP, because SQLite refuses
    // to drop an index while a SELECT is still running on the connection.
    query.finish();
    for (const QString &name : names)
        Exec(db, QStringLiteral("DROP INDEX ") + QuoteIdentifier(name));
}

void RebuildIndexes(QSqlDatabase db, const QString &table)
{
    // An unknown table throws here, before any index is dropped.
    const TableDef &def = KnownTable(table);
    DropIndexes(db, def.name);
    CreateIndexes(db, def);
}

// The returned query has already run and stands before its first row, so callers start with
// next().
QSqlQuery Query(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(Placeholder(it.key()), SqlValue(it.value()));
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

void Exec(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    Query(db, sql, params);
}

void AppendByPosition(QSqlDatabase db, const QString &selectSql, const QVariantMap &params,
                      const QString &table)
{
    const TableDef &def = KnownTable(table);
    QString select = selectSql.trimmed();
    // Strips trailing semicolons together with the blanks between them: "SELECT 1 ; ;" becomes
    // "SELECT 1 ;" and then "SELECT 1".
    while (select.endsWith(QLatin1Char(';')))
        select = select.chopped(1).trimmed();
    // There is no column list, so the select must yield one value for each stored column, in the
    // table's order. The main prefix keeps a temporary table of the same name from receiving the
    // rows.
    Exec(db, QStringLiteral("INSERT INTO main.") + QuoteIdentifier(def.name) + QLatin1Char(' ') + select,
         params);
}

}  // namespace Database

void ExecSql(const QString &statement)
{
    Database::Exec(Database::Default(), statement);
}
