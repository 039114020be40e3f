/*
 * Opens, creates and maintains the program's database, on SQLite or PostgreSQL, through Qt's named
 * connections. Both ways of opening end in Prepared, which applies the session settings and, on
 * SQLite, the collation before a caller gets the connection. A new database is filled by
 * CreateContent in one transaction: tables with their indexes, first rows, then key counters.
 * Ordinary statements pass through Query, which binds values and turns driver errors into DbError.
 * Connections live in Qt's registry by name, so local handles must be gone before Close removes
 * the name.
 */
#include "core/Database.h"

#include "DbSettings.h"
#include "Folders.h"
#include "core/Schema.h"
#include "core/SeedData.h"
#include "core/SqlDialect.h"
#include "TextUtils.h"
#include "core/Transaction.h"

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

// SQLite hands the strings over as native UTF-16 with lengths in bytes.
int CompareHungarian(void *collator, int length1, const void *text1, int length2,
                     const void *text2)
{
    // The lengths count bytes and a QChar takes two: 10 bytes are 5 characters. The views copy
    // nothing and need no terminating zero.
    const QStringView a(static_cast<const QChar *>(text1), length1 / 2);
    const QStringView b(static_cast<const QChar *>(text2), length2 / 2);
    return static_cast<const QCollator *>(collator)->compare(a, b);
}

// SQLite calls this when it drops the collation, for instance when the connection closes.
void DestroyCollator(void *collator)
{
    delete static_cast<QCollator *>(collator);
}

QString Placeholder(const QString &name)
{
    // Both "id" and ":id" give ":id", so parameter maps may use either form.
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

// Callers build SQL from the returned definition's name rather than from the text they were given,
// so a name the schema does not know never reaches a statement.
const TableDef &KnownTable(const QString &table)
{
    const TableDef *def = FindTable(table);
    if (!def)
        throw DbError(QStringLiteral("Ismeretlen tábla: ") + table);
    return *def;
}

// The AUTOINC field that alone is the table's key; null when there is none.
const FieldDef *AutoKeyField(const TableDef &def)
{
    // A key of two or more fields gives null here, even when one of them is AUTOINC.
    const FieldDef *key = def.key.size() == 1 ? def.field(def.key.first()) : nullptr;
    return key && key->type == FieldType::AutoInc ? key : nullptr;
}

// Asked before a connection is added, so that a missing driver gets its own error kind instead of
// a general failure to open.
void RequireDriver(DbEngine engine)
{
    const QString driver = SqlDialect::DriverName(engine);
    if (QSqlDatabase::isDriverAvailable(driver))
        return;
    const QString name = engine == DbEngine::PostgreSQL ? QStringLiteral("A PostgreSQL") : QStringLiteral("Az SQLite");
    throw DbError(QStringLiteral("%1 adatbázis-meghajtó (%2) nincs telepítve.").arg(name, driver),
                  DbError::Kind::DriverMissing);
}

// The settings every new connection gets.
void PrepareConnection(QSqlDatabase db)
{
    const DbEngine engine = SqlDialect::EngineOf(db);
    // A failing statement throws and ends the preparation; the callers then close the connection
    // rather than use it half prepared.
    for (const QString &statement : SqlDialect::SessionSetup(engine))
        Database::Exec(db, statement);
    if (engine == DbEngine::SQLite)
        Database::RegisterCollation(db);
}

// An opened connection prepared; closed and removed when that fails.
QSqlDatabase Prepared(QSqlDatabase &db, const QString &connectionName)
{
    try {
        PrepareConnection(db);
        return db;
    } catch (const DbError &) {
        // db is the caller's own handle, taken by reference so that it can be let go here. Qt
        // expects no handle to be in use when Close removes the name.
        db = QSqlDatabase();
        Database::Close(connectionName);
        throw;
    }
}

// Opens path under connectionName without checking that the file exists.
QSqlDatabase OpenConnection(const QString &path, const QString &connectionName)
{
    RequireDriver(DbEngine::SQLite);
    Database::Close(connectionName);

    // Kept outside the block because the handle inside must be destroyed before Close, while its
    // error is still needed for the throw.
    QSqlError openError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqlDialect::DriverName(DbEngine::SQLite), connectionName);
        db.setDatabaseName(path);
        if (db.open())
            return Prepared(db, connectionName);
        openError = db.lastError();
    }
    Database::Close(connectionName);
    throw DbError::fromSql(openError);
}

