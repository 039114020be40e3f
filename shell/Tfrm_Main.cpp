#include "Tfrm_Main.h"

#include "Config.h"
#include "Database.h"
#include "ErrorHandler.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "GridUtils.h"
#include "Messages.h"
#include "OwnerData.h"
#include "Placement.h"
#include "ShellOpen.h"
#include "Tfrm_Beallit.h"
#include "Tfrm_Jarmu.h"
#include "Tfrm_JarmuValaszt.h"
#include "VehicleStore.h"
#include "Tfrm_Felhasznalo.h"
#include "Tfrm_Login.h"
#include "Tfrm_Nevjegy.h"
#include "Tfrm_Reg.h"
#include "Tfrm_Splash.h"
#include "Tfrm_TorzsDolgozo.h"
#include "Tfrm_TorzsGkTipus.h"
#include "Tfrm_TorzsKotelezo.h"
#include "Tfrm_TorzsMarka.h"
#include "Tfrm_TorzsMuvelet.h"
#include "Tfrm_TorzsSzerviz.h"
#include "Tfrm_TorzsUzemanyag.h"
#include "Tfrm_UgyfelValaszt.h"
#include "Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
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
    setWindowIcon(QIcon(QStringLiteral(":/flottix.svg")));

    // Errors that no window handles end here from now on.
    SetAppErrorHandler(HandleAppError);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);
    createCommands();
    createToolBar();
    createStatusBar();

    // A Flottix.ini next to the program makes it a self-contained installation.
    const QString localIni = G().ProgramFolder + "/Flottix.ini";
    if (QFileInfo::exists(localIni))
        G().IniFileName = localIni;

    openDatabase();

    // Hints go to the middle status panel (see event()); hint windows are light orange.
    QPalette tipPalette = QToolTip::palette();
    tipPalette.setColor(QPalette::ToolTipBase, HintColor);
    tipPalette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tipPalette);

    m_timer1.setSingleShot(true);
    m_timer1.setInterval(2000);
    m_timerHirek.setSingleShot(true);
    m_timerHirek.setInterval(10000);
    // The start-up expiry warning and the news check come with their windows; until
    // then the timers fire once and stop.
    connect(&m_timer1, &QTimer::timeout, this, [this] { m_timer1.stop(); });
    connect(&m_timerHirek, &QTimer::timeout, this, [this] { m_timerHirek.stop(); });
}

Tfrm_Main::~Tfrm_Main()
{
    SetAppErrorHandler(nullptr);
    Database::Close();
}

void Tfrm_Main::openDatabase()
{
    const auto fail = [this](const QString &text) {
        ShowError(text);
        m_startFailed = true;
    };
    try {
        // The first start of an installation creates its default database here.
        ReadConfig();
        m_startFailed = false;
        Database::Close();
        Database::Open(G().DatabaseFolder);
    } catch (const DbError &error) {
        if (error.kind() == DbError::Kind::DriverMissing)
            fail(QStringLiteral("Adatbázis megnyitása sikertelen\r\nTelepítse a Qt SQLite adatbázis-meghajtóját "
                                "(Debian csomag: libqt6sql6-sqlite), majd indítsa újra a programot."));
        else
            fail("Adatbázis megnyitása sikertelen\r\n" + error.message());
        return;
    }

    try {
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

QAction *Tfrm_Main::addCommand(QMenu *menu, const QString &name, const QString &caption,
                               const QString &icon, Handler handler, const QString &hint,
                               const QKeySequence &key)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!icon.isEmpty())
        action->setIcon(QIcon(":/icons/" + icon + ".svg"));
    const QString tip = hint.isEmpty() ? caption : hint;
    action->setStatusTip(tip);
    action->setToolTip(tip);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (handler) {
        connect(action, &QAction::triggered, this, [this, name, handler] {
            RecordAction(objectName(), name);
            RunGuarded(handler);
        });
    } else {
        // Its window is not part of this version yet.
        action->setEnabled(false);
    }
    if (menu)
        menu->addAction(action);
    else
        addAction(action);  // tool-bar-only commands keep their shortcuts
    return action;
}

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

