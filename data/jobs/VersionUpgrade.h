#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class JobProgress;

// The version upgrade ("Verzióváltás"): brings the database of an older version to
// the tables and fields of the schema. It is a list of steps (a table with its indexes
// and rows, a field with its value, the conversion of the litres, the passwords);
// each tests first whether its work is needed and runs with its test in one
// transaction, so the upgrade may run any number of times, an interrupted run is
// finished by the next one, and on a current database it changes nothing.

struct UpgradeResult
{
    bool ran = false;           // false when the folder text names no folder
    int statements = 0;         // steps that changed or tried to change the database
    int passwordsHashed = 0;    // clear-text passwords replaced by their hashes
    QString archive;            // the archive written before the first change; empty if none
    QStringList failedSteps;    // steps passed over after an error, each with the error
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
// replaced). An engine error of a new table or field leaves that step undone (named
// in failedSteps) and the job goes on; the others (the vehicle-type table, a table it
// needs missing, the conversion of fogyaszt.liter, the archive, the passwords) end the
// job by throwing AppError, with the steps done so far kept. A database that another
// program holds ends it with DbError (Kind::Busy); when no step was done by then, the
// archive of this run is removed again.
UpgradeResult RunVersionUpgrade(const DbLocation &location, const QString &archiveFolder, JobProgress &progress);

// The closing message: "Verzióváltás kész" (or the steps that failed), the archive,
// that it still holds the passwords in clear when they were hashed, and the count of
// the hashed passwords.
QString UpgradeDoneMessage(const UpgradeResult &result);
