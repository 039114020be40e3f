#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class JobProgress;

// The import of an older installation's folder of Paradox tables into the database:
// every table of the schema found in the folder, with its keys (so references hold
// and each sequence goes on after the highest key), dates, amounts and memo texts.
// Tables and fields of an older structure that the folder lacks get what the version
// upgrade gives them; passwords kept in clear are stored as their hashes. The whole
// import is one transaction: a file that cannot be read leaves the database as it was.

struct ImportedTable
{
    QString table;
    QString file;        // the Paradox file it came from
    qint64 read = 0;     // records read from the file
    qint64 written = 0;  // rows written into the database
};

struct ImportResult
{
    bool ran = false;       // false when nothing was imported (no folder, or not confirmed)
    QString archive;        // the archive of the replaced database; empty if none
    QList<ImportedTable> tables;
};

// Asked before a database that holds more than a new installation is replaced; the
// text names the archive it will be saved into first. True goes on.
using ConfirmReplace = std::function<bool(const QString &text)>;

// The Paradox table files of the schema's tables in folder, by table name (file
// names matched without regard to case), in the schema's order.
QList<QPair<QString, QString>> ParadoxTableFiles(const QString &folder);

// Whether db holds nothing but what a new installation holds: then it may be replaced
// without asking.
bool HoldsOnlyNewInstallation(QSqlDatabase db);

// Imports the Paradox tables of sourceFolder into the database of the typed folder
// text. Reports a missing folder, a folder without tables and the end through
// progress; throws AppError (with the file's name) when a file cannot be read or its
// data cannot be stored, the database then unchanged.
ImportResult RunParadoxImport(const QString &folderText, const QString &sourceFolder, JobProgress &progress,
                              const ConfirmReplace &confirmReplace);

// The closing message: rows read and written per table.
QString ImportSummary(const ImportResult &result);
