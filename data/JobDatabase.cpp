#include "JobDatabase.h"

#include "Database.h"

#include <QFileInfo>

QString MissingFolderMessage()
{
    return QStringLiteral("Nem létező adatbázis mappa.");
}

QString WorkingFolder(const QString &folderText)
{
    if (folderText.trimmed().isEmpty() || !QFileInfo(folderText).isDir())
        return QString();
    QString folder = folderText;
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QSqlDatabase OpenJobDatabase(const QString &folder)
{
    QSqlDatabase db = Database::Open(folder, QLatin1String(JobConnection));
    // The tool needs the database to itself: a lock held elsewhere is reported, not
    // waited for.
    Database::Exec(db, QStringLiteral("PRAGMA busy_timeout=1000"));
    return db;
}