void Tfrm_Main::createCommands()
{
    // Every menu opens with Alt and the first letter of its caption.
    QMenuBar *bar = menuBar();

    QMenu *jarmu = bar->addMenu(QStringLiteral("&Jármű"));
    jarmu->setObjectName(QStringLiteral("mnuJarmu"));
    addCommand(jarmu, "aJarmuUj", "Új jármű", "jarmu_uj", [this] { newVehicle(); });
    addCommand(jarmu, "aJarmuSzerkeszt", "Megnyit", "megnyit",
               [this] { OpenVehicleCard(PickVehicle(this, [this](int key) { closeVehicleCard(key); })); },
               "Jármű megnyitása");
    jarmu->addSeparator();
    addCommand(jarmu, "aLejaro", "Lejáró...", "lejaro", nullptr, "Lejáró tételek");
    jarmu->addSeparator();
    addCommand(jarmu, "aJarmuBezar", "Bezár", "bezar", [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("&Szerkesztés"));
    edit->setObjectName(QStringLiteral("mnuSzerkesztes"));
    addCommand(edit, "EditCut1", "Kivág", "kivag", [this] { editFocused("cut"); }, {}, QKeySequence("Ctrl+X"));
    addCommand(edit, "EditCopy1", "Másol", "masol", [this] { editFocused("copy"); }, {}, QKeySequence("Ctrl+C"));
    addCommand(edit, "EditPaste1", "Beilleszt", "beilleszt", [this] { editFocused("paste"); }, {},
               QKeySequence("Ctrl+V"));
    edit->addSeparator();
    addCommand(edit, "EditSelectAll1", "Mindet kijelöl", "mindet_kijelol", [this] { editFocused("selectAll"); },
               {}, QKeySequence("Ctrl+A"));
    edit->addSeparator();
    addCommand(edit, "EditUndo1", "Visszavon", "visszavon", [this] { editFocused("undo"); }, {},
               QKeySequence("Ctrl+Z"));

    // A master-data browser opened for browsing; its result is not needed.
    const auto browse = [this](int (*showBrowser)(int, bool, QWidget *)) -> Handler {
        return [this, showBrowser] { showBrowser(-1, false, this); };
    };
    QMenu *torzs = bar->addMenu(QStringLiteral("&Törzsadatok"));
    torzs->setObjectName(QStringLiteral("mnuTorzsadatok"));
    addCommand(torzs, "aTorzsMarka", "Márkák", "marka", browse(&Tfrm_TorzsMarka::ShowBrowser));
    addCommand(torzs, "aTorzsUzemanyag", "Üzemanyag", "uzemanyag", browse(&Tfrm_TorzsUzemanyag::ShowBrowser));
    addCommand(torzs, "aTorzsKotelezo", "Kötelező tételek", "kotelezo", browse(&Tfrm_TorzsKotelezo::ShowBrowser));
    addCommand(torzs, "aJarmuTipus", "Jármű típusok", "jarmutipus", browse(&Tfrm_TorzsGkTipus::ShowBrowser));
    torzs->addSeparator();
    addCommand(torzs, "aTorzsSzerviz", "Szervizek", "szerviz", browse(&Tfrm_TorzsSzerviz::ShowBrowser));
    torzs->addSeparator();
    addCommand(torzs, "aTorzsMuvelet", "Műveletek", "muvelet", browse(&Tfrm_TorzsMuvelet::ShowBrowser));
    torzs->addSeparator();
    addCommand(torzs, "aTorzsDolgozo", "Dolgozók", "dolgozo", browse(&Tfrm_TorzsDolgozo::ShowBrowser));
    addCommand(torzs, "aTorzsUgyfel", "Üzembentartók", "ugyfel", browse(&Tfrm_UgyfelValaszt::ShowBrowser));

    QMenu *nyom = bar->addMenu(QStringLiteral("&Nyomtatás"));
    nyom->setObjectName(QStringLiteral("mnuNyomtatas"));
    addCommand(nyom, "aNyomFlottix", "Jármű adatlap", "nyomtat", nullptr);
    nyom->addSeparator();
    addCommand(nyom, "aNyomTankolas", "Tankolások", "lista", nullptr);
    addCommand(nyom, "aNyomJavit", "Javítások", "lista", nullptr);
    addCommand(nyom, "aNyomAutopalya", "Autópálya díjak", "lista", nullptr);
    addCommand(nyom, "aNyomEgyebKoltseg", "Egyéb költségek", "lista", nullptr);
    nyom->addSeparator();
    addCommand(nyom, "aNyomKotelezo", "Kötelező...", "lista", nullptr);
    addCommand(nyom, "aNyomKotelezoL", "Kötelező lista", "lista", nullptr);
    addCommand(nyom, "aNyomKotelezoLejar", "Kötelező tételek lejárata", "lista", nullptr);
    nyom->addSeparator();
    addCommand(nyom, "aNyomSzerviz", "Szerviz", "lista", nullptr);
    addCommand(nyom, "aNyomSzervizL", "Szerviz lista", "lista", nullptr);
    addCommand(nyom, "aNyomSzervizLejar", "Szerviz tételek lejárata", "lista", nullptr);
    nyom->addSeparator();
    addCommand(nyom, "aNyomUtNyilvDolg", "Útnyilvántartás gk.vezetőnként", "lista", nullptr);
    nyom->addSeparator();
    addCommand(nyom, "aNyomOsszes", "Mibe került...", "lista", nullptr, "Mibe került");

    QMenu *rendszer = bar->addMenu(QStringLiteral("&Rendszer"));
    rendszer->setObjectName(QStringLiteral("mnuRendszer"));
    addCommand(rendszer, "aRendszerReg", "Felhasználói adatok", "felhasznaloi_adatok",
               adminOnly([this] { showOwnerData(); }));
    rendszer->addSeparator();
    addCommand(rendszer, "aRendszerFelhasznalo", "Felhasználók", "felhasznalok",
               adminOnly([this] { ShowUsers(Database::Default(), this); }));
    // The SQL console, the archive and the maintenance tool come with their windows;
    // until then their commands stay disabled.
    addCommand(rendszer, "aRendszerSQL", "Szabad lekérdezés", "sql", nullptr);
    rendszer->addSeparator();
    addCommand(rendszer, "aRendszerArchival", "Adatbázis archiválása", "archival", nullptr);
    addCommand(rendszer, "aKarbantart", "Adatbázis karbantartás", "karbantart", nullptr);
    rendszer->addSeparator();
    addCommand(rendszer, "aRendszerBeallit", "Beállítások", "beallit", adminOnly([this] { showSettings(); }));

    m_windowMenu = bar->addMenu(QStringLiteral("&Ablak"));
    m_windowMenu->setObjectName(QStringLiteral("mnuAblak"));
    m_windowActions << addCommand(m_windowMenu, "WindowCascade1", "Minden látszik", "ablak_cascade",
                                  [this] { m_mdiArea->cascadeSubWindows(); });
    m_windowActions << addCommand(m_windowMenu, "WindowTileHorizontal1", "Egymás felett", "ablak_tile_h",
                                  [this] { tileCards(Qt::Vertical); });
    m_windowActions << addCommand(m_windowMenu, "WindowTileVertical1", "Egymás mellett", "ablak_tile_v",
                                  [this] { tileCards(Qt::Horizontal); });
    m_windowMenu->addSeparator();
    m_windowActions << addCommand(m_windowMenu, "WindowClose1", "Bezár", "ablak_bezar",
                                  [this] { m_mdiArea->closeActiveSubWindow(); });
    m_windowMenu->addSeparator();
    connect(m_windowMenu, &QMenu::aboutToShow, this, &Tfrm_Main::updateWindowMenu);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Tfrm_Main::updateWindowMenu);
    updateWindowMenu();

    QMenu *sugo = bar->addMenu(QStringLiteral("&Súgó"));
    sugo->setObjectName(QStringLiteral("mnuSugo"));
    addCommand(sugo, "aSugoSugo", "Súgó", "sugo",
               [] { ShellOpen(WebBaseAddress() + "prgdocs/index.php?prg=18"); }, {}, QKeySequence(Qt::Key_F1));
    sugo->addSeparator();
    addCommand(sugo, "aSugoHonlap", "Honlapom", "honlap", [] { ShellOpen(WebBaseAddress()); },
               "Brimsol honlapja");
    addCommand(sugo, "aSugoLevel", "E-Mail", "email",
               [] { ShellOpen("mailto:" + MakerMailAddress() + "?subject=Flottix program"); },
               "Levélküldés Brimsolnak");
    addCommand(sugo, "aSugoUjdonsag", "További programok", "tovabbi_programok", nullptr,
               "Brimsol további programjai");
    sugo->addSeparator();
    addCommand(sugo, "aSugoNevjegy", "Névjegy", "nevjegy", [this] { showAbout(); });

    addCommand(nullptr, "aBetuNovel", "Nagyít", "nagyit", [this] { changeFontSize(+1); },
               "Betűméret növelése", QKeySequence(Qt::Key_F11));
    addCommand(nullptr, "aBetuCsokkent", "Kicsinyít", "kicsinyit", [this] { changeFontSize(-1); },
               "Betűméret csökkentése", QKeySequence(Qt::Key_F12));
}

