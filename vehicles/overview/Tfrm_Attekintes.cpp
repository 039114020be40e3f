/*
 * Builds the fleet overview panel with its tabs of lists and the cost chart, and loads it lazily.
 * A refresh only marks the data stale and starts a zero-length timer; when that fires, the data is
 * read if the panel can be seen, and otherwise the event filter starts the timer again once
 * windows are shown, hidden, restored or closed. A rebuild reads everything into m_overview and
 * fills the models from it in the same order, so a model's record number indexes the matching list
 * there. Opening a card and marking a flag depend on that match. Exporting and printing start from
 * the grid on the current tab.
 */
#include "overview/Tfrm_Attekintes.h"

#include "core/Database.h"
#include "Dates.h"
#include "core/DbError.h"
#include "Globals.h"
#include "HtmlExport.h"
#include "Messages.h"
#include "Tfrm_Export.h"
#include "Tfrm_HtmlExport.h"
#include "card/CardTabs.h"
#include "overview/FlagMarks.h"
#include "overview/OverviewDatasets.h"
#include "overview/OverviewTableModel.h"
#include "overview/rpt_Attekintes.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The values are tab indexes, so they must follow the order of the addTab() calls in the
// constructor and of the grid names in shownGrid().
enum Page { DuePage, VehiclesPage, CostsPage, FlagsPage };

// Gives rich text, which QLabel recognises by itself; using DueStateColour here keeps the legend
// in the colours that rebuild() gives the rows.
QString Coloured(DueState state, const QString &text)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(DueStateColour(state).name(), text);
}

}  // namespace

// Only builds the widgets and connections. The models have no dataset until the first successful
// rebuild(), so the export and print methods must cope with a null one.
Tfrm_Attekintes::Tfrm_Attekintes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Attekintes"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("<b>Flotta áttekintés</b>"));
    m_caption = new QLabel(QStringLiteral("  Az áttekintés betöltése…"));
    m_caption->setObjectName(QStringLiteral("lbFrissitve"));
    auto *refresh = new QPushButton(QStringLiteral("Frissítés"));
    refresh->setObjectName(QStringLiteral("btFrissit"));
    auto *printButton = new QPushButton(QStringLiteral("Nyomtatás..."));
    printButton->setObjectName(QStringLiteral("btNyomtat"));
    auto *exportButton = new QPushButton(QStringLiteral("Exportálás..."));
    exportButton->setObjectName(QStringLiteral("btExport"));
    auto *excelButton = new QPushButton(QStringLiteral("Excel..."));
    excelButton->setObjectName(QStringLiteral("btExcel"));
    auto *htmlButton = new QPushButton(QStringLiteral("HTML..."));
    htmlButton->setObjectName(QStringLiteral("btHtml"));
    m_btRendben = new QPushButton(QStringLiteral("Rendben"));
    m_btRendben->setObjectName(QStringLiteral("btRendben"));
    m_btRendben->setToolTip(QStringLiteral("A kijelölt tankolás jelzése rendben van: nem jelenik meg újra, "
                                           "amíg a tankolás nem változik"));
    top->addWidget(title);
    top->addWidget(m_caption, 1);
    top->addWidget(m_btRendben);
    top->addWidget(printButton);
    top->addWidget(exportButton);
    top->addWidget(excelButton);
    top->addWidget(htmlButton);
    top->addWidget(refresh);
    layout->addLayout(top);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("pgAttekintes"));
    layout->addWidget(m_tabs, 1);

    m_due = new OverviewTableModel(this);
    m_vehicles = new OverviewTableModel(this);
    m_costs = new OverviewTableModel(this);
    m_months = new OverviewTableModel(this);
    m_flags = new OverviewTableModel(this);

    auto *duePage = new QWidget;
    auto *dueLayout = new QVBoxLayout(duePage);
    dueLayout->setContentsMargins(0, 0, 0, 0);
    // The object name is not just a label: shownGrid() finds the grid by it.
    dueLayout->addWidget(addList(QStringLiteral("grdEsedekes"), m_due), 1);
    auto *legend = new QLabel(QStringLiteral("Jelmagyarázat: ")
                              + Coloured(DueState::Expired, QStringLiteral("Lejárt")) + QStringLiteral(" · ")
                              + Coloured(DueState::DueSoon, QStringLiteral("Esedékes, hamarosan esedékes")));
    legend->setObjectName(QStringLiteral("lbJelmagyarazat"));
    dueLayout->addWidget(legend);
    m_tabs->addTab(duePage, QStringLiteral("Esedékes tételek"));

    m_tabs->addTab(addList(QStringLiteral("grdJarmuvek"), m_vehicles), QStringLiteral("Járművek"));

    auto *costs = new QSplitter(Qt::Vertical);
    QTableView *costGrid = addList(QStringLiteral("grdKoltseg"), m_costs);
    // Set before anything can ask for the shown grid, so the costs tab has a list even when
    // neither of its grids was ever clicked.
    m_costGrid = costGrid;
    costs->addWidget(costGrid);
    m_chart = new QChartView;
    m_chart->setObjectName(QStringLiteral("chKoltseg"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumHeight(220);
    costs->addWidget(m_chart);
    QTableView *monthGrid = addList(QStringLiteral("grdHonapok"), m_months);
    costs->addWidget(monthGrid);
    m_tabs->addTab(costs, QStringLiteral("Idei költségek"));
    // The costs tab prints and exports the list last stood on.
    for (QTableView *grid : {costGrid, monthGrid}) {
        // The selection model exists only once the grid has its model, which addList() sets.
        // rebuild() refills the models and does not replace them, so the connection stays valid.
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grid] { m_costGrid = grid; });
    }

    m_flagGrid = addList(QStringLiteral("grdTankolasok"), m_flags);
    m_tabs->addTab(m_flagGrid, QStringLiteral("Figyelendő tankolások"));

    const auto updateButtons = [this] { m_btRendben->setVisible(m_tabs->currentIndex() == FlagsPage); };
    connect(m_tabs, &QTabWidget::currentChanged, this, updateButtons);
    // The first tab became current before the connection above existed, so the button's visibility
    // is set once by hand.
    updateButtons();
    connect(refresh, &QPushButton::clicked, this, &Tfrm_Attekintes::refresh);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportShown(QString()); });
    connect(excelButton, &QPushButton::clicked, this,
            [this] { exportShown(QStringLiteral("Flotta_attekintes.xlsx")); });
    connect(htmlButton, &QPushButton::clicked, this, &Tfrm_Attekintes::exportShownHtml);
    connect(printButton, &QPushButton::clicked, this, &Tfrm_Attekintes::printShown);
    connect(m_btRendben, &QPushButton::clicked, this, &Tfrm_Attekintes::markFine);
    m_rebuildTimer = new QTimer(this);
    m_rebuildTimer->setObjectName(QStringLiteral("tmFrissit"));
    m_rebuildTimer->setSingleShot(true);
    // With no delay the timer fires when control is back in the event loop. Several requests in a
    // row restart it and end in one rebuild, and by then the window change that caused them is
    // complete.
    m_rebuildTimer->setInterval(0);
    connect(m_rebuildTimer, &QTimer::timeout, this, &Tfrm_Attekintes::rebuildIfSeen);
    // Inside a parent the panel acts as its background: it fills the whole area and lies below the
    // cards.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        lower();
    }
    // Its own window's showing, minimising and restoring, and its own showing when it
    // is a window itself.
    window()->installEventFilter(this);
}