// libpq's connection options from the location: only known values, so that nothing
// typed into a setting adds an option of its own.
QString ServerOptions(const DbLocation &location)
{
    static const QStringList sslModes = {
        QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
        QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    QStringList options = {QStringLiteral("connect_timeout=10"),
                           QStringLiteral("application_name=Flottix")};
    // The whole text must match a listed value, so one with a semicolon, which Qt's driver would
    // split into a further option, is refused.
    if (!location.sslMode.isEmpty() && !sslModes.contains(location.sslMode))
        throw DbError(QStringLiteral("Ismeretlen SSL mód: ") + location.sslMode);
    // The TLS rule holds for every connection, whichever window gave the location.
    const QString sslMode = AllowedSslMode(location.host, location.sslMode);
    if (!sslMode.isEmpty())
        options.append(QStringLiteral("sslmode=") + sslMode);
    // Qt separates the options with semicolons. With "require" as the resulting mode the text is
    // "connect_timeout=10;application_name=Flottix;sslmode=require".
    return options.join(QLatin1Char(';'));
}

// Connects to the server of location under connectionName. The password, when the
// server asks for one, is the one typed for this run, else libpq takes it from
// ~/.pgpass. It goes to the driver only, never into a message.
QSqlDatabase OpenServerConnection(const DbLocation &location, const QString &connectionName)
{
    RequireDriver(DbEngine::PostgreSQL);
    // Built before Close, like the check of host and database name below, so that a location
    // refused here leaves an existing connection of that name untouched.
    const QString options = ServerOptions(location);
    if (location.host.isEmpty() || location.database.isEmpty())
        throw DbError(QStringLiteral("Az adatbázis-kiszolgáló vagy az adatbázis neve nincs megadva."),
                      DbError::Kind::Connection);
    Database::Close(connectionName);

    QSqlError openError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqlDialect::DriverName(DbEngine::PostgreSQL), connectionName);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setDatabaseName(location.database);
        db.setUserName(location.user);
        if (!location.password.isEmpty())
            db.setPassword(location.password);
        db.setConnectOptions(options);
        if (db.open())
            return Prepared(db, connectionName);
        openError = db.lastError();
    }
    Database::Close(connectionName);
    // The server's own text is preferred; the general one, which may add the driver's words,
    // serves only when the server gave none.
    const QString detail = (openError.databaseText().isEmpty() ? openError.text() : openError.databaseText()).trimmed();
    throw DbError(QStringLiteral("Nem sikerült kapcsolódni az adatbázis-kiszolgálóhoz (%1): %2")
                      .arg(location.displayName(), detail),
                  DbError::Kind::Connection);
}

// Creates the indexes of def whose field the stored table has (an older table may
// still lack a field that the upgrade adds later).
void CreateIndexes(QSqlDatabase db, const TableDef &def)
{
    // FieldNames throws for a table that is not stored, so the table must be created before its
    // indexes.
    const QStringList stored = Database::FieldNames(db, def.name);
    for (const IndexDef &index : def.storedIndexes()) {
        if (stored.contains(index.field, Qt::CaseInsensitive))
            Database::Exec(db, CreateIndexSql(def, index, SqlDialect::EngineOf(db)));
    }
}

void CreatePrerequisites(QSqlDatabase db)
{
    for (const QString &statement : SqlDialect::SchemaPrerequisites(SqlDialect::EngineOf(db)))
        Database::Exec(db, statement);
}

// existing is the caller's list of stored tables, so a loop over the schema asks for it once. The
// indexes are handled for a table already there too; the result tells only whether the table was
// new.
bool EnsureTable(QSqlDatabase db, const TableDef &def, const QStringList &existing)
{
    const bool missing = !existing.contains(def.name, Qt::CaseInsensitive);
    if (missing)
        Database::Exec(db, CreateTableSql(def, SqlDialect::EngineOf(db)));
    CreateIndexes(db, def);
    return missing;
}

void CreateShippedTables(QSqlDatabase db)
{
    CreatePrerequisites(db);
    // One reading is enough for the loop: it creates only the table it is at, and does not look up
    // that one again.
    const QStringList existing = Database::TableNames(db);
    for (const TableDef &def : Schema()) {
        if (def.shipped)
            EnsureTable(db, def, existing);
    }
}

