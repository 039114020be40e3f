#include "archive/Archive.h"

#include "AppError.h"
#include "archive/ArchiveServer.h"
#include "archive/ArchivedDatabaseCheck.h"
#include "core/Database.h"
#include "Folders.h"
#include "core/JobProgress.h"
#include "NumberFormat.h"
#include "SafeFile.h"
#include "archive/ScratchDatabase.h"
#include "core/Transaction.h"
#include "core/WorkFolder.h"
#include "archive/ZipReader.h"
#include "archive/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUuid>

#include <functional>
#include <sqlite3.h>

namespace {

using Fraction = std::function<void(double)>;

// Pages copied per step of the online backup: about 4 MB with the default page size.
constexpr int PagesPerStep = 1024;

// Moves the bar of a job through its steps as the parts of the job tell how much of
// them is done. Without a JobProgress it does nothing.
class Bar
{
public:
    static constexpr int Steps = 100;

    explicit Bar(JobProgress *progress)
        : m_progress(progress) {}

    // A new run of the bar, from its start, with the text of the status line.
    void start(const QString &status)
    {
        if (!m_progress)
            return;
        m_progress->status(status);
        m_progress->start(Steps + 1);
        m_done = 0;
    }
    // The bar between from and to (fractions of the run) follows a part's progress.
    Fraction part(double from, double to)
    {
        if (!m_progress)
            return {};
        return [this, from, to](double done) { set(from + (to - from) * qBound(0.0, done, 1.0)); };
    }

private:
    void set(double fraction)
    {
        const int target = qBound(0, int(fraction * Steps), Steps);
        if (target > m_done) {
            m_progress->advance(target - m_done);
            m_done = target;
        }
    }

    JobProgress *m_progress;
    int m_done = 0;
};

QString UniqueConnection(const QString &purpose)
{
    return QStringLiteral("Flottix") + purpose + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A connection of the engine's own to a file the program alone uses (a snapshot being
// written); closed with the object.
class PrivateFile
{
public:
    explicit PrivateFile(const QString &path)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(m_db);
            throw DbError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + message);
        }
    }
    ~PrivateFile() { sqlite3_close_v2(m_db); }
    PrivateFile(const PrivateFile &) = delete;
    PrivateFile &operator=(const PrivateFile &) = delete;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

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

// Writes a snapshot of the database of folder into the new file target.
void TakeSnapshot(const QString &folder, const QString &target, const Fraction &progress)
{
    const QString connectionName = UniqueConnection(QStringLiteral("Archive"));
    try {
        QSqlDatabase db = Database::Open(folder, connectionName);
        // One read transaction over every step: the copy is what was committed when it
        // began, whatever other connections write meanwhile (they wait for it).
        Transaction reading(db);
        BeginReading(db);
        PrivateFile snapshot(target);
        CopyPages(Database::NativeHandle(db), snapshot.handle(), progress);
    } catch (const AppError &) {
        Database::Close(connectionName);
        throw;
    }
    Database::Close(connectionName);
}

// Puts the finished file written in a work folder in place of target (beside it),
// with the access of its folder or the user's alone; on the disk, data and folder
// entry, when it returns.
void PutInPlace(const QString &finished, const QString &target, ArchiveAccess access)
{
    QFile::setPermissions(finished, QFile::ReadOwner | QFile::WriteOwner);
    SafeFile::MoveIntoPlace(finished, target);
    if (access == ArchiveAccess::LikeFolder)
        ShareLikeFolder(target);
}

void WriteArchive(const DbLocation &location, const QString &zipPath, Bar &bar, ArchiveAccess access)
{
    // The snapshot and the packed archive are made beside the archive's place, where
    // a killed run's leftovers are removed by the next one.
    const WorkFolder work(QFileInfo(zipPath).absolutePath());
    const QString entry = ArchiveEntryName(location.engine);
    const QString snapshot = work.filePath(entry);

    // The packing takes the longer part of the time; a dump takes about as long.
    const double packingFrom = location.engine == DbEngine::PostgreSQL ? 0.5 : 0.3;
    if (location.engine == DbEngine::PostgreSQL)
        ServerArchive::Dump(location, snapshot, bar.part(0.0, packingFrom));
    else
        TakeSnapshot(location.folder, snapshot, bar.part(0.0, packingFrom));
    const QString packed = work.filePath(QStringLiteral("archiv.zip"));
    {
        ZipWriter zip(packed);
        zip.addFile(snapshot, entry);
        zip.finish(bar.part(packingFrom, 1.0));
    }
    PutInPlace(packed, zipPath, access);
}