// Watches the parent, the cards in it and the panel's own window. It only observes: the event
// always goes on to the base class and is not consumed.
bool Tfrm_Attekintes::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == parentWidget() && type == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    // The cards in the work area: their maximising, restoring and closing.
    if (watched == parentWidget() && type == QEvent::ChildAdded) {
        // Installing the same filter again on a card merely moves it, so a card that is added a
        // second time does not report its events twice.
        if (auto *card = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child()))
            card->installEventFilter(this);
    }
    // Fresh data needs no work, so these frequent events cost nothing then. They may uncover the
    // panel, but whether they did is decided in rebuildIfSeen(), after they have been handled.
    if (m_stale
        && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange
            || type == QEvent::ChildRemoved))
        m_rebuildTimer->start();
    return QWidget::eventFilter(watched, event);
}

// Returns at once without reading anything. If the panel is covered, the stale mark stays until an
// event shows that it may be visible again.
void Tfrm_Attekintes::refresh()
{
    m_stale = true;
    m_rebuildTimer->start();
}

bool Tfrm_Attekintes::canBeSeen() const
{
    if (!isVisible() || window()->isMinimized())
        return false;
    if (parentWidget()) {
        // The cards are siblings of the panel under the same parent, hence the search among direct
        // children only. isVisible() alone does not help, since a widget covered by another still
        // counts as visible.
        for (const QMdiSubWindow *card :
             parentWidget()->findChildren<QMdiSubWindow *>(Qt::FindDirectChildrenOnly)) {
            // One maximised card hides the whole panel; a normal card may leave part of it in
            // view, so it does not hold back the rebuild.
            if (card->isVisible() && card->isMaximized())
                return false;
        }
    }
    return true;
}