// Every shipped table and the rows of a new installation, in one transaction.
void CreateContent(QSqlDatabase db)
{
    Transaction transaction(db);
    // Two workstations starting at once on one empty server database make it once: the
    // second waits here for the first, then finds the tables made.
    const QString creationLock = SqlDialect::SchemaCreationLock(SqlDialect::EngineOf(db));
    // Open looked for tables before this transaction began, so its answer may be out of date once
    // the lock is held. Leaving without a commit loses nothing, as nothing has been written yet.
    // An empty lock text means the engine needs no such step.
    if (!creationLock.isEmpty()) {
        Database::Exec(db, creationLock);
        if (!Database::TableNames(db).isEmpty())
            return;
    }
    CreateShippedTables(db);
    InsertSeedRows(db);
    // The counters move after the rows are in, because they follow the highest stored key, and
    // before the commit, so that no other connection sees the rows with counters that lag behind.
    for (const TableDef &def : Schema()) {
        if (def.shipped)
            Database::AdvanceAutoKey(db, def.name);
    }
    transaction.commit();
}

}  // namespace

namespace Database {

QString FilePath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(FileName));
}

QSqlDatabase Open(const QString &folder, const QString &connectionName)
{
    RequireDriver(DbEngine::SQLite);
    const QString path = FilePath(folder);
    // SQLite creates a missing file when it opens one, so the absence has to be noticed first. A
    // folder of that name counts as missing too.
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("Az adatbázis fájl nem található: ")
                          + QDir::toNativeSeparators(path),
                      DbError::Kind::FileMissing);
    return OpenConnection(path, connectionName);
}

QSqlDatabase Connect(const DbLocation &location, const QString &connectionName)
{
    if (location.engine == DbEngine::SQLite)
        return Open(location.folder, connectionName);
    return OpenServerConnection(location, connectionName);
}

QSqlDatabase Open(const DbLocation &location, const QString &connectionName)
{
    QSqlDatabase db = Connect(location, connectionName);
    // A SQLite database is filled only by CreateNew; an empty file is returned here as it is.
    if (location.engine == DbEngine::SQLite)
        return db;
    try {
        if (TableNames(db).isEmpty())
            CreateContent(db);
    } catch (const DbError &) {
        // The handle is released before Close for the same reason as in Prepared.
        db = QSqlDatabase();
        Close(connectionName);
        throw;
    }
    return db;
}

void Close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The block ends the handle before removeDatabase. The false keeps Qt from opening a
        // closed connection just to close it again.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QVariant BindValue(const QVariant &value)
{
    // 5 March 2024 becomes the text "2024-03-05". An invalid date becomes a null of text type, not
    // an empty text. Values that are neither a date nor a text pass unchanged.
    if (value.typeId() == QMetaType::QDate) {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date.toString(Qt::ISODate))
                              : QVariant(QMetaType::fromType<QString>());
    }
    if (value.typeId() == QMetaType::QString)
        return StorableText(value.toString());
    return value;
}

QSqlDatabase Default()
{
    const QString name = QLatin1String(DefaultConnection);
    if (!QSqlDatabase::contains(name))
        throw DbError(QStringLiteral("Az adatbázis nincs megnyitva."));
    // With false a closed connection comes back closed. Qt would otherwise open it by itself,
    // without the settings of PrepareConnection.
    return QSqlDatabase::database(name, false);
}

bool ConnectionLost(QSqlDatabase db)
{
    if (!db.isOpen())
        return true;
    // Two tests, since either can show the loss: the engine reports whether its open file was
    // renamed or deleted, and the path must still lead to a regular file. A control call that does
    // not succeed counts as lost.
    if (SqlDialect::EngineOf(db) == DbEngine::SQLite) {
        int moved = 0;
        sqlite3 *handle = NativeHandle(db);
        if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
            return true;
        return moved != 0 || !QFileInfo(db.databaseName()).isFile();
    }
    // The server: a statement that needs nothing but the connection. One refused in a
    // failed transaction (25P02) says the connection still works.
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    return probe.lastError().nativeErrorCode() != QLatin1String("25P02");
}

bool MainConnectionLost()
{
    // The order matters: Default throws for a connection that was never added, and such a one must
    // give false here.
    return QSqlDatabase::contains(QLatin1String(DefaultConnection)) && ConnectionLost(Default());
}

bool Reconnect(QSqlDatabase db)
{
    db.close();
    // Checked before open, which would otherwise put a new, empty file in the place of the lost
    // one.
    if (SqlDialect::EngineOf(db) == DbEngine::SQLite && !QFileInfo(db.databaseName()).isFile())
        return false;
    if (!db.open())
        return false;
    // The settings and the collation belong to the closed session, so they are applied again. When
    // that fails the connection is closed but stays registered, and a later attempt can use the
    // same handle.
    try {
        PrepareConnection(db);
    } catch (const DbError &) {
        db.close();
        return false;
    }
    return true;
}

