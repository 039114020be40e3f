/*
 * Runs the card window of one vehicle: a general page bound to the vehicle's row and list pages
 * generated from CardTabs(). The constructor builds tables, models, actions and pages without
 * data; bindToVehicle then filters and opens the tables and sets m_bound, without which nothing is
 * saved or reported. A record action finds its function through the current tab index, runs it on
 * the list's table and has the tables read again by afterRecordChange. General data goes from the
 * controls into the row of m_tbl and from there to the database on a tab change, before a report
 * and on closing. Once m_discarded is set, the card writes nothing more.
 */
#include "card/Tfrm_Jarmu.h"

#include "ActionTable.h"
#include "GridUtils.h"

#include "BrandLogos.h"
#include "CardExport.h"
#include "CardLists.h"
#include "core/Database.h"
#include "DateEdit.h"
#include "core/DbTable.h"
#include "EntryError.h"
#include "FormPlace.h"
#include "HtmlExport.h"
#include "LookupCombo.h"
#include "NumberFormat.h"
#include "NumericEdit.h"
#include "OfficialPrices.h"
#include "RecordBinder.h"
#include "core/Schema.h"
#include "Seged.h"
#include "TableDataset.h"
#include "Tfrm_Export.h"
#include "Tfrm_HtmlExport.h"
#include "Tfrm_Idoszak.h"
#include "Tfrm_UgyfelValaszt.h"
#include "card/CardListModel.h"
#include "card/CardTabs.h"
#include "costs/CostActions.h"
#include "list/VehicleStore.h"
#include "rpt_Utnyilv2.h"
#include "rpt_Utnyilv3.h"
#include "rpt_UtnyilvHavi.h"
#include "totals/Tfrm_chLiter.h"
#include "totals/TotalsTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kWindowName = "frm_Jarmu";
const char *const kVehicleTable = "jarmu";

// Drops the first three letters, so a list name must start with a prefix of that length.
QString GridName(const QString &listName)
{
    // TblTankol -> grdTankol
    return QStringLiteral("grd") + listName.mid(3);
}

}  // namespace

// The order of the steps matters. Tables and models come first because the list pages attach to
// them, and the actions come before the pages because tool bars and pop-up menus take their
// pointers. No data is read here; that waits for bindToVehicle.
Tfrm_Jarmu::Tfrm_Jarmu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(kWindowName));
    setWindowTitle(QStringLiteral("Jármű"));
    setMinimumWidth(685);
    resize(800, G().CardHeight > 0 ? G().CardHeight : 560);

    m_tbl = new DbTable(QLatin1String(kVehicleTable), this);
    // Row -1 stands for no row: the controls are created now and get their row in loadGeneral.
    m_binder = new RecordBinder(m_tbl, -1, this);
    for (const CardListDef &def : CardLists()) {
        RecordList list;
        list.table = new DbTable(def.table, this);
        list.table->orderBy(def.order);
        list.model = new CardListModel(def, list.table, this);
        // Keyed by the list's name, which is what CardTabDef refers to in mainList and
        // historyList. The grid is still null and is filled in by createList.
        m_lists.insert(def.name, list);
    }

    createActions();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgLapok"));
    // The loop index becomes the page's index in the tab widget, and so the tab number that the
    // rest of the card works with.
    for (int tab = 0; tab < CardTabs().size(); ++tab) {
        QWidget *page = tab == GeneralTab ? createGeneralPage() : createListPage(tab);
        page->setObjectName(CardTabs().at(tab).page);
        m_tabs->addTab(page, CardTabs().at(tab).caption);
    }
    // Connected after the pages are in, because adding the first page already changes the current
    // index. The states that tabChanged would have set are therefore set once by hand.
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tfrm_Jarmu::tabChanged);
    updateReportActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tabs);

    FormBehaviour::Attach(this, FormBehaviour::Placement::None);
}

Tfrm_Jarmu::~Tfrm_Jarmu() = default;

