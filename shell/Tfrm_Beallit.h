#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class DbConnectionFields;
class DbTable;
class NumericEdit;
class RecordBinder;
class QCheckBox;
class QLineEdit;
class QTabWidget;
struct FlagSettings;
struct DbLocation;

// The settings dialog: the display options, the database and folders of this
// installation and the shared settings row (login, backup interval); on the tab
// "Áttekintés" the fleet overview's switch and the thresholds of its refuelling
// flags (INI section "Attekintes", written on OK when they changed; the switch takes
// effect at the next start).
// A changed database is taken only when it opens (an empty database on a server gets
// the tables and the rows of a new installation then); otherwise the message tells
// why and the dialog stays open with what was typed. The running program keeps its
// database (G().NextDatabase holds the new one); the new one is opened at the next
// start.
// Without an open database (db not open: a start whose database could not be opened)
// the shared settings row is not offered, the database is tried on every OK, and a
// database that opens is written to the INI file at once.
class Tfrm_Beallit : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Beallit(QSqlDatabase db, QWidget *parent = nullptr);
    ~Tfrm_Beallit() override;

    // Picks a folder: (title, current folder) -> chosen folder, empty when cancelled.
    using FolderPicker = std::function<QString(QWidget *, const QString &, const QString &)>;
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }

    void accept() override;
    void reject() override;

private:
    QLineEdit *addFolderRow(QWidget *page, const QString &label, const QString &name, const QString &title);
    bool connectionOpens(DbLocation &location);
    void addOverviewPage();
    // The thresholds typed; throws EntryError (on the threshold's page) for one that is
    // no whole number within its bounds.
    FlagSettings typedThresholds();

    // The shared settings row; its table stays closed without an open database.
    std::unique_ptr<DbTable> m_table;
    bool m_databaseOpen;
    int m_row = 0;
    RecordBinder *m_binder = nullptr;
    FolderPicker m_pickFolder;
    QCheckBox *m_teljesKep = nullptr;
    QCheckBox *m_jelszo = nullptr;
    QCheckBox *m_figyelmeztet = nullptr;
    DbConnectionFields *m_connection = nullptr;
    NumericEdit *m_archivnap = nullptr;
    QLineEdit *m_mentesUtvonal = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_overviewPage = nullptr;
    QCheckBox *m_attekintesMutat = nullptr;
    QList<NumericEdit *> m_thresholds;  // in the order of FlagSettingKeys
};
