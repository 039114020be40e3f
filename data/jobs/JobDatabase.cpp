/*
 * Turns the typed folder text into a usable path and holds the job's single named connection, from
 * a constructor that opens and sets it up to a destructor that closes it.
 */
#include "jobs/JobDatabase.h"

#include "core/Database.h"
#include "core/SqlDialect.h"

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
    // A lone "/" is kept, as cutting it would leave an empty path, which means no folder.
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

JobDatabase::JobDatabase(const QString &folder)
    : JobDatabase(DbLocation::SQLiteFolder(folder))
{
}

JobDatabase::JobDatabase(const DbLocation &location)
    : m_db(Database::Connect(location, QLatin1String(JobConnection)))
{
    // The tool needs the database to itself: a lock held elsewhere is reported, not
    // waited for.
    try {
        for (const QString &statement : SqlDialect::JobSessionSetup(location.engine))
            Database::Exec(m_db, statement);
    } catch (const DbError &) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here, after the member has let go of it.
        m_db = QSqlDatabase();
        Database::Close(QLatin1String(JobConnection));
        throw;
    }
}

JobDatabase::~JobDatabase()
{
    m_db = QSqlDatabase();
    Database::Close(QLatin1String(JobConnection));
}
