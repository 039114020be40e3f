#pragma once

#include "DelimitedExport.h"

#include <QDialog>

class ExportDataset;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// "Határolt szöveg export": writes the records of a dataset with the ticked fields
// to a delimited text file, an Excel workbook or the clipboard.
class Tfrm_Export : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Export(ExportDataset &data, const QString &fileName, QWidget *parent = nullptr);

    // What the options say now.
    DelimitedOptions options() const;
    QList<bool> ticked() const;
    bool running() const { return m_running; }

    void startExport();   // "Export indítás"
    void stop();          // "Megállít"
    void toClipboard();   // "Vágólapra!"

    // The name of the save dialog that "Export indítás" with an empty file field and
    // the browse button show; tests put their own answer here.
    using FileAsker = std::function<QString(QWidget *parent, const QString &preset)>;
    static void SetFileAsker(FileAsker asker);

    // The file the dialog starts with: File001.csv when none is given; a name without
    // a folder lies in the user's documents folder (the desktop's; the export makes it
    // when missing), never in the process's current folder.
    static QString StartFileName(const QString &fileName);
    // The extension the save dialog gives a name typed without one under a filter.
    static QString SuffixForFilter(const QString &filter);

public slots:
    void reject() override;

private:
    QString askFileName() const;
    void browse();
    // Each writes the file and says how it went; true when it was written.
    bool textExport(const QString &fileName);
    bool excelExport(const QString &fileName);
    void setRunning(bool running);

    ExportDataset &m_data;
    QListWidget *m_fields = nullptr;
    QButtonGroup *m_separator = nullptr;
    QButtonGroup *m_qualifier = nullptr;
    QCheckBox *m_memoAsText = nullptr;
    QCheckBox *m_fieldNames = nullptr;
    QCheckBox *m_noHeader = nullptr;
    QCheckBox *m_openAfter = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_clipboard = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_running = false;
};

// Shows the export dialog for a dataset, modally, its file field at
// Tfrm_Export::StartFileName(fileName).
void ShowDelimitedExport(ExportDataset &data, const QString &fileName, QWidget *parent = nullptr);
