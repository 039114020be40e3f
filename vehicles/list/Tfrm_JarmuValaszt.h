#pragma once

#include "core/Database.h"
#include "ListWindow.h"

#include <QKeySequence>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

class QAction;
class QSqlQueryModel;

// The vehicle list: every vehicle in a read-only grid with live search, sorting by a
// column title, deletion of a vehicle with all its records, and "Elfogad" returning
// the chosen vehicle's key.
//
// PickVehicle() runs it modally; a test creates it, calls openList(), shows it and
// drives it by objectName (aTorol, aElfogad, aBezar, edKeres, grdJarmu, mnuJarmu,
// lblPozicio).
class Tfrm_JarmuValaszt : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_JarmuValaszt(QWidget *parent = nullptr,
                               QSqlDatabase db = QSqlDatabase::database(Database::DefaultConnection));
    ~Tfrm_JarmuValaszt() override;

    // Called with the vehicle key just before a vehicle is deleted (the main window
    // closes the vehicle's open card).
    void setBeforeDelete(std::function<void(int)> beforeDelete);

    // Runs the list query and makes the first row current. Throws DbError.
    void openList();
    // After the window closed: the key of the vehicle accepted (0 when its key is
    // null), -1 when cancelled or accepted on an empty list.
    int resultVehicle() const;

    QSqlQueryModel *model() const { return m_model; }
    // The result field typing in the search box looks up.
    QString searchField() const;
    // The list query's text as it now runs.
    QString listSql() const;

protected:
    void search(const QString &text) override;
    void titleClicked(int column) override;
    void fitColumns() override;

private:
    void buildWindow();
    void runQuery();
    void setUpColumns();
    void setCurrentRow(int row);
    void moveToVehicle(const QVariant &vehicle);
    QVariant currentVehicle() const;

    void acceptVehicle();
    void deleteVehicle();

    QSqlDatabase m_db;
    QStringList m_sql;
    int m_searchColumn = 0;
    int m_resultVehicle = -1;
    std::function<void(int)> m_beforeDelete;

    QSqlQueryModel *m_model = nullptr;
    QAction *m_aTorol = nullptr;
    QAction *m_aElfogad = nullptr;
    QAction *m_aBezar = nullptr;
};

// Shows the vehicle list modally: the key of the accepted vehicle (0 when its key is
// null), -1 when nothing was chosen. beforeDelete runs with a vehicle's key before
// the list deletes it. Throws DbError when the list cannot be read.
int PickVehicle(QWidget *parent = nullptr, std::function<void(int)> beforeDelete = {});
