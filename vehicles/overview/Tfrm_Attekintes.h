#pragma once

#include "MemoryDataset.h"
#include "overview/FleetOverview.h"

#include <QWidget>

#include <memory>

class OverviewTableModel;
class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

// "Flotta áttekintés": the fleet at a glance in the main window's work area, read
// only. Tabs: the due items by urgency (with the colours' legend), the vehicles, the
// costs by category with the last twelve months' stacked bars, and the refuellings
// that deserve a look. A double click asks for the vehicle's card on the item's tab
// (openCard); "Rendben" marks the chosen flag in the name of the logged-in user (the
// system's user when nobody logged in); "Exportálás..." hands the shown list to
// the export dialog ("Excel..." with an Excel workbook's name, "HTML..." to the HTML
// export of its grid), "Nyomtatás..." lays it out with the report engine and shows the
// preview. Tests drive it by objectName: pgAttekintes, grdEsedekes,
// grdJarmuvek, grdKoltseg, grdHonapok, grdTankolasok, chKoltseg, btFrissit, btRendben,
// btExport, btExcel, btHtml, btNyomtat; the rebuild's timer tmFrissit.
class Tfrm_Attekintes : public QWidget
{
    Q_OBJECT
public:
    // Placed in parent (the work area's viewport), it fills it and stays below the
    // cards.
    explicit Tfrm_Attekintes(QWidget *parent = nullptr);
    ~Tfrm_Attekintes() override;

    // Marks the overview stale and reads it again for today once control is back in the
    // event loop (several requests give one read), and only while it can be seen: under
    // a maximised card, in a minimised main window or hidden it waits until it shows
    // again. A database error is reported in the caption line and the lists stay as
    // they were.
    void refresh();
    const FleetOverview &overview() const { return m_overview; }
    QTabWidget *tabs() const { return m_tabs; }
    // The shown list as the HTML export writes it: the grid's columns and rows.
    std::unique_ptr<MemoryDataset> shownRows() const;

signals:
    // The card of vehicle, on tab (CardTab), standing on the record of key there (the
    // refuelling, the mandatory item, the service operation), or 0.
    void openCard(int vehicle, int tab, qint64 key);
    // The overview has been read again and the lists filled.
    void rebuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool canBeSeen() const;
    void rebuildIfSeen();
    void rebuild();
    QTableView *addList(const QString &name, OverviewTableModel *model);
    void activated(QTableView *grid, const QModelIndex &index);
    void markFine();
    OverviewTableModel *shownList() const;
    QTableView *shownGrid() const;
    // The shown list to the export dialog, its file field at fileName (an Excel
    // workbook by its extension); or as an HTML page of the grid.
    void exportShown(const QString &fileName);
    void exportShownHtml();
    void printShown();
    void fillChart();

    QTabWidget *m_tabs = nullptr;
    QLabel *m_caption = nullptr;
    OverviewTableModel *m_due = nullptr;
    OverviewTableModel *m_vehicles = nullptr;
    OverviewTableModel *m_costs = nullptr;
    OverviewTableModel *m_months = nullptr;
    OverviewTableModel *m_flags = nullptr;
    QTableView *m_flagGrid = nullptr;
    QTableView *m_costGrid = nullptr;  // of the costs tab: the list last stood on
    QChartView *m_chart = nullptr;
    QPushButton *m_btRendben = nullptr;
    QTimer *m_rebuildTimer = nullptr;
    bool m_stale = false;
    FleetOverview m_overview;
};
