#include "restore/ScratchDatabase.h"

#include "AppError.h"
#include "core/Database.h"
#include "core/Schema.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The lock of a live database that a restore holds (the program's own key, "Flot",
// and the restore's number in it).
const QString TakeLock = QStringLiteral("SELECT pg_try_advisory_lock(1181511540, 2)");

QString UniqueConnection(const QString &purpose)
{
    return QStringLiteral("FlottixScratch") + purpose + QLatin1Char('-')
           + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QVariant Scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query = Database::Query(db, sql);
    return query.next() ? query.value(0) : QVariant();
}

// The start of the names of the scratch databases of the live database of db.
QString NamePrefix(QSqlDatabase db)
{
    return QStringLiteral("flottix_ellenorzes_")
           + Scalar(db, QStringLiteral("SELECT oid FROM pg_database WHERE datname = current_database()"))
                 .toString()
           + QLatin1Char('_');
}

QStringList ScratchNames(QSqlDatabase db)
{
    const QRegularExpression ours(QLatin1Char('^') + QRegularExpression::escape(NamePrefix(db))
                                  + QStringLiteral("[0-9a-f]{8}$"));
    QStringList names;
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT datname FROM pg_database ORDER BY datname"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (ours.match(name).hasMatch())
            names.append(name);
    }
    return names;
}

// Takes the restore's lock of the live database of db; false when another restore
// holds it.
bool Lock(QSqlDatabase db)
{
    return Scalar(db, TakeLock).toBool();
}

// Under the lock: no running restore holds them.
void DropLeftovers(QSqlDatabase db)
{
    for (const QString &name : ScratchNames(db)) {
        try {
            Database::Exec(db, QStringLiteral("DROP DATABASE IF EXISTS ") + QuoteIdentifier(name));
        } catch (const DbError &) {
            // Another login's, or one still in use: the next restore tries again.
        }
    }
}

}  // namespace

ScratchDatabase::ScratchDatabase(const DbLocation &live)
    : m_connection(UniqueConnection(QStringLiteral("Live"))), m_location(live)
{
    m_location.database.clear();
    try {
        QSqlDatabase db = Database::Connect(live, m_connection);
        if (!Lock(db))
            throw DbError(QStringLiteral("Egy másik munkaállomás éppen archívumot tölt vissza ebbe az "
                                         "adatbázisba. Várjon, amíg befejeződik, majd próbálja újra."),
                          DbError::Kind::Busy);
        const QString user = Scalar(db, QStringLiteral("SELECT current_user")).toString();
        if (!Scalar(db, QStringLiteral(
                            "SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user"))
                 .toBool())
            throw AppError(
                QStringLiteral(
                    "Az archívumot a program a visszatöltés előtt egy ideiglenes adatbázisban "
                    "ellenőrzi, de a(z) „%1” felhasználónak nincs joga adatbázist létrehozni. Kérje "
                    "meg a kiszolgáló rendszergazdáját, hogy adja meg ezt a jogot (CREATEDB), vagy "
                    "töltse vissza az archívumot egy ilyen jogú felhasználóval. Az adatbázis nem "
                    "változott.")
                    .arg(user));
        DropLeftovers(db);
        const QString schema = Scalar(db, QStringLiteral("SELECT current_schema()")).toString();
        const QString scratchName =
            NamePrefix(db)
            + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
        try {
            // Empty, whatever the server's template1 holds; the dump brings its own
            // collation.
            Database::Exec(db, QStringLiteral("CREATE DATABASE ") + QuoteIdentifier(scratchName)
                                   + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                                    "LC_CTYPE 'C'"));
            m_location.database = scratchName;
        } catch (const DbError &error) {
            throw AppError(
                QStringLiteral("Az archívum ellenőrzéséhez szükséges ideiglenes adatbázis nem hozható "
                               "létre, az adatbázis nem változott: ")
                + error.message());
        }
        // The dump names the schema of the live database's tables.
        if (!schema.isEmpty() && schema != QLatin1String("public")) {
            const QString name = UniqueConnection(QStringLiteral("Schema"));
            try {
                QSqlDatabase scratch = Database::Connect(m_location, name);
                Database::Exec(scratch,
                               QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + QuoteIdentifier(schema));
            } catch (const DbError &) {
                Database::Close(name);
                throw;
            }
            Database::Close(name);
        }
    } catch (const AppError &) {
        drop();
        throw;
    }
}

ScratchDatabase::~ScratchDatabase()
{
    drop();
}

void ScratchDatabase::drop()
{
    // Named only once it was made: the live database is never named here.
    if (!m_location.database.isEmpty() && QSqlDatabase::contains(m_connection)) {
        try {
            Database::Exec(QSqlDatabase::database(m_connection, false),
                           QStringLiteral("DROP DATABASE IF EXISTS ") + QuoteIdentifier(m_location.database));
        } catch (const DbError &) {
            // Still in use: the next restore drops it.
        }
    }
    m_location.database.clear();
    Database::Close(m_connection);
}

void ScratchDatabase::RemoveLeftovers(const DbLocation &live)
{
    const QString name = UniqueConnection(QStringLiteral("Leftovers"));
    try {
        QSqlDatabase db = Database::Connect(live, name);
        if (Lock(db))
            DropLeftovers(db);
    } catch (const DbError &) {
        Database::Close(name);
        throw;
    }
    Database::Close(name);
}

QStringList ScratchDatabase::Existing(const DbLocation &live)
{
    const QString name = UniqueConnection(QStringLiteral("Names"));
    QStringList names;
    try {
        names = ScratchNames(Database::Connect(live, name));
    } catch (const DbError &) {
        Database::Close(name);
        throw;
    }
    Database::Close(name);
    return names;
}