void Tfrm_Jarmu::createActions()
{
    // Gives the address of the action's place in m_actions, indexed by the enum value, so that
    // action() can find it later without a search. The handlers ask for currentTab() when they
    // run, not now, which lets one action serve several tabs.
    const auto slot = [this](CardAction which) { return &m_actions[std::size_t(which)]; };
    using enum CardAction;
    // The report actions are enabled on the tabs that have their report.
    CreateActions(
        this,
        {
            {slot(aUj), "aUj", "Új", {QKeySequence("Ins")}, {}, "uj", [this] { newRecord(); }},
            {slot(aSzerkeszt), "aSzerkeszt", "Szerkeszt", {QKeySequence("F2")}, {}, "szerkeszt",
             [this] { editRecord(); }},
            {slot(aTorol), "aTorol", "Töröl", {QKeySequence("Ctrl+Del")}, {}, "torol", [this] { deleteRecord(); }},
            {slot(aKotTeljesul), "aKotTeljesul", "Teljesül", {}, {}, "elfogad", [this] { completeItem(); }},
            {slot(aKotTeljesulSzerkeszt), "aKotTeljesulSzerkeszt", "Szerkesztés", {QKeySequence("Shift+F2")}, {},
             "szerkeszt", [this] { editHistory(); }},
            {slot(aKotTorol), "aKotTorol", "Töröl", {QKeySequence("Ctrl+Shift+Del")}, {}, "torol",
             [this] { deleteHistory(); }},
            {slot(aNyomtat), "aNyomtat", "Nyomtat", {QKeySequence("Ctrl+P")}, {}, "nyomtat",
             [this] { showReport(CardTabReport(currentTab()), true); }},
            {slot(aNyomtatkep), "aNyomtatkep", "Nyom.kép", {QKeySequence("Ctrl+K")}, {}, "lista",
             [this] { showReport(CardTabReport(currentTab()), false); }},
            {slot(aNyomtatL), "aNyomtatL", "Nyomtatás (Lista)", {QKeySequence("Ctrl+Shift+P")}, {}, "nyomtat",
             [this] { showReport(CardHistoryReport(currentTab()), true); }},
            {slot(aNyomtatKepL), "aNyomtatKepL", "Nyomtatási kép (Lista)", {QKeySequence("Ctrl+Shift+K")}, {},
             "lista", [this] { showReport(CardHistoryReport(currentTab()), false); }},
            {slot(aNyomUtnyilv2), "aNyomUtnyilv2", "Útnyilvántartás elszámolás", {}, {}, "nyomtat",
             [this] { showReport(tripLogReport(&TqrUtnyilv2::Run), true); }},
            {slot(aNyomKepUtnyilv2), "aNyomKepUtnyilv2", "Útnyilvántartás elszámolás", {}, {}, "lista",
             [this] { showReport(tripLogReport(&TqrUtnyilv2::Run), false); }},
            {slot(aUtnyilv3), "aUtnyilv3", "Útnyilvántartás gk.vezetőnként", {}, {}, "nyomtat",
             [this] { showReport(tripLogReport(&TqrUtnyilv3::Run), true); }},
            {slot(aNyomkepUtnyilv3), "aNyomkepUtnyilv3", "Útnyilvántartás gk.vezetőnként", {}, {}, "lista",
             [this] { showReport(tripLogReport(&TqrUtnyilv3::Run), false); }},
            {slot(aNyomUtnyilvHavi), "aNyomUtnyilvHavi", "Útnyilvántartás havi", {}, {}, "nyomtat",
             [this] { showReport(tripLogReport(&TqrUtnyilvHavi::Run), true); }},
            {slot(aNyomKepUtnyilvHavi), "aNyomKepUtnyilvHavi", "Útnyilvántartás havi", {}, {}, "lista",
             [this] { showReport(tripLogReport(&TqrUtnyilvHavi::Run), false); }},
            {slot(aExcelUtnyilvHavi), "aExcelUtnyilvHavi", "Útnyilvántartás havi (Excelbe)", {}, {}, nullptr,
             [this] { exportMonthlyTripLog(); }},
            {slot(aExcelbe), "aExcelbe", "Excelbe", {QKeySequence("Ctrl+E")}, {}, nullptr,
             [this] { exportList(false); }},
            {slot(aHtml), "aHtml", "Html", {QKeySequence("Ctrl+H")}, {}, nullptr, [this] { exportHtml(false); }},
            {slot(aExcelbe2), "aExcelbe2", "Excelbe... (lista)", {QKeySequence("Ctrl+Shift+E")}, {}, nullptr,
             [this] { exportList(true); }},
            {slot(aHtml2), "aHtml2", "Html export (lista)", {QKeySequence("Ctrl+Shift+H")}, {}, nullptr,
             [this] { exportHtml(true); }},
            {slot(aFogyasztas), "aFogyasztas", "Fogyasztás", {}, {}, "uzemanyag", [this] { showConsumption(); }},
            {slot(aTartozek), "aTartozek", "Tartozék", {}, {}, nullptr, [this] { editAccessories(); }},
            {slot(aBezar), "aBezar", "Bezár", {}, {}, "bezar", [this] { closeCard(); }},
            {slot(EditCut1), "EditCut1", "Kivág", {QKeySequence("Ctrl+X")}, {}, "kivag",
             [this] { clipboard(QStringLiteral("cut")); }},
            {slot(EditCopy1), "EditCopy1", "Másol", {QKeySequence("Ctrl+C")}, {}, "masol",
             [this] { clipboard(QStringLiteral("copy")); }},
            {slot(EditPaste1), "EditPaste1", "Beilleszt", {QKeySequence("Ctrl+V")}, {}, "beilleszt",
             [this] { clipboard(QStringLiteral("paste")); }},
            {slot(aHuk), "aHuk", "HUK", {}, {}, nullptr, [] {}},
        },
        // Each card has its own actions: a shortcut works in the card that has the focus.
        Qt::WidgetWithChildrenShortcut);
    // HUK is only there when the settings switch it on; it does nothing.
    action(aHuk)->setEnabled(G().HukEnabled);
    action(aHuk)->setVisible(G().HukEnabled);
}

// Usable only after createActions; the tool bars and pop-up menus rely on that.
QAction *Tfrm_Jarmu::action(CardAction which) const
{
    return m_actions[std::size_t(which)];
}

// Looks only among the card's direct children, so an action owned by a widget inside the card is
// not found. Returns null for an unknown name.
QAction *Tfrm_Jarmu::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

// The bar is created without a parent and gets one when the page's layout takes it in. Menus and
// buttons belong to the bar and go with it.
QToolBar *Tfrm_Jarmu::createToolBar(int tab)
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("tbLap%1").arg(tab));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const CardToolBar &groups = CardTabs().at(tab).toolBar;
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0)
            bar->addSeparator();
        for (const CardBarButton &item : groups.at(g)) {
            QAction *shown = action(item.shown);
            // An action without a menu goes in directly, and the bar makes its button. One with a
            // menu needs a button of its own, built below.
            if (item.menu.isEmpty()) {
                bar->addAction(shown);
                continue;
            }
            auto *menu = new QMenu(bar);
            // The tab number keeps the names apart, as the same action has a menu on several tabs:
            // aNyomtat on tab 3 gives pmaNyomtat_3 for the menu and, below, mbaNyomtat_3 for the
            // button.
            menu->setObjectName(QStringLiteral("pm%1_%2").arg(shown->objectName()).arg(tab));
            AddActions(menu, actions(item.menu));
            auto *button = new QToolButton(bar);
            button->setObjectName(QStringLiteral("mb%1_%2").arg(shown->objectName()).arg(tab));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // The default action lends the button its text, icon and enabled state. When
            // updateReportActions disables the action, the button is disabled too, and with it the
            // way to its menu.
            button->setDefaultAction(shown);
            button->setMenu(menu);
            // Pressing the button opens its menu.
            button->setPopupMode(QToolButton::InstantPopup);
            bar->addWidget(button);
        }
    }
    return bar;
}

// Keeps the given order, which becomes the order of the menu entries.
QList<QAction *> Tfrm_Jarmu::actions(const QList<CardAction> &which) const
{
    QList<QAction *> result;
    for (CardAction one : which)
        result.append(action(one));
    return result;
}

