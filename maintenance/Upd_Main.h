#pragma once

#include "DbLocation.h"
#include "core/JobProgress.h"

#include <QDialog>

#include <functional>

class DbConnectionFields;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Tfrm_UpdAttoltes;
class Tfrm_UpdBelepes;

// The maintenance tool's one window: the database (an SQLite folder or a PostgreSQL
// server, as configured in the INI file), the maintenance and the version upgrade,
// with a status line and a progress bar. The jobs themselves are in the data
// library; the window reports what they tell it.
//
// Object names: frm_UpdMain, dbAdatbazis (DbConnectionFields, its folder edUtvonal,
// labelled lblUtvonal), btnKarbantartas, btnVerziovaltas, btnParadoxImport,
// btnAttoltesPostgres, btnAttoltesSqlite, btnBezaras, memoSugo, lblStatus, pbFolyamat.
class Tfrm_UpdMain : public QDialog, private JobProgress
{
    Q_OBJECT
public:
    explicit Tfrm_UpdMain(QWidget *parent = nullptr);

    // The caption's version text.
    static QString VersionText();
    // The lines of the help text.
    static QStringList HelpLines();

    // Asks for the folder of the old Paradox tables (parent, caption, start folder);
    // an empty result cancels. Tests replace the folder dialog with their own.
    using FolderPicker = std::function<QString(QWidget *, const QString &, const QString &)>;
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }

    // Runs the dialog that asks where a database move goes; true when accepted. Tests
    // fill and accept the real dialog in their own.
    using TransferAsker = std::function<bool(Tfrm_UpdAttoltes &)>;
    void setTransferAsker(TransferAsker asker) { m_askTransfer = std::move(asker); }

    // Runs the administrator login; true when an administrator logged in. Tests fill
    // and accept the real dialog in their own.
    using LoginAsker = std::function<bool(Tfrm_UpdBelepes &)>;
    void setLoginAsker(LoginAsker asker) { m_askLogin = std::move(asker); }

private:
    // The database of the fields for a job: false, after a message that names the
    // field (focused), when a field is wrong, or when the user cancelled the password
    // a server asked for.
    bool jobLocation(DbLocation &location);
    // The upgrade, the import and the transfers replace or move every table, the
    // users' too: when the database of location asks for a login, an administrator
    // logs in first. False when nobody did. A database that cannot be read is left to
    // the job, which reports it.
    bool administratorLoggedIn(const DbLocation &location);
    // The Paradox import writes into a database folder: off for a server.
    void offerParadoxImport();
    void runMaintenance();
    void runUpgrade();
    void runParadoxImport();
    // "Áttöltés PostgreSQL-re" and "Áttöltés SQLite fájlba": asks the source and the
    // target, confirms, moves with the bar and shows the result table.
    void runTransfer(DbEngine targetEngine);
    // Back to idle: status line empty, bar at its start.
    void finishJob();

    void start(int maximum) override;
    void advance(int steps) override;
    void status(const QString &text) override;
    void error(const QString &text) override;
    void info(const QString &text) override;

    DbConnectionFields *m_database;
    QLabel *m_status;
    QProgressBar *m_progress;
    QPushButton *m_maintenance;
    QPushButton *m_upgrade;
    QPushButton *m_paradoxImport;
    QPushButton *m_transferToServer;
    QPushButton *m_transferToFile;
    QPushButton *m_close;
    QPlainTextEdit *m_help;
    FolderPicker m_pickFolder;
    TransferAsker m_askTransfer;
    LoginAsker m_askLogin;
    // What was typed for the last move of each target engine: asked again with it.
    struct TransferChoice
    {
        bool typed = false;
        DbLocation source;
        DbLocation target;
    };
    TransferChoice m_transferChoices[2];
};
