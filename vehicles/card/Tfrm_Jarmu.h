#pragma once

#include "CardContext.h"
#include "card/CardTabs.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class CardListModel;
class DbTable;
class LookupCombo;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class RecordBinder;
class QTabWidget;
class QTableView;
class QToolBar;
class TotalsTab;

// The vehicle card: the general data of one vehicle and its eight kinds of records,
// each on a tab. It lives in an MDI sub-window of the main window; closing it (its
// own "Bezár" or the sub-window's close button) saves the general data first and
// stays open when that fails. A card whose vehicle another workstation deleted says
// so; what was typed on it stays once, to be copied, and the next close closes it.
//
// The creator binds it to its vehicle with bindToVehicle(). Tests drive it by
// objectName: the tab widget "pgLapok", the general tab's controls (cbMarka,
// edRendszam, …), the lists (grdTankol, grdJavit, grdKotelezo, grdKotelezoLista,
// grdMuvelet, grdMuveletLista, grdAutopalya, grdEgyeb, grdUtnyilv) and the actions.
class Tfrm_Jarmu : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_Jarmu(QWidget *parent = nullptr);
    ~Tfrm_Jarmu() override;

    // Opens the vehicle table on the vehicle, fills the general tab, the date picker
    // and the brand's logo, and restricts the record lists to the vehicle. An
    // existing vehicle also gives the caption; a new one keeps "Jármű". Throws
    // DbError.
    void bindToVehicle(int vehicle, bool isNew);
    int vehicleKey() const { return m_vehicle; }

    // What a record editor gets of this card.
    CardContext context() const;
    DbTable *vehicleTable() const { return m_tbl; }
    int vehicleRow() const { return m_row; }
    // A record list's table and grid by its list name (TblTankol, …); null if none.
    DbTable *listTable(const QString &name) const;
    QTableView *listGrid(const QString &name) const;
    QAction *action(CardAction which) const;
    // The action by its objectName, for the tests that drive the card by name.
    QAction *action(const QString &name) const;
    QTabWidget *tabs() const { return m_tabs; }
    TotalsTab *totals() const { return m_totals; }

    // Writes the general tab's controls into the vehicle row and posts the row when
    // it has pending changes. Throws (DbError, or AppError for a value that does not
    // convert).
    void saveGeneralData();
    // Lets the card close without saving: its vehicle is about to be deleted.
    void discardChanges();
    // Shows a tab (CardTab) and stands on the record of key when its list holds it:
    // the refuelling (fogyaszt), the mandatory item (kotelezo) or the service
    // operation (muvelet) of this vehicle.
    void showRecord(int tab, qint64 key);

signals:
    // The card stored something: its general data or a record.
    void recordsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct RecordList
    {
        DbTable *table = nullptr;
        CardListModel *model = nullptr;
        QTableView *grid = nullptr;
    };

    void createActions();
    QToolBar *createToolBar(int tab);
    QWidget *createGeneralPage();
    QWidget *createListPage(int tab);
    QTableView *createList(const QString &name, const QList<CardAction> &popup, bool mainList);
    QList<QAction *> actions(const QList<CardAction> &which) const;

    void loadGeneral();
    void updateDueColours();
    void storeGeneral();
    void relocate();
    bool vehicleExists() const;
    bool mayCloseUnsaved();

    void tabChanged(int index);
    void updateReportActions();
    // The trip-log report on the trip-log tab; null on the others.
    CardReportFn tripLogReport(CardReportFn report) const;
    void showReport(CardReportFn report, bool print);
    int currentTab() const;
    RecordList mainList(int tab) const;
    RecordList historyList(int tab) const;
    static int currentRow(const RecordList &list);
    static void selectRow(const RecordList &list, int row);
    void afterRecordChange(int tab, int preferredRow, int preferredHistoryRow);
    void reloadVehicle();

    void newRecord();
    void editRecord();
    void deleteRecord();
    void completeItem();
    void editHistory();
    void deleteHistory();
    void editAccessories();
    void showConsumption();
    // "Excelbe" (the tab's table) and "Excelbe... (lista)" (the completion history).
    void exportList(bool history);
    void exportMonthlyTripLog();
    // "Html" (the tab's list) and "Html export (lista)" (the completion history).
    void exportHtml(bool history);
    void pickOperator();
    // "NAV norma": the consumption norm of the engine size and the recommended fuel's
    // category, and the general cost norm, into their boxes (saved with the card).
    void fillNavNorms();
    void clipboard(const QString &operation);
    void closeCard();

    int m_vehicle = -1;
    int m_row = -1;
    bool m_bound = false;
    bool m_discarded = false;
    bool m_shownOnce = false;
    QDate m_shownStart;  // the date the "Használatba vétel" picker got when bound

    DbTable *m_tbl = nullptr;
    QTabWidget *m_tabs = nullptr;
    TotalsTab *m_totals = nullptr;
    std::array<QAction *, std::size_t(CardAction::Count)> m_actions{};
    QHash<QString, RecordList> m_lists;

    RecordBinder *m_binder = nullptr;
    LookupCombo *m_cbMarka = nullptr;
    LookupCombo *m_cbBenzin = nullptr;
    LookupCombo *m_cbDolgozo = nullptr;
    LookupCombo *m_cbUgyfel = nullptr;
    LookupCombo *m_cbJarmutip = nullptr;
    QCheckBox *m_chRiaszto = nullptr;
    QDateEdit *m_dtIndul = nullptr;
    QLabel *m_imgMarka = nullptr;
    QPlainTextEdit *m_meMegjegyzes = nullptr;
};
