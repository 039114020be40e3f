#pragma once

#include <QString>

class QWidget;

// The hand-over to the maintenance tool, which needs the database to itself.

// The maintenance tool: Flottix_Upd in ProgramFolder.
QString MaintenanceToolPath();
// The program's main window (objectName "frm_Main"), or null when there is none.
QWidget *FindMainWindow();
// Closes the main window with its normal close step (cards saved and closed, the
// database released, the configuration written, from which the tool reads the
// database folder), then starts the tool from ProgramFolder without arguments and
// without waiting. A tool that is missing or cannot start is not reported. When the
// window stays open (a card that cannot save its data), the tool is not started.
// Returns whether the tool was started.
bool LaunchMaintenance(QWidget *mainWindow);
