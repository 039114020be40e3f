/*
 * Builds dated archive paths and packs the database into a ZIP file. WriteDatabaseArchive lets the
 * engine write a snapshot into a temporary folder, closes its connection, and only then zips that
 * snapshot to the target path. The two naming functions only compute paths and create nothing.
 */
#include "Archive.h"

#include "AppError.h"
#include "Database.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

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
    // With 20240305.zip and 20240305_2.zip present this ends at 20240305_3.zip; a gap in the
    // numbers is filled first.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QDir(archiveFolder).filePath(day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_')
                                            + QString::number(number) + QStringLiteral(".zip"));
    return path;
}

void WriteDatabaseArchive(const QString &databaseFolder, const QString &zipPath)
{
    const QString zipFolder = QFileInfo(zipPath).absolutePath();
    if (!QDir().mkpath(zipFolder))
        throw AppError(QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(zipFolder));

    QTemporaryDir work;
    if (!work.isValid())
        throw AppError(QStringLiteral("Az ideiglenes mappa nem hozható létre: ") + work.errorString());
    // VACUUM INTO fails on a target that already has content, hence a path in a new, empty folder.
    const QString snapshot = work.filePath(QLatin1String(Database::FileName));

    const QString connectionName =
        QStringLiteral("FlottixArchive-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // db lives only inside the try block, so this handle is gone before Close is called on either
    // path.
    try {
        QSqlDatabase db = Database::Open(databaseFolder, connectionName);
        Database::Exec(db, QStringLiteral("VACUUM INTO :target"), {{QStringLiteral("target"), snapshot}});
    } catch (const AppError &) {
        Database::Close(connectionName);
        throw;
    }
    Database::Close(connectionName);

    ZipWriter zip(zipPath);
    zip.addFile(snapshot, QLatin1String(Database::FileName));
    zip.finish();
}
