#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QProgressBar;
class QTabWidget;
class QTableView;
class QueryResultModel;
class SqlEditor;

// "SQL lekérdezés": SQL text typed or loaded from a file, run against the database; a
// query's result is shown in the "Eredmény" grid and can be exported, a script of
// statements runs as one transaction.
class Tfrm_SQL : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_SQL(QWidget *parent = nullptr);

    SqlEditor *editor() const { return m_editor; }
    // The SQL file last opened or saved; empty at start.
    QString fileName() const { return m_fileName; }
    // Whether a query's result is open in the grid.
    bool queryOpen() const { return m_queryOpen; }

    // "Futtat": the selection, or the whole text when nothing is selected.
    void run();

    // Where the open and save dialogs start: BaseFolder/SQL.
    static QString SqlFolder();

public slots:
    void reject() override;

private:
    void createActions();
    void newFile();
    void openFile();
    void saveFile();
    void exportResult();
    void openQuery(const QString &text);
    void runScript(const QString &text);
    void closeQuery();
    // Whether the typed text may be replaced: it is saved, or the user gives it up.
    bool mayDiscardText();

    SqlEditor *m_editor = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_grid = nullptr;
    QProgressBar *m_progress = nullptr;
    QueryResultModel *m_model = nullptr;
    QAction *m_aUj = nullptr;
    QAction *m_aMegnyit = nullptr;
    QAction *m_aMent = nullptr;
    QAction *m_aExport = nullptr;
    QAction *m_aFuttat = nullptr;
    QAction *m_aBezar = nullptr;
    QString m_fileName;
    bool m_queryOpen = false;
    bool m_running = false;
};

// Shows the SQL console modally.
void ShowSqlConsole(QWidget *parent = nullptr);
