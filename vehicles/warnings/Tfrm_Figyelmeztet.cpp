/*
 * Shows two lists of what is about to expire, mandatory items above and service operations below,
 * and reports which vehicle the user wants to go to. refresh() sets the captions and reads both
 * lists through readLists(), which the date action and a click on a title also lead to. The two
 * grids share one set of actions, so m_activeGrid records the grid last used, and jump() and
 * exportList() work on that one. The outcome is kept in the window until ShowExpiryWarnings()
 * picks it up after exec().
 */
#include "warnings/Tfrm_Figyelmeztet.h"

#include "ActionTable.h"
#include "Dates.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "GridUtils.h"
#include "SqlText.h"
#include "Tfrm_Export.h"
#include "card/CardTabs.h"
#include "rpt_KotelezoLejar.h"
#include "warnings/DueListModel.h"
#include "warnings/Tfrm_Datumbe.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QLabel *AddCaptionPanel(QWidget *parent, QLayout *layout, const QString &panelName, const QString &labelName)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(panelName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *strip = new QHBoxLayout(panel);
    strip->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(panel);
    label->setObjectName(labelName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    strip->addWidget(label);
    strip->addStretch(1);
    layout->addWidget(panel);
    return label;
}

}  // namespace

Tfrm_Figyelmeztet::Tfrm_Figyelmeztet(QWidget *parent, QSqlDatabase db)
    : ListWindow(parent), m_db(db), m_sql(MandatoryWarningSql()),
      m_warningDate(AddMonths(QDate::currentDate(), 1))
{
    setObjectName(QStringLiteral("frm_Figyelmeztet"));
    setWindowTitle(QStringLiteral("Figyelmeztetés"));
    setSizeGripEnabled(true);
    resize(680, 480);

    // Both models have to exist before buildWindow(), which hands them to the grids.
    m_mandatory = new DueListModel(MandatoryWarningColumns(), this);
    m_service = new DueListModel(ServiceWarningColumns(), this);
    buildWindow();
    // Columns 0 and 1 are the due date and the plate, the order the initial statement sorts by; a
    // change to that ORDER BY or to the column order has to be matched here.
    HighlightSortColumns(m_grid, {0, 1});

    // Enter is the shortcut of "Ugrik" everywhere in this window.
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

Tfrm_Figyelmeztet::~Tfrm_Figyelmeztet() = default;

void Tfrm_Figyelmeztet::buildWindow()
{
    // Print and preview run the expiry report up to the warning date.
    CreateActions(this, {
        {&m_aDatum, "aDatum", QStringLiteral("Dátum"), {}, {}, "lejaro", [this] { askDate(); }},
        {&m_aNyomtat, "aNyomtat", QStringLiteral("Nyomtat"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, {}, "nyomtat",
         [this] { TqrKotelezoLejar::ShowReport(true, m_warningDate, this); }},
        {&m_aNyomtatKep, "aNyomtatKep", QStringLiteral("Nyom.kép"), {QKeySequence(Qt::CTRL | Qt::Key_K)}, {},
         "lista", [this] { TqrKotelezoLejar::ShowReport(false, m_warningDate, this); }},
        {&m_aExcel, "aExcel", QStringLiteral("Excelbe..."), {QKeySequence(Qt::CTRL | Qt::Key_E)}, {}, nullptr,
         [this] { exportList(); }},
        {&m_aUgrik, "aUgrik", QStringLiteral("Ugrik"), {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         {}, "elfogad", [this] { jump(); }},
        {&m_aBezar, "aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}, {}, "bezar",
         [this] { reject(); }},
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbFigyelmeztet"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    AddActions(toolBar, {m_aDatum, nullptr, m_aNyomtat, m_aNyomtatKep, m_aExcel, nullptr, m_aUgrik, nullptr,
                         m_aBezar});
    layout->addWidget(toolBar);

    m_mandatoryCaption = AddCaptionPanel(this, layout, QStringLiteral("pnlCim"), QStringLiteral("lblCim"));
    m_grid = addGrid(layout, QStringLiteral("grdFigyelmeztet"), m_mandatory);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_Figyelmeztet::titleClicked);

    m_serviceCaption = AddCaptionPanel(this, layout, QStringLiteral("pnlSzerviz"), QStringLiteral("lblSzerviz"));
    m_serviceGrid = addGrid(layout, QStringLiteral("grdSzerviz"), m_service);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuFigyelmeztet"));
    AddActions(m_menu, {m_aDatum, nullptr, m_aNyomtat, m_aNyomtatKep, m_aExcel, nullptr, m_aUgrik, nullptr,
                        m_aBezar});

    m_position = AddRecordStatusBar(this, layout);
    // The record position follows the mandatory list; moving through the service list does not
    // change it.
    followPosition(m_mandatory);

    // Jump and export use m_activeGrid without a null check, so it has to point to a grid before
    // the user can trigger an action.
    m_activeGrid = m_grid;
    setFocusProxy(m_grid);
    m_grid->setFocus();
}

// Builds a grid and wires it to the shared menu and actions. The event filter is what keeps
// m_activeGrid and the column widths up to date. Its model has to be a DueListModel, because other
// methods cast it back without a check.
QTableView *Tfrm_Figyelmeztet::addGrid(QLayout *layout, const QString &name, DueListModel *model)
{
    QTableView *grid = NewRecordGrid(this, name);
    grid->setModel(model);
    grid->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
        // Set before the menu opens, so that its jump and export act on the grid that was
        // right-clicked.
        m_activeGrid = grid;
        m_menu->popup(grid->viewport()->mapToGlobal(pos));
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid] {
        m_activeGrid = grid;
        // Going through the action keeps a double click the same as the button and the Enter key,
        // including when the action is disabled.
        m_aUgrik->trigger();
    });
    layout->addWidget(grid);
    return grid;
}