// Fields of the left column start at grid column 0, those of the right column at column 2, and the
// logo stands in column 4. Most controls are made by the binder, which ties each to a field of the
// vehicle row; the exception is the start date, which the card handles itself.
QWidget *Tfrm_Jarmu::createGeneralPage()
{
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(createToolBar(GeneralTab));
    // These helpers take the control's object name first and the database field second. The object
    // names matter beyond this method: fillNavNorms finds its fields by them.
    const auto text = [this](const char *name, const char *field, const QString &caption,
                             const FormPlace &place) {
        return m_binder->addText(QLatin1String(name), QLatin1String(field), caption, place);
    };
    const auto number = [this](const char *name, const char *field, const QString &caption,
                               const FormPlace &place) {
        return m_binder->addNumber(QLatin1String(name), QLatin1String(field), caption, place);
    };
    const auto lookup = [this](const char *name, const char *field, const QString &caption,
                               const FormPlace &place) {
        return m_binder->addLookup(QLatin1String(name), QLatin1String(field), caption, place);
    };

    auto *grid = new QGridLayout;
    pageLayout->addLayout(grid);
    // Turns what the user types into capitals. textEdited is not sent for changes made by setText,
    // so the correction does not call itself, and values loaded from the database stay as they are
    // stored.
    const auto upperCase = [](QLineEdit *edit) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            // setText moves the cursor to the end, so the position is put back. Typing b between A
            // and C gives "AbC" with the cursor at 2; after the change it is "ABC" and the cursor
            // is at 2 again, not 3.
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        });
    };

    // Left column.
    m_cbMarka = lookup("cbMarka", "marka", QStringLiteral("Gépjármű márkája"), {grid, 0, 0});
    QLineEdit *tipus = text("edTipus", "tipus", QStringLiteral("Típus"), {grid, 1, 0});
    QLineEdit *rendszam = text("edRendszam", "rendszam", QStringLiteral("Rendszám"), {grid, 2, 0});
    upperCase(rendszam);
    QLineEdit *alvaz = text("edAlvazszam", "alvazszam", QStringLiteral("Alvázszám"), {grid, 3, 0});
    upperCase(alvaz);
    QLineEdit *motor = text("edMotorszam", "motorszam", QStringLiteral("Motorszám"), {grid, 4, 0});
    upperCase(motor);
    QLineEdit *cm3 = number("edCm3", "cm3", QStringLiteral("Motortérfogat"), {grid, 5, 0});
    QLineEdit *szin = text("edSzin", "szin", QStringLiteral("Szín"), {grid, 6, 0});
    m_cbBenzin = lookup("cbBenzin", "benzin", QStringLiteral("Ajánlott üzemanyag"), {grid, 7, 0});
    QLineEdit *evjarat = number("edEvjarat", "evjarat", QStringLiteral("Évjárat"), {grid, 8, 0});
    QLineEdit *datErt = m_binder->addDateText(QStringLiteral("edDatErt"), QStringLiteral("dat_ert"),
                                              QStringLiteral("Értékesítés dátuma"), {grid, 9, 0});
    m_chRiaszto = m_binder->addCheck(QStringLiteral("chRiaszto"), QStringLiteral("riaszto"),
                                     QStringLiteral("Riasztó beszerelve?"), {grid, 10, 0});
    QLineEdit *tartaly = number("edTartaly", "tartaly", QStringLiteral("Tank mérete (liter)"), {grid, 11, 0});

    // Right column.
    QLineEdit *kmAlap = number("edKmoraAlap", "kmora_alap", QStringLiteral("Km óra induláskor"),
                               {grid, 0, 2});
    QLineEdit *kmora = number("edKmora", "kmora", QStringLiteral("Km óra jelenleg"), {grid, 1, 2});
    // Not a binder control, so load and store pass it by: bindToVehicle shows the stored date and
    // closeEvent writes it back if it was changed.
    m_dtIndul = new DateEdit(QDate::currentDate());
    // The binder's controls are given a caption as they are made. These two fields have no such
    // control, so their captions are set on the table directly.
    m_tbl->setCaption(QStringLiteral("dat_indul"), QStringLiteral("Használatba vétel"));
    // Written by the "Tartozékok" editor, saved with the general data.
    m_tbl->setCaption(QStringLiteral("tartozek"), QStringLiteral("Tartozékok"));
    m_dtIndul->setObjectName(QStringLiteral("dtIndul"));
    m_dtIndul->setCalendarPopup(false);
    FormPlace(grid, 2, 2).put(QStringLiteral("Használatba vétel"), m_dtIndul);
    QLineEdit *ar = number("edAr", "ar", QStringLiteral("Beszerzési ár"), {grid, 3, 2});
    QLineEdit *azon = text("edAzon", "azon", QStringLiteral("Saját azon."), {grid, 4, 2});
    m_cbDolgozo = lookup("cbDolgozo", "dolgozo", QStringLiteral("Használja"), {grid, 5, 2});
    auto *operatorRow = new QHBoxLayout;
    operatorRow->setContentsMargins(0, 0, 0, 0);
    m_cbUgyfel = lookup("cbUgyfel", "ugyfel", QStringLiteral("Üzembentartó v. használja"),
                        FormPlace(grid, 6, 2).inRow(operatorRow));
    auto *pick = new QToolButton;
    pick->setObjectName(QStringLiteral("btUgyfel"));
    pick->setText(QStringLiteral("..."));
    // The button takes no focus, so the field being edited keeps it when the button is clicked,
    // and the Enter order does not stop here.
    pick->setFocusPolicy(Qt::NoFocus);
    connect(pick, &QToolButton::clicked, this, [this] { RunGuarded([this] { pickOperator(); }); });
    operatorRow->addWidget(pick);
    QLineEdit *gumi = text("edGumimeret", "gumimeret", QStringLiteral("Gumiméret"), {grid, 7, 2});
    QComboBox *nyariteli = m_binder->addChoice(
        QStringLiteral("cbNyariteli"), QStringLiteral("nyariteli"), QStringLiteral("Szerelve"),
        {QStringLiteral("nyári"), QStringLiteral("téli")}, {grid, 8, 2});
    auto *normRow = new QHBoxLayout;
    normRow->setContentsMargins(0, 0, 0, 0);
    QLineEdit *norma = number("edFogynormal", "fogynormal", QStringLiteral("Fogyasztási norma (liter)"),
                              FormPlace(grid, 9, 2).inRow(normRow));
    auto *navNorm = new QPushButton(QStringLiteral("NAV norma"));
    navNorm->setObjectName(QStringLiteral("btNavNorma"));
    navNorm->setToolTip(QStringLiteral("A fogyasztási norma a motortérfogatból és az ajánlott üzemanyag NAV "
                                       "kategóriájából, az adómentes költség az általános költségnormából"));
    navNorm->setAutoDefault(false);
    navNorm->setFocusPolicy(Qt::NoFocus);
    connect(navNorm, &QPushButton::clicked, this, [this] { RunGuarded([this] { fillNavNorms(); }); });
    normRow->addWidget(navNorm);
    m_cbJarmutip = lookup("cbJarmutip", "jarmutip", QStringLiteral("Gk.típus"), {grid, 10, 2});

    auto *trips = new QGroupBox(QStringLiteral("Útnyilvántartás"));
    trips->setObjectName(QStringLiteral("gbUtnyilv"));
    auto *tripsLayout = new QGridLayout(trips);
    QLineEdit *norma1 = number("edKtgnorma1ft", "ktgnorma1ft", QStringLiteral("Adómentes ktg. Ft/km"),
                               {tripsLayout, 0, 0});
    QLineEdit *norma2 = number("edKtgnorma2ft", "ktgnorma2ft", QStringLiteral("Adóköteles ktg. Ft/km"),
                               {tripsLayout, 1, 0});
    // The group keeps room for both of its fields when the card is short.
    trips->setMinimumHeight(trips->sizeHint().height());
    grid->addWidget(trips, 11, 2, 1, 2);

    m_imgMarka = new QLabel;
    m_imgMarka->setObjectName(QStringLiteral("imgMarka"));
    m_imgMarka->setFixedSize(52, 52);
    m_imgMarka->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_imgMarka, 0, 4, 3, 1, Qt::AlignTop);

    m_meMegjegyzes = m_binder->addMemo(
        QStringLiteral("meMegjegyzes"), QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"),
        FormPlace(pageLayout, 1).labelled(QStringLiteral("Megjegyzés, sérülés, stb.")));
    m_meMegjegyzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The Enter (tab) order of the general data.
    const QList<QWidget *> order = {m_cbMarka, tipus,       rendszam,     alvaz,       motor,
                                    cm3,       szin,        m_cbBenzin,   evjarat,     datErt,
                                    m_chRiaszto, tartaly, kmAlap,    kmora,        m_dtIndul,   ar,
                                    azon,      m_cbDolgozo, m_cbUgyfel,   gumi,        nyariteli,
                                    norma,     m_cbJarmutip, norma1,      norma2,      m_meMegjegyzes};
    // Each call puts one field right after the one before it, so the chain has to be built from
    // front to back. It comes last because setTabOrder needs both widgets in the same window,
    // which they are once the layouts have put them into the page.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    return page;
}

