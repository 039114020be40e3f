#include "archive/Archive.h"

#include "AppError.h"
#include "archive/ArchiveBar.h"
#include "archive/ArchiveServer.h"
#include "archive/SnapshotCopy.h"
#include "core/Database.h"
#include "Folders.h"
#include "core/JobProgress.h"
#include "SafeFile.h"
#include "core/Transaction.h"
#include "core/WorkFolder.h"
#include "archive/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <sqlite3.h>

namespace {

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
