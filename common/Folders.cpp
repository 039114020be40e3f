/*
 * Works out where the program keeps its settings and data, and stores the paths in G().
 * ResolveFolders needs the application object to exist and must run before DefaultDatabaseFolder,
 * which builds on BaseFolder.
 */
#include "Folders.h"

#include "Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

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

void ResolveFolders()
{
    AppState &g = G();
    g.ProgramFolder = withoutTrailingSlash(QCoreApplication::applicationDirPath());
    g.BaseFolder = ChooseBaseFolder(g.ProgramFolder, SpecialFolder(35));
    g.IniFileName = g.BaseFolder + QStringLiteral("/Flottix.ini");
    // A program with only a QCoreApplication has no screen, so WorkArea keeps its empty default
    // there.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            g.WorkArea = screen->availableGeometry();
    }
}

QString DefaultDatabaseFolder()
{
    return G().BaseFolder + QStringLiteral("/Data");
}
