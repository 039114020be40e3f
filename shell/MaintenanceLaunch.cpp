/*
 * Finds the main window, closes it and then starts the maintenance tool as a separate process.
 */
#include "MaintenanceLaunch.h"

#include "Globals.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>

QString MaintenanceToolPath()
{
    return G().ProgramFolder + QStringLiteral("/Flottix_Upd");
}

QWidget *FindMainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frm_Main"))
            return window;
    }
    return nullptr;
}

bool LaunchMaintenance(QWidget *mainWindow)
{
    // A null window skips the close, and the tool is started straight away.
    if (mainWindow && !mainWindow->close())
        return false;
    return QProcess::startDetached(MaintenanceToolPath(), {}, G().ProgramFolder);
}
