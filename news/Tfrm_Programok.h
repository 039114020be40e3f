#pragma once

#include "ListWindow.h"

#include <QStringList>

class CatalogueGridDelegate;
class LinkLabel;
class ProgramListModel;
class QAction;
class QPlainTextEdit;
class QSplitter;

// The catalogue of the maker's other programs ("További programok"): a read-only
// grid over programok with live search and ordering by column title, the current
// program's links and description below. Once shown, it refreshes the table from
// the maker's server.
//
// ShowProgramCatalogue() runs it modally; a test creates it, calls prepare(), shows
// it and drives it by objectName (aMegnezem, aLetoltom, aBezar, edKeres,
// grdProgramok, lblHonlapLink, lblLetoltesLink, mmLeiras, lblPozicio).
class Tfrm_Programok : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Programok(QWidget *parent = nullptr);
    ~Tfrm_Programok() override;

    // Creates programok when missing and opens the list ordered by name. Throws
    // DbError.
    void prepare();
    // Downloads the list from the server and stores it; a failed download is shown,
    // a list that cannot be stored is reported. The list is read again in every case.
    void refresh();

    ProgramListModel *model() const { return m_model; }
    // The query as it stands: its SELECT, WHERE and ORDER BY lines.
    const QStringList &queryLines() const { return m_sql; }
    // The programok number of the current row, 0 when there is none.
    int currentProgram() const;
    // The field of programok the list is ordered by.
    QString orderField() const { return m_orderField; }

signals:
    // The refresh has run (whatever its outcome).
    void refreshed();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void search(const QString &text) override;
    void titleClicked(int column) override;
    void fitColumns() override;

private:
    void buildWindow();
    QWidget *buildDetails();
    // Runs the query as it stands and puts the cursor on the row of program (or
    // the first row).
    void openQuery(int program);
    void setUpColumns();
    void updateDetails();
    // Hands the current row's field to the desktop when it is a web address.
    void openField(const QString &field);

    ProgramListModel *m_model = nullptr;
    CatalogueGridDelegate *m_delegate = nullptr;
    QStringList m_sql;
    QString m_orderField;
    bool m_refreshStarted = false;
    QSplitter *m_splitter = nullptr;
    LinkLabel *m_homeLink = nullptr;
    LinkLabel *m_downloadLink = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QAction *m_aMegnezem = nullptr;
    QAction *m_aLetoltom = nullptr;
    QAction *m_aBezar = nullptr;
};

// "További programok": creates the catalogue window, runs it modally and frees it.
void ShowProgramCatalogue(QWidget *parent = nullptr);
