/*
 * Carries out two commands on the whole database: packing it into a zip file and replacing it from
 * one. Both prepare the archive folder, ask for a file and pass the work to the archive library
 * with a progress dialog; a cancelled file dialog ends them before the database is touched. An
 * AppError from that work is shown here, while one from preparing the folder goes on to the
 * caller.
 */
#include "ArchiveCommands.h"

#include "AppError.h"
#include "archive/Archive.h"
#include "restore/ArchiveRestore.h"
#include "Folders.h"
#include "Globals.h"
#include "JobProgressDialog.h"
#include "Messages.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString ZipFilter = QStringLiteral("ZIP archívumok (*.zip)");

// The archive folder of the installation, created when missing; a folder that cannot
// be created is an error for the program-wide handler.
QString ReadyArchiveFolder()
{
    const QString folder = ArchiveFolder(G().BaseFolder);
    // Asked before mkpath, which also succeeds for a folder that is already there; only a folder
    // made just now goes through ShareLikeFolder.
    const bool created = !QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(folder));
    if (created)
        ShareLikeFolder(folder);
    return folder;
}

// The file chosen in a file dialog, empty when it was cancelled.
QString ChosenFile(QFileDialog &dialog)
{
    // The second test keeps constFirst from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString ArchiveDoneMessage(const QString &zipPath)
{
    return QStringLiteral("Az adatbázis archiválása kész.\r\nAz archívum: ")
           + QDir::toNativeSeparators(zipPath);
}

void ArchiveDatabase(QWidget *parent)
{
    const QString folder = ReadyArchiveFolder();

    QFileDialog dialog(parent, QStringLiteral("Adatbázis mentése"), folder, ZipFilter);
    dialog.setObjectName(QStringLiteral("sd1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The dialog already stands in the folder, so only the name part of the proposed path is
    // selected.
    dialog.selectFile(QFileInfo(ArchiveFileName(folder, QDate::currentDate())).fileName());
    const QString zipPath = ChosenFile(dialog);
    if (zipPath.isEmpty())
        return;

    try {
        // Declared inside the try block so that the progress dialog is gone before the error or
        // the closing message appears.
        JobProgressDialog progress(QStringLiteral("Adatbázis archiválása"), parent);
        WriteDatabaseArchive(G().databaseLocation(), zipPath, &progress);
    } catch (const AppError &error) {
        ShowError(QStringLiteral("Hiba az archiválás közben\r\n") + error.message(), parent);
        return;
    }
    ShowInfo(ArchiveDoneMessage(zipPath), parent);
}

bool RestoreDatabase(QWidget *parent, const std::function<bool()> &releaseDatabase)
{
    const QString folder = ReadyArchiveFolder();

    QFileDialog dialog(parent, QStringLiteral("Visszatöltés archívumból"), folder, ZipFilter);
    dialog.setObjectName(QStringLiteral("odVisszatolt"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString zipPath = ChosenFile(dialog);
    if (zipPath.isEmpty())
        return false;

    if (!AskYesNo(QStringLiteral("Az adatbázis helyére a(z) ") + QDir::toNativeSeparators(zipPath)
                      + QStringLiteral(" archívum adatai kerülnek; a mostani adatbázisról előbb mentés készül.\r\n"
                                       "Valóban visszatölti az archívumot?"),
                  QStringLiteral("Megerősítés"), QMessageBox::Question, parent))
        return false;
    // The last point where stopping changes nothing. After it the connection is released, so the
    // caller has to connect again even when false is returned.
    if (!releaseDatabase())
        return false;

    // One name serves both the restore, which saves the present database under it, and the closing
    // message, which tells the user where that copy is.
    const QString keep = FreeArchiveFileName(folder, QDate::currentDate());
    try {
        JobProgressDialog progress(QStringLiteral("Visszatöltés archívumból"), parent);
        RestoreDatabaseArchive(G().databaseLocation(), zipPath, keep, &progress);
    } catch (const AppError &error) {
        ShowError(QStringLiteral("Hiba a visszatöltés közben\r\n") + error.message(), parent);
        return false;
    }
    ShowInfo(QStringLiteral("Az adatbázis visszatöltése kész.\r\nA korábbi adatbázis mentése: ")
                 + QDir::toNativeSeparators(keep),
             parent);
    return true;
}
