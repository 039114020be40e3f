/*
 * Runs the application's main window: it builds the commands, opens the database, handles the
 * login and hosts the vehicle cards as MDI windows above an optional fleet overview. The
 * constructor prepares everything and showMain() puts it on the screen. A start that fails sets
 * m_startFailed, which showMain(), changeEvent() and closeEvent() read to skip the normal work and
 * let the window close. Cards are looked up by vehicle key, so opening a vehicle again brings its
 * existing card forward. Settings, rights and the font size live in the shared state returned by
 * G(). On closing, the cards go first, then the connection, and the configuration is written last.
 */
#include "Tfrm_Main.h"

#include "ActionTable.h"
#include "archive/Archive.h"
#include "ArchiveCommands.h"
#include "Config.h"
#include "ConnectionRecovery.h"
#include "core/Database.h"
#include "ErrorHandler.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "GridUtils.h"
#include "MaintenanceLaunch.h"
#include "Messages.h"
#include "NewsFeed.h"
#include "core/OpenWithPassword.h"
#include "core/OwnerData.h"
#include "Placement.h"
#include "ShellOpen.h"
#include "SvgIconEngine.h"
#include "Tfrm_Beallit.h"
#include "Tfrm_Felhasznalo.h"
#include "Tfrm_Login.h"
#include "Tfrm_Nevjegy.h"
#include "Tfrm_Programok.h"
#include "Tfrm_Reg.h"
#include "Tfrm_SQL.h"
#include "Tfrm_Splash.h"
#include "Tfrm_TorzsDolgozo.h"
#include "Tfrm_TorzsGkTipus.h"
#include "Tfrm_TorzsKotelezo.h"
#include "Tfrm_TorzsMarka.h"
#include "Tfrm_TorzsMuvelet.h"
#include "Tfrm_TorzsNavAr.h"
#include "Tfrm_TorzsNavNorma.h"
#include "Tfrm_TorzsSzerviz.h"
#include "Tfrm_TorzsUzemanyag.h"
#include "Tfrm_UgyfelValaszt.h"
#include "Version.h"
#include "core/WorkFolder.h"
#include "card/Tfrm_Jarmu.h"
#include "list/Tfrm_JarmuValaszt.h"
#include "list/VehicleStore.h"
#include "overview/Tfrm_Attekintes.h"
#include "rpt_Autopalya.h"
#include "rpt_Egyeb.h"
#include "rpt_Flottix.h"
#include "rpt_Fogyaszt.h"
#include "rpt_Javit.h"
#include "rpt_Kotelezo.h"
#include "rpt_KotelezoL.h"
#include "rpt_KotelezoLejar.h"
#include "rpt_Szerviz.h"
#include "rpt_SzervizL.h"
#include "rpt_SzervizLejar.h"
#include "rpt_Utnyilv3.h"
#include "rpt_UtnyilvHavi.h"
#include "statement/Tfrm_Importalasok.h"
#include "statement/Tfrm_TankImport.h"
#include "statement/Tfrm_Tankolokartyak.h"
#include "totals/TotalsReport.h"
#include "warnings/Tfrm_Figyelmeztet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {
const QString NoRight = QStringLiteral("Nincs jogosultság a művelethez.");
}

Tfrm_Main::Tfrm_Main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowIcon(SvgIcon(QStringLiteral(":/flottix.svg")));

    // Errors that no window handles end here from now on.
    SetAppErrorHandler(HandleAppError);
    // A database lost and left to the next action is connected again before it.
    SetBeforeGuardedCall(ReconnectBeforeAction);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);
    // The commands come first: the tool bar places the actions that createCommands() stores in
    // members, and createOverview() may hide one of them.
    createCommands();
    createToolBar();
    createStatusBar();

    // A Flottix.ini next to the program makes it a self-contained installation.
    const QString localIni = G().ProgramFolder + "/Flottix.ini";
    if (QFileInfo::exists(localIni))
        G().IniFileName = localIni;

    // Must follow the choice of the INI file above, because the configuration is read in here. A
    // failure does not stop the constructor; it only leaves m_startFailed set for the later steps.
    openDatabase();
    createOverview();

    // Hints go to the middle status panel (see event()); hint windows are light orange.
    QPalette tipPalette = QToolTip::palette();
    tipPalette.setColor(QPalette::ToolTipBase, HintColor);
    tipPalette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tipPalette);

    // The timers are children too, so that they can be found by name.
    m_timer1.setParent(this);
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // Both timers are only configured here. showMain() starts them, so a failed start neither
    // warns about expiries nor looks for news.
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(2000);
    m_timerHirek.setParent(this);
    m_timerHirek.setObjectName(QStringLiteral("TimerHirek"));
    m_timerHirek.setSingleShot(true);
    m_timerHirek.setInterval(10000);
    // The start-up expiry warning: shown only when something is due.
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        m_timer1.stop();
        RunGuarded([this] {
            const WarningJump jump = ShowExpiryWarnings(true, this);
            // OpenVehicleCard() ignores vehicle -1, so a jump with that key opens nothing.
            OpenVehicleCard(jump.vehicle, jump.tab);
        });
    });
    // The news check: news from the maker's server, if there is any, in its own window.
    connect(&m_timerHirek, &QTimer::timeout, this, [this] {
        m_timerHirek.stop();
        RunGuarded([this] { CheckNews(this); });
    });
}