// Makes the grid of one list and records it in m_lists, where the other methods find it. The entry
// must already exist with its table and model: the [] operator would add an empty one for a
// misspelt name, without a model to show.
QTableView *Tfrm_Jarmu::createList(const QString &name, const QList<CardAction> &popup, bool isMainList)
{
    RecordList &list = m_lists[name];
    auto *grid = NewRecordGrid(nullptr, GridName(name));
    grid->setModel(list.model);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // With this policy the grid's own actions are its pop-up menu, so adding the actions is enough
    // and no menu object is needed.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddActions(grid, actions(popup));
    // Goes through the action and not straight to editRecord, so a disabled action blocks the
    // double click too. A history list gets no such link, because aSzerkeszt works on the main
    // list.
    if (isMainList)
        connect(grid, &QTableView::doubleClicked, this, [this] { action(CardAction::aSzerkeszt)->trigger(); });
    list.grid = grid;
    return grid;
}

// Builds a page from its CardTabDef. The stretch factors 3 and 2 share the height between the main
// list and the history: of 500 free pixels about 300 go to the upper list and 200 to the lower.
// Without a history the main list takes all the room.
QWidget *Tfrm_Jarmu::createListPage(int tab)
{
    const CardTabDef &def = CardTabs().at(tab);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createToolBar(tab));
    // The totals page has no record list, only its own widget, which is filled when the tab is
    // opened.
    if (tab == SummaryTab) {
        m_totals = new TotalsTab(page);
        m_totals->setObjectName(QStringLiteral("Osszesen"));
        layout->addWidget(m_totals, 1);
        return page;
    }
    layout->addWidget(createList(def.mainList, def.mainPopup, true), 3);
    if (!def.historyList.isEmpty()) {
        auto *panel = new QLabel(QStringLiteral("Részletes lista"));
        panel->setObjectName(QStringLiteral("pnlLista%1").arg(tab));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        layout->addWidget(panel);
        layout->addWidget(createList(def.historyList, HistoryPopup(), false), 2);
    }
    return page;
}

// Gives the card its data and has to run before anything can be saved or reported. Throws DbError
// when the vehicle's row is not found, and m_bound is then not set. For a new vehicle the window
// keeps the title from the constructor, as there is no useful heading yet.
void Tfrm_Jarmu::bindToVehicle(int vehicle, bool isNew)
{
    // The card's own vehicle row only: nothing on the card looks at the others (the
    // general tab's export reads every vehicle into a table of its own).
    m_tbl->setVehicleFilter(vehicle);
    m_tbl->orderBy(QStringLiteral("jarmu"));
    m_tbl->open();
    // Set before relocate, which searches for this key.
    m_vehicle = vehicle;
    relocate();
    if (m_row < 0)
        throw DbError(QStringLiteral("A jármű nem található: %1").arg(vehicle));

    loadGeneral();
    const QDate started = m_tbl->dateValue(m_row, QStringLiteral("dat_indul"));
    m_dtIndul->setDate(started.isValid() ? started : QDate::currentDate());
    // Remembers the date as shown, not as stored. With a blank dat_indul the picker shows today
    // and m_shownStart is today as well, so closing without touching it finds no difference and
    // leaves the field blank.
    m_shownStart = m_dtIndul->date();

    const QSqlDatabase db = m_tbl->database();
    const VehicleHeading heading = ReadVehicleHeading(db, vehicle);
    if (!isNew)
        setWindowTitle(heading.caption);
    // The filter is set before the table is opened, so that only this vehicle's rows are listed.
    // The first row is selected to give the record actions a row to work on; an empty list stays
    // without one.
    for (RecordList &list : m_lists) {
        list.table->setVehicleFilter(vehicle);
        list.table->open();
        selectRow(list, 0);
    }
    if (heading.logo >= 0)
        m_imgMarka->setPixmap(BrandLogo(heading.logo));
    else
        m_imgMarka->clear();
    // Set only after the row and the lists are loaded. Until then tab changes, saving and closing
    // skip their database work, so half-loaded controls cannot be written to the row.
    m_bound = true;
    // A new vehicle's data is typed in from the first field on; the card's window
    // gives it the focus when it becomes active.
    if (isNew) {
        m_tabs->setCurrentIndex(GeneralTab);
        m_cbMarka->setFocus();
    }
}

