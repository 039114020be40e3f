#include "archive/SnapshotCopy.h"

#include "core/Database.h"
#include "core/DbError.h"

#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace {

// Pages copied per step of the online backup: about 4 MB with the default page size.
constexpr int PagesPerStep = 1024;

}  // namespace

QString UniqueConnection(const QString &purpose)
{
    return QStringLiteral("Flottix") + purpose + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Copies the database of source into target with the engine's online backup, a few
// pages per step so that progress hears how much is done. The target is written in
// one transaction that a failure rolls back. A source that another connection
// changes between the steps would make the engine start again; the callers hold a
// read transaction on the source over all steps, so that cannot happen.
void CopyPages(sqlite3 *source, sqlite3 *target, const Fraction &progress)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(target)));
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK) {
        rc = sqlite3_backup_step(backup, PagesPerStep);
        if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            const int pages = sqlite3_backup_pagecount(backup);
            progress(pages > 0 ? 1.0 - double(sqlite3_backup_remaining(backup)) / pages : 1.0);
        }
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // Busy: another connection holds the lock longer than the busy time-out.
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        if (busy)
            throw DbError(DbError::busyMessage(), DbError::Kind::Busy);
        // The copy could not be written: a full disk, or one that refuses the write.
        if (rc == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR)
            throw DbError(DbError::storageMessage(QString::fromUtf8(sqlite3_errstr(rc))),
                          DbError::Kind::Storage);
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

// Takes the read lock of a transaction at once (a deferred one takes it at its first read).
void BeginReading(QSqlDatabase db)
{
    QSqlQuery read = Database::Query(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    read.next();
}
