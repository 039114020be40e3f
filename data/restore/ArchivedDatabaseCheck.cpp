#include "restore/ArchivedDatabaseCheck.h"

#include "AppError.h"
#include "core/Database.h"
#include "core/JobProgress.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"
#include "jobs/VersionUpgrade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace {

const QString Refused = QStringLiteral("Az archívumban lévő állomány nem Flottix adatbázis: ");

// SQLite's type affinity of a declared column type.
QString Affinity(const QString &declared)
{
    const QString type = declared.toUpper();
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

// The kind of a PostgreSQL column type that the program reads alike: any integer,
// any floating-point or exact number, any text, a date (character sizes and the
// integer's width are an older version's choice).
QString ServerKind(const QString &declared)
{
    const QString type = declared.toLower();
    for (const char *integer : {"integer", "bigint", "smallint"}) {
        if (type.startsWith(QLatin1String(integer)))
            return QStringLiteral("integer");
    }
    for (const char *number : {"double precision", "real", "numeric"}) {
        if (type.startsWith(QLatin1String(number)))
            return QStringLiteral("number");
    }
    for (const char *text : {"character", "varchar", "text"}) {
        if (type.startsWith(QLatin1String(text)))
            return QStringLiteral("text");
    }
    return type;
}

// Whether a stored column's declared type holds what the schema's type does.
bool SameKind(DbEngine engine, const QString &stored, const QString &expected)
{
    if (engine == DbEngine::PostgreSQL)
        return ServerKind(stored) == ServerKind(expected);
    return Affinity(stored) == Affinity(expected);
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

// Ends each statement of the connection that runs past the deadline of its check: on
// SQLite the engine asks it as it works, on PostgreSQL each statement gets the
// check's time from the server.
class CheckClock
{
public:
    CheckClock(QSqlDatabase db, int seconds) : m_db(db), m_seconds(seconds)
    {
        if (SqlDialect::EngineOf(db) == DbEngine::SQLite) {
            m_handle = Database::NativeHandle(db);
            sqlite3_progress_handler(m_handle, 1000, &CheckClock::expired, this);
        }
    }
    ~CheckClock()
    {
        if (m_handle)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    CheckClock(const CheckClock &) = delete;
    CheckClock &operator=(const CheckClock &) = delete;

    // Runs one check within its time; a check stopped by the clock refuses the archive.
    template<typename Check>
    void run(Check check)
    {
        m_deadline = QDeadlineTimer(std::chrono::seconds(m_seconds));
        m_fired = false;
        // 0 would be no limit on the server.
        if (!m_handle)
            Database::Exec(m_db, QStringLiteral("SET statement_timeout = %1").arg(qMax(1, m_seconds * 1000)));
        try {
            check();
        } catch (const DbError &) {
            if (m_fired || (!m_handle && m_deadline.hasExpired()))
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
        clock->m_fired = clock->m_fired || clock->m_deadline.hasExpired();
        return clock->m_fired ? 1 : 0;
    }

    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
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
    if (problems != QStringList{QStringLiteral("ok")})
        throw AppError(QStringLiteral("Az archívumban lévő adatbázis sérült: ")
                       + problems.join(QStringLiteral("; ")));
}

// What drops the objects of an SQLite file that the schema does not know (triggers,
// views, other tables, every index: the schema's are rebuilt later); a schema table
// that is no plain table refuses the archive.
QStringList FileForeignObjects(QSqlDatabase db)
{
    QStringList drops;
    QSqlQuery objects = Database::Query(
        db, QStringLiteral(
                "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                "ORDER BY type = 'table', name"));
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        const QString sql = objects.value(2).toString().simplified();
        if (type == QLatin1String("table")) {
            const TableDef *def = FindTable(name);
            if (def && sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                throw AppError(Refused + QStringLiteral("a(z) ") + name
                               + QStringLiteral(" nem közönséges tábla."));
            if (!def)
                drops.append(QStringLiteral("DROP TABLE ") + QuoteIdentifier(name));
        } else if (type == QLatin1String("view") || type == QLatin1String("trigger")
                   || (type == QLatin1String("index") && !sql.isEmpty())) {
            drops.append(QStringLiteral("DROP ") + type.toUpper() + QStringLiteral(" IF EXISTS ")
                         + QuoteIdentifier(name));
        }
    }
    return drops;
}

// The same on the server (whose restore left out code, views and the like already):
// the constraints beside the primary keys, every other index, tables and sequences of
// nobody's. A schema table is one of the schema's exact name; one that is no plain
// table refuses the archive.
QStringList ServerForeignObjects(QSqlDatabase db)
{
    const QString ownSchema = QStringLiteral(
        "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())");
    QStringList drops;
    QSqlQuery constraints = Database::Query(
        db, QStringLiteral(
                "SELECT t.relname, c.conname FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                "WHERE t.relnamespace = %1 AND c.contype IN ('f', 'u', 'c', 'x') "
                "ORDER BY c.contype = 'f' DESC, t.relname, c.conname")
                .arg(ownSchema));
    while (constraints.next())
        drops.append(QStringLiteral("ALTER TABLE ") + QuoteIdentifier(constraints.value(0).toString())
                     + QStringLiteral(" DROP CONSTRAINT IF EXISTS ")
                     + QuoteIdentifier(constraints.value(1).toString()));
    QSqlQuery relations = Database::Query(
        db,
        QStringLiteral(
            "SELECT c.relkind, c.relname FROM pg_class c WHERE c.relnamespace = %1 AND ("
            "(c.relkind = 'i' AND NOT EXISTS (SELECT 1 FROM pg_index x WHERE x.indexrelid = c.oid "
            "AND x.indisprimary)) OR c.relkind IN ('r', 'p', 'f', 'v', 'm') OR (c.relkind = 'S' AND NOT "
            "EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
            "AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')))) "
            "ORDER BY c.relkind = 'S', c.relkind <> 'i', c.relname")
            .arg(ownSchema));
    while (relations.next()) {
        const QString kind = relations.value(0).toString();
        const QString name = relations.value(1).toString();
        const TableDef *def = FindTable(name);
        const bool known = def && def->name == name;
        if (known && kind != QLatin1String("r"))
            throw AppError(Refused + QStringLiteral("a(z) ") + name
                           + QStringLiteral(" nem közönséges tábla."));
        if (known)
            continue;
        static const QHash<QString, QString> dropOf = {
            {QStringLiteral("i"), QStringLiteral("INDEX")},
            {QStringLiteral("r"), QStringLiteral("TABLE")},
            {QStringLiteral("p"), QStringLiteral("TABLE")},
            {QStringLiteral("f"), QStringLiteral("FOREIGN TABLE")},
            {QStringLiteral("v"), QStringLiteral("VIEW")},
            {QStringLiteral("m"), QStringLiteral("MATERIALIZED VIEW")},
            {QStringLiteral("S"), QStringLiteral("SEQUENCE")}};
        drops.append(QStringLiteral("DROP ") + dropOf.value(kind) + QStringLiteral(" IF EXISTS ")
                     + QuoteIdentifier(name));
    }
    return drops;
}

// Drops what the schema does not know; refuses a schema table that is no plain table.
void DropForeignObjects(QSqlDatabase db)
{
    const QStringList drops = SqlDialect::EngineOf(db) == DbEngine::PostgreSQL ? ServerForeignObjects(db)
                                                                               : FileForeignObjects(db);
    Transaction transaction(db);
    for (const QString &drop : drops) {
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
    const DbEngine engine = SqlDialect::EngineOf(db);
    for (const QString &table : Database::TableNames(db)) {
        const TableDef *def = FindTable(table);
        if (!def)
            continue;
        QStringList seen;
        QStringList key;
        QSqlQuery columns = Database::Query(db, SqlDialect::ColumnsWithKey(engine),
                                            {{QStringLiteral("table"), table}});
        while (columns.next()) {
            const QString name = columns.value(0).toString();
            const FieldDef *field = def->field(name);
            if (!field)
                throw AppError(Refused + QStringLiteral("ismeretlen mező: ") + table + QLatin1Char('.') + name
                               + QLatin1Char('.'));
            const bool autoKey = field->type == FieldType::AutoInc && def->key.size() == 1;
            const QString declared = columns.value(1).toString();
            if (!SameKind(engine, declared, SqlDialect::ColumnType(engine, *field, autoKey)))
                throw AppError(Refused + QStringLiteral("a(z) ") + table + QLatin1Char('.') + name
                               + QStringLiteral(" mező típusa más (") + declared + QStringLiteral(")."));
            // The tables are made without defaults (but a server's counter of an AUTOINC
            // key): a default of the archive's own would fill in what a new row leaves
            // out, such as an administrator's flag of every new user.
            if (!columns.value(3).isNull() && !autoKey)
                throw AppError(Refused + QStringLiteral("a(z) ") + table + QLatin1Char('.') + name
                               + QStringLiteral(" mezőnek alapértéke van (") + columns.value(3).toString()
                               + QStringLiteral(")."));
            seen.append(name.toLower());
            if (columns.value(2).toBool())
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
    settings.next();
    QSqlQuery users = Database::Query(db, QStringLiteral("SELECT * FROM felhasznalo LIMIT 1"));
    users.next();
}

// Runs work on a connection of its own to the copy (creating nothing in it), with each
// check on the clock.
template<typename Work>
void OnCopy(const DbLocation &copy, int seconds, Work work)
{
    const QString name = QStringLiteral("FlottixArchiveCheck-")
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = Database::Connect(copy, name);
        // The copy's own definitions run nothing of theirs while it is checked.
        if (copy.engine == DbEngine::SQLite)
            Database::Exec(db, QStringLiteral("PRAGMA trusted_schema = OFF"));
        CheckClock clock(db, seconds);
        work(db, clock);
    } catch (const DbError &error) {
        Database::Close(name);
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
    PrepareArchivedDatabase(DbLocation::SQLiteFolder(folder), folder, secondsPerCheck);
}

void PrepareArchivedDatabase(const DbLocation &copy, const QString &workFolder, int secondsPerCheck)
{
    // The server checks its own pages; its restore of the dump read every row.
    const bool file = copy.engine == DbEngine::SQLite;
    bool upgrade = false;
    OnCopy(copy, secondsPerCheck, [&](QSqlDatabase db, CheckClock &clock) {
        if (file)
            clock.run([&] { CheckIntegrity(db); });
        clock.run([&] { DropForeignObjects(db); });
        clock.run([&] { RequireShippedTables(db, false); });
        clock.run([&] { upgrade = UpgradeNeeded(db); });
    });
    if (upgrade) {
        Silent silent;
        try {
            // Its archive of the copy goes with the work folder.
            RunVersionUpgrade(copy, QDir(workFolder).filePath(QStringLiteral("Archiv")), silent);
        } catch (const AppError &error) {
            throw AppError(QStringLiteral("Az archívumban lévő régebbi adatbázis nem alakítható át: ")
                           + error.message());
        }
    }
    OnCopy(copy, secondsPerCheck, [&](QSqlDatabase db, CheckClock &clock) {
        clock.run([&] { RequireShippedTables(db, true); });
        clock.run([&] { CheckFields(db); });
        clock.run([&] {
            Transaction transaction(db);
            // The collation of the indexes, where a hand-made dump lacks it.
            for (const QString &statement : SqlDialect::SchemaPrerequisites(copy.engine))
                Database::Exec(db, statement);
            for (const QString &table : Database::TableNames(db)) {
                if (FindTable(table))
                    Database::RebuildIndexes(db, table);
            }
            transaction.commit();
        });
        clock.run([&] { ReadSettings(db); });
        if (file)
            clock.run([&] { CheckIntegrity(db); });
    });
}