// Made anew for each call, because vehicleRow is a position that holds only until the vehicle
// table is read again. The cast is needed since this method is const while the editors need an
// ordinary widget as their parent.
CardContext Tfrm_Jarmu::context() const
{
    CardContext card;
    card.parent = const_cast<Tfrm_Jarmu *>(this);
    card.vehicle = m_vehicle;
    card.vehicleTable = m_tbl;
    card.vehicleRow = m_row;
    return card;
}

// Null for a name that is not in m_lists, as value() then returns an empty entry.
DbTable *Tfrm_Jarmu::listTable(const QString &name) const
{
    return m_lists.value(name).table;
}

QTableView *Tfrm_Jarmu::listGrid(const QString &name) const
{
    return m_lists.value(name).grid;
}

// Finds the vehicle's position again from its key. Needed after a post or a refresh, which may
// move rows; m_row becomes negative when the row is gone, and the other methods take that as no
// row.
void Tfrm_Jarmu::relocate()
{
    m_row = m_tbl->locate(QStringLiteral("jarmu"), m_vehicle, DbTable::Match::Exact);
}

// Asks the database itself, since the row held in m_tbl would still be there after another
// workstation deleted the vehicle.
bool Tfrm_Jarmu::vehicleExists() const
{
    QSqlQuery query = Database::Query(m_tbl->database(),
                                      QStringLiteral("SELECT COUNT(*) FROM jarmu WHERE jarmu = :key"),
                                      {{QStringLiteral("key"), m_vehicle}});
    return query.next() && query.value(0).toInt() > 0;
}

// Fills the controls from the row and so overwrites what is typed in them. Callers must have
// stored the controls into the row before, or the input is lost.
void Tfrm_Jarmu::loadGeneral()
{
    m_binder->setRow(m_row);
    m_binder->load();
    updateDueColours();
}

// The current mandatory items and service operations are coloured against the
// odometer reading as stored and today's window.
void Tfrm_Jarmu::updateDueColours()
{
    // Without a vehicle row the reading is an empty value, not 0, so that a missing reading is not
    // taken for a real one.
    const QVariant odometer = m_row >= 0 ? m_tbl->value(m_row, QStringLiteral("kmora")) : QVariant();
    const DueWindow window = DefaultDueWindow();
    for (const RecordList &list : std::as_const(m_lists)) {
        if (list.model)
            list.model->setDueContext(odometer, window);
    }
}

// Moves the controls into the row in memory only; writing to the database takes a separate post.
// Does nothing before the card is bound or when its row is gone.
void Tfrm_Jarmu::storeGeneral()
{
    if (!m_bound || m_row < 0)
        return;
    m_binder->setRow(m_row);
    m_binder->store(RecordBinder::Store::Changed);
}

// Stores the controls and posts the row only if that left changes pending, so that recordsChanged
// is sent only after a real write. A database error passes through to the caller, and the row then
// keeps its pending changes.
void Tfrm_Jarmu::saveGeneralData()
{
    if (!m_bound || m_discarded)
        return;
    storeGeneral();
    if (m_tbl->isDirty()) {
        m_tbl->post();
        relocate();
        emit recordsChanged();
    }
}

// After this the card can still be looked at but saves nothing, and closeEvent lets it close
// without a question.
void Tfrm_Jarmu::discardChanges()
{
    m_discarded = true;
    m_tbl->cancel();
}

int Tfrm_Jarmu::currentTab() const
{
    return m_tabs->currentIndex();
}

// Runs after the switch has been made, so a failed save does not hold the user on the old tab. The
// action states are updated even for an unbound card.
void Tfrm_Jarmu::tabChanged(int index)
{
    updateReportActions();
    if (!m_bound)
        return;
    // The general data is saved before a record tab is used.
    RunGuarded([this] { saveGeneralData(); });
    // Follows the save, because the colours depend on the odometer reading in the row, which the
    // general page may just have changed.
    updateDueColours();
    if (index == SummaryTab && m_totals)
        RunGuarded([this] { m_totals->refresh(m_vehicle); });
}

// The actions are shared by the tabs' bars, so their state has to follow the current tab. On tab 1
// the normal print actions are on and the two list ones off; on tab 3 both pairs are on. Disabling
// also stops the shortcuts, which would otherwise work on a tab that does not show the button.
void Tfrm_Jarmu::updateReportActions()
{
    using enum CardAction;
    const int tab = currentTab();
    const bool available = CardTabReport(tab) != nullptr;
    action(aNyomtat)->setEnabled(available);
    action(aNyomtatkep)->setEnabled(available);
    const bool history = CardHistoryReport(tab) != nullptr;
    action(aNyomtatL)->setEnabled(history);
    action(aNyomtatKepL)->setEnabled(history);
    const bool tripLog = tab == TripLogTab;
    for (CardAction one : {aNyomUtnyilv2, aNyomKepUtnyilv2, aUtnyilv3, aNyomkepUtnyilv3, aNyomUtnyilvHavi,
                           aNyomKepUtnyilvHavi, aExcelUtnyilvHavi})
        action(one)->setEnabled(tripLog);
}

// Turns the report into null off the trip log tab, which showReport takes as nothing to do.
CardReportFn Tfrm_Jarmu::tripLogReport(CardReportFn report) const
{
    return currentTab() == TripLogTab ? report : nullptr;
}

// A report of this vehicle, printed at once or previewed; the general data is saved
// first so that the report shows it. Nothing when the tab has no such report.
void Tfrm_Jarmu::showReport(CardReportFn report, bool print)
{
    if (!report || !m_bound)
        return;
    // If this throws, the report is not made, so it never shows figures older than what is typed
    // on the card.
    saveGeneralData();
    report(m_vehicle, print, this);
}