QString Megabytes(qint64 bytes)
{
    return FormatPlainNumber((bytes + 1024 * 1024 - 1) / (1024 * 1024), true) + QStringLiteral(" MB");
}

// Refuses an archive whose names would leave the folder it is unpacked to, or that
// holds no database of engine of a sane size; returns the size the database unpacks to.
qint64 CheckArchive(const ZipReader &zip, const QString &unpackFolder, qint64 maxBytes, DbEngine engine)
{
    for (const QString &name : zip.entryNames()) {
        if (!IsSafeEntryName(name))
            throw AppError(QStringLiteral("Az archívum a kibontási mappán kívülre mutató nevet tartalmaz: ") + name);
    }
    const QString entry = ArchiveEntryName(engine);
    const qint64 size = zip.statedSize(entry);
    const DbEngine other = engine == DbEngine::SQLite ? DbEngine::PostgreSQL : DbEngine::SQLite;
    if (size < 0 && zip.statedSize(ArchiveEntryName(other)) >= 0)
        throw AppError(other == DbEngine::SQLite
                           ? QStringLiteral("Az archívum SQLite adatbázist tartalmaz, PostgreSQL adatbázisba nem "
                                            "tölthető vissza.")
                           : QStringLiteral("Az archívum PostgreSQL adatbázis mentését tartalmazza, SQLite adatbázisba "
                                            "nem tölthető vissza."));
    if (size < 0)
        throw AppError(QStringLiteral("Az archívum nem tartalmaz adatbázist (") + entry + QStringLiteral(")."));
    if (size > maxBytes)
        throw AppError(QStringLiteral("Az archívumban lévő adatbázis túl nagy (") + Megabytes(size)
                       + QStringLiteral("), nem tölthető vissza."));
    const qint64 available = QStorageInfo(unpackFolder).bytesAvailable();
    if (available >= 0 && size > available)
        throw AppError(QStringLiteral("Nincs elég szabad hely az archívum kibontásához (") + Megabytes(size)
                       + QStringLiteral(" kellene)."));
    return size;
}

// The start of an SQLite file: its magic text, and the size its header gives (page size
// times pages, where the header vouches for it) must be the size the archive states.
// A zip bomb of another content stops here, at its first bytes.
void CheckSQLiteStart(const QByteArray &start, qint64 statedSize)
{
    const auto byteAt = [&start](int i) { return quint32(quint8(start.at(i))); };
    const auto big32 = [&byteAt](int i) {
        return byteAt(i) << 24 | byteAt(i + 1) << 16 | byteAt(i + 2) << 8 | byteAt(i + 3);
    };
    if (start.size() < 100 || !start.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        throw AppError(QStringLiteral("Az archívumban lévő állomány nem SQLite adatbázis."));
    const quint32 pageSize = (byteAt(16) << 8 | byteAt(17)) == 1 ? 65536 : (byteAt(16) << 8 | byteAt(17));
    const quint32 pages = big32(28);
    const bool sizeValid = pages > 0 && big32(24) == big32(92);
    if (sizeValid && qint64(pageSize) * pages != statedSize)
        throw AppError(QStringLiteral("Az archívumban lévő adatbázis sérült: a fejléce szerinti méret (")
                       + QString::number(qint64(pageSize) * pages)
                       + QStringLiteral(" bájt) eltér a tárolttól."));
}

// Puts the unpacked database file of work in place of the database of folder.
void RestoreFile(const QString &folder, const WorkFolder &work, const QString &keepArchivePath,
                 JobProgress *progress, Bar &bar)
{
    const QString sourceName = UniqueConnection(QStringLiteral("RestoreSource"));
    const QString targetName = UniqueConnection(QStringLiteral("RestoreTarget"));
    const auto closeBoth = [&] {
        Database::Close(targetName);
        Database::Close(sourceName);
    };
    try {
        // Checked, and made fit, on the unpacked copy: the live database is untouched.
        PrepareArchivedDatabase(work.path());
        QSqlDatabase source = Database::Open(work.path(), sourceName);

        WriteDatabaseArchive(folder, keepArchivePath, progress);

        bar.start(QStringLiteral("Az adatbázis visszatöltése"));
        QSqlDatabase target = Database::Open(folder, targetName);
        Transaction reading(source);
        BeginReading(source);
        CopyPages(Database::NativeHandle(source), Database::NativeHandle(target), bar.part(0.0, 1.0));
    } catch (const AppError &) {
        closeBoth();
        throw;
    }
    closeBoth();
}

// Puts the unpacked dump of work in place of the server database of location. The
// dump is restored into a scratch database, checked and brought up to date there, and
// what passed is dumped anew: that dump replaces the live tables.
void RestoreServer(const DbLocation &location, const WorkFolder &work, const QString &keepArchivePath,
                   JobProgress *progress, Bar &bar)
{
    const ScratchDatabase scratch(location);
    ServerArchive::RestoreInto(scratch.location(), work.filePath(QLatin1String(ServerDumpEntry)),
                               work.filePath(QStringLiteral("ellenorzes")));
    PrepareArchivedDatabase(scratch.location(), work.path());
    const QString checked = work.filePath(QStringLiteral("ellenorzott.pgdump"));
    ServerArchive::Dump(scratch.location(), checked);
    const QString script = work.filePath(QStringLiteral("visszatoltes.sql"));
    ServerArchive::PrepareRestore(location, checked, script);

    WriteDatabaseArchive(location, keepArchivePath, progress);

    bar.start(QStringLiteral("Az adatbázis visszatöltése"));
    ServerArchive::ApplyRestore(location, script);
    if (const Fraction done = bar.part(0.0, 1.0))
        done(1.0);
}

}  // namespace