Tfrm_Main::~Tfrm_Main()
{
    // The work area closes its windows when QWidget's destructor deletes it, and says
    // so: by then this window is no Tfrm_Main any more, and must not be told.
    m_mdiArea->disconnect(this);
    // The two hooks were installed by the constructor for the whole program, so they are taken out
    // before the window is gone.
    SetAppErrorHandler(nullptr);
    SetBeforeGuardedCall(nullptr);
    // closeEvent() closes the database only after a successful start; this call also covers a
    // start that failed with a connection open.
    Database::Close();
}

// Goes through configuration, opening, removal of leftovers and login in that order. Each early
// return leaves m_startFailed true, and a DbError is reported here rather than passed on, so the
// caller learns the outcome from that flag alone.
void Tfrm_Main::openDatabase()
{
    const auto fail = [this](const QString &text) {
        ShowError(text);
        m_startFailed = true;
    };
    // A missing Qt driver gets a text of its own that names the package to install, for example
    // libqt6sql6-psql when the configured engine is PostgreSQL. Other kinds show the error's own
    // message.
    const auto failOpen = [&fail](const DbError &error) {
        if (error.kind() != DbError::Kind::DriverMissing) {
            fail("Adatbázis megnyitása sikertelen\r\n" + error.message());
            return;
        }
        const bool server = G().DatabaseServer.engine == DbEngine::PostgreSQL;
        fail(QStringLiteral("Adatbázis megnyitása sikertelen\r\nTelepítse a Qt %1 adatbázis-meghajtóját "
                            "(Debian csomag: %2), majd indítsa újra a programot.")
                 .arg(server ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                      server ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite")));
    };
    m_startFailed = false;
    try {
        // The first start of an installation creates its default database here.
        ReadConfig();
    } catch (const DbError &error) {
        failOpen(error);
        return;
    }
    // A database that cannot be opened (a server out of reach, a folder without the
    // database file) brings up the settings, where the user can name another one; the
    // start goes on with a database that opened there, and fails when they cancel.
    for (;;) {
        try {
            // Each round starts without a connection and reads the location again, since the
            // settings dialog of the previous round may have changed it.
            Database::Close();
            DbLocation location = G().databaseLocation();
            if (!OpenWithPassword(location)) {
                m_startFailed = true;  // the password was not given
                return;
            }
            G().setDatabaseLocation(location);  // with a typed password, for this run
            break;
        } catch (const DbError &error) {
            failOpen(error);
            // Only an unreachable server or a missing file is worth another location. With any
            // other kind, a missing driver for instance, the start ends after the message.
            const bool another =
                error.kind() == DbError::Kind::Connection || error.kind() == DbError::Kind::FileMissing;
            if (!another)
                return;
            // The dialog gets an empty connection because no database is open at this point.
            Tfrm_Beallit settings(QSqlDatabase(), this);
            if (settings.exec() != QDialog::Accepted)
                return;
            // failOpen() has set the flag, and leaving the loop by break does not touch it.
            // Without this reset, a database that opens in the next round would still count as a
            // failed start.
            m_startFailed = false;
        }
    }

    // What a killed archive, restore or transfer left beside the database and the
    // archives goes now (a run that still works elsewhere keeps its folder).
    if (G().databaseLocation().engine == DbEngine::SQLite)
        WorkFolder::RemoveLeftovers(G().databaseLocation().folder);
    // The archive folder is cleaned with either engine, the database's own folder only with
    // SQLite.
    WorkFolder::RemoveLeftovers(ArchiveFolder(G().BaseFolder));

    try {
        // Without a required login both rights are granted at once; with one, a successful
        // RunLogin() sets them. The owner's name is read for the title only after that.
        G().LoginRequired = ReadLoginRequired(Database::Default());
        if (G().LoginRequired) {
            // A refused or cancelled login ends the program without writing the INI.
            if (!RunLogin(Database::Default(), this)) {
                m_startFailed = true;
                return;
            }
        } else {
            G().IsAdmin = true;
            G().CanEditMasterData = true;
        }
        LoadOwnerTitle();
    } catch (const DbError &error) {
        fail("Adatbázis megnyitása sikertelen\r\n" + error.message());
    }
}

// Wraps a handler so that the right is tested when the command is triggered, not when the menu is
// built. The menus are created before the login, when it is not yet known who the user is.
Tfrm_Main::Handler Tfrm_Main::adminOnly(Handler handler)
{
    return [this, handler] {
        if (!G().IsAdmin) {
            ShowError(NoRight, this);
            return;
        }
        handler();
    };
}

// Builds the menus from tables of ActionDef. An entry that starts with the address of a member
// keeps its action there for the tool bar; the others pass nullptr and can still be found by name
// through command(). The window menu is put together separately because its contents change while
// the program runs.
void Tfrm_Main::createCommands()
{
    // Every menu opens with Alt and the first letter of its caption.
    const auto addMenu = [this](const QString &caption, const char *name, const QList<ActionDef> &table) {
        QMenu *menu = menuBar()->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        AddActions(menu, createCommandTable(table));
    };

    // "Megnyit" passes closeVehicleCard() to the picker as a callback, so that the picker can have
    // a card closed without saving, and then opens the vehicle it returns. "Bezár" in this menu
    // closes the main window and so goes through closeEvent(), unlike the entry of the same
    // caption in the window menu, which closes the active card.
    addMenu(QStringLiteral("&Jármű"), "mnuJarmu",
            {
                {&m_aJarmuUj, "aJarmuUj", "Új jármű", {}, {}, "jarmu_uj", [this] { newVehicle(); }},
                {&m_aJarmuSzerkeszt,
                 "aJarmuSzerkeszt",
                 "Megnyit",
                 {},
                 "Jármű megnyitása",
                 "megnyit",
                 [this] { OpenVehicleCard(PickVehicle(this, [this](int key) { closeVehicleCard(key); })); }},
                ActionSeparator(),
                {&m_aLejaro,
                 "aLejaro",
                 "Lejáró...",
                 {},
                 "Lejáró tételek",
                 "lejaro",
                 [this] {
                     const WarningJump jump = ShowExpiryWarnings(false, this);
                     OpenVehicleCard(jump.vehicle, jump.tab);
                 }},
                {&m_aAttekintes,
                 "aAttekintes",
                 "Flotta áttekintés",
                 {},
                 "Flotta áttekintés",
                 "lista",
                 [this] { showOverview(); }},
                ActionSeparator(),
                {nullptr,
                 "aTankImport",
                 "Tankolások importálása…",
                 {},
                 "Tankolások importálása kivonatból",
                 "lista",
                 [this] { importStatement(); }},
                {nullptr,
                 "aImportalasok",
                 "Importálások…",
                 {},
                 "Az importált kivonatok, visszavonásuk",
                 "lista",
                 [this] { showImports(); }},
                ActionSeparator(),
                {&m_aJarmuBezar, "aJarmuBezar", "Bezár", {}, {}, "bezar", [this] { close(); }},
            });

    // These entries carry no editing code: each sends the name of a slot to the focused widget
    // through editFocused().
    addMenu(QStringLiteral("&Szerkesztés"), "mnuSzerkesztes", {
        {nullptr, "EditCut1", "Kivág", {QKeySequence("Ctrl+X")}, {}, "kivag", [this] { editFocused("cut"); }},
        {nullptr, "EditCopy1", "Másol", {QKeySequence("Ctrl+C")}, {}, "masol", [this] { editFocused("copy"); }},
        {nullptr, "EditPaste1", "Beilleszt", {QKeySequence("Ctrl+V")}, {}, "beilleszt",
         [this] { editFocused("paste"); }},
        ActionSeparator(),
        {nullptr, "EditSelectAll1", "Mindet kijelöl", {QKeySequence("Ctrl+A")}, {}, "mindet_kijelol",
         [this] { editFocused("selectAll"); }},
        ActionSeparator(),
        {nullptr, "EditUndo1", "Visszavon", {QKeySequence("Ctrl+Z")}, {}, "visszavon",
         [this] { editFocused("undo"); }},
    });

    // A master-data browser opened for browsing; its result is not needed.
    const auto browse = [this](int (*showBrowser)(int, bool, QWidget *)) -> Handler {
        // The browsers share one static signature, so a plain function pointer is enough to open
        // any of them. newVehicle() calls the brand browser with true instead and uses the key it
        // returns.
        return [this, showBrowser] { showBrowser(-1, false, this); };
    };
    addMenu(QStringLiteral("&Törzsadatok"), "mnuTorzsadatok", {
        {nullptr, "aTorzsMarka", "Márkák", {}, {}, "marka", browse(&Tfrm_TorzsMarka::ShowBrowser)},
        {nullptr, "aTorzsUzemanyag", "Üzemanyag", {}, {}, "uzemanyag", browse(&Tfrm_TorzsUzemanyag::ShowBrowser)},
        {nullptr, "aTorzsNavAr", "NAV üzemanyagárak", {}, {}, "uzemanyag", browse(&Tfrm_TorzsNavAr::ShowBrowser)},
        {nullptr, "aTorzsNavNorma", "NAV fogyasztási normák", {}, {}, "uzemanyag",
         browse(&Tfrm_TorzsNavNorma::ShowBrowser)},
        {nullptr, "aTorzsKotelezo", "Kötelező tételek", {}, {}, "kotelezo",
         browse(&Tfrm_TorzsKotelezo::ShowBrowser)},
        {nullptr, "aJarmuTipus", "Jármű típusok", {}, {}, "jarmutipus", browse(&Tfrm_TorzsGkTipus::ShowBrowser)},
        {nullptr, "aTankolokartya", "Tankolókártyák", {}, {}, "uzemanyag",
         browse(&Tfrm_Tankolokartyak::ShowBrowser)},
        ActionSeparator(),
        {nullptr, "aTorzsSzerviz", "Szervizek", {}, {}, "szerviz", browse(&Tfrm_TorzsSzerviz::ShowBrowser)},
        ActionSeparator(),
        {nullptr, "aTorzsMuvelet", "Műveletek", {}, {}, "muvelet", browse(&Tfrm_TorzsMuvelet::ShowBrowser)},
        ActionSeparator(),
        {nullptr, "aTorzsDolgozo", "Dolgozók", {}, {}, "dolgozo", browse(&Tfrm_TorzsDolgozo::ShowBrowser)},
        {nullptr, "aTorzsUgyfel", "Üzembentartók", {}, {}, "ugyfel", browse(&Tfrm_UgyfelValaszt::ShowBrowser)},
    });

    // Reports from here are previews of all vehicles.
    addMenu(QStringLiteral("&Nyomtatás"), "mnuNyomtatas", {
        {nullptr, "aNyomFlottix", "Jármű adatlap", {}, {}, "nyomtat",
         [this] { TqrFlottix::ShowReport(-1, false, this); }},
        ActionSeparator(),
        {nullptr, "aNyomTankolas", "Tankolások", {}, {}, "lista", [this] { TqrFogyaszt::Run(-1, false, this); }},
        {nullptr, "aNyomJavit", "Javítások", {}, {}, "lista", [this] { TqrJavit::Run(-1, false, this); }},
        {nullptr, "aNyomAutopalya", "Autópálya díjak", {}, {}, "lista",
         [this] { TqrAutopalya::Run(-1, false, this); }},
        {nullptr, "aNyomEgyebKoltseg", "Egyéb költségek", {}, {}, "lista",
         [this] { TqrEgyeb::Run(-1, false, this); }},
        ActionSeparator(),
        {nullptr, "aNyomKotelezo", "Kötelező...", {}, {}, "lista",
         [this] { TqrKotelezo::ShowReport(-1, false, this); }},
        {nullptr, "aNyomKotelezoL", "Kötelező lista", {}, {}, "lista",
         [this] { TqrKotelezoL::Run(-1, false, this); }},
        {nullptr, "aNyomKotelezoLejar", "Kötelező tételek lejárata", {}, {}, "lista",
         [this] { TqrKotelezoLejar::ShowReport(false, this); }},
        ActionSeparator(),
        {nullptr, "aNyomSzerviz", "Szerviz", {}, {}, "lista", [this] { TqrSzerviz::ShowReport(-1, false, this); }},
        {nullptr, "aNyomSzervizL", "Szerviz lista", {}, {}, "lista", [this] { TqrSzervizL::Run(-1, false, this); }},
        {nullptr, "aNyomSzervizLejar", "Szerviz tételek lejárata", {}, {}, "lista",
         [this] { TqrSzervizLejar::ShowReport(false, this); }},
        ActionSeparator(),
        {nullptr, "aNyomUtNyilvDolg", "Útnyilvántartás gk.vezetőnként", {}, {}, "lista",
         [this] { TqrUtnyilv3::Run(-1, false, this); }},
        {nullptr, "aNyomUtNyilvHavi", "Útnyilvántartás havi", {}, {}, "lista",
         [this] { TqrUtnyilvHavi::Run(-1, false, this); }},
        ActionSeparator(),
        {nullptr, "aNyomOsszes", "Mibe került...", {}, "Mibe került", "lista",
         [this] { ShowTotalsReport(-1, false, this); }},
    });

    // The entries wrapped in adminOnly() answer a user without the right with NoRight. Archiving
    // and maintenance are not wrapped and run for any user.
    addMenu(QStringLiteral("&Rendszer"), "mnuRendszer", {
        {nullptr, "aRendszerReg", "Felhasználói adatok", {}, {}, "felhasznaloi_adatok",
         adminOnly([this] { showOwnerData(); })},
        ActionSeparator(),
        {nullptr, "aRendszerFelhasznalo", "Felhasználók", {}, {}, "felhasznalok",
         adminOnly([this] { ShowUsers(Database::Default(), this); })},
        {nullptr, "aRendszerSQL", "Szabad lekérdezés", {}, {}, "sql",
         adminOnly([this] { ShowSqlConsole(this); })},
        ActionSeparator(),
        {nullptr, "aRendszerArchival", "Adatbázis archiválása", {}, {}, "archival",
         [this] { ArchiveDatabase(this); }},
        {nullptr, "aRendszerVisszatolt", "Visszatöltés archívumból", {}, {}, "visszatolt",
         adminOnly([this] { restoreDatabase(); })},
        {nullptr, "aKarbantart", "Adatbázis karbantartás", {}, {}, "karbantart",
         [this] { LaunchMaintenance(this); }},
        ActionSeparator(),
        {&m_aRendszerBeallit, "aRendszerBeallit", "Beállítások", {}, {}, "beallit",
         adminOnly([this] { showSettings(); })},
    });

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Ablak"));
    m_windowMenu->setObjectName(QStringLiteral("mnuAblak"));
    // The list is kept in a member because updateWindowMenu() switches these entries on and off
    // with the number of open cards.
    m_windowActions = createCommandTable({
        {nullptr, "WindowCascade1", "Minden látszik", {}, {}, "ablak_cascade",
         [this] { m_mdiArea->cascadeSubWindows(); }},
        {nullptr, "WindowTileHorizontal1", "Egymás felett", {}, {}, "ablak_tile_h",
         [this] { tileCards(Qt::Vertical); }},
        {nullptr, "WindowTileVertical1", "Egymás mellett", {}, {}, "ablak_tile_v",
         [this] { tileCards(Qt::Horizontal); }},
        ActionSeparator(),
        {nullptr, "WindowClose1", "Bezár", {}, {}, "ablak_bezar", [this] { m_mdiArea->closeActiveSubWindow(); }},
        ActionSeparator(),  // the open cards follow it
    });
    AddActions(m_windowMenu, m_windowActions);
    // The null entries stand for separators. AddActions() needs them, but updateWindowMenu() calls
    // setEnabled() on each entry that stays in the list, so they are dropped only after the menu
    // is filled.
    m_windowActions.removeAll(nullptr);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &Tfrm_Main::updateWindowMenu);
    // The card entries are rebuilt both when the menu opens, to pick up changed window titles, and
    // when another card becomes active, to move the check mark.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Tfrm_Main::updateWindowMenu);
    // With no card open yet, this first call disables the window commands.
    updateWindowMenu();

    addMenu(QStringLiteral("&Súgó"), "mnuSugo", {
        {nullptr, "aSugoSugo", "Súgó", {QKeySequence(Qt::Key_F1)}, {}, "sugo",
         [] { ShellOpen(WebBaseAddress() + "prgdocs/index.php?prg=18"); }},
        ActionSeparator(),
        {&m_aSugoHonlap, "aSugoHonlap", "Honlapom", {}, "Brimsol honlapja", "honlap",
         [] { ShellOpen(WebBaseAddress()); }},
        {nullptr, "aSugoLevel", "E-Mail", {}, "Levélküldés Brimsolnak", "email",
         [] { ShellOpen("mailto:" + MakerMailAddress() + "?subject=Flottix program"); }},
        {&m_aSugoUjdonsag, "aSugoUjdonsag", "További programok", {}, "Brimsol további programjai",
         "tovabbi_programok", [this] { ShowProgramCatalogue(this); }},
        ActionSeparator(),
        {nullptr, "aSugoNevjegy", "Névjegy", {}, {}, "nevjegy", [this] { showAbout(); }},
    });

    // Tool-bar-only commands: the window's own actions keep their shortcuts.
    createCommandTable({
        {&m_aBetuNovel, "aBetuNovel", "Nagyít", {QKeySequence(Qt::Key_F11)}, "Betűméret növelése", "nagyit",
         [this] { changeFontSize(+1); }},
        {&m_aBetuCsokkent, "aBetuCsokkent", "Kicsinyít", {QKeySequence(Qt::Key_F12)}, "Betűméret csökkentése",
         "kicsinyit", [this] { changeFontSize(-1); }},
    });
}

// Turns a table into actions of this window, with null entries in the returned list where the
// table has separators. The window shortcut context ties the keys to this window: F11, for
// example, does not change the font size while a modal dialog is active.
QList<QAction *> Tfrm_Main::createCommandTable(const QList<ActionDef> &table)
{
    // A command without a hint shows its caption in the status bar.
    return CreateActions(this, table, Qt::WindowShortcut, ActionTips::HintOrCaption);
}

// Needs the members filled by createCommands(); a nullptr in the list makes a separator.
void Tfrm_Main::createToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Eszköztár"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    AddActions(m_toolBar, {m_aJarmuUj, m_aJarmuSzerkeszt, nullptr, m_aLejaro, m_aAttekintes, nullptr, m_aBetuNovel,
                           m_aBetuCsokkent, m_aRendszerBeallit, nullptr, m_aSugoHonlap, m_aSugoUjdonsag, nullptr,
                           m_aJarmuBezar});
    for (QAction *action : m_toolBar->actions()) {
        // The widget of a separator is no QToolButton, so the cast yields null and the separator
        // keeps its own size.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action))) {
            button->setAutoRaise(true);
            button->setMinimumSize(107, 36);
        }
    }
}