bool HoldsDatabase(const QString &folder)
{
    const QString path = FilePath(folder);
    if (!QFileInfo(path).isFile())
        return false;
    // The random part keeps the check apart from other connections, since OpenConnection closes
    // whatever already bears the name it is given.
    const QString connectionName =
        QStringLiteral("FlottixCheck-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool empty = false;
    try {
        // Opening rolls back what an interrupted writer left in a journal.
        QSqlDatabase db = OpenConnection(path, connectionName);
        // The handle ends with the try block, so none is left when Close runs below.
        empty = TableNames(db).isEmpty();
    } catch (const DbError &) {
        // A file the engine cannot read is no leftover of ours: opening it reports why.
        empty = false;
    }
    Close(connectionName);
    // A file without tables gives false; one with a table, or one that could not be read, gives
    // true. RemoveIncomplete relies on this to leave an unreadable file alone.
    return !empty;
}

void RemoveIncomplete(const QString &folder)
{
    const QString path = FilePath(folder);
    if (QFileInfo(path).isFile() && !HoldsDatabase(folder)) {
        // The journal goes first: if the work stopped between the two, the reverse order would
        // leave a journal beside the next file of that name. Its result is not looked at, as there
        // is often no journal.
        QFile::remove(path + QStringLiteral("-journal"));
        if (!QFile::remove(path))
            throw DbError(QStringLiteral("Az adatbázis fájl nem törölhető: ") + QDir::toNativeSeparators(path));
    }
}

void CreateNew(const QString &folder)
{
    const QString path = FilePath(folder);
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Az adatbázis fájl már létezik: ")
                      + QDir::toNativeSeparators(path));
    // Noted before mkpath, after which the folder exists in either case. Only a folder made here
    // has its sharing set; an existing one keeps what it has.
    const bool newFolder = !QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("A mappa nem hozható létre: ")
                      + QDir::toNativeSeparators(folder));
    if (newFolder)
        ShareLikeFolder(folder);

    // The database is built under a temporary name beside its final one and renamed
    // only when it is complete, so an interrupted creation (killed, disk full) never
    // leaves a database file without its tables. A leftover of an earlier attempt,
    // with its journal, goes first: that journal must not be applied to a new file.
    const QString temporary = path + QStringLiteral(".new");
    const auto removeTemporary = [&temporary] {
        QFile::remove(temporary + QStringLiteral("-journal"));
        // True means that no temporary file is left, whether it was deleted now or was never
        // there. A plain remove would report the usual case, no leftover, as a failure.
        return QFile::remove(temporary) || !QFileInfo::exists(temporary);
    };
    if (!removeTemporary())
        throw DbError(QStringLiteral("Az ideiglenes adatbázis fájl nem törölhető: ")
                      + QDir::toNativeSeparators(temporary));

    const QString connectionName =
        QStringLiteral("FlottixCreate-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = OpenConnection(temporary, connectionName);
        CreateContent(db);
    } catch (const DbError &) {
        // Closed before the removal, so that the engine has let go of the file and its journal.
        Close(connectionName);
        removeTemporary();
        throw;
    }
    // The file must be closed before it is renamed, because SQLite derives the journal's name from
    // the path it opened.
    Close(connectionName);
    // QFile::rename does not replace an existing file, so a database that appeared at path since
    // the first check is kept and this creation fails.
    if (!QFile::rename(temporary, path)) {
        removeTemporary();
        throw DbError(QStringLiteral("Az adatbázis fájl nem hozható létre: ")
                      + QDir::toNativeSeparators(path));
    }
    ShareLikeFolder(path);
}

void CreateNew(const DbLocation &location)
{
    if (location.engine == DbEngine::SQLite) {
        CreateNew(location.folder);
        return;
    }
    const QString connectionName =
        QStringLiteral("FlottixCreate-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = OpenServerConnection(location, connectionName);
        // Thrown inside the try, so the catch below closes the connection here as it does after an
        // engine error.
        if (!TableNames(db).isEmpty())
            throw DbError(QStringLiteral("Az adatbázis már tartalmaz táblákat: ") + location.displayName());
        CreateContent(db);
    } catch (const DbError &) {
        Close(connectionName);
        throw;
    }
    Close(connectionName);
}

