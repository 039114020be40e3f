#include "Folders.h"

#include "Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

QString withoutTrailingSlash(QString path)
{
    // The length check keeps the root "/" whole, while "/opt/app//" becomes "/opt/app".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString ChooseBaseFolder(const QString &programFolder, const QString &commonDataFolder)
{
    if (QFileInfo::exists(programFolder + QStringLiteral("/Flottix.ini")))
        return programFolder;
    if (commonDataFolder.isEmpty())
        return programFolder;
    // "/usr/share/" gives "/usr/share/Flottix"; the folder is not created here.
    return withoutTrailingSlash(commonDataFolder) + QStringLiteral("/Flottix");
}

QString SpecialFolder(int csidl)
{
    QStandardPaths::StandardLocation location;
    switch (csidl) {
    case 35:
        location = QStandardPaths::GenericDataLocation;
        break;
    case 5:
        location = QStandardPaths::DocumentsLocation;
        break;
    default:
        return QString();
    }
    const QStringList paths = QStandardPaths::standardLocations(location);
    // For most locations the first path is the user's writable one, ahead of the system-wide ones.
    if (paths.isEmpty())
        return QString();
    return withoutTrailingSlash(QDir::fromNativeSeparators(paths.first()));
}

void RestrictNewFileModes()
{
    ::umask(S_IRWXG | S_IRWXO);
}

void ShareLikeFolder(const QString &path)
{
    struct stat own = {};
    struct stat folder = {};
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folderName = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::lstat(name.constData(), &own) != 0 || S_ISLNK(own.st_mode)
        || ::stat(folderName.constData(), &folder) != 0)
        return;
    const mode_t groupMask = S_ISDIR(own.st_mode) ? S_IRWXG : (S_IRGRP | S_IWGRP);
    ::chmod(name.constData(), (own.st_mode & S_IRWXU) | (folder.st_mode & groupMask));
}

void ResolveFolders()
{
    RestrictNewFileModes();
    AppState &g = G();
    g.ProgramFolder = withoutTrailingSlash(QCoreApplication::applicationDirPath());
    g.BaseFolder = ChooseBaseFolder(g.ProgramFolder, SpecialFolder(35));
    g.IniFileName = g.BaseFolder + QStringLiteral("/Flottix.ini");
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            g.WorkArea = screen->availableGeometry();
    }
}

QString DefaultDatabaseFolder()
{
    return G().BaseFolder + QStringLiteral("/Data");
}
