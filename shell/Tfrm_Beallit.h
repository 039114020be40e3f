#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class DbTable;
class QCheckBox;
class QLineEdit;

// The settings dialog: the display options and folders of this installation and
// the shared settings row (login, backup interval).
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
    bool archivnapValid() const;

    std::unique_ptr<DbTable> m_table;
    int m_row = 0;
    FolderPicker m_pickFolder;
    QCheckBox *m_teljesKep = nullptr;
    QCheckBox *m_jelszo = nullptr;
    QCheckBox *m_figyelmeztet = nullptr;
    QLineEdit *m_utvonal = nullptr;
    QLineEdit *m_archivnap = nullptr;
    QLineEdit *m_mentesUtvonal = nullptr;
};
