// The restore of a database archive: the archive checked and unpacked, its database
// checked and made fit on the copy, then put in place of the live one.
#include "restore/ArchiveRestore.h"

#include "AppError.h"
#include "NumberFormat.h"
#include "archive/Archive.h"
#include "archive/ArchiveBar.h"
#include "archive/ArchiveServer.h"
#include "archive/SnapshotCopy.h"
#include "archive/ZipReader.h"
#include "core/Database.h"
#include "core/JobProgress.h"
#include "core/Transaction.h"
#include "core/WorkFolder.h"
#include "restore/ArchivedDatabaseCheck.h"
#include "restore/ScratchDatabase.h"

#include <QDir>
#include <QStorageInfo>

#include <functional>

namespace {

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