// Chooses the data by tab: every vehicle on the general tab, the totals on the summary tab,
// otherwise one of the tab's lists. The history flag matters only in the last case, and on a tab
// without a history it finds an empty entry and nothing happens.
void Tfrm_Jarmu::exportList(bool history)
{
    const int tab = currentTab();
    if (tab == GeneralTab) {
        // Every vehicle, from a table of its own, so that the card stays on its vehicle.
        DbTable vehicles(QStringLiteral("jarmu"), nullptr, m_tbl->database());
        vehicles.orderBy(QStringLiteral("jarmu"));
        vehicles.open();
        TableDataset data(&vehicles);
        ShowDelimitedExport(data, QString(), this);
        return;
    }
    if (tab == SummaryTab) {
        if (!m_totals || !m_totals->table())
            return;
        // The totals need a dataset of their own kind because they are not among the lists in
        // m_lists.
        const auto data = GridTableDataset(m_totals->table(), m_totals->grid());
        ShowDelimitedExport(*data, QString(), this);
        return;
    }
    const RecordList list = history ? historyList(tab) : mainList(tab);
    if (!list.table || !list.model)
        return;
    const auto data = CardListDataset(list.model->list(), list.table, list.grid);
    ShowDelimitedExport(*data, QString(), this);
}

// The monthly trip log of this vehicle for a period (the last calendar month) to the
// export dialog, with the report's figures.
void Tfrm_Jarmu::exportMonthlyTripLog()
{
    if (currentTab() != TripLogTab || !m_bound)
        return;
    // The calculated month is only what the period dialog starts from. Refusing the dialog ends
    // the export before any data is read.
    auto [from, to] = QuickPeriodRange(QuickPeriod::LastMonth, QDate::currentDate());
    if (!AskPeriod(from, to, this))
        return;
    const auto data = MonthlyTripLogDataset(m_tbl->database(), m_vehicle, from, to);
    ShowDelimitedExport(*data, QString(), this);
}

void Tfrm_Jarmu::exportHtml(bool history)
{
    const int tab = currentTab();
    if (tab < 0 || tab >= CardTabs().size())
        return;
    const CardTabDef &def = CardTabs().at(tab);
    // A tab without a title has no HTML page, which leaves out the general tab. A history page is
    // refused where the tab has no history list, so Ctrl+Shift+H does nothing there.
    if (def.listTitle.isEmpty() || (history && def.historyList.isEmpty()))
        return;
    // The registration number and the brand as shown, for example "ABC-123: " followed by the text
    // of the brand field. A missing number leaves only the colon and the brand.
    const QString subtitle = NullToStr(m_tbl->value(m_row, QStringLiteral("rendszam"))) + QStringLiteral(": ")
                             + m_cbMarka->currentText();

    // Declared out here because the page below works on the dataset by reference, so it must live
    // until the export dialog has returned.
    std::unique_ptr<TableDataset> data;
    QList<HtmlColumn> columns;
    int gridWidth = 0;
    if (tab == SummaryTab) {
        if (!m_totals || !m_totals->table())
            return;
        data = m_totals->htmlDataset();
        columns = m_totals->htmlColumns();
        gridWidth = m_totals->grid()->width();
    } else {
        const RecordList list = history ? historyList(tab) : mainList(tab);
        if (!list.table || !list.model || !list.grid)
            return;
        data = CardListDataset(list.model->list(), list.table, list.grid);
        columns = CardListHtmlColumns(list.model->list(), list.grid);
        gridWidth = list.grid->width();
    }
    HtmlExport page(*data, columns, gridWidth);
    // The title is the same for both lists, but the totals differ: on tab 3 the main page sums
    // nothing and the history page sums ar.
    ShowHtmlExport(page, def.listTitle, subtitle, history ? def.historySummed : def.summed, this);
}

// Returns a copy of the entry, which holds only pointers, so the copy works on the same table,
// model and grid. An index outside the tabs and a tab without a main list both give an empty
// entry; callers test its pointers and need no other check.
Tfrm_Jarmu::RecordList Tfrm_Jarmu::mainList(int tab) const
{
    if (tab < 0 || tab >= CardTabs().size())
        return {};
    return m_lists.value(CardTabs().at(tab).mainList);
}

// Works like mainList; tabs without a completion history give an empty entry.
Tfrm_Jarmu::RecordList Tfrm_Jarmu::historyList(int tab) const
{
    if (tab < 0 || tab >= CardTabs().size())
        return {};
    return m_lists.value(CardTabs().at(tab).historyList);
}

// Gives -1 when there is nothing to work on: no grid, no selected row, or a selection beyond the
// table's rows after it has shrunk. The record actions stop on that value.
int Tfrm_Jarmu::currentRow(const RecordList &list)
{
    if (!list.grid || !list.table)
        return -1;
    const QModelIndex current = list.grid->currentIndex();
    return current.isValid() && current.row() < list.table->rowCount() ? current.row() : -1;
}

// Accepts a row outside the list and takes the nearest one: with 5 rows, 5 selects row 4 and -1
// selects row 0. Callers use this after deletions and additions without counting the rows
// themselves.
void Tfrm_Jarmu::selectRow(const RecordList &list, int row)
{
    if (!list.grid || !list.model)
        return;
    const int count = list.model->rowCount();
    if (count == 0)
        return;
    list.grid->setCurrentIndex(list.model->index(qBound(0, row, count - 1), 0));
}

// After an editor or a deletion: the tab's tables and the vehicle row are read again
// (the editors also write the fuel price, the odometer and the history), and the
// lists stand on the preferred rows.
void Tfrm_Jarmu::afterRecordChange(int tab, int preferredRow, int preferredHistoryRow)
{
    // On a tab without a history the second entry is empty and is skipped. A table with pending
    // changes is not read again, so that they are not lost.
    for (const RecordList &list : {mainList(tab), historyList(tab)}) {
        if (list.table && !list.table->isDirty())
            list.table->refresh();
    }
    selectRow(mainList(tab), preferredRow);
    selectRow(historyList(tab), preferredHistoryRow);
    reloadVehicle();
    emit recordsChanged();
}

// Opens a tab and, on the three tabs listed here, selects the record with the given key: tab 3
// with key 17 looks for kotelezo 17. Other tabs, or a key of 0 or less, only switch the tab. A key
// that is not found leaves the selection where it was.
void Tfrm_Jarmu::showRecord(int tab, qint64 key)
{
    m_tabs->setCurrentIndex(tab);
    const RecordList list = mainList(tab);
    QString field;
    if (tab == RefuellingTab)
        field = QStringLiteral("fogyaszt");
    else if (tab == MandatoryTab)
        field = QStringLiteral("kotelezo");
    else if (tab == ServiceTab)
        field = QStringLiteral("muvelet");
    if (field.isEmpty() || key <= 0 || !list.table)
        return;
    const int row = list.table->locate(field, key, DbTable::Match::Exact);
    if (row >= 0)
        selectRow(list, row);
}

