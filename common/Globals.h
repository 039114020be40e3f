#pragma once

#include "DbLocation.h"

#include <QRect>
#include <QString>
#include <optional>

// Values that live for the whole run of a program. They are set at start-up
// (folders by ResolveFolders, the rest by the configuration reader and the login)
// and read by every window.
struct AppState
{
    // Folders (no trailing slash).
    QString ProgramFolder;   // folder of the running executable, case kept
    QString BaseFolder;      // folder of the INI file and the default data folders
    QString IniFileName;     // BaseFolder + "/Flottix.ini"
    QString DatabaseFolder;  // folder of the database file (SQLite)
    // The engine and the server of the open database (its folder is DatabaseFolder);
    // the password in it is one typed at start, memory only.
    DbLocation DatabaseServer;
    // Another database chosen in the settings while the program runs: opened at the
    // next start, written to the INI file at exit.
    std::optional<DbLocation> NextDatabase;
    QString HtmlFolder;      // HTML export folder
    QString BackupFolder;    // archive folder

    // Display values.
    int FontSize = 9;
    bool FullScreenStart = true;
    bool StartupWarning = false;
    bool HukEnabled = false;
    QRect MainGeometry{5, 5, 640, 400};  // left, top, width, height when not full screen
    int CardHeight = 0;
    QRect WorkArea;  // desktop work area, read once at start

    // Rights of the logged-in user.
    QString UserName;  // empty when nobody logged in
    bool IsAdmin = false;
    bool CanEditMasterData = false;
    bool LoginRequired = false;

    // window name + "." + action name of the last action run anywhere.
    QString LastAction;

    // The open database: DatabaseServer with DatabaseFolder as its folder.
    DbLocation databaseLocation() const
    {
        DbLocation location = DatabaseServer;
        location.folder = DatabaseFolder;
        return location;
    }
    // The database of the next start: NextDatabase, else the open one.
    DbLocation configuredLocation() const { return NextDatabase.value_or(databaseLocation()); }
    void setDatabaseLocation(const DbLocation &location)
    {
        DatabaseServer = location;
        DatabaseServer.folder.clear();
        DatabaseFolder = location.folder;
    }
};

// The one instance of the process-wide values.
AppState &G();

// Records window.action as the last action; call it just before an action runs.
void RecordAction(const QString &windowName, const QString &actionName);