void Tfrm_Attekintes::rebuildIfSeen()
{
    if (m_stale && canBeSeen())
        rebuild();
}

Tfrm_Attekintes::~Tfrm_Attekintes() = default;

// The grid is made without a parent; the layout, tab widget or splitter it is put into takes
// ownership. The model belongs to the form.
QTableView *Tfrm_Attekintes::addList(const QString &name, OverviewTableModel *model)
{
    auto *grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSortingEnabled(true);
    // setSortingEnabled(true) switches the indicator on, so this has to come after it. The list
    // starts in its own order, which no column's arrow would describe.
    grid->horizontalHeader()->setSortIndicatorShown(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows: a long list is not measured row by row.
    grid->horizontalHeader()->setResizeContentsPrecision(200);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    connect(grid, &QTableView::doubleClicked, this,
            [this, grid](const QModelIndex &index) { activated(grid, index); });
    return grid;
}

void Tfrm_Attekintes::rebuild()
{
    // Cleared before the read, so a failed read is not repeated at every window event; the next
    // refresh() tries again.
    m_stale = false;
    // One date serves the reading, the due window and the caption, so they agree even when
    // midnight passes during the rebuild.
    const QDate today = QDate::currentDate();
    try {
        // If this throws, the assignment does not happen: m_overview and the models keep their
        // previous contents and still match each other, and only the caption tells of the failure.
        m_overview = BuildFleetOverview(Database::Default(), today, DefaultDueWindow(today),
                                        ReadFlagSettings());
    } catch (const DbError &error) {
        m_caption->setText(QStringLiteral("Az áttekintés nem olvasható: ") + error.message());
        return;
    }
    // One colour per item in the order of m_overview.due, which is the record order of DueDataset.
    QList<QColor> colours;
    for (const OverviewDueItem &item : m_overview.due)
        colours.append(DueStateColour(item.state));
    m_due->reset(DueDataset(m_overview.due), colours);
    m_vehicles->reset(VehicleDataset(m_overview.vehicles));
    m_costs->reset(CostDataset(m_overview.costs, m_overview.vehicles));
    m_months->reset(MonthDataset(m_overview.costs));
    m_flags->reset(FlagDataset(m_overview.flags, m_overview.vehicles));
    for (QTableView *grid : findChildren<QTableView *>()) {
        // reset() has put the rows back in the lists' own order, so an arrow left from an earlier
        // sort would be wrong.
        grid->horizontalHeader()->setSortIndicatorShown(false);
        grid->resizeColumnsToContents();
    }
    fillChart();
    m_caption->setText(QStringLiteral("  %1, %2 esedékes tétel, %3 figyelendő tankolás")
                           .arg(FormatDate(today))
                           .arg(m_overview.due.size())
                           .arg(m_overview.flags.size()));
    // Emitted only after a successful read, when the lists and the chart are all filled.
    emit rebuilt();
}

void Tfrm_Attekintes::fillChart()
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Az utolsó tizenkét hónap költségei (Ft)"));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    auto *series = new QStackedBarSeries;
    QStringList months;
    for (const MonthCosts &month : m_overview.costs.months)
        months << month.month.toString(QStringLiteral("yyyy.MM"));
    for (const CostBlock &block : m_overview.costs.blocks) {
        auto *set = new QBarSet(block.title);
        // Each set needs a value for every month, 0 included, because bars are matched to the
        // month labels by position. Left out, a block with costs only in the third month would be
        // drawn at the first.
        for (const MonthCosts &month : m_overview.costs.months)
            *set << month.byBlock.value(block.block);
        series->append(set);
    }
    chart->addSeries(series);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(months);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // Round steps from 0, once the axis has the bars' range.
    axisY->setMin(0);
    // A fleet without costs yet: an empty axis of some height, not a range of nothing.
    if (!(axisY->max() > 0))
        axisY->setMax(10000);
    // Works on the range the axis has at this moment, so it must follow the setting of both ends.
    axisY->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignRight);
    // setChart() gives the ownership of the previous chart back to the caller, so it is fetched
    // first and deleted only once the view no longer uses it.
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}