// Three labels of fixed width form the panels. The middle one, index 1, shows the hints that
// event() receives and that statusHint() reads back.
void Tfrm_Main::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[3] = {200, 250, 50};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_statusPanels[i]->setFixedWidth(widths[i]);
        m_statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(m_statusPanels[i]);
    }
}

// Searches the direct children only, so an action of the same name inside a card is not returned.
// The result is null when no action has the name.
QAction *Tfrm_Main::command(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QString Tfrm_Main::statusHint() const
{
    return m_statusPanels[1]->text();
}

// Takes status tips away from QMainWindow, which would show them as a temporary message of the
// status bar and hide the panels while it lasts. Returning true ends the handling here.
bool Tfrm_Main::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // An empty hint clears the middle panel, any other shows there.
        m_statusPanels[1]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// The close is put off to the next turn of the event loop, so the window does not close in the
// middle of its own activation. closeEvent() then finds m_startFailed set and accepts without
// saving anything.
void Tfrm_Main::changeEvent(QEvent *event)
{
    // A window whose start failed closes itself as soon as it is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_startFailed)
        QTimer::singleShot(0, this, &QWidget::close);
    QMainWindow::changeEvent(event);
}

// Refusing the event keeps the program running. After a normal start the order is fixed: the cards
// close and save, their objects are deleted, the connection closes, and the configuration is
// written. A failed start skips all of this, so it cannot overwrite the stored settings.
void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    if (!m_startFailed) {
        // A dialog still open (a card's record editor, where an error can ask for the
        // maintenance tool) ends first: closing now would destroy it and its card under
        // it, with what the user typed there.
        if (QApplication::activeModalWidget()) {
            event->ignore();
            return;
        }
        // Guarded pointers, because closing a card may already destroy it: such an entry becomes
        // null, and deleting null does nothing.
        QList<QPointer<QMdiSubWindow>> cards;
        for (QMdiSubWindow *card : m_mdiArea->subWindowList())
            cards.append(card);
        m_mdiArea->closeAllSubWindows();
        // A card whose data could not be saved stays open, and so does the program:
        // nothing is written and the database stays open for the user's next try.
        if (!m_mdiArea->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
        // The closed cards would go at the next turn of the event loop; their tables
        // go now, before the connection they read through.
        for (const QPointer<QMdiSubWindow> &card : std::as_const(cards))
            delete card.data();
        Database::Close();
        // The result names what could not be written and is empty on success. A failure is
        // reported but does not hold up the closing. The geometry passed is that of the whole
        // frame, as showMain() expects it at the next start.
        const QString notWritten = WriteConfig(FrameGeometryOf(this));
        if (!notWritten.isEmpty())
            ShowError(
                QStringLiteral("A program beállításai nem menthetők, a következő indítás a korábbiakkal "
                               "dolgozik.\n")
                    + notWritten,
                this);
        // A further close event finds the flag set and is accepted without running this block
        // again.
        m_startFailed = true;  // nothing is written twice
    }
    event->accept();
}

void Tfrm_Main::SetTitleOwner(const QString &owner)
{
    setWindowTitle("Flottix: [" + owner + "]");
}

// Needs an open database. It runs after the login, after the owner's data change and after a
// restore, which may bring another owner's name.
void Tfrm_Main::LoadOwnerTitle()
{
    SetTitleOwner(ReadOwnerName(Database::Default()));
}

// Does nothing after a failed start, so neither the window nor the timers come to life. Otherwise
// it places the window, shows it, starts the timers and fills the overview last.
void Tfrm_Main::showMain()
{
    if (m_startFailed)
        return;
    const AppState &g = G();
    // "Bal", "Felul", "Szeles" and "Magas" are the whole frame's; a full-screen
    // start fits the whole frame into the work area, status bar included.
    QRect frame = g.WorkArea;
    // The saved geometry is used when a full-screen start is off, and also when the work area is
    // empty and gives nothing to fill. Clamping brings back a window saved on a larger or since
    // removed screen.
    if (!g.FullScreenStart || frame.isEmpty())
        frame = ClampToWorkArea(g.MainGeometry.x(), g.MainGeometry.y(), g.MainGeometry.width(),
                                g.MainGeometry.height(), g.WorkArea);
    PlaceFrame(this, frame, [this] { updateCardHeight(); });

    show();
    // Showing the window lays out the menu, tool and status bars, so their heights are final only
    // now. The start-up warning may open a card two seconds later and needs the result.
    updateCardHeight();
    if (g.StartupWarning)
        m_timer1.start();
    ApplyFontSize(this, g.FontSize);
    m_timerHirek.start();

    auto *splash = new Tfrm_Splash(this);
    splash->start();
    // Read once the window and the splash are on the screen: showing the splash runs
    // the event loop, which would read it before they are drawn.
    if (m_overview)
        m_overview->refresh();
}

// Computes the height that addVehicleCard() gives to a new card. For a window 1000 high with bars
// of 24, 40 and 22, it is 1000 - 24 - 40 - 22 - 40 = 874.
void Tfrm_Main::updateCardHeight()
{
    G().CardHeight = height() - menuBar()->height() - m_toolBar->height() - statusBar()->height() - 40;
}

// Moves the size by one step whatever the amount of delta, and only its sign counts. From 9 one
// step is possible either way; at 10 growing stops, and at 8 shrinking does.
void Tfrm_Main::changeFontSize(int delta)
{
    AppState &g = G();
    if (delta > 0 && g.FontSize >= 10)
        return;
    if (delta < 0 && g.FontSize <= 8)
        return;
    g.FontSize += delta > 0 ? 1 : -1;
    ApplyFontSize(this, g.FontSize);
    // A card took FontSize for itself when it was shown; it gets the new size too.
    for (QMdiSubWindow *card : m_mdiArea->subWindowList()) {
        // The frame window and the card inside it are set separately, since the card has a font of
        // its own.
        ApplyFontSize(card, g.FontSize);
        ApplyFontSize(card->widget(), g.FontSize);
    }
}

// Qt::Vertical puts the cards under each other, Qt::Horizontal side by side. Minimised and hidden
// cards are left out, and the early return for an empty list also keeps the divisions below from
// dividing by zero.
void Tfrm_Main::tileCards(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> cards = m_mdiArea->subWindowList();
    QList<QMdiSubWindow *> visible;
    for (QMdiSubWindow *card : cards) {
        if (!card->isMinimized() && card->isVisible())
            visible << card;
    }
    if (visible.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(visible.size());
    for (int i = 0; i < n; ++i) {
        // A maximised card has to return to its normal state first, or the geometry set below
        // would not take effect as its tile.
        visible[i]->showNormal();
        if (orientation == Qt::Vertical) {
            // Integer division may leave a thin strip free at the end: three cards in a height of
            // 800 get 266 each, at 0, 266 and 532, and 2 pixels remain.
            const int h = area.height() / n;
            visible[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            visible[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

// Calls the slot by name, so it works for any widget that has one, such as a line edit or a text
// edit. Without a focused widget, or with one that lacks the slot, nothing is changed.
void Tfrm_Main::editFocused(const char *slot)
{
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

// Runs again and again, so it first removes the card entries of the previous run and then adds one
// for each open card. The cardEntry property tells them from the fixed commands.
void Tfrm_Main::updateWindowMenu()
{
    const QList<QMdiSubWindow *> cards = m_mdiArea->subWindowList();
    for (QAction *action : std::as_const(m_windowActions))
        action->setEnabled(!cards.isEmpty());

    // The open cards follow the last separator.
    const QList<QAction *> items = m_windowMenu->actions();
    for (QAction *item : items) {
        if (item->property("cardEntry").toBool()) {
            m_windowMenu->removeAction(item);
            // Deleted later, not at once: choosing an entry activates its card, which leads back
            // here while that entry is still sending its signal.
            item->deleteLater();
        }
    }
    int number = 1;
    for (QMdiSubWindow *card : cards) {
        // The number doubles as the access key: the first card reads "&1" and its title, and is
        // reached with 1.
        QAction *entry = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(card->windowTitle()));
        entry->setProperty("cardEntry", true);
        entry->setCheckable(true);
        entry->setChecked(card == m_mdiArea->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, card] { m_mdiArea->setActiveSubWindow(card); });
    }
}

// Windows whose widget is no Tfrm_Jarmu are passed over. The window argument may be null and is
// written only when a card is found, so callers set it to nullptr beforehand.
Tfrm_Jarmu *Tfrm_Main::findVehicleCard(int vehicle, QMdiSubWindow **window) const
{
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        auto *card = qobject_cast<Tfrm_Jarmu *>(sub->widget());
        if (card && card->vehicleKey() == vehicle) {
            if (window)
                *window = sub;
            return card;
        }
    }
    return nullptr;
}

// Always makes a new card without looking for an open one; OpenVehicleCard() does that search
// first.
Tfrm_Jarmu *Tfrm_Main::addVehicleCard(int vehicle, bool isNew)
{
    // Held by the smart pointer while it is bound, so an exception there frees it. From
    // addSubWindow() on, the MDI window owns the card.
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle, isNew);
    Tfrm_Jarmu *shown = card.get();
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(card.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // At least 685 wide: a width of 600 is raised, one of 900 stays. The height is CardHeight, or
    // the window's own while updateCardHeight() has not yet given a positive value.
    sub->resize(qMax(sub->width(), 685), G().CardHeight > 0 ? G().CardHeight : sub->height());
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    if (m_overview) {
        // The overview follows both edits in the card and its end. Since the window is deleted on
        // close, its destroyed signal arrives after the card has closed.
        connect(shown, &Tfrm_Jarmu::recordsChanged, m_overview, &Tfrm_Attekintes::refresh);
        connect(sub, &QObject::destroyed, m_overview, &Tfrm_Attekintes::refresh);
    }
    return shown;
}

// With the setting off, the command is hidden and m_overview stays null, which is why the other
// methods test it before use.
void Tfrm_Main::createOverview()
{
    if (!OverviewShownSetting()) {
        m_aAttekintes->setVisible(false);
        return;
    }
    // A plain child of the viewport, not an MDI window: it does not appear in subWindowList(), so
    // tiling, the window menu and the check for unsaved cards at closing leave it out.
    m_overview = new Tfrm_Attekintes(m_mdiArea->viewport());
    connect(m_overview, &Tfrm_Attekintes::openCard, this, &Tfrm_Main::openCardOnRecord);
    m_overview->show();
}

// The overview lies behind the cards and cannot be activated like one. A maximised card would
// cover it fully, so such cards return to their normal size.
void Tfrm_Main::showOverview()
{
    if (!m_overview)
        return;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (sub->isMaximized())
            sub->showNormal();
    }
    m_overview->refresh();
}

// Refreshes only when the import reports true; a cancelled one leaves the overview as it is.
void Tfrm_Main::importStatement()
{
    if (Tfrm_TankImport::Run(this) && m_overview)
        m_overview->refresh();
}

// The list of imports can also undo them, and its result is not examined here, so the overview is
// read again after each visit.
void Tfrm_Main::showImports()
{
    Tfrm_Importalasok::Run(this);
    if (m_overview)
        m_overview->refresh();
}

// Opened from a row of the overview. The card is looked up again because OpenVehicleCard() returns
// nothing, and the record is shown only if a card is found.
void Tfrm_Main::openCardOnRecord(int vehicle, int tab, qint64 key)
{
    OpenVehicleCard(vehicle);
    if (Tfrm_Jarmu *card = findVehicleCard(vehicle))
        card->showRecord(tab, key);
}

// Keeps to one card per vehicle: an open card is restored and activated, otherwise a new one is
// added. Vehicle -1 means no choice and opens nothing. A negative tab leaves the current page, so
// for an open card on page 2 a call with tab -1 stays there, while tab 0 goes to the first page.
void Tfrm_Main::OpenVehicleCard(int vehicle, int tab)
{
    if (vehicle == -1)
        return;
    QMdiSubWindow *open = nullptr;
    Tfrm_Jarmu *card = findVehicleCard(vehicle, &open);
    if (card) {
        open->showNormal();
        m_mdiArea->setActiveSubWindow(open);
    } else {
        card = addVehicleCard(vehicle, false);
    }
    if (tab >= 0)
        card->tabs()->setCurrentIndex(tab);
}

void Tfrm_Main::closeVehicleCard(int vehicle)
{
    QMdiSubWindow *open = nullptr;
    if (Tfrm_Jarmu *card = findVehicleCard(vehicle, &open)) {
        // The changes must be dropped before closing, since a closing card saves what was typed.
        // Nothing happens when the vehicle has no open card.
        card->discardChanges();
        open->close();
    }
}

// A new vehicle needs a brand first; -1 from the browser means none was chosen, and nothing is
// created. The value returned by CreateVehicle() becomes the key of the card, which is marked as
// new.
void Tfrm_Main::newVehicle()
{
    const int brand = Tfrm_TorzsMarka::ShowBrowser(-1, true, this);
    if (brand == -1)
        return;
    addVehicleCard(CreateVehicle(Database::Default(), brand), true);
}

void Tfrm_Main::showAbout()
{
    Tfrm_Nevjegy about(this);
    about.exec();
}

void Tfrm_Main::showSettings()
{
    Tfrm_Beallit settings(Database::Default(), this);
    // New thresholds show at once.
    if (settings.exec() == QDialog::Accepted && m_overview)
        m_overview->refresh();
}

void Tfrm_Main::showOwnerData()
{
    Tfrm_Reg owner(Database::Default(), this);
    // The title follows the signal while the dialog is still open, without waiting for exec() to
    // return.
    connect(&owner, &Tfrm_Reg::ownerChanged, this, &Tfrm_Main::LoadOwnerTitle);
    owner.exec();
}

// The database must be closed while it is replaced, so RestoreDatabase() gets a callback that
// releases it. The callback returns false, with the connection untouched, when a card stays open
// because it could not save.
void Tfrm_Main::restoreDatabase()
{
    bool released = false;
    RestoreDatabase(this, [this, &released] {
        // The cards go first, saving what was typed; one that cannot save keeps the
        // database as it is.
        m_mdiArea->closeAllSubWindows();
        if (!m_mdiArea->subWindowList().isEmpty())
            return false;
        Database::Close();
        released = true;
        return true;
    });
    // Only a connection that the callback closed is opened again, whether or not the restore then
    // succeeded. The title is read anew because the restored data may name another owner.
    if (released) {
        Database::Open(G().databaseLocation());
        LoadOwnerTitle();
    }
}
