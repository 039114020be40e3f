#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class JobProgress;

// The import of an older installation's folder of Paradox tables into the database:
// every table of the schema found in the folder, with its keys (so references hold),
// dates, amounts and memo texts. Each key sequence goes on after the larger of the
// highest key and the last key the old program gave (kept in the file's header), so
// a key of a row deleted in the old program is never given again. Tables and fields
// of an older structure that the folder lacks get what the version upgrade gives
// them; passwords kept in clear are stored as their hashes.
//
// Every file is read and checked whole before anything is written or archived: a file
// that cannot be read, a table of another structure (its key field missing, or too
// few of its fields those of the schema's table), a blank or repeated key. The
// import itself is one transaction: a failure leaves the database as it was.

struct ImportedTable
{
    QString table;
    QString file;               // the Paradox file it came from
    qint64 read = 0;            // records read from the file
    qint64 written = 0;         // rows written into the database
    int codePage = 0;           // the code page its texts were read with
    bool codePageNamed = true;  // false when the header names none (read as Windows-1250)
};

struct ImportResult
{
    bool ran = false;       // false when nothing was imported (no folder, or not confirmed)
    QString archive;        // the archive of the replaced database; empty if none
    QList<ImportedTable> tables;
    // Files the user chose to leave out, each with why it was refused; their tables
    // keep what the database held.
    QList<QPair<QString, QString>> leftOut;
};

// The questions of an import, all asked before anything changes. True goes on.
enum class ImportQuestion {
    // Some files cannot be imported: import the others, leaving those tables as they
    // are? False (the default) ends the import with nothing changed.
    LeaveOut,
    // Tables of the program are missing from the folder: their rows stay those of the
    // database, which the imported keys would then point at.
    MissingTables,
    // The database holds more than a new installation: the text names the archive it
    // will be saved into first.
    Replace,
};
using ConfirmImport = std::function<bool(ImportQuestion question, const QString &text)>;

// The Paradox table files of the schema's tables in folder, by table name (file
// names matched without regard to case), in the schema's order.
QList<QPair<QString, QString>> ParadoxTableFiles(const QString &folder);

// Whether db holds nothing but what a new installation holds: then it may be replaced
// without asking.
bool HoldsOnlyNewInstallation(QSqlDatabase db);

// Imports the Paradox tables of sourceFolder into the database of the typed folder
// text. Reports a missing folder, a folder without tables and the end through
// progress; throws AppError (with the file's name) when a file cannot be imported and
// the user did not choose to leave it out, or when its data cannot be stored, the
// database then unchanged.
ImportResult RunParadoxImport(const QString &folderText, const QString &sourceFolder, JobProgress &progress,
                              const ConfirmImport &confirm);

// The closing message: rows read and written per table with the code page of its
// texts, and the files left out.
QString ImportSummary(const ImportResult &result);
