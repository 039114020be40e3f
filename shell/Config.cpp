#include "Config.h"

#include "core/Database.h"
#include "DbSettings.h"
#include "Folders.h"
#include "Globals.h"
#include "Ini.h"
#include "Messages.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Alapertek = QStringLiteral("Alapertek");
const QString Archiv = QStringLiteral("Archiv");
const QString MentesUtvonal = QStringLiteral("MentesUtvonal");

bool IsExistingFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool SameFolder(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    if (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath())
        return true;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// A stored position or size of the main window. A hand-edited value far beyond any
// screen is cut so that the rectangle's edges stay representable; placement then
// clamps it to the work area.
int StoredExtent(const QString &key, int defaultValue)
{
    constexpr int Limit = 1 << 24;
    return qBound(-Limit, IniReadInt(Alapertek, key, defaultValue), Limit);
}

}  // namespace

void ReadConfig()
{
    AppState &g = G();
    g.HtmlFolder = IniReadText(QStringLiteral("Export"), QStringLiteral("Html"), g.BaseFolder + "/Html");
    g.FontSize = IniReadInt(Alapertek, QStringLiteral("Betumeret"), 9);
    g.FullScreenStart = IniReadBool(Alapertek, QStringLiteral("TeljesKep"), true);
    g.MainGeometry = QRect(StoredExtent(QStringLiteral("Bal"), 5), StoredExtent(QStringLiteral("Felul"), 5),
                           StoredExtent(QStringLiteral("Szeles"), 640), StoredExtent(QStringLiteral("Magas"), 400));
    g.StartupWarning = IniReadBool(Alapertek, QStringLiteral("Figyelmeztet"), false);
    g.HukEnabled = IniReadBool(Alapertek, QStringLiteral("Huk"), false);
    g.setDatabaseLocation(ReadDbLocation());
    g.BackupFolder = IniReadText(Archiv, MentesUtvonal, g.BaseFolder + "/Archiv");
    // A database on a server needs no folder.
    if (g.DatabaseServer.engine != DbEngine::SQLite)
        return;
    // The default folder is prepared only when it is the one that will be used: a
    // configured folder that exists needs nothing of it (the program folder beside
    // a Flottix.ini naming a shared folder may well be read-only).
    if (!IsExistingFolder(g.DatabaseFolder) || SameFolder(g.DatabaseFolder, DefaultDatabaseFolder()))
        EnsureDefaultDatabase();
    CheckDatabaseFolder();
}

void EnsureDefaultDatabase()
{
    const QString folder = DefaultDatabaseFolder();
    if (Database::HoldsDatabase(folder))
        return;
    // No database yet, or only what an interrupted first start left behind.
    Database::RemoveIncomplete(folder);
    Database::CreateNew(folder);
}

bool CheckDatabaseFolder()
{
    AppState &g = G();
    if (IsExistingFolder(g.DatabaseFolder))
        return false;
    ShowError(QStringLiteral("Nem létező adatbázis mappa, alapértelmezés visszaállítva."));
    g.DatabaseFolder = DefaultDatabaseFolder();
    WriteDbLocation(g.databaseLocation());
    return true;
}

QString WriteConfig(const QRect &mainGeometry)
{
    const AppState &g = G();
    QString error;
    // After a failure the other keys are still tried (each write replaces the whole
    // file or nothing); the first failure is the one reported.
    QString failure;
    const auto keep = [&error, &failure](bool written) {
        if (!written && error.isEmpty())
            error = failure;
    };
    keep(IniWriteInt(Alapertek, QStringLiteral("Betumeret"), g.FontSize, &failure));
    keep(WriteDbLocation(g.configuredLocation(), &failure));
    keep(IniWriteBool(Alapertek, QStringLiteral("TeljesKep"), g.FullScreenStart, &failure));
    keep(IniWriteText(Archiv, MentesUtvonal, g.BackupFolder, &failure));
    keep(IniWriteBool(Alapertek, QStringLiteral("Figyelmeztet"), g.StartupWarning, &failure));
    keep(IniWriteInt(Alapertek, QStringLiteral("Bal"), mainGeometry.left(), &failure));
    keep(IniWriteInt(Alapertek, QStringLiteral("Felul"), mainGeometry.top(), &failure));
    keep(IniWriteInt(Alapertek, QStringLiteral("Magas"), mainGeometry.height(), &failure));
    keep(IniWriteInt(Alapertek, QStringLiteral("Szeles"), mainGeometry.width(), &failure));
    return error;
}