void Tfrm_Main::createToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Eszköztár"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    const QStringList order = {"aJarmuUj", "aJarmuSzerkeszt", "-", "aLejaro", "-", "aBetuNovel",
                               "aBetuCsokkent", "aRendszerBeallit", "-", "aSugoHonlap", "aSugoUjdonsag",
                               "-", "aJarmuBezar"};
    for (const QString &name : order) {
        if (name == "-") {
            m_toolBar->addSeparator();
            continue;
        }
        m_toolBar->addAction(command(name));
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(command(name)))) {
            button->setAutoRaise(true);
            button->setMinimumSize(107, 36);
        }
    }
}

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

QAction *Tfrm_Main::command(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QString Tfrm_Main::statusHint() const
{
    return m_statusPanels[1]->text();
}

bool Tfrm_Main::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // An empty hint clears the middle panel, any other shows there.
        m_statusPanels[1]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void Tfrm_Main::changeEvent(QEvent *event)
{
    // A window whose start failed closes itself as soon as it is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_startFailed)
        QTimer::singleShot(0, this, &QWidget::close);
    QMainWindow::changeEvent(event);
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    if (!m_startFailed) {
        m_mdiArea->closeAllSubWindows();
        // A card whose data could not be saved stays open, and so does the program:
        // nothing is written and the database stays open for the user's next try.
        if (!m_mdiArea->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
        Database::Close();
        WriteConfig(frameGeometry());
        m_startFailed = true;  // nothing is written twice
    }
    event->accept();
}

void Tfrm_Main::SetTitleOwner(const QString &owner)
{
    setWindowTitle("Flottix: [" + owner + "]");
}

void Tfrm_Main::LoadOwnerTitle()
{
    SetTitleOwner(ReadOwnerName(Database::Default()));
}

void Tfrm_Main::showMain()
{
    if (m_startFailed)
        return;
    const AppState &g = G();
    // "Bal", "Felul", "Szeles" and "Magas" are the whole frame's; a full-screen
    // start fits the whole frame into the work area, status bar included.
    QRect frame = g.WorkArea;
    if (!g.FullScreenStart || frame.isEmpty())
        frame = ClampToWorkArea(g.MainGeometry.x(), g.MainGeometry.y(), g.MainGeometry.width(),
                                g.MainGeometry.height(), g.WorkArea);
    PlaceFrame(this, frame, [this] { updateCardHeight(); });

    show();
    updateCardHeight();
    if (g.StartupWarning)
        m_timer1.start();
    ApplyFontSize(this, g.FontSize);
    m_timerHirek.start();

    auto *splash = new Tfrm_Splash(this);
    splash->start();
}

void Tfrm_Main::updateCardHeight()
{
    G().CardHeight = height() - menuBar()->height() - m_toolBar->height() - statusBar()->height() - 40;
}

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
        ApplyFontSize(card, g.FontSize);
        ApplyFontSize(card->widget(), g.FontSize);
    }
}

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
        visible[i]->showNormal();
        if (orientation == Qt::Vertical) {
            const int h = area.height() / n;
            visible[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            visible[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void Tfrm_Main::editFocused(const char *slot)
{
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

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
            item->deleteLater();
        }
    }
    int number = 1;
    for (QMdiSubWindow *card : cards) {
        QAction *entry = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(card->windowTitle()));
        entry->setProperty("cardEntry", true);
        entry->setCheckable(true);
        entry->setChecked(card == m_mdiArea->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, card] { m_mdiArea->setActiveSubWindow(card); });
    }
}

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

Tfrm_Jarmu *Tfrm_Main::addVehicleCard(int vehicle, bool isNew)
{
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle, isNew);
    Tfrm_Jarmu *shown = card.get();
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(card.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(qMax(sub->width(), 685), G().CardHeight > 0 ? G().CardHeight : sub->height());
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    return shown;
}

void Tfrm_Main::OpenVehicleCard(int vehicle)
{
    if (vehicle == -1)
        return;
    QMdiSubWindow *open = nullptr;
    if (findVehicleCard(vehicle, &open)) {
        open->showNormal();
        m_mdiArea->setActiveSubWindow(open);
        return;
    }
    addVehicleCard(vehicle, false);
}

void Tfrm_Main::closeVehicleCard(int vehicle)
{
    QMdiSubWindow *open = nullptr;
    if (Tfrm_Jarmu *card = findVehicleCard(vehicle, &open)) {
        card->discardChanges();
        open->close();
    }
}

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
    settings.exec();
}

void Tfrm_Main::showOwnerData()
{
    Tfrm_Reg owner(Database::Default(), this);
    connect(&owner, &Tfrm_Reg::ownerChanged, this, &Tfrm_Main::LoadOwnerTitle);
    owner.exec();
}
