/*
 * Sets up and tears down the isolated state a test runs in. The constructor makes the temporary
 * folder, resets the globals, settles the database location and, when asked, creates and opens the
 * database; the destructor undoes this in an order that matters. On PostgreSQL a second, named
 * connection to the server's own database creates and later drops the test's database. The
 * location members are the shared state: they tell the helpers for losing, restoring and passing
 * on the database which engine they deal with. The table helpers run on the default connection, so
 * they need an open database.
 */
#include "TestBed.h"

#include "core/Database.h"
#include "ErrorSink.h"
#include "Globals.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

namespace {

// Where the test folders go: a memory file system when the machine has one.
QString FolderTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    // Both checks must pass; a memory folder that exists but can't be written to falls back to the
    // ordinary temporary folder.
    const QString parent = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    // QTemporaryDir replaces the six X's, so beds alive at the same time get different folders.
    return parent + QStringLiteral("/flottix-test-XXXXXX");
}

constexpr const char *ServerVariable = "FLOTTIX_TEST_PG";
// Starts a location argument that names a PostgreSQL database.
constexpr QLatin1String ServerPrefix("pg:");

// A PostgreSQL database from libpq's "key=value" words (host, port, dbname, user,
// sslmode), separated by spaces; the values hold none.
DbLocation ServerLocation(const QString &text)
{
    DbLocation location;
    location.engine = DbEngine::PostgreSQL;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0);
        // Takes all that follows the first "=", so a value may itself hold one: "user=a=b" gives
        // key "user" and value "a=b". Words with other keys are passed over.
        const QString value = word.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            location.host = value;
        else if (key == QLatin1String("port"))
            location.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            location.database = value;
        else if (key == QLatin1String("user"))
            location.user = value;
        else if (key == QLatin1String("sslmode"))
            location.sslMode = value;
    }
    return location;
}

// The test server from FLOTTIX_TEST_PG.
DbLocation ServerLocation()
{
    return ServerLocation(qEnvironmentVariable(ServerVariable));
}

constexpr const char *EngineVariable = "FLOTTIX_TEST_ENGINE";

// A PostgreSQL run of a test program with no server to run on is skipped as a whole,
// before the first test: every bed would fail the same way.
[[maybe_unused]] const bool ServerChecked = [] {
    // Runs while static objects are initialised, before main(). The variable names it leads to are
    // constexpr and so already usable then.
    const QString unavailable = TestBed::Unavailable(TestBed::RunEngine());
    if (unavailable.isEmpty())
        return true;
    std::fprintf(stderr, "SKIP: %s\n", qPrintable(unavailable));
    std::exit(TestBed::SkipExitCode);
}();

}  // namespace

DbEngine TestBed::RunEngine()
{
    return qEnvironmentVariable(EngineVariable).compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0
        ? DbEngine::PostgreSQL
        : DbEngine::SQLite;
}

QString TestBed::Unavailable(DbEngine engine)
{
    if (engine == DbEngine::SQLite)
        return QString();
    // Looks only at whether the variable is set. A server that doesn't answer shows up later, as
    // the bed's problem().
    if (qEnvironmentVariableIsEmpty(ServerVariable))
        return QStringLiteral("no PostgreSQL test server: FLOTTIX_TEST_PG is not set "
                              "(scripts/test.sh starts one and sets it)");
    return QString();
}

TestBed::TestBed(Start start, DbEngine engine) : m_dir(FolderTemplate())
{
    SetPasswordHashCheapForTests(true);
    // Must come before the folders below are filled in, since it replaces the whole state.
    G() = AppState{};
    // The statement files lie in the SQL folder beside the test, as beside the program.
    G().ProgramFolder = QCoreApplication::applicationDirPath();
    G().BaseFolder = m_dir.path();
    G().IniFileName = m_dir.filePath(QStringLiteral("Flottix.ini"));
    SetAppErrorHandler([this](const QString &message) { errors.append(message); });
    m_location = DbLocation::SQLiteFolder(m_dir.filePath(QStringLiteral("Data")));
    // Replaces the SQLite location just set, or records why it can't, which makes isValid() false
    // and skips the block below.
    if (engine == DbEngine::PostgreSQL)
        createServerDatabase();
    if (start == Start::WithDatabase && isValid()) {
        G().DatabaseFolder = m_dir.filePath(QStringLiteral("Data"));
        G().BackupFolder = m_dir.filePath(QStringLiteral("Archiv"));
        Database::CreateNew(m_location);
        Database::Open(m_location);
    }
}

TestBed::~TestBed()
{
    // The handler holds this bed's address, so it goes first: an error reported during the
    // teardown must not reach a dying object.
    SetAppErrorHandler(nullptr);
    // Closed before the database is dropped and before m_dir, destroyed after this body, removes
    // the folder with the SQLite file.
    Database::Close();
    dropServerDatabase();
    SetPasswordHashCheapForTests(false);
}

