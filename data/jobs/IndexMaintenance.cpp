/*
 * Rebuilds the indexes of a fixed list of tables, then checks the SQLite file as a whole. The
 * folder form resolves the typed text and passes a location on to the other form, which opens the
 * job connection and rebuilds table by table, one transaction each. What a failure does depends on
 * the kind of DbError: a busy database or a storage failure ends the job, damage is collected for
 * the end, and other errors are reported and passed over. An empty string in a list of damaged
 * tables stands for damage without a table name.
 */
#include "jobs/IndexMaintenance.h"

#include "core/Database.h"
#include "jobs/JobDatabase.h"
#include "core/JobProgress.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"

#include <QDir>
#include <QSqlQuery>

#include <optional>

namespace {

// A check's rows: "ok" alone when nothing is wrong.
bool CheckPasses(QSqlDatabase db, const QString &statement)
{
    try {
        QSqlQuery query = Database::Query(db, statement);
        QStringList rows;
        while (query.next())
            rows.append(query.value(0).toString());
        // The whole list is compared, so a result without rows fails just as a list of problems
        // does.
        return rows == QStringList{QStringLiteral("ok")};
    } catch (const DbError &) {
        // A file damaged beyond reading ("database disk image is malformed").
        return false;
    }
}

// The message when another connection holds the database.
QString BusyMessage(const DbLocation &location)
{
    if (location.engine == DbEngine::PostgreSQL)
        return QStringLiteral("A következő adatbázis valószínűleg használatban van:\r\n") + location.displayName();
    return QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:\r\n")
           + QDir::toNativeSeparators(Database::FilePath(location.folder));
}

}  // namespace

const QStringList &MaintainedTables()
{
    static const QStringList tables = {
        QStringLiteral("autopalya"),      QStringLiteral("beallit"),
        QStringLiteral("benzin"),         QStringLiteral("egyeb"),
        QStringLiteral("felhasznalo"),    QStringLiteral("dolgozo"),
        QStringLiteral("fogyaszt"),       QStringLiteral("huk"),
        QStringLiteral("irsz"),           QStringLiteral("jarmu"),
        QStringLiteral("jarmu_kotelezo"), QStringLiteral("jarmu_kotelezo_datum"),
        QStringLiteral("jarmu_muvelet"),  QStringLiteral("jarmu_muvelet_datum"),
        QStringLiteral("jarmutip"),       QStringLiteral("javit"),
        QStringLiteral("kotelezo"),       QStringLiteral("marka"),
        QStringLiteral("muvelet"),        QStringLiteral("navar"),
        QStringLiteral("navnorma"),       QStringLiteral("szerviz"),
        QStringLiteral("tankimport"),     QStringLiteral("tankolokartya"),
        QStringLiteral("tmpossz"),        QStringLiteral("tulajdonos"),
        QStringLiteral("ugyfel"),         QStringLiteral("utnyilv"),
    };
    return tables;
}

// The table must be one the schema knows, since the result of FindTable is dereferenced at once.
void RebuildTableIndexes(QSqlDatabase db, const QString &table)
{
    // The lock is asked for before the first index is dropped, so a database held elsewhere fails
    // here with nothing done yet.
    Transaction transaction(db, Transaction::Lock::Immediate);
    Database::RebuildIndexes(db, table);
    // The primary key's own index (a composite or text key).
    for (const QString &statement : SqlDialect::RebuildTableStatements(SqlDialect::EngineOf(db), FindTable(table)->name))
        Database::Exec(db, statement);
    transaction.commit();
}