void Tfrm_Attekintes::activated(QTableView *grid, const QModelIndex &index)
{
    const auto *model = static_cast<const OverviewTableModel *>(grid->model());
    // The row is translated to a record because the grid may be sorted, while the m_overview lists
    // are not.
    const int record = model->recordAt(index.row());
    if (record < 0)
        return;
    // The model tells which list was double-clicked. The monthly list has no branch, since a month
    // belongs to no single vehicle.
    if (model == m_due) {
        const OverviewDueItem &item = m_overview.due.at(record);
        emit openCard(item.vehicle, item.kind == DueRowKind::Mandatory ? MandatoryTab : ServiceTab,
                      item.itemKey);
    } else if (model == m_vehicles) {
        emit openCard(m_overview.vehicles.at(record).vehicle, GeneralTab, 0);
    } else if (model == m_costs && record < m_overview.vehicles.size()) {
        // The condition leaves out the fleet's total: with 12 vehicles the records 0 to 11 are
        // vehicles and record 12 is the total, which has no card.
        emit openCard(m_overview.vehicles.at(record).vehicle, SummaryTab, 0);
    } else if (model == m_flags) {
        const FuelFlag &flag = m_overview.flags.at(record);
        // For a flag of the vehicle itself the refuelling key is 0, the same value the other
        // branches pass when no particular item is meant.
        emit openCard(flag.vehicle, RefuellingTab, flag.refuelling);
    }
}

void Tfrm_Attekintes::markFine()
{
    // Without a current row the index is invalid and its row is -1, which recordAt() also answers
    // with -1.
    const int record = m_flags->recordAt(m_flagGrid->currentIndex().row());
    if (record < 0) {
        ShowInfo(QStringLiteral("Jelöljön ki egy figyelendő tankolást!"), this);
        return;
    }
    try {
        // Without a user name in the program, the USER environment variable is used for the mark.
        const QString user = G().UserName.isEmpty() ? qEnvironmentVariable("USER") : G().UserName;
        MarkFlagFine(Database::Default(), m_overview.flags.at(record), user, QDateTime::currentDateTime());
    } catch (const DbError &error) {
        ShowError(QStringLiteral("A jelzés nem jelölhető rendben lévőnek: ") + error.message(), this);
        return;
    }
    // The list is read again and no row is removed by hand, because the model's records must keep
    // matching m_overview.flags.
    refresh();
}

OverviewTableModel *Tfrm_Attekintes::shownList() const
{
    // The cast holds because addList() gives each grid an OverviewTableModel.
    return static_cast<OverviewTableModel *>(shownGrid()->model());
}

QTableView *Tfrm_Attekintes::shownGrid() const
{
    if (m_tabs->currentIndex() == CostsPage)
        return m_costGrid;
    // In the order of Page. The costs entry only keeps the positions right, as that tab is
    // answered above. The bound turns the index -1 of no current tab into 0.
    static const char *const names[] = {"grdEsedekes", "grdJarmuvek", "grdKoltseg", "grdTankolasok"};
    return findChild<QTableView *>(QLatin1String(names[qBound(0, m_tabs->currentIndex(), 3)]));
}

void Tfrm_Attekintes::exportShown(const QString &fileName)
{
    // Passes the dataset itself, with its typed values in record order; a sort made in the grid
    // has no effect here, unlike in shownRows().
    if (MemoryDataset *data = shownList()->dataset())
        ShowDelimitedExport(*data, fileName, this);
}

// Gives a separate dataset that the caller owns, or null before the first successful rebuild. All
// its values are text, including dates and amounts, though the fields keep their kinds.
std::unique_ptr<MemoryDataset> Tfrm_Attekintes::shownRows() const
{
    OverviewTableModel *model = shownList();
    MemoryDataset *data = model->dataset();
    if (!data)
        return nullptr;
    // The rows as the grid shows them: its texts, in its order.
    auto rows = std::make_unique<MemoryDataset>(data->fields());
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantList texts;
        // data() without a role asks for the display text, and the model resolves the row through
        // its sort order, so both format and order match the screen.
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
        rows->addRecord(texts);
    }
    return rows;
}

void Tfrm_Attekintes::exportShownHtml()
{
    const std::unique_ptr<MemoryDataset> rows = shownRows();
    if (!rows)
        return;
    // The names follow the model's column order, so they line up with the grid's columns.
    QStringList fields;
    for (const ExportField &field : rows->fields())
        fields << field.name;
    QTableView *grid = shownGrid();
    HtmlExport page(*rows, HtmlExport::GridColumns(grid, fields), grid->viewport()->width());
    ShowHtmlExport(page, m_tabs->tabText(m_tabs->currentIndex()),
                   QStringLiteral("Flotta áttekintés, ") + FormatDate(QDate::currentDate()), QString(), this);
}

void Tfrm_Attekintes::printShown()
{
    MemoryDataset *data = shownList()->dataset();
    if (!data)
        return;
    try {
        // Like exportShown(), this hands over the dataset in record order, not in the order the
        // grid is sorted by.
        ShowOverviewReport(*data, m_tabs->tabText(m_tabs->currentIndex()), this);
    } catch (const DbError &error) {
        ShowError(QStringLiteral("A lista nem nyomtatható: ") + error.message(), this);
    }
}