// The vehicle row as the database and the editors left it (the general tab's controls
// were stored into the row before): read again unless it has pending changes, and
// shown on the general tab.
void Tfrm_Jarmu::reloadVehicle()
{
    // A pending change keeps the row in memory as it is; reading again would throw it away. The
    // row is then still shown, so the general page agrees with it.
    if (!m_tbl->isDirty()) {
        m_tbl->refresh();
        relocate();
    }
    if (m_row >= 0)
        loadGeneral();
}

// The editor returns no result, so the row count before and after tells whether a record was
// added. If not, the previous selection is kept.
void Tfrm_Jarmu::newRecord()
{
    const int tab = currentTab();
    const CardTabDef &def = CardTabs().at(tab);
    const RecordList list = mainList(tab);
    if (!def.newRecord || !list.table)
        return;
    const int before = list.table->rowCount();
    const int previous = currentRow(list);
    def.newRecord(context(), list.table);
    int preferred = previous;
    // With 4 rows before and 5 after, the row reported by lastInsertRow is preferred; if that is
    // negative, row 4, the last one, is taken.
    if (list.table->rowCount() > before)
        preferred = list.table->lastInsertRow() >= 0 ? list.table->lastInsertRow()
                                                     : list.table->rowCount() - 1;
    afterRecordChange(tab, preferred, currentRow(historyList(tab)));
    // The refreshed table may have the new row elsewhere: the last one is the newest
    // in order of entry.
    if (list.table->rowCount() > before && list.table->lastInsertRow() < 0)
        selectRow(list, list.table->rowCount() - 1);
}

// Reads the tables again even if the editor was cancelled, since it does not say how it ended. The
// row is selected again by position, not by key, so another record is selected if the new order
// puts one there.
void Tfrm_Jarmu::editRecord()
{
    const int tab = currentTab();
    const CardTabDef &def = CardTabs().at(tab);
    const RecordList list = mainList(tab);
    const int row = currentRow(list);
    if (!def.editRecord || row < 0)
        return;
    def.editRecord(context(), list.table, row);
    afterRecordChange(tab, row, currentRow(historyList(tab)));
}

// Needs no function from CardTabDef, because deleting a main record is the same on the tabs that
// have a list.
void Tfrm_Jarmu::deleteRecord()
{
    const int tab = currentTab();
    const RecordList list = mainList(tab);
    const int row = currentRow(list);
    if (!list.table || row < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"),
                  QMessageBox::Question, this))
        return;
    list.table->deleteRow(row);
    // The same position now holds the next record; after deleting the last of 5 rows, row 4 is cut
    // back to row 3.
    selectRow(list, row);
}

// Only tabs with a completion function get past the check, and those also have a history list, so
// history.table is not null further down. A new tab with such a function needs a history list too.
void Tfrm_Jarmu::completeItem()
{
    const int tab = currentTab();
    const CardTabDef &def = CardTabs().at(tab);
    const RecordList current = mainList(tab);
    const RecordList history = historyList(tab);
    const int row = currentRow(current);
    if (!def.complete || row < 0)
        return;
    def.complete(context(), current.table, row, history.table);
    // The row count is one past the end on purpose: with 3 history rows it asks for row 3, and
    // selectRow takes row 2, the last one.
    afterRecordChange(tab, row, history.table->rowCount());
}

// Works on the lower list but also passes the table of current items, as the editor gets both. The
// selection of the upper list is kept.
void Tfrm_Jarmu::editHistory()
{
    const int tab = currentTab();
    const CardTabDef &def = CardTabs().at(tab);
    const RecordList history = historyList(tab);
    const int row = currentRow(history);
    if (!def.editHistory || row < 0)
        return;
    def.editHistory(context(), history.table, row, mainList(tab).table);
    afterRecordChange(tab, currentRow(mainList(tab)), row);
}

// Asks nothing itself, unlike deleteRecord: the whole deletion is left to the tab's function. The
// tables are read again whatever the outcome.
void Tfrm_Jarmu::deleteHistory()
{
    const int tab = currentTab();
    const CardTabDef &def = CardTabs().at(tab);
    const RecordList history = historyList(tab);
    const int row = currentRow(history);
    if (!def.deleteHistory || row < 0)
        return;
    def.deleteHistory(context(), history.table, row);
    afterRecordChange(tab, currentRow(mainList(tab)), row);
}

void Tfrm_Jarmu::editAccessories()
{
    if (!m_bound)
        return;
    // Puts the typed general data into the row first, because reloadVehicle afterwards fills the
    // controls from the row and would wipe out what was not stored. Nothing is posted here, so
    // those changes stay pending until the next save.
    storeGeneral();
    EditAccessories(context());
    reloadVehicle();
}

void Tfrm_Jarmu::showConsumption()
{
    // The button stands only on the refuelling tab's bar; the check also covers a call from
    // elsewhere.
    if (m_bound && currentTab() == RefuellingTab)
        ShowConsumptionChart(context());
}

// Works from what the controls show, not from the stored row, so a capacity or fuel just typed
// counts at once. The fields are found by the object names given in createGeneralPage; renaming
// one there would make the pointer here null.
void Tfrm_Jarmu::fillNavNorms()
{
    auto *cm3 = findChild<QLineEdit *>(QStringLiteral("edCm3"));
    auto *norm = findChild<QLineEdit *>(QStringLiteral("edFogynormal"));
    auto *cost = findChild<QLineEdit *>(QStringLiteral("edKtgnorma1ft"));
    const int engine = ParseNumber(cm3->text(), true).toInt();
    const VehicleNorms norms = NormsOfVehicle(m_tbl->database(), engine, m_cbBenzin->key());
    // Without a consumption norm nothing is filled in. The focus goes to the field that has to be
    // corrected: the engine capacity if it is blank or not above 0, otherwise the recommended
    // fuel.
    if (!norms.consumption) {
        ShowError(norms.problem, this);
        (engine <= 0 ? static_cast<QWidget *>(cm3) : m_cbBenzin)->setFocus();
        return;
    }
    const QString mask = QLatin1String(DecimalMask);
    // Only the controls are changed. The values reach the row at the next store, so the user can
    // still alter them.
    norm->setText(FormatEditNumber(*norms.consumption, mask, false));
    cost->setText(FormatEditNumber(norms.costNorm, mask, false));
}

