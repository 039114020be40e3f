#pragma once

#include "core/Database.h"
#include "ListWindow.h"
#include "warnings/WarningLists.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

class DueListModel;
class QAction;
class QLabel;
class QMenu;

// The expiry warnings: every mandatory item of every vehicle valid until the warning
// date at the latest (expired ones included), and below them the service operations
// that fall due by that date or within the warning distance in kilometres. Rows are
// red when expired, amber when due soon. "Ugrik" closes the window with the vehicle
// of the current row of the list last used.
//
// ShowExpiryWarnings() runs it modally; a test creates it, sets the date, calls
// refresh(), shows it and drives it by objectName (aDatum, aUgrik, aBezar,
// grdFigyelmeztet, grdSzerviz, lblCim, lblSzerviz, lblPozicio).
class Tfrm_Figyelmeztet : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Figyelmeztet(QWidget *parent = nullptr,
                               QSqlDatabase db = QSqlDatabase::database(Database::DefaultConnection));
    ~Tfrm_Figyelmeztet() override;

    // The warning date: the last day an item may be valid to be listed; the cut-off of
    // the printed list. Today plus one month at first.
    QDate warningDate() const { return m_warningDate; }
    void setWarningDate(const QDate &date);

    // Reads both lists again for the warning date and sets the captions; the first
    // row of each is current. Throws DbError.
    void refresh();
    // Neither list has a row.
    bool isEmpty() const;

    // After the window closed: the vehicle of the row "Ugrik" jumped to (0 when its
    // key is null), -1 when the window was closed otherwise or had no row to jump to.
    int resultVehicle() const;
    // The card tab of the list "Ugrik" jumped from: the mandatory items' or the
    // service operations' tab.
    int resultTab() const { return m_resultTab; }

    DueListModel *mandatoryModel() const { return m_mandatory; }
    DueListModel *serviceModel() const { return m_service; }
    QTableView *serviceGrid() const { return m_serviceGrid; }
    // The mandatory-items query as it now runs.
    QString listSql() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QTableView *addGrid(QLayout *layout, const QString &name, DueListModel *model);
    void readLists();
    void applyColumnWidths();
    void askDate();
    void exportList();
    void jump();
    void titleClicked(int column);
    void moveToVehicle(const QVariant &vehicle);

    QSqlDatabase m_db;
    QStringList m_sql;
    QDate m_warningDate;
    int m_resultVehicle = -1;
    int m_resultTab = -1;

    DueListModel *m_mandatory = nullptr;
    DueListModel *m_service = nullptr;
    QTableView *m_serviceGrid = nullptr;
    QTableView *m_activeGrid = nullptr;  // the list "Ugrik" jumps from
    QLabel *m_mandatoryCaption = nullptr;
    QLabel *m_serviceCaption = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_aDatum = nullptr;
    QAction *m_aNyomtat = nullptr;
    QAction *m_aNyomtatKep = nullptr;
    QAction *m_aExcel = nullptr;
    QAction *m_aUgrik = nullptr;
    QAction *m_aBezar = nullptr;
};

// Where "Ugrik" leads: the vehicle (0 when its key is null, -1 for nowhere) and the
// card tab of the item's list.
struct WarningJump
{
    int vehicle = -1;
    int tab = -1;
};

// Shows the expiry warnings for today plus one month, modally: where "Ugrik" leads,
// nowhere when the window was closed otherwise. At an automatic start the window is
// not shown at all, and nowhere returned, when nothing is due. Throws DbError when
// the lists cannot be read.
WarningJump ShowExpiryWarnings(bool automatic, QWidget *parent = nullptr);