QString ArchiveEntryName(DbEngine engine)
{
    return QLatin1String(engine == DbEngine::PostgreSQL ? ServerDumpEntry : Database::FileName);
}

QString ArchiveFolder(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Archiv"));
}

QString ArchiveFileName(const QString &archiveFolder, const QDate &day)
{
    return QDir(archiveFolder).filePath(day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip"));
}

QString FreeArchiveFileName(const QString &archiveFolder, const QDate &day)
{
    QString path = ArchiveFileName(archiveFolder, day);
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QDir(archiveFolder).filePath(day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_')
                                            + QString::number(number) + QStringLiteral(".zip"));
    return path;
}

void WriteDatabaseArchive(const QString &databaseFolder, const QString &zipPath, JobProgress *progress)
{
    WriteDatabaseArchive(DbLocation::SQLiteFolder(databaseFolder), zipPath, progress);
}

void WriteDatabaseArchive(const DbLocation &location, const QString &zipPath, JobProgress *progress,
                          ArchiveAccess access)
{
    Bar bar(progress);
    bar.start(QStringLiteral("Adatbázis mentése: ") + QDir::toNativeSeparators(zipPath));
    WriteArchive(location, zipPath, bar, access);
}

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // A drive ("C:") or a stream of another file ("a:b") is no place inside the folder.
    if (name.contains(QLatin1Char(':')))
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return !name.split(separators).contains(QStringLiteral(".."));
}

void RestoreDatabaseArchive(const QString &databaseFolder, const QString &zipPath, const QString &keepArchivePath,
                            JobProgress *progress, qint64 maxBytes)
{
    RestoreDatabaseArchive(DbLocation::SQLiteFolder(databaseFolder), zipPath, keepArchivePath, progress, maxBytes);
}

void RestoreDatabaseArchive(const DbLocation &location, const QString &zipPath, const QString &keepArchivePath,
                            JobProgress *progress, qint64 maxBytes)
{
    Bar bar(progress);
    bar.start(QStringLiteral("Az archívum kibontása: ") + QDir::toNativeSeparators(zipPath));
    // Unpacked beside the database (on its own disk, whose free space counts), where
    // the next run removes what a killed one left.
    const WorkFolder work(location.engine == DbEngine::PostgreSQL ? QDir::tempPath() : location.folder);
    const QString entry = ArchiveEntryName(location.engine);
    {
        const ZipReader zip(zipPath);
        const qint64 size = CheckArchive(zip, work.path(), maxBytes, location.engine);
        std::function<void(const QByteArray &)> checkStart;
        if (location.engine == DbEngine::SQLite)
            checkStart = [size](const QByteArray &start) { CheckSQLiteStart(start, size); };
        zip.extract(entry, work.filePath(entry), maxBytes, bar.part(0.0, 1.0), checkStart);
    }
    if (location.engine == DbEngine::PostgreSQL)
        RestoreServer(location, work, keepArchivePath, progress, bar);
    else
        RestoreFile(location.folder, work, keepArchivePath, progress, bar);
}
