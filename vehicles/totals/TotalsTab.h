#pragma once

#include "core/Database.h"
#include "HtmlExport.h"
#include "totals/TotalsConsumption.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class DbTable;
class QLabel;
class QTableView;
class TableDataset;
class TotalsTable;

// The card's "Összesen" tab: what the vehicle has cost ("Mibe került...", the
// vehicle's rows of tmpossz) and what it consumes ("Fogyasztás").
class TotalsTab : public QWidget
{
    Q_OBJECT
public:
    explicit TotalsTab(QWidget *parent = nullptr,
                       QSqlDatabase db = QSqlDatabase::database(Database::DefaultConnection));

    // Rebuilds the vehicle's rows of tmpossz and shows them and its consumption.
    // Errors go to the program-wide handler.
    void refresh(int vehicle);

    // The shown cost table (the vehicle's rows), for the exports.
    DbTable *table() const;
    QTableView *grid() const { return m_grid; }
    // The cost grid as the user sees it, for the HTML export: the shown table with
    // each cell's text as the grid draws it ("40 000"), the stored amounts for a
    // total; and the page's columns, the shown ones (not tipus and jarmu) under
    // Hungarian captions.
    std::unique_ptr<TableDataset> htmlDataset() const;
    QList<HtmlColumn> htmlColumns() const;
    const ConsumptionFigures &consumption() const { return m_figures; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showConsumption();
    void fitColumns();

    QSqlDatabase m_db;
    TotalsTable *m_table = nullptr;
    QTableView *m_grid = nullptr;
    ConsumptionFigures m_figures;

    QLabel *m_opening = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_litres = nullptr;
    QLabel *m_litresPer100 = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_pricePer100 = nullptr;
};
