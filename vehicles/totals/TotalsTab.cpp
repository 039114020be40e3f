/*
 * Shows what a vehicle has cost in a grid, with its consumption figures below, and prepares the
 * same grid for HTML export. The constructor builds the widgets without loading anything; refresh
 * then rebuilds the vehicle's totals, opens the filtered table and fills the figure labels. Grid
 * and export both take their cell text from TotalsGridDelegate::CellText, so a change there
 * affects both. Columns are found by field name, and their positions serve the model, the grid and
 * the export alike.
 */
#include "totals/TotalsTab.h"

#include "CardExport.h"
#include "ErrorSink.h"
#include "GridUtils.h"
#include "NumberFormat.h"
#include "TableDataset.h"
#include "totals/TotalsGridDelegate.h"
#include "totals/TotalsLogic.h"
#include "totals/TotalsTable.h"

#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The object name identifies the panel, while the caption is only its visible text. The parent
// widget owns the label.
QLabel *AddPanel(QWidget *parent, QVBoxLayout *layout, const QString &name, const QString &caption)
{
    auto *panel = new QLabel(caption, parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    layout->addWidget(panel);
    return panel;
}

// Column shares of the cost grid (blokk, cim, ar) in per cent.
const QList<double> ColumnShares = {15, 70, 15};

}  // namespace

TotalsTab::TotalsTab(QWidget *parent, QSqlDatabase db)
    : QWidget(parent), m_db(db), m_table(new TotalsTable(this, db))
{
    setObjectName(QStringLiteral("tabOsszesen"));
    auto *layout = new QVBoxLayout(this);

    AddPanel(this, layout, QStringLiteral("pnlMibeKerult"), QStringLiteral("Mibe került..."));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridOsszesen"));
    m_grid->setModel(m_table);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate keeps these positions as plain numbers, so the fields must already be known
    // here, before the table is opened, and must not change places later.
    const int kind = m_table->fieldPos(QStringLiteral("tipus"));
    const int block = m_table->fieldPos(QStringLiteral("blokk"));
    const int amount = m_table->fieldPos(QStringLiteral("ar"));
    m_grid->setItemDelegate(new TotalsGridDelegate(kind, block, amount, m_grid));
    // The kind column is hidden, not left out, because the delegate reads it from the model for
    // each cell it draws.
    m_grid->setColumnHidden(kind, true);
    m_grid->setColumnHidden(m_table->fieldPos(QStringLiteral("jarmu")), true);
    layout->addWidget(m_grid, 1);

    AddPanel(this, layout, QStringLiteral("pnlFogyasztas"), QStringLiteral("Fogyasztás"));

    auto *figures = new QGridLayout;
    layout->addLayout(figures);
    auto addFigure = [this, figures](const QString &name, const QString &caption, bool big) {
        // The row count grows with every figure added, so the order of the calls below is the
        // order on screen.
        const int row = figures->rowCount();
        auto *label = new QLabel(caption, this);
        label->setEnabled(false);  // greyed caption
        auto *value = new QLabel(this);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (big) {
            QFont font = value->font();
            font.setBold(true);
            font.setPointSize(font.pointSize() + 3);
            value->setFont(font);
        }
        figures->addWidget(label, row, 0);
        figures->addWidget(value, row, 1);
        return value;
    };
    m_opening = addFigure(QStringLiteral("lblKmoraNyito"), QStringLiteral("Kilométeróra nyitó:"), false);
    m_closing = addFigure(QStringLiteral("lblKmoraZaro"), QStringLiteral("Kilométeróra most:"), false);
    m_litres = addFigure(QStringLiteral("lblLiter"), QStringLiteral("Teljes fogyasztás (liter):"), false);
    m_litresPer100 = addFigure(QStringLiteral("lblLiter100"), QStringLiteral("Fogyasztás / 100km:"), false);
    m_price = addFigure(QStringLiteral("lblAr"), QStringLiteral("Teljes ár:"), true);
    m_pricePer100 = addFigure(QStringLiteral("lblAr100"), QStringLiteral("Ár / 100km:"), true);
    // Column 2 holds no widget; it takes the spare width, which keeps the values next to their
    // captions.
    figures->setColumnStretch(2, 1);
}

DbTable *TotalsTab::table() const
{
    return m_table;
}