void Tfrm_Figyelmeztet::setWarningDate(const QDate &date)
{
    // The lists and captions keep showing the former date until refresh() is called.
    m_warningDate = date;
}

void Tfrm_Figyelmeztet::refresh()
{
    m_mandatoryCaption->setText(MandatoryWarningCaption(m_warningDate));
    readLists();
    // readLists() resets both models, which loses their current rows, so the first row is made
    // current again here.
    setCurrentCell(0, m_mandatory->rowCount(), 0);
    if (m_service->rowCount() > 0)
        m_serviceGrid->setCurrentIndex(m_service->index(0, 0));
    // With no mandatory item due, the user starts on the operations.
    if (m_mandatory->rowCount() == 0 && m_service->rowCount() > 0) {
        m_activeGrid = m_serviceGrid;
        m_serviceGrid->setFocus();
    }
}

void Tfrm_Figyelmeztet::readLists()
{
    // One window serves both queries, the state colours and the distance in the caption, so that
    // they cannot disagree within a reading.
    const DueWindow window{QDate::currentDate(), m_warningDate, WarningKmDistance()};
    m_serviceCaption->setText(ServiceWarningCaption(m_warningDate, window.kmDistance));
    // Both lists are emptied before the queries run: if one throws, no rows of an earlier date are
    // left under the new caption.
    m_mandatory->setRows({});
    m_service->setRows({});
    m_mandatory->setRows(ReadMandatoryWarnings(m_db, m_sql, m_warningDate, window));
    m_service->setRows(ReadServiceWarnings(m_db, window));
    applyColumnWidths();
}

bool Tfrm_Figyelmeztet::isEmpty() const
{
    return m_mandatory->rowCount() == 0 && m_service->rowCount() == 0;
}

QString Tfrm_Figyelmeztet::listSql() const
{
    return m_sql.join(QLatin1Char('\n'));
}

int Tfrm_Figyelmeztet::resultVehicle() const
{
    // Closing with Escape or the window's button does not accept the dialog, so the vehicle counts
    // just after jump().
    return result() == QDialog::Accepted ? m_resultVehicle : -1;
}