// Unlike CreateContent this adds no rows and moves no counters, so it suits a database that
// already holds data.
void CreateMissingTables(QSqlDatabase db)
{
    Transaction transaction(db);
    CreateShippedTables(db);
    transaction.commit();
}

bool CreateTable(QSqlDatabase db, const QString &table)
{
    const TableDef &def = KnownTable(table);
    Transaction transaction(db);
    // The names are read inside the transaction that then creates the table and its indexes, so
    // both steps are committed together.
    const bool created = EnsureTable(db, def, TableNames(db));
    transaction.commit();
    return created;
}

sqlite3 *NativeHandle(QSqlDatabase db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast because another driver's handle is a different
    // type.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("A kapcsolat nem SQLite adatbázishoz tartozik."));
    // constData points at the pointer stored in the variant, hence the additional level. The
    // handle still belongs to Qt's driver: it must not be closed by the caller, nor used after db
    // is closed.
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        throw DbError(QStringLiteral("Az adatbázis nincs megnyitva."));
    return connection;
}

void RegisterCollation(QSqlDatabase db)
{
    sqlite3 *connection = NativeHandle(db);
    // Held by the unique_ptr until the registration has succeeded. SQLite does not call the
    // destroy function when sqlite3_create_collation_v2 fails, so the pointer then frees the
    // collator as the throw leaves.
    auto collator = std::make_unique<QCollator>(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // "Alma" and "alma" compare as equal, which holds for ordering and for equality tests under
    // this collation.
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    // On success SQLite owns the collator and deletes it through DestroyCollator.
    const int rc = sqlite3_create_collation_v2(connection, HuCollation, SQLITE_UTF16_ALIGNED,
                                               collator.get(), CompareHungarian,
                                               DestroyCollator);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(connection)));
    // Gives up ownership without deleting; keeping it would free the collator while SQLite still
    // uses it.
    collator.release();
}

