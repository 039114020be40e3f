#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class JobProgress;

// The version upgrade ("Verzióváltás"): brings the database of an older version to
// the tables and fields of the schema. Every step tests first whether its work is
// needed, so it may run any number of times; on a current database it changes
// nothing.

struct UpgradeResult
{
    bool ran = false;           // false when the folder text names no folder
    int statements = 0;         // statements that changed or tried to change the database
    int passwordsHashed = 0;    // clear-text passwords replaced by their hashes
    QString archive;            // the archive written before the first change; empty if none
};

// The tables that older versions lack and the upgrade creates.
const QStringList &UpgradeCreatedTables();

// Whether the database lacks anything that the upgrade brings.
bool UpgradeNeeded(QSqlDatabase db);

// Runs the upgrade on the database of the typed folder text (a folder that does not
// exist is reported), archiving into the folder's "Archiv" folder.
UpgradeResult RunVersionUpgrade(const QString &folderText, JobProgress &progress);
// Runs the upgrade on the database of location. Before the first change the database
// is archived into archiveFolder under the dated name (an earlier archive is never
// replaced). Errors that the upgrade passes over leave their step undone; the others
// (the vehicle-type rows, a table it needs missing, the conversion of fogyaszt.liter,
// the archive, the passwords) end the job by throwing AppError, with the work done so
// far kept.
UpgradeResult RunVersionUpgrade(const DbLocation &location, const QString &archiveFolder, JobProgress &progress);

// The closing message: "Verzióváltás kész", and the archive and the converted
// passwords when there were any.
QString UpgradeDoneMessage(const UpgradeResult &result);