void Tfrm_Figyelmeztet::applyColumnWidths()
{
    // The widths depend on the grid's width, hence the call after each reading and on a resize of
    // either grid.
    for (QTableView *grid : {m_grid, m_serviceGrid}) {
        const auto *model = static_cast<DueListModel *>(grid->model());
        const QList<int> widths = WarningColumnWidths(model->columns(), grid->width());
        for (int i = 0; i < widths.size(); ++i)
            grid->setColumnWidth(i, widths.at(i));
    }
}

void Tfrm_Figyelmeztet::askDate()
{
    QDate date = m_warningDate;
    // A cancelled dialog leaves date, captions and rows untouched.
    if (!AskDate(date, QString(), this))
        return;
    m_warningDate = date;
    refresh();
}

void Tfrm_Figyelmeztet::exportList()
{
    // The list in use: the mandatory items, or the service operations when that grid
    // was the last one used.
    const auto *model = static_cast<DueListModel *>(m_activeGrid->model());
    const auto data = DueListDataset(*model);
    ShowDelimitedExport(*data, QStringLiteral("Figyelmeztet.csv"), this);
}

void Tfrm_Figyelmeztet::jump()
{
    // Without a row there is no vehicle to jump to: the result is "nothing chosen".
    const QModelIndex current = m_activeGrid->currentIndex();
    const auto *model = static_cast<DueListModel *>(m_activeGrid->model());
    // A null key converts to 0, while a missing current row gives -1, so the caller can tell "a
    // row without a vehicle" from "no row".
    m_resultVehicle = current.isValid() ? model->vehicle(current.row()).toInt() : -1;
    // The tab follows the list, so the vehicle's card can open where the chosen item belongs.
    m_resultTab = m_activeGrid == m_serviceGrid ? ServiceTab : MandatoryTab;
    accept();
}

// Makes the vehicle's first row in the present order current. With keys 3, 7, 7 and vehicle 7 that
// is row 1, which may be a different item of the same vehicle than before. A null key or a vehicle
// no longer listed leads to row 0.
void Tfrm_Figyelmeztet::moveToVehicle(const QVariant &vehicle)
{
    int row = 0;
    for (int i = 0; !vehicle.isNull() && i < m_mandatory->rowCount(); ++i) {
        const QVariant key = m_mandatory->vehicle(i);
        if (!key.isNull() && key.toLongLong() == vehicle.toLongLong()) {
            row = i;
            break;
        }
    }
    setCurrentCell(row, m_mandatory->rowCount(), 0);
}

void Tfrm_Figyelmeztet::titleClicked(int column)
{
    // MandatoryWarningSortLine() takes the column without a range check, so it is checked here.
    if (column < 0 || column >= MandatoryWarningColumns().size())
        return;
    RunGuarded([this, column] {
        // The vehicle is noted before readLists(), because the model reset discards the current
        // row.
        const int row = currentRow();
        const QVariant vehicle = row >= 0 ? m_mandatory->vehicle(row) : QVariant();
        // The sort field comes from the fixed column list, never from user text.
        ReplaceOrderBy(m_sql, MandatoryWarningSortLine(column), false);
        readLists();
        moveToVehicle(vehicle);
        HighlightSortColumn(m_grid, column);
    });
}

bool Tfrm_Figyelmeztet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid || watched == m_serviceGrid) {
        if (event->type() == QEvent::Resize)
            applyColumnWidths();
        else if (event->type() == QEvent::FocusIn)
            m_activeGrid = static_cast<QTableView *>(watched);
    }
    // The events are observed, not consumed: the base class and the grid still get them.
    return ListWindow::eventFilter(watched, event);
}

WarningJump ShowExpiryWarnings(bool automatic, QWidget *parent)
{
    Tfrm_Figyelmeztet form(parent);
    // Reading comes before exec(), both to know whether there is anything to show and to let a
    // database error reach the caller before a window appears.
    form.refresh();
    if (automatic && form.isEmpty())
        return {};
    form.exec();
    // Closed without a jump, the form still holds its initial -1 for the tab and reports -1 for
    // the vehicle.
    return {form.resultVehicle(), form.resultTab()};
}