QStringList TableNames(QSqlDatabase db)
{
    QSqlQuery query = Query(db, SqlDialect::TableNames(SqlDialect::EngineOf(db)));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QStringList FieldNames(QSqlDatabase db, const QString &table)
{
    QSqlQuery query = Query(db, SqlDialect::FieldNames(SqlDialect::EngineOf(db)),
                            {{QStringLiteral("table"), table}});
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    // Asking for the fields of an absent table gives no rows rather than an error, so an empty
    // list is taken as an unknown table. This looks at the stored tables, not at the schema as
    // KnownTable does.
    if (names.isEmpty())
        throw DbError(QStringLiteral("Ismeretlen tábla: ") + table);
    return names;
}

QStringList IndexNames(QSqlDatabase db, const QString &table)
{
    // An empty list is a normal answer here: a table may have no secondary index, and an unknown
    // table is not reported.
    QSqlQuery query = Query(db, SqlDialect::IndexNames(SqlDialect::EngineOf(db)),
                            {{QStringLiteral("table"), table}});
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

void DropIndexes(QSqlDatabase db, const QString &table)
{
    // The names are collected in full before the first drop, so no catalogue query is still being
    // read while the indexes it lists disappear.
    for (const QString &name : IndexNames(db, table))
        Exec(db, QStringLiteral("DROP INDEX ") + QuoteIdentifier(name));
}

void AdvanceAutoKey(QSqlDatabase db, const QString &table)
{
    const TableDef &def = KnownTable(table);
    const FieldDef *key = AutoKeyField(def);
    if (!key)
        return;
    const QString sql = SqlDialect::AdvanceAutoKey(SqlDialect::EngineOf(db), def.name, key->name);
    // No statement text means that the engine needs nothing done. The table name is bound in its
    // quoted form here, while the overload with a value binds the plain name; a change to the
    // SqlDialect statements must keep to the form each one gets.
    if (!sql.isEmpty())
        Query(db, sql, {{QStringLiteral("table"), QuoteIdentifier(def.name)},
                        {QStringLiteral("field"), key->name}});
}

void AdvanceAutoKey(QSqlDatabase db, const QString &table, qint64 value)
{
    const TableDef &def = KnownTable(table);
    const FieldDef *key = AutoKeyField(def);
    if (!key)
        return;
    // The engine may need several statements; they run in the order given, each with the same
    // three parameters.
    for (const QString &sql : SqlDialect::RaiseAutoKey(SqlDialect::EngineOf(db)))
        Query(db, sql, {{QStringLiteral("table"), def.name}, {QStringLiteral("field"), key->name},
                        {QStringLiteral("value"), value}});
}

qint64 AutoKeyCounter(QSqlDatabase db, const QString &table)
{
    const TableDef &def = KnownTable(table);
    const FieldDef *key = AutoKeyField(def);
    if (!key)
        return 0;
    QSqlQuery query = Query(db, SqlDialect::AutoKeyCounter(SqlDialect::EngineOf(db)),
                            {{QStringLiteral("table"), def.name}, {QStringLiteral("field"), key->name}});
    // No row means that no counter is recorded yet, which is reported as 0.
    return query.next() ? query.value(0).toLongLong() : 0;
}

void RebuildIndexes(QSqlDatabase db, const QString &table)
{
    const TableDef &def = KnownTable(table);
    // The two steps share no transaction of their own; a caller that needs both or neither holds
    // one around the call. Indexes on fields the stored table lacks are left out, as in
    // CreateIndexes.
    DropIndexes(db, def.name);
    CreateIndexes(db, def);
}

QSqlQuery Query(QSqlDatabase db, const QString &sql, const QVariantMap &params, QueryRows rows)
{
    QSqlQuery query(db);
    // Must be set before the statement runs; Qt takes the mode into account when it executes.
    query.setForwardOnly(rows == QueryRows::Forward);
    // A statement without parameters runs as it is: PostgreSQL prepares only
    // queries and data changes, not the schema statements.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throw DbError::fromSql(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    // A key "table" is bound as ":table", and dates and texts get their stored form from
    // BindValue, so callers pass plain Qt values.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(Placeholder(it.key()), BindValue(it.value()));
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

void Exec(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    Query(db, sql, params);
}

void ExecAll(QSqlDatabase db, const QStringList &statements)
{
    // A single statement gains nothing from a batch, and an empty list runs nothing at all.
    if (!SqlDialect::RunsStatementBatches(SqlDialect::EngineOf(db)) || statements.size() < 2) {
        for (const QString &statement : statements)
            Exec(db, statement);
        return;
    }
    QSqlQuery query(db);
    if (!query.exec(statements.join(QStringLiteral(";\n"))))
        throw DbError::fromSql(query.lastError());
    // The exec reports the first statement; each later one's result comes in turn,
    // and a failure stops the batch there.
    while (query.nextResult()) {
    }
    // nextResult returns false both at the end of the results and at a failure; only the error
    // type tells the two apart.
    if (query.lastError().type() != QSqlError::NoError)
        throw DbError::fromSql(query.lastError());
}

void AppendByPosition(QSqlDatabase db, const QString &selectSql, const QVariantMap &params,
                      const QString &table, const QString &schema)
{
    const QString target = OwnTable(schema.isEmpty() ? OwnSchema(db) : schema, table);
    QString select = selectSql.trimmed();
    // The SELECT becomes the tail of a longer statement, so its closing semicolons go, with the
    // blanks between them: "SELECT 1 ; ;" becomes "SELECT 1 ;" and then "SELECT 1".
    while (select.endsWith(QLatin1Char(';')))
        select = select.chopped(1).trimmed();
    // No field list is written, so the order of the SELECT's columns alone decides which field
    // gets which value. Reordering either side changes what is stored, without an error where the
    // types allow it.
    Exec(db, QStringLiteral("INSERT INTO ") + target + QLatin1Char(' ') + select, params);
}

QString OwnSchema(QSqlDatabase db)
{
    const DbEngine engine = SqlDialect::EngineOf(db);
    // Answered without a query; only a server connection has to ask.
    if (engine == DbEngine::SQLite)
        return QStringLiteral("main");
    QSqlQuery schema = Query(db, SqlDialect::CurrentSchema(engine));
    if (!schema.next())
        throw DbError::fromSql(schema.lastError());
    return schema.value(0).toString();
}

QString OwnTable(QSqlDatabase db, const QString &table)
{
    return OwnTable(OwnSchema(db), table);
}

QString OwnTable(const QString &schema, const QString &table)
{
    // The name is looked up first, so the quoted result bears the schema definition's spelling and
    // an unknown table throws here.
    const TableDef &def = KnownTable(table);
    return QuoteIdentifier(schema) + QLatin1Char('.') + QuoteIdentifier(def.name);
}

}  // namespace Database

// Default throws a DbError when the main connection was never opened, so callers meet that case in
// the same way as a failing statement.
void ExecSql(const QString &statement)
{
    Database::Exec(Database::Default(), statement);
}
