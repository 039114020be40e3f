#pragma once

#include "ListWindow.h"

#include <QSqlDatabase>
#include <memory>

class DbTable;
class QAction;

// The users dialog: a list of the users table with new, edit and delete, for
// administrators.
class Tfrm_Felhasznalo : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalo(QSqlDatabase db, QWidget *parent = nullptr);
    ~Tfrm_Felhasznalo() override;

    DbTable *table() const { return m_table.get(); }

    // Widths of the code and name columns for a grid width: what the two picture
    // columns and the frame leave, shared 33:67.
    static int CodeColumnWidth(int gridWidth);
    static int NameColumnWidth(int gridWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fitColumns() override;

private:
    void newUser();
    void editUser();
    void deleteUser();
    void runEditor(int row);
    void selectRow(int row);

    std::unique_ptr<DbTable> m_table;
    QAction *m_edit = nullptr;
};

// Shows the users dialog modally.
void ShowUsers(QSqlDatabase db, QWidget *parent = nullptr);