void TestBed::createServerDatabase()
{
    const DbLocation server = ServerLocation();
    if (!Unavailable(DbEngine::PostgreSQL).isEmpty() || server.database.isEmpty()) {
        m_serverError = QStringLiteral("FLOTTIX_TEST_PG names no server database");
        return;
    }
    // Id128 is 32 hex digits without braces or hyphens. With the 13 characters of "flottix_test_"
    // the name has 45, below PostgreSQL's usual limit of 63, so it isn't cut short.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    m_adminConnection = QStringLiteral("FlottixTestAdmin-") + id;
    // Host, port, user and SSL mode are taken over; only the database name differs.
    m_location = server;
    m_location.database = QStringLiteral("flottix_test_") + id;
    try {
        QSqlDatabase admin = Database::Connect(server, m_adminConnection);
        // The name is made here, never taken from outside.
        Database::Exec(admin, QStringLiteral("CREATE DATABASE ") + QuoteIdentifier(m_location.database)
                                  + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    } catch (const DbError &e) {
        m_serverError = e.message();
        Database::Close(m_adminConnection);
        // An empty name tells dropServerDatabase() that there is nothing to drop.
        m_adminConnection.clear();
    }
}

void TestBed::dropServerDatabase()
{
    if (m_adminConnection.isEmpty())
        return;
    try {
        // Goes through the admin connection because PostgreSQL can't drop the database a session
        // is connected to. FORCE ends sessions still open on it, which would otherwise make the
        // drop fail.
        Database::Exec(QSqlDatabase::database(m_adminConnection, false),
                       QStringLiteral("DROP DATABASE IF EXISTS ") + QuoteIdentifier(m_location.database)
                           + QStringLiteral(" WITH (FORCE)"));
    } catch (const DbError &e) {
        // Only a warning, as this runs from the destructor, which must not throw.
        qWarning("test database %s not dropped: %s", qPrintable(m_location.database), qPrintable(e.message()));
    }
    Database::Close(m_adminConnection);
}

bool TestBed::loseDatabase()
{
    if (m_location.engine == DbEngine::SQLite) {
        const QString path = Database::FilePath(m_location.folder);
        // QFile::rename() doesn't overwrite: it returns false when the file is already moved
        // aside.
        return QFile::rename(path, path + QStringLiteral(".elveszett"));
    }
    try {
        // The admin session is on another database, so it doesn't end itself and can be used again
        // for the drop.
        Database::Exec(
            QSqlDatabase::database(m_adminConnection, false),
            QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = :db"),
            {{QStringLiteral("db"), m_location.database}});
        return true;
    } catch (const DbError &e) {
        qWarning("sessions not ended: %s", qPrintable(e.message()));
        return false;
    }
}

bool TestBed::bringBackDatabase()
{
    // Nothing was moved on the server; the database still accepts new connections.
    if (m_location.engine != DbEngine::SQLite)
        return true;
    const QString path = Database::FilePath(m_location.folder);
    return QFile::rename(path + QStringLiteral(".elveszett"), path);
}

QString TestBed::locationArgument() const
{
    if (m_location.engine == DbEngine::SQLite)
        return m_location.folder;
    QStringList words = {QStringLiteral("host=") + m_location.host,
                         QStringLiteral("port=") + QString::number(m_location.port),
                         QStringLiteral("dbname=") + m_location.database};
    // Left out when empty, so that the reader keeps its default. The result looks like
    // "pg:host=localhost port=5432 dbname=x user=y", which LocationOfArgument() turns back into a
    // location.
    if (!m_location.user.isEmpty())
        words.append(QStringLiteral("user=") + m_location.user);
    if (!m_location.sslMode.isEmpty())
        words.append(QStringLiteral("sslmode=") + m_location.sslMode);
    return ServerPrefix + words.join(QLatin1Char(' '));
}

DbLocation TestBed::LocationOfArgument(const QString &argument)
{
    if (argument.startsWith(ServerPrefix))
        return ServerLocation(argument.mid(ServerPrefix.size()));
    return DbLocation::SQLiteFolder(argument);
}

QSqlDatabase TestBed::db() const
{
    return Database::Default();
}

void TestBed::clear(const QString &table)
{
    Database::Exec(db(), QStringLiteral("DELETE FROM ") + table);
}

void TestBed::insert(const QString &table, const QVariantMap &values)
{
    QStringList names;
    QStringList params;
    // One walk fills both lists, so column and placeholder stay paired. QVariantMap runs in key
    // order: {b: 2, a: 1} gives "(a,b) VALUES (:a,:b)". The map must hold at least one entry.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    Database::Exec(db(),
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                   values);
}

int TestBed::count(const QString &table)
{
    QSqlQuery query = Database::Query(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

QVariant TestBed::valueOf(const QString &table, const QString &field, const QString &keyField, int key)
{
    QSqlQuery query = Database::Query(
        db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(field, table, keyField),
        {{QStringLiteral("k"), key}});
    // No matching row gives an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

int TestBed::keyOf(const QString &table, const QString &nameField, const QString &name)
{
    // %1 stands twice, as key field and as table: "dolgozo" and "dolgozo_nev" give "SELECT dolgozo
    // FROM dolgozo WHERE dolgozo_nev = :n". Where several rows share the name, whichever the
    // database returns first counts; -1 means none.
    QSqlQuery query = Database::Query(
        db(), QStringLiteral("SELECT %1 FROM %1 WHERE %2 = :n").arg(table, nameField),
        {{QStringLiteral("n"), name}});
    return query.next() ? query.value(0).toInt() : -1;
}
