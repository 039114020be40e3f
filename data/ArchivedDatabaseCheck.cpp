/*
 * Checks the database copy in a folder before it is restored, and changes that copy on the way:
 * foreign objects are dropped, an older version is upgraded and indexes are rebuilt.
 * PrepareArchivedDatabase drives two passes through OnCopy, with the upgrade between them while
 * neither pass holds a connection. CheckClock limits the time of each check. A failed check
 * throws, so a normal return means that the copy was accepted; after a throw the copy may be left
 * partly changed.
 */
#include "ArchivedDatabaseCheck.h"

#include "AppError.h"
#include "Database.h"
#include "JobProgress.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "Transaction.h"
#include "VersionUpgrade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace {

const QString Refused = QStringLiteral("Az archívumban lévő állomány nem Flottix adatbázis: ");

// SQLite's type affinity of a declared column type.
QString Affinity(const QString &declared)
{
    const QString type = declared.toUpper();
    // The order of the tests decides, as in SQLite: "BIGINT" gives INTEGER, "VARCHAR(20)" gives
    // TEXT, "DECIMAL(10,2)" falls through to NUMERIC, and a type holding both INT and CHAR is
    // INTEGER.
    if (type.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// Nothing to show: the upgrade of the copy runs inside the restore's own progress.
class Silent : public JobProgress
{
public:
    void start(int) override {}
    void advance(int) override {}
    void status(const QString &) override {}
    void error(const QString &) override {}
    void info(const QString &) override {}
};

// Ends each statement of the connection that runs past the deadline of its check.
class CheckClock
{
public:
    CheckClock(QSqlDatabase db, int seconds) : m_handle(Database::NativeHandle(db)), m_seconds(seconds)
    {
        // SQLite calls expired about every 1000 virtual machine steps and keeps the raw this
        // pointer, so the object must not be copied or moved, and the destructor must unhook it
        // before the connection closes.
        sqlite3_progress_handler(m_handle, 1000, &CheckClock::expired, this);
    }
    ~CheckClock() { sqlite3_progress_handler(m_handle, 0, nullptr, nullptr); }
    CheckClock(const CheckClock &) = delete;
    CheckClock &operator=(const CheckClock &) = delete;

    // Runs one check within its time; a check stopped by the clock refuses the archive.
    template<typename Check>
    void run(Check check)
    {
        // Each run starts with the full time again. A default QDeadlineTimer already counts as
        // expired, so statements on this connection belong inside run, not between the constructor
        // and the first run.
        m_deadline = QDeadlineTimer(std::chrono::seconds(m_seconds));
        m_fired = false;
        try {
            check();
        } catch (const DbError &) {
            // m_fired tells a statement stopped by the clock from any other database error, which
            // is passed on unchanged.
            if (m_fired)
                throw AppError(
                    QStringLiteral("Az archívumban lévő adatbázis ellenőrzése %1 másodperc alatt sem "
                                   "fejeződött be, az archívum nem tölthető vissza.")
                        .arg(m_seconds));
            throw;
        }
    }

private:
    static int expired(void *self)
    {
        auto *clock = static_cast<CheckClock *>(self);
        // Once set, the flag stays set until the next run, so later statements of the same check
        // are stopped too. A nonzero return makes SQLite interrupt the running statement.
        clock->m_fired = clock->m_fired || clock->m_deadline.hasExpired();
        return clock->m_fired ? 1 : 0;
    }

    sqlite3 *m_handle;
    int m_seconds;
    QDeadlineTimer m_deadline;
    bool m_fired = false;
};

void CheckIntegrity(QSqlDatabase db)
{
    QStringList problems;
    QSqlQuery check = Database::Query(db, QStringLiteral("PRAGMA integrity_check(5)"));
    while (check.next())
        problems.append(check.value(0).toString());
    // A sound database yields exactly one row, "ok"; otherwise up to five problems are listed. An
    // empty result is refused as well.
    if (problems != QStringList{QStringLiteral("ok")})
        throw AppError(QStringLiteral("Az archívumban lévő adatbázis sérült: ")
                       + problems.join(QStringLiteral("; ")));
}

// Drops what the schema does not know (triggers, views, other tables, every index:
// the schema's are rebuilt later) and refuses a schema table that is no plain table.
void DropForeignObjects(QSqlDatabase db)
{
    QStringList drops;
    // The escape makes the underscore literal, so only SQLite's internal sqlite_ names are left
    // out. The sort key type = 'table' is 0 for views, triggers and indexes and 1 for tables,
    // which puts the tables last.
    QSqlQuery objects = Database::Query(
        db, QStringLiteral(
                "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                "ORDER BY type = 'table', name"));
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        const QString sql = objects.value(2).toString().simplified();
        if (type == QLatin1String("table")) {
            // A virtual table is refused only under a schema name; under any other name it is
            // dropped like an ordinary table.
            const TableDef *def = FindTable(name);
            if (def && sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                throw AppError(Refused + QStringLiteral("a(z) ") + name
                               + QStringLiteral(" nem közönséges tábla."));
            if (!def)
                drops.append(QStringLiteral("DROP TABLE ") + QuoteIdentifier(name));
        } else if (type == QLatin1String("view") || type == QLatin1String("trigger")
                   || (type == QLatin1String("index") && !sql.isEmpty())) {
            // An index without SQL text belongs to a UNIQUE or PRIMARY KEY constraint and cannot
            // be dropped. IF EXISTS is needed because dropping a view also removes its triggers,
            // which may come later in the list.
            drops.append(QStringLiteral("DROP ") + type.toUpper() + QStringLiteral(" IF EXISTS ")
                         + QuoteIdentifier(name));
        }
    }
    // Releases the cursor on sqlite_master first, since SQLite refuses to drop a table while a
    // statement is still reading on the connection.
    objects = QSqlQuery();
    Transaction transaction(db);
    for (const QString &drop : std::as_const(drops)) {
        try {
            Database::Exec(db, drop);
        } catch (const DbError &error) {
            throw AppError(Refused + error.message());
        }
    }
    transaction.commit();
}

void RequireShippedTables(QSqlDatabase db, bool upgraded)
{
    const QStringList existing = Database::TableNames(db);
    QStringList missing;
    for (const TableDef &def : Schema()) {
        // Before the upgrade (upgraded is false) a missing table is tolerated if the upgrade
        // creates it; afterwards it is not. Tables not marked as shipped are never demanded.
        if (def.shipped && !existing.contains(def.name, Qt::CaseInsensitive)
            && (upgraded || !UpgradeCreatedTables().contains(def.name, Qt::CaseInsensitive)))
            missing.append(def.name);
    }
    if (!missing.isEmpty())
        throw AppError(Refused + QStringLiteral("hiányzó táblák: ") + missing.join(QStringLiteral(", "))
                       + QLatin1Char('.'));
}

// Each table holds the schema's fields, of their kinds, with its key, and no other.
void CheckFields(QSqlDatabase db)
{
    for (const QString &table : Database::TableNames(db)) {
        const TableDef *def = FindTable(table);
        if (!def)
            continue;
        QStringList seen;
        QStringList key;
        QSqlQuery columns = Database::Query(db, QStringLiteral("PRAGMA table_info(") + QuoteIdentifier(table)
                                                    + QLatin1Char(')'));
        while (columns.next()) {
            const QString name = columns.value(1).toString();
            const FieldDef *field = def->field(name);
            if (!field)
                throw AppError(Refused + QStringLiteral("ismeretlen mező: ") + table + QLatin1Char('.') + name
                               + QLatin1Char('.'));
            // The flag is set only when the auto-increment field is the whole key, not when it is
            // one part of a composite key.
            const bool autoKey = field->type == FieldType::AutoInc && def->key.size() == 1;
            // Affinities are compared instead of the declared text, so VARCHAR(50) matches TEXT,
            // while INTEGER in place of TEXT is refused.
            if (Affinity(columns.value(2).toString())
                != Affinity(SqlDialect::ColumnType(DbEngine::SQLite, *field, autoKey)))
                throw AppError(Refused + QStringLiteral("a(z) ") + table + QLatin1Char('.') + name
                               + QStringLiteral(" mező típusa más (") + columns.value(2).toString()
                               + QStringLiteral(")."));
            seen.append(name.toLower());
            // Column 5 of table_info is the 1-based position within the primary key, and 0 for
            // fields outside it.
            if (columns.value(5).toInt() > 0)
                key.append(name.toLower());
        }
        QStringList missing;
        for (const FieldDef &field : def->fields) {
            if (!seen.contains(field.name.toLower()))
                missing.append(table + QLatin1Char('.') + field.name);
        }
        if (!missing.isEmpty())
            throw AppError(Refused + QStringLiteral("hiányzó mezők: ") + missing.join(QStringLiteral(", "))
                           + QLatin1Char('.'));
        QStringList expectedKey;
        for (const QString &field : def->key)
            expectedKey.append(field.toLower());
        // Sorting both lists makes the check ignore the order of the key fields: (b, a) equals (a,
        // b).
        std::sort(key.begin(), key.end());
        std::sort(expectedKey.begin(), expectedKey.end());
        if (key != expectedKey)
            throw AppError(Refused + QStringLiteral("a(z) ") + table + QStringLiteral(" tábla kulcsa más."));
    }
}

void ReadSettings(QSqlDatabase db)
{
    QSqlQuery settings = Database::Query(db,
                                         QStringLiteral("SELECT * FROM beallit ORDER BY beallit LIMIT 1"));
    // The rows are discarded and the result of next() is not looked at, so an empty table passes;
    // the point is that both queries can be run.
    settings.next();
    QSqlQuery users = Database::Query(db, QStringLiteral("SELECT * FROM felhasznalo LIMIT 1"));
    users.next();
}

// Runs work on a connection of its own to the copy, with each check on the clock.
template<typename Work>
void OnCopy(const QString &folder, int seconds, Work work)
{
    const QString name = QStringLiteral("FlottixArchiveCheck-")
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = Database::Open(folder, name);
        // The copy's own definitions run nothing of theirs while it is checked.
        Database::Exec(db, QStringLiteral("PRAGMA trusted_schema = OFF"));
        // Declared after db, so it is destroyed first and removes its handler while the connection
        // is still open; Close follows once both are gone.
        CheckClock clock(db, seconds);
        work(db, clock);
    } catch (const DbError &error) {
        Database::Close(name);
        // Database errors get a readable prefix here, while errors already worded by a check pass
        // through the second handler unchanged.
        throw AppError(QStringLiteral("Az archívumban lévő adatbázis nem olvasható: ") + error.message());
    } catch (...) {
        Database::Close(name);
        throw;
    }
    Database::Close(name);
}

}  // namespace

void PrepareArchivedDatabase(const QString &folder, int secondsPerCheck)
{
    bool upgrade = false;
    // Integrity comes first because the later steps rely on a readable file. Foreign triggers and
    // views are dropped before the upgrade, so that its writes cannot set them off.
    OnCopy(folder, secondsPerCheck, [&](QSqlDatabase db, CheckClock &clock) {
        clock.run([&] { CheckIntegrity(db); });
        clock.run([&] { DropForeignObjects(db); });
        clock.run([&] { RequireShippedTables(db, false); });
        clock.run([&] { upgrade = UpgradeNeeded(db); });
    });
    // The upgrade is given the folder, not a connection, and runs outside the clock, so
    // secondsPerCheck does not limit it.
    if (upgrade) {
        Silent silent;
        try {
            // Its archive of the copy goes with the work folder.
            RunVersionUpgrade(DbLocation::SQLiteFolder(folder),
                              QDir(folder).filePath(QStringLiteral("Archiv")), silent);
        } catch (const AppError &error) {
            throw AppError(QStringLiteral("Az archívumban lévő régebbi adatbázis nem alakítható át: ")
                           + error.message());
        }
    }
    // This pass runs even when no upgrade was needed, because the first one dropped the indexes
    // and did not look at the fields.
    OnCopy(folder, secondsPerCheck, [&](QSqlDatabase db, CheckClock &clock) {
        clock.run([&] { RequireShippedTables(db, true); });
        clock.run([&] { CheckFields(db); });
        // Indexes are rebuilt only after the fields they may cover have been checked, and in one
        // transaction, so they are committed together.
        clock.run([&] {
            Transaction transaction(db);
            for (const QString &table : Database::TableNames(db)) {
                if (FindTable(table))
                    Database::RebuildIndexes(db, table);
            }
            transaction.commit();
        });
        clock.run([&] { ReadSettings(db); });
        // Repeated at the end so that the result of the upgrade and the new indexes are covered
        // too.
        clock.run([&] { CheckIntegrity(db); });
    });
}
