#pragma once

#include "BrowserDef.h"
#include "ListWindow.h"

#include <QKeySequence>
#include <QList>
#include <QVariant>

#include <functional>

class BrowserGridDelegate;
class DbTable;
class QAction;

// The one master-data browser window: a read-only grid over one table with live
// search, sorting by column title, new/edit through the table's edit dialog,
// deletion and, when picking, "Elfogad" returning the current row's key. What
// differs between the browsers comes from its BrowserDef.
//
// ShowBrowser() runs it modally; a test creates it, calls prepare(), shows it and
// drives it by objectName (aUj, aSzerkeszt, aTorol, aKeres, aElfogad, aBezar,
// edKeres, grdAdat, lblPozicio).
class MasterBrowser : public ListWindow
{
    Q_OBJECT
public:
    explicit MasterBrowser(BrowserDef def, QWidget *parent = nullptr);
    ~MasterBrowser() override;

    // Sets the picking flag ("Elfogad" enabled and visible exactly when picking),
    // opens the table in the initial order and puts the cursor on the row whose key
    // equals key, else on the first row. Throws DbError.
    void prepare(int key, bool picking);
    // prepare(), exec() and resultKey().
    int run(int key, bool picking);
    // After the window closed: the current row's key when it was accepted (0 for an
    // empty table), else -1.
    int resultKey() const;

    const BrowserDef &def() const { return m_def; }
    bool isPicking() const { return m_picking; }
    DbTable *table() const { return m_table; }
    int currentKey() const;   // key of the current row, 0 when there is none
    // The field the live search looks in now.
    QString searchField() const;
    // Reads the rows again, the cursor staying on its row.
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    void search(const QString &text) override;
    void titleClicked(int column) override;
    void fitColumns() override;

private:
    void buildWindow();
    void setUpColumns();
    void setCurrentRow(int row);
    // The key of a row: the values of keyField and moreKeyFields; empty for no row.
    QVariantList keyOf(int row) const;
    QVariantList currentKeyValue() const;
    void moveToKey(const QVariantList &key, int fallbackRow);
    int rowOfKey(const QVariantList &key);

    bool hasEditRight();
    void editRow(bool wantNew);
    void deleteCurrentRow();

    BrowserDef m_def;
    bool m_picking = false;
    DbTable *m_table = nullptr;
    BrowserGridDelegate *m_delegate = nullptr;
    QAction *m_aUj = nullptr;
    QAction *m_aSzerkeszt = nullptr;
    QAction *m_aTorol = nullptr;
    QAction *m_aKeres = nullptr;
    QAction *m_aElfogad = nullptr;
    QAction *m_aBezar = nullptr;
    QList<QAction *> m_tools;
    QList<int> m_columns;  // logical grid columns of def.columns, in order
};

// Runs the browser of def modally: -1 unless it was accepted, else the key of the
// row the user accepted (0 for an empty table).
int ShowBrowser(const BrowserDef &def, int key, bool picking, QWidget *parent = nullptr);

// The ShowBrowser of a browser class whose constructor takes the parent only.
template <class Browser>
int ShowBrowserOf(int key, bool picking, QWidget *parent)
{
    Browser browser(parent);
    return browser.run(key, picking);
}