QStringList DamagedTables(QSqlDatabase db)
{
    // A PostgreSQL server keeps its files whole itself (write-ahead log, page
    // checksums); a client has no check of them to run.
    if (SqlDialect::EngineOf(db) == DbEngine::PostgreSQL)
        return {};
    // The check of the whole file decides; the checks by table below run only after it fails, to
    // find names for the message.
    if (CheckPasses(db, QStringLiteral("PRAGMA integrity_check")))
        return {};
    const QStringList existing = Database::TableNames(db);
    QStringList damaged;
    // Walking the schema gives the result its order. A schema table that the file lacks is
    // skipped, so it is not taken for a damaged one.
    for (const TableDef &def : Schema()) {
        if (existing.contains(def.name, Qt::CaseInsensitive)
            && !CheckPasses(db, QStringLiteral("PRAGMA integrity_check(") + QuoteIdentifier(def.name)
                                    + QLatin1Char(')')))
            damaged.append(def.name);
    }
    // The file failed as a whole though no single table did. An empty list would mean a sound
    // file, so one empty name is returned instead.
    return damaged.isEmpty() ? QStringList{QString()} : damaged;
}

QString DamageMessage(const QStringList &damagedTables)
{
    // For example, {"", "huk"} names only huk, while {""} leaves the general sentence and the
    // advice without a list of tables.
    QStringList named = damagedTables;
    named.removeAll(QString());
    QString text = QStringLiteral("Az adatbázis fájl sérült.");
    if (!named.isEmpty())
        text += QStringLiteral(" Hibás táblák: ") + named.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text + QStringLiteral("\r\nA sérült adatok nem javíthatók, az adatbázist egy korábbi archívumból "
                                 "(Archiv mappa) állítsa vissza.");
}

void RunIndexMaintenance(const QString &folderText, JobProgress &progress)
{
    const QString folder = WorkingFolder(folderText);
    if (folder.isEmpty()) {
        progress.error(MissingFolderMessage());
        return;
    }
    RunIndexMaintenance(DbLocation::SQLiteFolder(folder), progress);
}

void RunIndexMaintenance(const DbLocation &location, JobProgress &progress)
{
    // The optional lets the opening stand in a try block of its own while the connection lives
    // until the function returns.
    std::optional<JobDatabase> job;
    try {
        job.emplace(location);
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::Damaged)
            throw;
        // Not a database at all, or damaged in its first pages.
        progress.error(DamageMessage({QString()}));
        return;
    }
    QSqlDatabase db = job->db();

    // 28 tables give 29 steps; the loop takes 28, which leaves one when the file check begins.
    progress.start(MaintainedTables().size() + 1);
    QStringList damagedOnRebuild;
    for (const QString &table : MaintainedTables()) {
        progress.advance(1);
        const QString fileName = table + QStringLiteral(".DB");
        progress.status(QStringLiteral("Index készítés: ") + fileName);
        try {
            RebuildTableIndexes(db, table);
        } catch (const DbError &e) {
            // Tables done before this one keep their new indexes, as each was committed by itself.
            if (e.kind() == DbError::Kind::Busy) {
                progress.error(BusyMessage(location));
                return;
            }
            // A file that cannot be written (a full disk) ends the job at its first
            // failure: every later table would fail alike.
            if (e.kind() == DbError::Kind::Storage) {
                progress.error(QStringLiteral("Hiba: ") + fileName + QStringLiteral("\r\n")
                               + DbError::storageMessage(e.message())
                               + QStringLiteral("\r\nAz indexek újraépítése nem fejeződött be."));
                return;
            }
            // Named once, with the advice, after the file check.
            if (e.kind() == DbError::Kind::Damaged) {
                damagedOnRebuild.append(table);
                continue;
            }
            // The loop then goes on with the next table.
            progress.error(QStringLiteral("Ismeretlen hiba: ") + fileName + QStringLiteral("\r\n") + e.message());
        }
    }

    // The file check is SQLite's alone (DamagedTables).
    if (location.engine == DbEngine::SQLite) {
        progress.status(QStringLiteral("Adatbázis ellenőrzése"));
        QStringList damaged = DamagedTables(db);
        // The tables noted during the rebuild count only when the file check finds nothing;
        // otherwise its own list is used, so damage gives one message.
        if (damaged.isEmpty() && !damagedOnRebuild.isEmpty())
            damaged = damagedOnRebuild;
        if (!damaged.isEmpty())
            progress.error(DamageMessage(damaged));
    }
    // Also reached after damage or a failed table; only the early returns above skip it.
    progress.info(QStringLiteral("Indexek újraépítése kész."));
}