void Tfrm_Jarmu::pickOperator()
{
    if (!m_bound)
        return;
    // Two sources for the operator to start from. The drop-down comes first, as it may hold a
    // choice not yet stored; if it is blank, the stored key is used, because a key whose master
    // row is gone is also shown blank. If both are empty, the browser gets 0.
    const QVariant current = m_tbl->value(m_row, QStringLiteral("ugyfel"));
    const QVariant shown = m_cbUgyfel->currentData();
    const int key = Tfrm_UgyfelValaszt::ShowBrowser(
        shown.isNull() ? (current.isNull() ? 0 : current.toInt()) : shown.toInt(), true, this);
    // -1 means nothing was chosen, and both the drop-down and the row stay as they were.
    if (key == -1)
        return;
    // The browser may have added operators.
    m_cbUgyfel->refill();
    // Comes after the refill, since a key added in the browser is not in the old list and would
    // show blank. The row is set as well, so it agrees with the control at once.
    m_cbUgyfel->showKey(key);
    m_tbl->setValue(m_row, QStringLiteral("ugyfel"), key);
}

// Applies to the text field that has the focus, if it is inside this card. A drop-down is handled
// through its edit line; one that is not editable has none, and nothing happens.
void Tfrm_Jarmu::clipboard(const QString &operation)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    QLineEdit *edit = qobject_cast<QLineEdit *>(focused);
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        edit = combo->lineEdit();
    // Written for any type because the line edit and the memo have the same three operations but
    // share no base class that declares them. Any word other than cut or copy pastes.
    const auto run = [&operation](auto *target) {
        if (operation == QLatin1String("cut"))
            target->cut();
        else if (operation == QLatin1String("copy"))
            target->copy();
        else
            target->paste();
    };
    if (edit)
        run(edit);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(focused))
        run(memo);
}

// Inside the main window the card sits in a sub-window, and closing that removes the frame
// together with the card. Either way closeEvent runs and can still refuse.
void Tfrm_Jarmu::closeCard()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// Saves the general data and decides whether the card may close. It closes after a successful
// save, or when the vehicle is gone and nothing was typed. It stays open after a failed save,
// unless mayCloseUnsaved allows closing, and once when there is typed text left to copy.
void Tfrm_Jarmu::closeEvent(QCloseEvent *event)
{
    if (!m_bound || m_discarded) {
        event->accept();
        return;
    }
    bool keepOpen = false;
    const bool saved = RunGuarded([this, &keepOpen] {
        // A vehicle deleted meanwhile has nothing left to save. What was typed stays
        // on the card once, to be copied; the next close closes it.
        if (!vehicleExists()) {
            // Stored only to learn whether anything was typed: the row counts as changed if a
            // control differs. The date is compared separately because the binder does not handle
            // it. Nothing is posted.
            storeGeneral();
            keepOpen = m_tbl->isDirty() || m_dtIndul->date() != m_shownStart;
            // Makes the next close go through the first check of this method, which accepts at
            // once. Without it the card would repeat the warning and never close while there are
            // typed changes.
            m_discarded = true;
            ShowWarning(keepOpen
                            ? QStringLiteral("A járművet közben egy másik munkaállomás törölte, ezért az "
                                             "adatlapon beírtak nem menthetők.\r\nAz adatlap nyitva marad, "
                                             "hogy a beírtakat kimásolhassa; a „Bezár” ismét bezárja.")
                            : QStringLiteral("A járművet közben egy másik munkaállomás törölte."),
                        this);
            return;
        }
        storeGeneral();
        // The picker is written back when the user changed it: a blank date, shown
        // as today, stays blank (another card on the vehicle would see it changed).
        if (m_dtIndul->date() != m_shownStart)
            m_tbl->setValue(m_row, QStringLiteral("dat_indul"), m_dtIndul->date());
        // The date was put into the row just above, so it is posted together with the other fields
        // in one step.
        if (m_tbl->isDirty()) {
            m_tbl->post();
            relocate();
        }
    });
    // A failed save never closes the card by itself; the decision then goes to mayCloseUnsaved. A
    // successful run closes it unless keepOpen was set.
    if (saved ? !keepOpen : mayCloseUnsaved())
        event->accept();
    else
        event->ignore();
}

// The general data could not be saved. When the database is gone (the connection
// could not be made again), the user chooses: close without saving, or keep the card
// open with what was typed, to save once the database is back.
bool Tfrm_Jarmu::mayCloseUnsaved()
{
    // Any failure other than a lost connection keeps the card open without a question, so the
    // typed data is still there to be corrected and saved.
    if (!Database::ConnectionLost(m_tbl->database()))
        return false;
    const QString question = QStringLiteral(
        "A jármű adatai nem menthetők, mert nincs kapcsolat az adatbázissal.\r\n\r\n"
        "Bezárja a kártyát mentés nélkül? A beírt változások elvesznek.\r\n"
        "(Nem: a kártya nyitva marad a beírt adatokkal, és a kapcsolat helyreállta után menthető.)");
    if (!AskYesNo(question, QStringLiteral("Megerősítés"), QMessageBox::Warning, this))
        return false;
    // The pending changes are dropped and the flag set before closing is allowed, so that no later
    // step tries to write to the missing database.
    m_tbl->cancel();
    m_discarded = true;
    return true;
}

// Column widths are worked out again from the width of the whole card at each resize, which
// replaces widths the user dragged. Lists without a grid are skipped.
void Tfrm_Jarmu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const RecordList &list : std::as_const(m_lists)) {
        if (!list.grid)
            continue;
        const QList<int> widths = CardColumnWidths(list.model->list(), width());
        for (int column = 0; column < widths.size(); ++column)
            list.grid->setColumnWidth(column, widths.at(column));
    }
}

// Runs its setup at the first showing only; later ones, such as after minimising, leave the grids
// as they are. Lists that name no highlighted column are passed over.
void Tfrm_Jarmu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    for (const RecordList &list : std::as_const(m_lists)) {
        const QList<int> &highlighted = list.model->list().highlighted;
        if (!list.grid || highlighted.isEmpty())
            continue;
        // Only the first of the highlighted columns is given to the header, while the model is
        // switched on for the list as a whole.
        HighlightSortColumn(list.grid, highlighted.first());
        list.model->setHighlighting(true);
    }
}