void TotalsTab::refresh(int vehicle)
{
    // The rebuild has a guard of its own, apart from the reading below. It is all or nothing, so
    // after a failure tmpossz still holds the vehicle's earlier rows.
    RunGuarded([&] { RebuildVehicleTotals(m_db, vehicle, QDate::currentDate().year()); });
    RunGuarded([&] {
        // The filter is set before opening, so the table opens for this vehicle only.
        m_table->setVehicleFilter(vehicle);
        m_table->open();
        fitColumns();
        // These figures come straight from the refuellings, not from the rebuilt totals, so they
        // do not depend on the rebuild above.
        m_figures = VehicleConsumption(m_db, vehicle);
        showConsumption();
    });
}

void TotalsTab::showConsumption()
{
    auto show = [this](QLabel *label, double value, const char *mask) {
        // A vehicle without refuellings gets blank labels, which also clears the previous
        // vehicle's figures; a zero appears only when it was really computed.
        label->setText(m_figures.present ? FormatMasked(value, mask) : QString());
    };
    show(m_opening, m_figures.openingReading, IntegerMask);
    show(m_closing, m_figures.closingReading, IntegerMask);
    show(m_litres, m_figures.litres, IntegerMask);
    show(m_litresPer100, m_figures.litresPer100, DecimalMask);
    show(m_price, m_figures.price, IntegerMask);
    show(m_pricePer100, m_figures.pricePer100, IntegerMask);
}

void TotalsTab::fitColumns()
{
    const QList<int> widths = ColumnWidths(width() - 60, ColumnShares, Rounding::Nearest, 100);
    // Listed in the order of ColumnShares, since width i goes to entry i. A further share would
    // need a further field here, or the loop would read past the array.
    const int columns[] = {m_table->fieldPos(QStringLiteral("blokk")),
                           m_table->fieldPos(QStringLiteral("cim")),
                           m_table->fieldPos(QStringLiteral("ar"))};
    for (int i = 0; i < widths.size(); ++i)
        m_grid->setColumnWidth(columns[i], widths.at(i));
}

void TotalsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widths are computed from the tab's own width, so they have to be set again after each
    // change of size.
    fitColumns();
}

// Gives the export the text seen in the grid instead of the raw values: for example, a heading's
// amount stays empty. Hidden columns get no such text function.
std::unique_ptr<TableDataset> TotalsTab::htmlDataset() const
{
    auto data = GridTableDataset(m_table, m_grid);
    const int kind = m_table->fieldPos(QStringLiteral("tipus"));
    const int block = m_table->fieldPos(QStringLiteral("blokk"));
    const int amount = m_table->fieldPos(QStringLiteral("ar"));
    const QSqlRecord record = m_table->record();
    const TotalsTable *table = m_table;
    for (int c = 0; c < record.count(); ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        // The function runs later, once per row asked for, and reads the model at that moment. It
        // holds a plain pointer to the table, so the data set must not be used after the tab is
        // gone.
        data->setShown(record.fieldName(c), [table, kind, block, amount, c](int row) {
            return TotalsGridDelegate::CellText(table->index(row, kind).data().toInt(), c, block, amount,
                                                table->index(row, c).data());
        });
    }
    return data;
}

QList<HtmlColumn> TotalsTab::htmlColumns() const
{
    const int amount = m_table->fieldPos(QStringLiteral("ar"));
    // The grid shows no headings; the page names its columns.
    const QMap<QString, QString> captions = {{QStringLiteral("cim"), QStringLiteral("Megnevezés")},
                                             {QStringLiteral("ar"), QStringLiteral("Összeg")}};
    const QSqlRecord record = m_table->record();
    QStringList fields;
    // A hidden column leaves an empty name rather than being dropped, so that positions in the
    // list remain field positions.
    for (int c = 0; c < record.count(); ++c)
        fields << (m_grid->isColumnHidden(c) ? QString() : record.fieldName(c));
    QList<HtmlColumn> columns = HtmlExport::GridColumns(m_grid, fields);
    // Here c indexes both the export columns and the table's fields, which relies on GridColumns
    // returning one column per entry of fields, in the same order.
    for (int c = 0; c < columns.size(); ++c) {
        // A field missing from the map, such as blokk, gets an empty caption.
        columns[c].caption = captions.value(record.fieldName(c));
        if (c == amount)
            columns[c].alignment = Qt::AlignRight;
    }
    return columns;
}
