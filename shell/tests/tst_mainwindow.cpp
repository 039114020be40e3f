/*
 * Starts the program's real main window inside the test process and checks what it does to its
 * widgets, its INI file and its database. The tests share the application state behind G(), the
 * default database connection and the messages recorded by the test bed. The order of calls
 * carries meaning: init() points G() at a temporary folder, a test then writes the INI values or
 * leftover files it needs, startMain() reads them while it builds the window, and showMain() shows
 * it and sets the timed work going. Closing the window saves the cards, writes the INI file and
 * closes the database, so checks on stored settings come after close(). Modal windows block the
 * call that opens them, so their handlers are set up before that call.
 */
#include "ShellTestSupport.h"

#include "archive/Archive.h"
#include "Config.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "Folders.h"
#include "FullDisk.h"
#include "Ini.h"
#include "ListWindow.h"
#include "TestWebServer.h"
#include "Tfrm_Main.h"
#include "Tfrm_Splash.h"
#include "core/WorkFolder.h"
#include "card/CardTabs.h"
#include "card/Tfrm_Jarmu.h"
#include "overview/Tfrm_Attekintes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSysInfo>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <sys/stat.h>

// Declared ahead because the class below names it as a return type. The full definition stands
// further down, before the first function that builds or uses one.
struct OverviewWithCard;

class TestMainWindow : public QObject
{
    Q_OBJECT
public:
    // The argument is taken and ignored. Nothing is prepared here, because init() does it afresh
    // for each test.
    explicit TestMainWindow(const QString &) {}

private slots:
    // Qt Test finds init() and cleanup() by their names and runs them around each test function,
    // and around each row of a test that has a data table.
    void init();
    void cleanup();
    void overviewInWorkArea();
    void overviewTurnedOff();
    void overviewReadOnceForSeveralSaves();
    // A slot ending in _data fills the table for the slot of the same name without the ending. Qt
    // Test pairs them by name, so the two have to be renamed together.
    void overviewWaitsWhileCovered_data();
    void overviewWaitsWhileCovered();

    void firstStartCreatesDatabaseAndShowsOwner();
    void firstStartUnderUmask022KeepsDataPrivate();
    void sharedFolderKeepsItsGroupAccess();
    void leftoversOfAKilledRunGoAtStart();
    void menusMatchCommandTable();
    void toolBarOrder();
    void everyBuiltCommandIsEnabled();
    void hintGoesToMiddlePanel();
    void fontZoom_data();
    void fontZoom();
    void administratorCommandsNeedTheRight_data();
    void administratorCommandsNeedTheRight();
    void administratorOpensSqlConsole();
    void helpLinksOpenTheDesktop();
    void windowCommandsFollowOpenCards();
    void wheelMovesOneRowPerNotch_data();
    void wheelMovesOneRowPerNotch();
    void splashFadesAndCloses();

    void iniDefaultsWhenMissing();
    void emptyDatabaseFolderIsResetAtOnce();
    void failedStartWritesNothing();
    void configuredFolderUsedWhenDefaultCannotBeCreated_data();
    void configuredFolderUsedWhenDefaultCannotBeCreated();
    void interruptedFirstStartIsRedone_data();
    void interruptedFirstStartIsRedone();
    void cancelledLoginEndsWithoutWriting();
    void fullScreenGeometryWrittenAtExit();
    void storedGeometryUsedWithoutFullScreen();
    void storedGeometryClampedToWorkArea_data();
    void storedGeometryClampedToWorkArea();
    void cardThatCannotSaveKeepsProgramOpen();
    void cardOpensOnTheTabAsked();
    void closingWaitsForAnOpenDialog();
    void startupWarning_data();
    void startupWarning();
    void dueItemsCommandOpensChosenCard();
    void newsCheckAfterStart();
    void catalogueCommandOpensTheCatalogue();
    void qtDialogsSpeakHungarian();
    void iniOnFullDiskKeptAtExit();

private:
    // The caller owns the window. As a local of the test it is destroyed before cleanup() removes
    // the test bed, so the window never outlives its folder.
    std::unique_ptr<Tfrm_Main> startMain();
    OverviewWithCard openOverviewWithCard();
    // Replaced by init() for each test and row. Several tests check the recorded messages as a
    // whole list without clearing it, which relies on a new bed beginning with none.
    std::unique_ptr<TestBed> m_bed;
};

// The bed comes first because its folder is the root of the paths. ResolveFolders() runs before
// the assignments, so whatever it puts into these fields, the values given here are the ones that
// stand when the test begins.
void TestMainWindow::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    ResolveFolders();
    // This sets the path and creates nothing. A test that writes INI values before the start
    // therefore makes the folder itself first.
    G().BaseFolder = m_bed->folder() + "/Flottix";
    G().IniFileName = G().BaseFolder + "/Flottix.ini";
    // A fixed work area makes the geometry tests independent of the real screen: their expected
    // rectangles are worked out from 1024 by 700.
    G().WorkArea = QRect(0, 0, 1024, 700);
}

// Qt Test also runs this after a failed check has returned early from a test, so a broken test
// leaves no bed behind for the next one.
void TestMainWindow::cleanup()
{
    m_bed.reset();
}

// The constructor does the whole start: reading the settings, opening or creating the database and
// asking for a login. It doesn't throw when that fails but reports it through startFailed(), so
// tests look there before relying on the database. The window isn't shown yet.
std::unique_ptr<Tfrm_Main> TestMainWindow::startMain()
{
    auto main = std::make_unique<Tfrm_Main>();
    return main;
}

// With neither INI file nor database present, the start creates the database in the default folder
// and gives the user both administrator and master-data rights without any message. The second
// half checks that LoadOwnerTitle() reads the owner table anew on each call.
void TestMainWindow::firstStartCreatesDatabaseAndShowsOwner()
{
    auto main = startMain();
    QVERIFY(!main->startFailed());
    QVERIFY(QFile::exists(G().BaseFolder + "/Data/" + Database::FileName));
    QCOMPARE(G().DatabaseFolder, G().BaseFolder + "/Data");
    QVERIFY(G().IsAdmin);
    QVERIFY(G().CanEditMasterData);
    QVERIFY(m_bed->messages.records.isEmpty());

    // The statement has no WHERE and inserts nothing, so it depends on the owner row that a new
    // database already contains. Without that row the title below would stay empty.
    Database::Exec(Database::Default(), "UPDATE tulajdonos SET tulajdonos = 'Kovács és Társa Kft.';");
    main->LoadOwnerTitle();
    QCOMPARE(main->windowTitle(), QStringLiteral("Flottix: [Kovács és Társa Kft.]"));

    // With no owner row the brackets have to be empty. The name from the earlier call must not
    // remain in the title.
    Database::Exec(Database::Default(), "DELETE FROM tulajdonos;");
    main->LoadOwnerTitle();
    QCOMPARE(main->windowTitle(), QStringLiteral("Flottix: []"));
}

namespace {

// The permission bits of a file or folder (setgid and the like left out).
int Mode(const QString &path)
{
    // The struct keyword is needed, because stat is the name of both this type and the function
    // called below.
    struct stat info = {};
    // A failed stat gives -1, which no expected mode equals, so a missing file fails the
    // comparison. The mask drops the file type: a regular file's 0100600 becomes 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

}  // namespace

// Started under the usual mask 022, the program's files would be readable by every
// user of the machine (password hashes, tax numbers, birth data): they are the user's.
void TestMainWindow::firstStartUnderUmask022KeepsDataPrivate()
{
    ::umask(022);
    // Under 022 alone, a file asked for as 0666 comes out as 0644 and a folder asked for as 0777
    // as 0755. The 0600 and 0700 expected below therefore show that this call, or the way the
    // program creates its files, narrowed them. The mask belongs to the process and isn't put back
    // at the end of the test.
    RestrictNewFileModes();
    {
        // The block ends the window's life before Database::Close() below, so none of its widgets
        // still uses the connection when it goes.
        auto main = startMain();
        QVERIFY(!main->startFailed());
        // A start by itself writes no INI file, so one value is stored here to have a file whose
        // mode can be checked.
        IniWriteText("Alapertek", "Betumeret", "9");
        // The fixed date decides the archive's name: 14 May 2018 becomes 20180514.zip.
        WriteDatabaseArchive(G().DatabaseFolder,
                             ArchiveFileName(ArchiveFolder(G().BaseFolder), QDate(2018, 5, 14)));
    }
    Database::Close();
    // Folders keep the owner's execute bit, without which they couldn't be entered. The files have
    // no execute bit, hence 0700 beside 0600.
    QCOMPARE(Mode(G().BaseFolder), 0700);
    QCOMPARE(Mode(G().BaseFolder + "/Data"), 0700);
    QCOMPARE(Mode(G().BaseFolder + "/Data/" + Database::FileName), 0600);
    QCOMPARE(Mode(G().IniFileName), 0600);
    QCOMPARE(Mode(G().BaseFolder + "/Archiv"), 0700);
    QCOMPARE(Mode(G().BaseFolder + "/Archiv/20180514.zip"), 0600);
}

// A shared database folder that gives its group access: what the program makes there
// gets that group access (the other workstations' users open it), never others'; the
// archive before an upgrade (clear-text passwords of the old version) is the user's.
void TestMainWindow::sharedFolderKeepsItsGroupAccess()
{
    ::umask(022);
    // No main window is started here. The database and archive functions are called directly on a
    // folder outside the program's own, with the same restricted mode for new files in force.
    RestrictNewFileModes();
    const QString shared = m_bed->folder() + "/Kozos flotta";
    QVERIFY(QDir().mkpath(shared));
    // The mode that mkpath() gives depends on the process mask, while chmod() isn't subject to it.
    // Setting 0770 explicitly makes the group access certain before anything is created inside.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0770) == 0);
    Database::CreateNew(shared);
    WriteDatabaseArchive(shared, ArchiveFileName(ArchiveFolder(shared), QDate(2018, 5, 14)));
    // Folder and kind of work are as in the call above; the date and the access argument differ.
    // The 0600 expected for this archive, against 0660 for the first, thus comes from OwnerOnly,
    // and leaving the argument out gives the folder's group access.
    WriteDatabaseArchive(DbLocation::SQLiteFolder(shared),
                         ArchiveFileName(ArchiveFolder(shared), QDate(2018, 5, 15)), nullptr,
                         ArchiveAccess::OwnerOnly);
    // The folder's own mode has to survive unchanged. The new files take its read and write bits
    // for owner and group but no execute bit: 0770 leads to 0660.
    QCOMPARE(Mode(shared), 0770);
    QCOMPARE(Mode(shared + "/" + Database::FileName), 0660);
    QCOMPARE(Mode(shared + "/Archiv"), 0770);
    QCOMPARE(Mode(shared + "/Archiv/20180514.zip"), 0660);
    QCOMPARE(Mode(shared + "/Archiv/20180515.zip"), 0600);
}

// A restore killed midway left its unpacked copy beside the database, an archive its
// snapshot in Archiv (each with the lock of a process that is gone): the next start
// removes them, and keeps a folder whose work still runs.
void TestMainWindow::leftoversOfAKilledRunGoAtStart()
{
    const QString data = G().BaseFolder + "/Data";
    const QString archives = G().BaseFolder + "/Archiv";
    // A QVERIFY inside this lambda returns from the lambda alone: a failure is recorded and the
    // test body goes on. Both files are closed by their destructors when the lambda ends, so their
    // contents are on disk before the start looks at them.
    const auto leave = [](const QString &folder, const QString &name) {
        QVERIFY(QDir().mkpath(folder + "/" + name));
        QFile copy(folder + "/" + name + "/flottix.sqlite");
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(QByteArray(1 << 20, 'x'));
        // The content follows the layout of a QLockFile: process id, application name and host
        // name, one to a line. The host has to be this machine's, since a process id says nothing
        // about a process on another one.
        QFile lock(folder + "/" + name + "/.zar");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock of a process of this machine that no longer runs.
        lock.write("4194300\nFlottix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    };
    leave(data, ".flottix-munka-Ab12Cd");
    leave(archives, ".flottix-munka-Ef34Gh");
    // This folder belongs to the running test process and has to exist before the start cleans up.
    // It lives to the end of the test, so its lock is held throughout, and it is the one folder
    // that must remain in Archiv.
    WorkFolder running(archives);
    auto main = startMain();
    QVERIFY(!main->startFailed());
    // The names begin with a dot, so QDir::Hidden is required. Without it both lists would come
    // back empty whether or not the folders had been removed.
    QCOMPARE(QDir(data).entryList({".flottix-munka-*"}, QDir::Dirs | QDir::Hidden), QStringList());
    QCOMPARE(QDir(archives).entryList({".flottix-munka-*"}, QDir::Dirs | QDir::Hidden),
             QStringList{QFileInfo(running.path()).fileName()});
}

// Every menu entry as "name|caption|shortcut|hint", separators as "-"; every menu
// opens with Alt and its first letter.
void TestMainWindow::menusMatchCommandTable()
{
    auto main = startMain();
    // The table is compared as a whole, so order, separators and wording all count. An entry
    // without a shortcut has an empty third field, as in "aJarmuUj|Új jármű||Új jármű". The
    // caption and the hint are separate texts and may differ, for example in their closing dots.
    // The last "-" under Ablak is the separator after which the open cards are listed.
    const QList<QPair<QString, QStringList>> expected = {
        {"&Jármű",
         {"aJarmuUj|Új jármű||Új jármű", "aJarmuSzerkeszt|Megnyit||Jármű megnyitása", "-",
          "aLejaro|Lejáró...||Lejáró tételek", "aAttekintes|Flotta áttekintés||Flotta áttekintés", "-",
          "aTankImport|Tankolások importálása…||Tankolások importálása kivonatból",
          "aImportalasok|Importálások…||Az importált kivonatok, visszavonásuk", "-",
          "aJarmuBezar|Bezár||Bezár"}},
        {"&Szerkesztés",
         {"EditCut1|Kivág|Ctrl+X|Kivág", "EditCopy1|Másol|Ctrl+C|Másol",
          "EditPaste1|Beilleszt|Ctrl+V|Beilleszt", "-", "EditSelectAll1|Mindet kijelöl|Ctrl+A|Mindet kijelöl",
          "-", "EditUndo1|Visszavon|Ctrl+Z|Visszavon"}},
        {"&Törzsadatok",
         {"aTorzsMarka|Márkák||Márkák", "aTorzsUzemanyag|Üzemanyag||Üzemanyag",
          "aTorzsNavAr|NAV üzemanyagárak||NAV üzemanyagárak",
          "aTorzsNavNorma|NAV fogyasztási normák||NAV fogyasztási normák",
          "aTorzsKotelezo|Kötelező tételek||Kötelező tételek", "aJarmuTipus|Jármű típusok||Jármű típusok",
          "aTankolokartya|Tankolókártyák||Tankolókártyák", "-", "aTorzsSzerviz|Szervizek||Szervizek", "-",
          "aTorzsMuvelet|Műveletek||Műveletek", "-", "aTorzsDolgozo|Dolgozók||Dolgozók",
          "aTorzsUgyfel|Üzembentartók||Üzembentartók"}},
        {"&Nyomtatás",
         {"aNyomFlottix|Jármű adatlap||Jármű adatlap", "-", "aNyomTankolas|Tankolások||Tankolások",
          "aNyomJavit|Javítások||Javítások", "aNyomAutopalya|Autópálya díjak||Autópálya díjak",
          "aNyomEgyebKoltseg|Egyéb költségek||Egyéb költségek", "-", "aNyomKotelezo|Kötelező...||Kötelező...",
          "aNyomKotelezoL|Kötelező lista||Kötelező lista",
          "aNyomKotelezoLejar|Kötelező tételek lejárata||Kötelező tételek lejárata", "-",
          "aNyomSzerviz|Szerviz||Szerviz", "aNyomSzervizL|Szerviz lista||Szerviz lista",
          "aNyomSzervizLejar|Szerviz tételek lejárata||Szerviz tételek lejárata", "-",
          "aNyomUtNyilvDolg|Útnyilvántartás gk.vezetőnként||Útnyilvántartás gk.vezetőnként",
          "aNyomUtNyilvHavi|Útnyilvántartás havi||Útnyilvántartás havi", "-",
          "aNyomOsszes|Mibe került...||Mibe került"}},
        {"&Rendszer",
         {"aRendszerReg|Felhasználói adatok||Felhasználói adatok", "-",
          "aRendszerFelhasznalo|Felhasználók||Felhasználók",
          "aRendszerSQL|Szabad lekérdezés||Szabad lekérdezés", "-",
          "aRendszerArchival|Adatbázis archiválása||Adatbázis archiválása",
          "aRendszerVisszatolt|Visszatöltés archívumból||Visszatöltés archívumból",
          "aKarbantart|Adatbázis karbantartás||Adatbázis karbantartás", "-",
          "aRendszerBeallit|Beállítások||Beállítások"}},
        {"&Ablak",
         {"WindowCascade1|Minden látszik||Minden látszik",
          "WindowTileHorizontal1|Egymás felett||Egymás felett",
          "WindowTileVertical1|Egymás mellett||Egymás mellett", "-", "WindowClose1|Bezár||Bezár", "-"}},
        {"&Súgó",
         {"aSugoSugo|Súgó|F1|Súgó", "-", "aSugoHonlap|Honlapom||Brimsol honlapja",
          "aSugoLevel|E-Mail||Levélküldés Brimsolnak",
          "aSugoUjdonsag|További programok||Brimsol további programjai", "-",
          "aSugoNevjegy|Névjegy||Névjegy"}},
    };

    // The sizes are compared before the loop, because the loop runs over the real menus and uses
    // the same index in the table. A surplus menu would otherwise read past its end.
    const QList<QAction *> menus = main->menuBar()->actions();
    QCOMPARE(menus.size(), expected.size());
    for (int m = 0; m < menus.size(); ++m) {
        QCOMPARE(menus[m]->text(), expected[m].first);
        QStringList actual;
        // Shortcuts are turned into text in Qt's portable form, the default of toString(), so
        // "Ctrl+X" is expected whatever language the platform uses for key names.
        for (QAction *a : menus[m]->menu()->actions()) {
            if (a->isSeparator())
                actual << "-";
            else
                actual << a->objectName() + "|" + a->text() + "|" + a->shortcut().toString() + "|" + a->statusTip();
        }
        // Comparing complete lists lets Qt report the first differing entry, with its index, in
        // one message.
        QCOMPARE(actual, expected[m].second);
    }

    // The two zoom commands live on the tool bar only, with their keys.
    QCOMPARE(main->command("aBetuNovel")->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(main->command("aBetuNovel")->statusTip(), QStringLiteral("Betűméret növelése"));
    QCOMPARE(main->command("aBetuCsokkent")->shortcut(), QKeySequence(Qt::Key_F12));
    QCOMPARE(main->command("aBetuCsokkent")->statusTip(), QStringLiteral("Betűméret csökkentése"));
}

void TestMainWindow::toolBarOrder()
{
    auto main = startMain();
    // The bar is found by its object name, which makes the name something this test relies on. The
    // check that follows stops the test before a null pointer is used.
    auto *bar = main->findChild<QToolBar *>("ToolBar2");
    QVERIFY(bar);
    QStringList actual;
    for (QAction *a : bar->actions())
        actual << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(actual,
             (QStringList{"Új jármű", "Megnyit", "-", "Lejáró...", "Flotta áttekintés", "-", "Nagyít",
                          "Kicsinyít", "Beállítások", "-", "Honlapom", "További programok", "-", "Bezár"}));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Separators are actions too but carry no icon, so they are passed over. The object name in
    // the message tells which button lacks its picture.
    for (QAction *a : bar->actions()) {
        if (!a->isSeparator())
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
    }
}

void TestMainWindow::everyBuiltCommandIsEnabled()
{
    auto main = startMain();
    // The names are kept by hand, so a new command has to be added here to be covered. Commands
    // that need an open card, such as WindowCascade1, don't belong in the list: with no card they
    // are expected to be disabled. Closing and copying, in contrast, have to be available even
    // then.
    for (const char *name : {"aLejaro",
                             "aJarmuBezar",
                             "EditCopy1",
                             "aTorzsMarka",
                             "aTorzsUzemanyag",
                             "aTorzsNavAr",
                             "aTorzsNavNorma",
                             "aTorzsKotelezo",
                             "aJarmuTipus",
                             "aTorzsSzerviz",
                             "aTorzsMuvelet",
                             "aTorzsDolgozo",
                             "aTorzsUgyfel",
                             "aRendszerReg",
                             "aRendszerFelhasznalo",
                             "aRendszerSQL",
                             "aRendszerBeallit",
                             "aRendszerArchival",
                             "aRendszerVisszatolt",
                             "aKarbantart",
                             "aSugoSugo",
                             "aSugoNevjegy",
                             "aSugoUjdonsag",
                             "aBetuNovel",
                             "aBetuCsokkent",
                             "aNyomTankolas",
                             "aNyomJavit",
                             "aNyomAutopalya",
                             "aNyomEgyebKoltseg",
                             "aNyomKotelezoLejar",
                             "aNyomKotelezo",
                             "aNyomSzerviz",
                             "aNyomFlottix",
                             "aNyomKotelezoL",
                             "aNyomSzervizL",
                             "aNyomSzervizLejar",
                             "aNyomUtNyilvDolg",
                             "aNyomUtNyilvHavi",
                             "aNyomOsszes",
                             "aTankImport",
                             "aImportalasok"})
        QVERIFY2(main->command(name)->isEnabled(), name);
}

void TestMainWindow::hintGoesToMiddlePanel()
{
    auto main = startMain();
    // Qt delivers a command's hint as a status tip event while the pointer is over it. Sending the
    // event directly tests the window's handling without moving a pointer.
    QStatusTipEvent tip(QStringLiteral("Jármű megnyitása"));
    QApplication::sendEvent(main.get(), &tip);
    QCOMPARE(main->statusHint(), QStringLiteral("Jármű megnyitása"));
    // The left panel keeps its own text and its fixed width. A hint that landed there would make
    // it non-empty.
    auto *left = main->findChild<QLabel *>("StatusPanel1");
    QVERIFY(left->text().isEmpty());
    QCOMPARE(left->width(), 200);

    // Qt sends an empty tip when the pointer leaves a command, and the hint has to vanish then.
    // The braces matter: with round brackets this line would declare a function instead of an
    // event.
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(main.get(), &empty);
    QVERIFY(main->statusHint().isEmpty());
}

void TestMainWindow::fontZoom_data()
{
    // One step is one point, growth stops at 10 and shrinking at 8. A larger size from the INI
    // file is left as it is when growth is asked for: 12 stays 12 and isn't pulled down to 10,
    // while one step smaller gives 11.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("expected");
    QTest::newRow("9 larger") << 9 << "aBetuNovel" << 10;
    QTest::newRow("10 larger stays") << 10 << "aBetuNovel" << 10;
    QTest::newRow("12 from the INI cannot grow") << 12 << "aBetuNovel" << 12;
    QTest::newRow("12 can shrink") << 12 << "aBetuCsokkent" << 11;
    QTest::newRow("9 smaller") << 9 << "aBetuCsokkent" << 8;
    QTest::newRow("8 smaller stays") << 8 << "aBetuCsokkent" << 8;
}

void TestMainWindow::fontZoom()
{
    QFETCH(int, start);
    QFETCH(QString, command);
    QFETCH(int, expected);
    // The INI file needs its folder, and the size has to be stored before the start, which is when
    // it is read into G().FontSize.
    QDir().mkpath(G().BaseFolder);
    IniWriteInt("Alapertek", "Betumeret", start);
    auto main = startMain();
    QCOMPARE(G().FontSize, start);
    main->showMain();
    QCOMPARE(main->font().pointSize(), start);
    // A card sets FontSize on itself when it is shown.
    auto *content = new QWidget;
    auto *label = new QLabel("ABC-123", content);
    // In Qt a size set on a widget itself is no longer overridden by its parent's font. The
    // command therefore has to reach the card's content directly, or this widget would keep the
    // old size. The label sets none of its own and follows the content.
    QFont own = content->font();
    own.setPointSize(start);
    content->setFont(own);
    auto *card = main->mdiArea()->addSubWindow(content);
    card->show();
    main->command(command)->trigger();
    QCOMPARE(G().FontSize, expected);
    // Triggering a command also records its name, with the window's name in front. The value is
    // set even when the size stays at its limit, as the rows with 10 and 8 show.
    QCOMPARE(G().LastAction, "frm_Main." + command);
    QCOMPARE(main->font().pointSize(), expected);
    QCOMPARE(card->font().pointSize(), expected);
    QCOMPARE(content->font().pointSize(), expected);
    // Main window, card frame, content and label are checked separately, because a change could
    // reach one level and stop before the next.
    QCOMPARE(label->font().pointSize(), expected);
}

void TestMainWindow::administratorCommandsNeedTheRight_data()
{
    // Each row names one command that must refuse a user who has neither right. The rows share a
    // single test body, so the refusal has the same wording for all of them.
    QTest::addColumn<QString>("command");
    QTest::newRow("settings") << "aRendszerBeallit";
    QTest::newRow("owner data") << "aRendszerReg";
    QTest::newRow("users") << "aRendszerFelhasznalo";
    QTest::newRow("restore from an archive") << "aRendszerVisszatolt";
    QTest::newRow("SQL console") << "aRendszerSQL";
    // These two also let users with master-data rights in.
    QTest::newRow("statement import") << "aTankImport";
    QTest::newRow("imports") << "aImportalasok";
}

void TestMainWindow::administratorCommandsNeedTheRight()
{
    QFETCH(QString, command);
    auto main = startMain();
    // A first start grants both rights, so they are taken away after it. That the refusal still
    // comes shows that the right is looked up when the command runs, not when the window is built.
    G().IsAdmin = false;
    G().CanEditMasterData = false;
    main->command(command)->trigger();
    // A disabled QAction emits nothing when triggered. The message therefore also proves that the
    // command stays enabled without the right and refuses when it is used.
    QCOMPARE(m_bed->messages.texts(), QStringList{"Nincs jogosultság a művelethez."});
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
    QVERIFY(QApplication::topLevelWidgets().size() >= 1);
    // The refusal has to come instead of the dialog, not along with it. Any visible top-level
    // dialog fails the test, and its object name is reported. The line before makes sure there are
    // windows to look at.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!(w->isVisible() && qobject_cast<QDialog *>(w)), qPrintable(w->objectName()));
}

void TestMainWindow::administratorOpensSqlConsole()
{
    auto main = startMain();
    QVERIFY(G().IsAdmin);
    QString caption;
    // This has to be set up before the trigger, which doesn't return until the console is closed.
    // The title is taken inside the handler, while the window certainly exists. If the console
    // never appears, caption stays empty and the comparison fails.
    WhenModalNamed(QStringLiteral("frm_SQL"), [&caption](QWidget *console) {
        caption = console->windowTitle();
        console->close();
    });
    main->command("aRendszerSQL")->trigger();
    QCOMPARE(caption, QStringLiteral("SQL lekérdezés"));
    QVERIFY(m_bed->messages.records.isEmpty());
}

void TestMainWindow::helpLinksOpenTheDesktop()
{
    // The recorder exists before the first command is triggered and collects the requested
    // addresses in order, so each one can be compared by its index.
    UrlRecorder recorder;
    auto main = startMain();
    main->command("aSugoSugo")->trigger();
    main->command("aSugoHonlap")->trigger();
    main->command("aSugoLevel")->trigger();
    QCOMPARE(recorder.urls.size(), 3);
    QCOMPARE(recorder.urls[0].toString(), QStringLiteral("https://flottix.example/prgdocs/index.php?prg=18"));
    QCOMPARE(recorder.urls[1].toString(), QStringLiteral("https://flottix.example/"));
    QCOMPARE(recorder.urls[2].scheme(), QStringLiteral("mailto"));
    QCOMPARE(recorder.urls[2].path(), QStringLiteral("info@flottix.example"));
    // Fully decoded, the subject compares with a plain blank and not with its percent-encoded
    // form.
    QCOMPARE(recorder.urls[2].query(QUrl::FullyDecoded), QStringLiteral("subject=Flottix program"));
}

void TestMainWindow::windowCommandsFollowOpenCards()
{
    auto main = startMain();
    // Tiling divides the real space of the work area, so the window gets a definite size and is
    // shown before the positions are compared.
    main->resize(900, 700);
    main->show();
    QVERIFY(!main->command("WindowCascade1")->isEnabled());

    // Plain widgets stand in for cards here. The window commands depend on the area's subwindows,
    // not on what these contain.
    QMdiSubWindow *a = main->mdiArea()->addSubWindow(new QWidget);
    a->setWindowTitle("ABC-123");
    a->show();
    QMdiSubWindow *b = main->mdiArea()->addSubWindow(new QWidget);
    b->setWindowTitle("XYZ-987");
    b->show();
    main->mdiArea()->setActiveSubWindow(b);
    // The command's state is waited for and not read at once, since it may change only after
    // events have been handled.
    QTRY_VERIFY(main->command("WindowCascade1")->isEnabled());
    QVERIFY(main->command("WindowClose1")->isEnabled());

    main->command("WindowTileHorizontal1")->trigger();  // one above the other
    QCOMPARE(a->width(), b->width());
    // Tiled one above the other, the second window begins at or below the lower edge of the first:
    // its y is at least the first one's y plus height. The side-by-side case makes the same
    // comparison with x and width.
    QVERIFY(b->y() >= a->y() + a->height());
    main->command("WindowTileVertical1")->trigger();    // side by side
    QCOMPARE(a->height(), b->height());
    QVERIFY(b->x() >= a->x() + a->width());

    // The open cards are listed after the last separator.
    auto *menu = main->findChild<QMenu *>("mnuAblak");
    // The card entries are built when the menu is about to open. Emitting the signal fills them in
    // without showing a menu, which would wait for input.
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction *action : menu->actions()) {
        // The entries for cards carry the cardEntry property, which tells them apart from the
        // menu's fixed commands. Their number is also their access key, as in "&1 ABC-123".
        if (action->property("cardEntry").toBool())
            titles << action->text();
    }
    QCOMPARE(titles, (QStringList{"&1 ABC-123", "&2 XYZ-987"}));

    // One card is closed through the command and the remaining ones through the area. With the
    // last card gone, the window commands have to be disabled again.
    main->command("WindowClose1")->trigger();
    main->mdiArea()->closeAllSubWindows();
    QTRY_VERIFY(!main->command("WindowCascade1")->isEnabled());
}

void TestMainWindow::wheelMovesOneRowPerNotch_data()
{
    // Qt counts 120 units for one notch of an ordinary wheel, negative when it turns towards the
    // user. From row 5, -120 gives 6 and 120 gives 4. A delta of zero counts as down and also
    // gives 6.
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("towards the user: down") << -120 << 6;
    QTest::newRow("away from the user: up") << 120 << 4;
    QTest::newRow("zero: down") << 0 << 6;
}

void TestMainWindow::wheelMovesOneRowPerNotch()
{
    QFETCH(int, delta);
    QFETCH(int, expectedRow);
    // By itself a QListWidget scrolls on a wheel turn and leaves its current row alone. A changed
    // row therefore shows that the program's own wheel handling reached a list that knows nothing
    // about it.
    QListWidget list;
    for (int i = 0; i < 50; ++i)
        list.addItem(QString::number(i));
    list.resize(200, 200);
    list.show();
    list.setCurrentRow(5);
    const QPointF at(20, 20);
    // The pixel delta is left empty and the turn is given as the vertical angle delta, as an
    // ordinary mouse reports it. The event goes to the viewport, the child widget that receives
    // wheel events in a scroll area.
    QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    QCOMPARE(list.currentRow(), expectedRow);
}

void TestMainWindow::splashFadesAndCloses()
{
    auto main = startMain();
    main->showMain();
    // The QPointer turns null when the splash is destroyed. Waiting for that proves more than a
    // hidden window would: after fading, the splash is deleted and not merely out of sight.
    QPointer<Tfrm_Splash> splash = main->findChild<Tfrm_Splash *>();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(600, 200));
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    QVERIFY(G().CardHeight > 0);
}

void TestMainWindow::iniDefaultsWhenMissing()
{
    auto main = startMain();
    // This is a reference to the live state, so what the start has set is read directly.
    const AppState &g = G();
    QCOMPARE(g.FontSize, 9);
    QVERIFY(g.FullScreenStart);
    QVERIFY(!g.StartupWarning);
    QVERIFY(!g.HukEnabled);
    // The default rectangle is loaded although the full-screen start is on as well. It would come
    // into use once that setting is turned off.
    QCOMPARE(g.MainGeometry, QRect(5, 5, 640, 400));
    QCOMPARE(g.HtmlFolder, g.BaseFolder + "/Html");
    QCOMPARE(g.BackupFolder, g.BaseFolder + "/Archiv");
    QCOMPARE(g.DatabaseFolder, g.BaseFolder + "/Data");
    // Nothing is written while running.
    QVERIFY(!QFile::exists(g.IniFileName));
}

void TestMainWindow::emptyDatabaseFolderIsResetAtOnce()
{
    QDir().mkpath(G().BaseFolder);
    // The key is present but empty, which isn't the same as a missing key: a missing one gives the
    // default folder without a message, an empty one gives a message too.
    IniWriteText("Adatbazis", "Utvonal", "");
    auto main = startMain();
    QVERIFY(!main->startFailed());
    QCOMPARE(m_bed->messages.texts(), QStringList{"Nem létező adatbázis mappa, alapértelmezés visszaállítva."});
    // The corrected path is in the file while the program still runs, whereas ordinary settings
    // wait for the close. The "?" would come back if the key were missing, so a lost entry can't
    // pass unnoticed.
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", "?"), G().BaseFolder + "/Data");
}

void TestMainWindow::failedStartWritesNothing()
{
    // A folder that exists but holds no database cannot be opened.
    QTemporaryDir empty;
    // The default folder exists too, and an empty one would be completed to a fresh database if it
    // were the configured one. The failure expected below shows that the start doesn't quietly
    // turn to it when the configured folder can't be used.
    QDir().mkpath(G().BaseFolder + "/Data");
    IniWriteText("Adatbazis", "Utvonal", empty.path());
    IniWriteInt("Alapertek", "Betumeret", 10);
    QFile ini(G().IniFileName);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The exact bytes are kept, so a rewritten file with the same values but another order or
    // layout would also count as changed.
    const QByteArray before = ini.readAll();
    ini.close();

    // The settings come up to name another database; Mégsem ends the start.
    bool settingsShown = false;
    // The settings window opens while the main window is still being built, so its handler has to
    // be waiting before startMain() is called.
    WhenModalNamed("frm_Beallit", [&settingsShown](QWidget *settings) {
        settingsShown = true;
        Click(settings, "btnMegsem");
    });
    auto main = startMain();
    QVERIFY(main->startFailed());
    QVERIFY(settingsShown);
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records[0].text.startsWith("Adatbázis megnyitása sikertelen\r\n"));
    // Closing normally writes the settings, so it is done here on purpose after the failed start.
    // The window is then destroyed as well before the file is read again, which covers anything
    // written on the way out.
    main->close();
    main.reset();

    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
}

// A read-only program folder beside a Flottix.ini that names a shared database folder:
// the default folder cannot be created (here a regular file stands where it would go,
// which stops root too), yet the program starts on the configured folder, and it
// creates no unused default database where it could.
void TestMainWindow::configuredFolderUsedWhenDefaultCannotBeCreated_data()
{
    QTest::addColumn<bool>("dataIsFile");
    QTest::newRow("default folder cannot be created") << true;
    QTest::newRow("default folder could be created") << false;
}

void TestMainWindow::configuredFolderUsedWhenDefaultCannotBeCreated()
{
    QFETCH(bool, dataIsFile);
    // Declared before the window, this folder is removed after it, so the database file is still
    // there while the program closes.
    QTemporaryDir shared;
    Database::CreateNew(shared.path());
    QVERIFY(QDir().mkpath(G().BaseFolder));
    IniWriteText("Adatbazis", "Utvonal", shared.path());
    const QString defaultFolder = G().BaseFolder + "/Data";
    if (dataIsFile) {
        // The file object ends with this block, which closes it and puts its content on disk
        // before the start meets it.
        QFile blocker(defaultFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("nem mappa");
    }

    auto main = startMain();
    QVERIFY(!main->startFailed());
    QCOMPARE(m_bed->messages.texts(), QStringList());
    QCOMPARE(G().DatabaseFolder, shared.path());
    // The open connection itself is checked, not just the remembered folder name: the file in use
    // has to be the one in the shared folder.
    QCOMPARE(Database::Default().databaseName(), Database::FilePath(shared.path()));
    // In the first row the blocking file must still be a file, neither removed nor replaced. In
    // the second no file was placed there, so none may stand there afterwards.
    QCOMPARE(QFileInfo(defaultFolder).isFile(), dataIsFile);
    QVERIFY(!QFileInfo::exists(defaultFolder + "/" + Database::FileName));
    main->close();
}

// A first start killed while it created the database leaves a folder that the next
// start completes: a fresh database with every table and the new-installation rows.
void TestMainWindow::interruptedFirstStartIsRedone_data()
{
    QTest::addColumn<QString>("file");        // in the Data folder; empty: none
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("empty Data folder") << QString() << QByteArray();
    // The explicit length of 16 keeps the zero byte that ends SQLite's file header. Built from the
    // text alone, the array would stop before it. With the 3000 bytes that follow, the leftover is
    // 3016 bytes long: it has a valid beginning and a useless rest.
    QTest::newRow("half-written temporary file") << QString(Database::FileName) + ".new"
                                                 << QByteArray("SQLite format 3\0", 16) + QByteArray(3000, '\x02');
    QTest::newRow("temporary journal") << QString(Database::FileName) + ".new-journal" << QByteArray(512, '\x05');
    // Here a file of zero bytes exists under the final name. That is a different case from the
    // first row, whose empty file name means that nothing is written at all.
    QTest::newRow("empty database file of an earlier version") << QString(Database::FileName) << QByteArray("");
}

void TestMainWindow::interruptedFirstStartIsRedone()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    const QString data = G().BaseFolder + "/Data";
    QVERIFY(QDir().mkpath(data));
    if (!file.isEmpty()) {
        QFile leftover(data + "/" + file);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(content);
    }

    auto main = startMain();
    QVERIFY(!main->startFailed());
    QCOMPARE(m_bed->messages.texts(), QStringList());
    // The database has to be the only file left. The temporary file and its journal are gone, and
    // no other trace of the interrupted run stays beside it.
    QCOMPARE(QDir(data).entryList(QDir::Files), QStringList{Database::FileName});
    QSqlQuery settings = Database::Query(Database::Default(), "SELECT COUNT(*) FROM beallit;");
    QVERIFY(settings.next());
    // Exactly one row shows that the initial data went in once. None would mean a database with
    // tables but no setup, and two that it was filled twice.
    QCOMPARE(settings.value(0).toInt(), 1);
    QSqlQuery owner = Database::Query(Database::Default(), "SELECT COUNT(*) FROM tulajdonos;");
    QVERIFY(owner.next());
    QCOMPARE(owner.value(0).toInt(), 1);
    main->close();
}

void TestMainWindow::cancelledLoginEndsWithoutWriting()
{
    // The database is made ready before the start, because the login requirement is stored inside
    // it and has to be there when the program opens it.
    Database::CreateNew(G().BaseFolder + "/Data");
    {
        // The change goes through a connection of its own, named "setup". The handle lives in this
        // block so that it is gone before the connection is closed by name: Qt warns when a
        // connection is removed while a handle to it exists.
        QSqlDatabase db = Database::Open(G().BaseFolder + "/Data", "setup");
        Database::Exec(db, "UPDATE beallit SET vanbelep = 'I';");
    }
    Database::Close("setup");
    // The login dialog comes up during the start; Mégsem closes it.
    bool asked = false;
    // A zero timer fires as soon as an event loop runs, and here that is the login dialog's own
    // loop inside startMain(). If another window or none is active then, asked stays false and the
    // test fails instead of passing without a login.
    QTimer::singleShot(0, [&asked] {
        QWidget *login = QApplication::activeModalWidget();
        if (login && login->objectName() == QLatin1String("frm_Login")) {
            asked = true;
            QTest::keyClick(login, Qt::Key_Escape);
        }
    });
    auto main = startMain();
    QVERIFY(asked);
    QVERIFY(main->startFailed());
    QVERIFY(G().LoginRequired);
    // The rights are given by a completed login, so after a cancelled one both have to be off.
    QVERIFY(!G().IsAdmin);
    QVERIFY(!G().CanEditMasterData);
    main->close();
    QVERIFY(!QFile::exists(G().IniFileName));
}

void TestMainWindow::fullScreenGeometryWrittenAtExit()
{
    QDir().mkpath(G().BaseFolder);
    // These two values contradict the full-screen start, which is on by default because the file
    // doesn't mention it. They must be ignored at the start and replaced at the close, from 100 to
    // 0 and from 300 to 1024.
    IniWriteInt("Alapertek", "Bal", 100);
    IniWriteInt("Alapertek", "Szeles", 300);
    auto main = startMain();
    QVERIFY(G().FullScreenStart);
    main->showMain();
    // The whole frame, status bar included, fills the work area.
    QTRY_COMPARE(main->frameGeometry(), QRect(0, 0, 1024, 700));
    // The status bar's corner is converted to screen coordinates before the comparison, since its
    // own position is relative to the main window. A frame reaching below the work area would push
    // the bar out of this rectangle.
    QVERIFY(QRect(0, 0, 1024, 700).contains(
        QRect(main->statusBar()->mapToGlobal(QPoint(0, 0)), main->statusBar()->size())));
    main->close();
    QCOMPARE(IniReadInt("Alapertek", "Bal", -1), 0);
    QCOMPARE(IniReadInt("Alapertek", "Felul", -1), 0);
    QCOMPARE(IniReadInt("Alapertek", "Szeles", -1), 1024);
    QCOMPARE(IniReadInt("Alapertek", "Magas", -1), 700);
    // Settings the file never held are written at the close too, with the values in use: the
    // default font size and both default folders. Yes and no are stored as "1" and "0".
    QCOMPARE(IniReadInt("Alapertek", "Betumeret", -1), 9);
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", ""), G().BaseFolder + "/Data");
    QCOMPARE(IniReadText("Archiv", "MentesUtvonal", ""), G().BaseFolder + "/Archiv");
    QCOMPARE(IniReadText("Alapertek", "TeljesKep", ""), QStringLiteral("1"));
    QCOMPARE(IniReadText("Alapertek", "Figyelmeztet", ""), QStringLiteral("0"));
}

// A full disk at exit: the INI file keeps its older lines (the configured database
// among them) and the user reads why the settings were not saved.
void TestMainWindow::iniOnFullDiskKeptAtExit()
{
    // The disk is 262,144 bytes large. Where one can't be provided the test is skipped with the
    // reason. It is declared before the window and so goes away after it.
    FullDisk disk(256 * 1024);
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    // The INI file alone moves to the small disk. Database and folders stay where they were, so a
    // full disk can affect nothing but the saving of the settings.
    G().IniFileName = disk.filePath("Flottix.ini");
    QDir().mkpath(G().BaseFolder);
    IniWriteText("Adatbazis", "Utvonal", G().BaseFolder + "/Data");
    IniWriteBool("Alapertek", "TeljesKep", false);
    IniWriteInt("Alapertek", "Bal", 12345);
    IniWriteText("Web", "Cim", "https://flottix.example/hirek/");
    auto main = startMain();
    QVERIFY(!main->startFailed());
    QFile file(G().IniFileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The content is taken after the start, so the comparison below concerns just what closing
    // does to the file.
    const QByteArray before = file.readAll();
    file.close();
    // Messages from the start are cleared, so the single one expected below has to come from
    // closing.
    m_bed->messages.records.clear();
    // The disk is filled after the start, which therefore ran normally. The first write to meet
    // the lack of space is the one at the close.
    disk.fill(0);
    main->close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Many values are due to be saved, yet the user gets one message for the file as a whole and
    // not one for each value.
    QCOMPARE(m_bed->messages.records.size(), 1);
    const QString text = m_bed->messages.records.first().text;
    QVERIFY2(text.contains(QStringLiteral("beállításai nem menthetők")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("nincs elég hely a lemezen")), qPrintable(text));
    QVERIFY(text.contains(G().IniFileName));
}

void TestMainWindow::storedGeometryUsedWithoutFullScreen()
{
    QDir().mkpath(G().BaseFolder);
    IniWriteBool("Alapertek", "TeljesKep", false);
    IniWriteInt("Alapertek", "Bal", 40);
    IniWriteInt("Alapertek", "Felul", 30);
    IniWriteInt("Alapertek", "Szeles", 700);
    IniWriteInt("Alapertek", "Magas", 500);
    auto main = startMain();
    main->showMain();
    // The stored values describe the outer frame, title bar included. Reading and writing the same
    // rectangle matters over time: if one side used the inner area, the window would shift or
    // change size with each start.
    QTRY_COMPARE(main->frameGeometry(), QRect(40, 30, 700, 500));
    main->close();
    QCOMPARE(IniReadInt("Alapertek", "Bal", -1), 40);
    QCOMPARE(IniReadInt("Alapertek", "Felul", -1), 30);
    QCOMPARE(IniReadInt("Alapertek", "Szeles", -1), 700);
    QCOMPARE(IniReadInt("Alapertek", "Magas", -1), 500);
}

void TestMainWindow::storedGeometryClampedToWorkArea_data()
{
    // The size is limited to the work area first, then a position that doesn't fit is moved. A
    // width of 2147483600 becomes 1024, and with that width a left edge of 5 has to become 0. A
    // top edge of -120 becomes 0 with the size kept. A left edge of 3000 goes to 0, not to the 324
    // at which 700 would just fit, and the top edge stays at 30.
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("hand-edited size near the largest int")
        << QRect(5, 5, 2147483600, 2147483600) << QRect(0, 0, 1024, 700);
    QTest::newRow("menu bar above the screen") << QRect(40, -120, 700, 500) << QRect(40, 0, 700, 500);
    QTest::newRow("beyond the right edge") << QRect(3000, 30, 700, 500) << QRect(0, 30, 700, 500);
}

void TestMainWindow::storedGeometryClampedToWorkArea()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);
    QDir().mkpath(G().BaseFolder);
    IniWriteBool("Alapertek", "TeljesKep", false);
    // The rectangle goes into the file as four separate numbers, as a user editing it by hand
    // would leave them: left, top, width and height.
    IniWriteInt("Alapertek", "Bal", stored.x());
    IniWriteInt("Alapertek", "Felul", stored.y());
    IniWriteInt("Alapertek", "Szeles", stored.width());
    IniWriteInt("Alapertek", "Magas", stored.height());
    auto main = startMain();
    main->showMain();
    QTRY_COMPARE(main->frameGeometry(), expected);
    QVERIFY(main->isVisible());
    // The card height is worked out during the start as well and has to be usable for the
    // oversized rectangle too.
    QVERIFY(G().CardHeight > 0);
    main->close();
}

// "Ugrik" from the warnings opens the card, or brings the open one forward, on the
// tab of the item's list; a plain open leaves the tab as it stands.
void TestMainWindow::cardOpensOnTheTabAsked()
{
    QDir().mkpath(G().BaseFolder);
    auto main = startMain();
    main->showMain();
    // The key is left for the database to assign and is read back from the same query. The check
    // after it rules out a failed insert, which would give 0.
    const int vehicle = Database::Query(
                            Database::Default(),
                            "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('TAB-123', 87510, 1);")
                            .lastInsertId()
                            .toInt();
    QVERIFY(vehicle > 0);
    // Positions in the tab widget, counted from zero. They have to follow the order of the card's
    // tabs.
    const int MandatoryTab = 3;  // "Kötelező..."
    const int ServiceTab = 4;    // "Szerviz"
    main->OpenVehicleCard(vehicle, ServiceTab);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    // This pointer is used again after the later calls. That works because asking for the same
    // vehicle reuses its card instead of building a second one.
    auto *tabs = main->mdiArea()->subWindowList().first()->widget()->findChild<QTabWidget *>("pgLapok");
    QVERIFY(tabs);
    QCOMPARE(tabs->currentIndex(), ServiceTab);
    main->OpenVehicleCard(vehicle, MandatoryTab);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(tabs->currentIndex(), MandatoryTab);
    // Without a tab argument the open card just comes forward. The mandatory tab chosen by the
    // previous call has to remain, with no return to the first one.
    main->OpenVehicleCard(vehicle);
    QCOMPARE(tabs->currentIndex(), MandatoryTab);
}

void TestMainWindow::cardThatCannotSaveKeepsProgramOpen()
{
    QDir().mkpath(G().BaseFolder);
    auto main = startMain();
    main->showMain();
    Database::Exec(Database::Default(), "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('ABC-123', 1000, 1);");
    QSqlQuery last = Database::Query(Database::Default(), "SELECT MAX(jarmu) FROM jarmu;");
    QVERIFY(last.next());
    const int vehicle = last.value(0).toInt();
    main->OpenVehicleCard(vehicle);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QWidget *card = main->mdiArea()->subWindowList().first()->widget();
    // The trigger makes each update of a vehicle fail with a known text while reading still works.
    // The card can thus be shown and edited, and the failure comes exactly when it is saved.
    Database::Exec(Database::Default(),
                   "CREATE TRIGGER no_update BEFORE UPDATE ON jarmu "
                   "BEGIN SELECT RAISE(ABORT, 'a rekord zárolva'); END;");
    // The edit gives the card something to save. Without a change, closing might not need to write
    // and the trigger would have no effect.
    card->findChild<QLineEdit *>("edSzin")->setText("kék");

    // The command asks the main window to close, which first has the cards save. The failed save
    // has to stop the rest: no card removed, no INI file written and no database closed.
    main->command("aJarmuBezar")->trigger();
    // The error was shown, the card and the program stay open with the edit, and
    // nothing was written.
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records.first().text.contains("a rekord zárolva"));
    QVERIFY(main->isVisible());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(card->findChild<QLineEdit *>("edSzin")->text(), QStringLiteral("kék"));
    QVERIFY(!QFile::exists(G().IniFileName));
    QVERIFY(Database::Default().isOpen());

    // Once it can save, closing saves the card and ends the program; the card is
    // gone before the database connection is closed.
    Database::Exec(Database::Default(), "DROP TRIGGER no_update");
    // This pointer turns null when the card is destroyed, so after the close it can still be asked
    // without touching freed memory.
    const QPointer<QWidget> closedCard = card;
    // Qt prints a warning with these words when a database connection is removed while something
    // still holds it. Treating it as a failure checks the order of closing: the cards first, the
    // connection after them.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    QVERIFY(main->close());
    QVERIFY(closedCard.isNull());
    QVERIFY(QFile::exists(G().IniFileName));
    // Asking for the default connection throws once it has been closed, so the exception itself is
    // the proof.
    QVERIFY_THROWS_EXCEPTION(DbError, Database::Default());  // closed
}

// The maintenance tool's launch closes the program; from a card's record editor it
// leaves the editor, its card and what was typed alone, and the program open.
void TestMainWindow::closingWaitsForAnOpenDialog()
{
    QDir().mkpath(G().BaseFolder);
    auto main = startMain();
    main->showMain();
    Database::Exec(Database::Default(),
                   "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('ABC-123', 1000, 1);");
    QSqlQuery last = Database::Query(Database::Default(), "SELECT MAX(jarmu) FROM jarmu;");
    QVERIFY(last.next());
    main->OpenVehicleCard(last.value(0).toInt());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QWidget *card = main->mdiArea()->subWindowList().first()->widget();

    // It begins as true, so if the handler never ran the check for a refused close would fail and
    // not pass by accident.
    bool closed = true;
    QString typed;
    WhenModalNamed(QStringLiteral("editor"), [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("félbehagyott"));
        // The close is tried from inside the dialog's own event loop, the situation another
        // program's request would meet. The text is read after the attempt, which shows that the
        // dialog and its field are still there.
        closed = main->close();
        typed = dialog->findChild<QLineEdit *>()->text();
        static_cast<QDialog *>(dialog)->reject();
    });
    {
        // The dialog lives on the stack and has the card as its parent. The block destroys it
        // before the main window closes, otherwise the card would try to delete an object it
        // doesn't own on the heap.
        QDialog editor(card);
        editor.setObjectName(QStringLiteral("editor"));
        new QLineEdit(&editor);
        editor.exec();
    }
    QVERIFY(!closed);
    QCOMPARE(typed, QStringLiteral("félbehagyott"));
    QVERIFY(main->isVisible());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(Database::Default().isOpen());
    // With the dialog closed, the program closes.
    QVERIFY(main->close());
}

void TestMainWindow::qtDialogsSpeakHungarian()
{
    // The button captions are Qt's own texts, translated when the box is created. The second check
    // asks for a file dialog's text directly, so no dialog has to be opened.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));
    QCOMPARE(QFileDialog::tr("Open"), QStringLiteral("Megnyitás"));
}

namespace {

// A vehicle "DUE-001" with a mandatory item that expired yesterday.
void AddVehicleWithDueItem()
{
    // The insert names no key, so it is read back as the highest one, which fits as this vehicle
    // is the newest. The mandatory item is the first of those a new database contains. Both dates
    // are counted from today, a year ago and yesterday, so the item is overdue on whatever day the
    // test runs.
    QSqlDatabase db = Database::Default();
    Database::Exec(db, "INSERT INTO jarmu (rendszam, kmora) VALUES ('DUE-001', 1000);");
    QSqlQuery last = Database::Query(db, "SELECT MAX(jarmu) FROM jarmu;");
    last.next();
    const int vehicle = last.value(0).toInt();
    QSqlQuery item = Database::Query(db, "SELECT MIN(kotelezo) FROM kotelezo;");
    item.next();
    Database::Exec(db, "INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar) VALUES (:j, :k, :d, :l);",
                   {{"j", vehicle}, {"k", item.value(0)}, {"d", QDate::currentDate().addYears(-1)},
                    {"l", QDate::currentDate().addDays(-1)}});
}

// Presses "Ugrik" in the warnings window once it is shown; counts the windows seen.
QTimer *JumpWhenWarningsShown(QObject *owner, int *seen)
{
    // The timer belongs to owner and ends with it. The counter isn't owned, so callers have to
    // declare it before the owner: locals are destroyed in reverse order, and the timer then never
    // writes to a counter that is gone.
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    // Looking every 10 milliseconds also works while a modal window blocks the caller, because its
    // own event loop keeps timers running. Nothing happens until the warnings window is the active
    // one and can be seen.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frm_Figyelmeztet") || !modal->isVisible())
            return;
        // The timer stops before the button is pressed, since pressing it can run further events.
        // A later tick could otherwise find the same window again, so the count can't go above
        // one.
        timer->stop();
        ++*seen;
        modal->findChild<QAction *>("aUgrik")->trigger();
    });
    timer->start();
    return timer;
}

}  // namespace

void TestMainWindow::startupWarning_data()
{
    // The column shown serves twice, as the number of warning windows seen and as the number of
    // cards open at the end, because each window seen leads to one card. An item due and the
    // setting have to come together for the result to be 1.
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("due");
    QTest::addColumn<int>("shown");
    QTest::newRow("on, an item due") << true << true << 1;
    QTest::newRow("on, nothing due") << true << false << 0;
    QTest::newRow("off, an item due") << false << true << 0;
}

void TestMainWindow::startupWarning()
{
    QFETCH(bool, setting);
    QFETCH(bool, due);
    QFETCH(int, shown);
    QDir().mkpath(G().BaseFolder);
    IniWriteBool("Alapertek", "Figyelmeztet", setting);
    auto main = startMain();
    QVERIFY(!main->startFailed());
    // The vehicle needs the database that the start opens, and has to be stored before the timer
    // fires and looks for due items. Between startMain() and showMain() both conditions hold.
    if (due)
        AddVehicleWithDueItem();
    int seen = 0;
    QObject watcher;
    JumpWhenWarningsShown(&watcher, &seen);
    auto *timer1 = main->findChild<QTimer *>("Timer1");
    QVERIFY(timer1);
    main->showMain();
    // The timer runs only if the setting is on. With it off, the wait below ends at once, and the
    // last checks show that no window appeared.
    QCOMPARE(timer1->isActive(), setting);
    QCOMPARE(timer1->interval(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!timer1->isActive(), 5000);
    if (shown) {
        // "Ugrik" in the warnings opens the vehicle's card.
        QTRY_COMPARE(main->mdiArea()->subWindowList().size(), 1);
        QVERIFY(main->mdiArea()->subWindowList().first()->widget()->windowTitle().contains("DUE-001"));
    }
    QCOMPARE(seen, shown);
    QCOMPARE(main->mdiArea()->subWindowList().size(), shown);
    QVERIFY(main->close());
}

// Ten seconds after the start the news check asks the maker's server; news shows in
// its own window, which does not stop the main window.
void TestMainWindow::newsCheckAfterStart()
{
    QDir().mkpath(G().BaseFolder);
    TestWebServer server;
    QVERIFY(server.listen());
    // The local server becomes the base for web requests before the program starts, so the request
    // made later arrives here and can be compared.
    server.useAsWebBase();
    server.serve("/hirfolyam.php", "57|Új verzió|Szöveg");
    auto main = startMain();
    auto *timer = main->findChild<QTimer *>("TimerHirek");
    QVERIFY(timer);
    // The clock begins with showMain(), not with the construction of the window.
    QVERIFY(!timer->isActive());
    main->showMain();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(server.requests.isEmpty());

    // Restarting with an interval of zero saves the ten seconds of waiting. The timer stays
    // single-shot, so this gives one check and no series of them.
    timer->start(0);  // its time has come
    QTRY_COMPARE(server.requests, QList<QByteArray>{"/hirfolyam.php?prg=22&hir=0"});
    QWidget *news = nullptr;
    // The search is repeated on each try until the window exists and is visible. The pointer is
    // tested first, so isVisible() isn't called on null, and it keeps the window for the next
    // check.
    QTRY_VERIFY((news = main->findChild<QWidget *>("frm_Hirfolyam")) && news->isVisible());
    QVERIFY(!news->isModal());
    QVERIFY(!timer->isActive());
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(main->close());
}

void TestMainWindow::catalogueCommandOpensTheCatalogue()
{
    QDir().mkpath(G().BaseFolder);
    TestWebServer server;
    QVERIFY(server.listen());
    server.useAsWebBase();
    server.serve("/eszkozok/programok.php", "1|Flottix|||Jármű|I|\r\n2|Számla|||Pénzügy|N|\r\n");
    auto main = startMain();
    main->showMain();
    bool shown = false;
    // The catalogue is modal, so its checks run inside the handler while the trigger below waits.
    // shown is set after both waits have succeeded, which means the check after the trigger covers
    // them as well.
    WhenModalNamed("frm_Programok", [&](QWidget *window) {
        QTRY_COMPARE(server.requests, QList<QByteArray>{"/eszkozok/programok.php"});
        auto *list = qobject_cast<ListWindow *>(window);
        QTRY_COMPARE(list->statusText(), QStringLiteral("2: 1"));
        shown = true;
        window->close();
    });
    main->command("aSugoUjdonsag")->trigger();
    QVERIFY(shown);
    QCOMPARE(G().LastAction, QStringLiteral("frm_Main.aSugoUjdonsag"));
    // The server sent two lines, and both have to be stored as rows in the database, not just
    // displayed.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM programok").toInt(), 2);
    QVERIFY(main->close());
}

void TestMainWindow::dueItemsCommandOpensChosenCard()
{
    QDir().mkpath(G().BaseFolder);
    auto main = startMain();
    main->showMain();
    AddVehicleWithDueItem();
    int seen = 0;
    QObject watcher;
    JumpWhenWarningsShown(&watcher, &seen);
    // The command shows the warnings although the setting for them at the start is off by default.
    // It returns when the window has closed, so the count and the card are checked without
    // waiting.
    main->command("aLejaro")->trigger();
    QCOMPARE(seen, 1);
    // The last action recorded is the button inside the warnings window. It has replaced the name
    // of the command that opened the window.
    QCOMPARE(G().LastAction, QStringLiteral("frm_Figyelmeztet.aUgrik"));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(main->mdiArea()->subWindowList().first()->widget()->windowTitle().contains("DUE-001"));
    QVERIFY(main->close());
}

FLOTTIX_SHELL_TEST_MAIN(TestMainWindow)
// The fleet overview fills the work area: a double click on a flagged refuelling opens
// the card on it; a save of the card reads the overview again.
namespace {

// Vehicle 7 with a 50-litre tank and a 55-litre refuelling today: one flag.
void AddVehicleOverTank(QSqlDatabase db)
{
    // Fixed keys let the tests refer to vehicle 7 and to the refuellings by number. The odometer
    // stands at 48000, where the second refuelling ends.
    Database::Exec(db,
                   "INSERT INTO jarmu (jarmu, rendszam, kmora, tartaly) VALUES (7, 'ABC-123', 48000, 50)");
    // The 30 litres of refuelling 41 fit into the tank of 50 and the 55 of refuelling 42 don't, so
    // just 42 is flagged. The readings join up, 47000 to 47500 to 48000, which leaves the amount
    // as the one thing out of order.
    Database::Exec(db,
                   "INSERT INTO fogyaszt (fogyaszt, jarmu, datum, kmora_nyito, kmora_zaro, liter) VALUES "
                   "(41, 7, :d, 47000, 47500, 30), (42, 7, :d, 47500, 48000, 55)",
                   {{"d", QDate::currentDate()}});
}

}  // namespace

void TestMainWindow::overviewInWorkArea()
{
    auto main = startMain();
    auto *overview = main->findChild<Tfrm_Attekintes *>();
    QVERIFY(overview);
    // The overview lies directly on the surface of the work area and not in a subwindow. It
    // therefore doesn't count among the open cards, and these can lie over it.
    QCOMPARE(overview->parentWidget(), main->mdiArea()->viewport());
    QVERIFY(main->command("aAttekintes")->isVisible());
    // It is read once the main window shows.
    auto *caption = overview->findChild<QLabel *>("lbFrissitve");
    QCOMPARE(caption->text(), QStringLiteral("  Az áttekintés betöltése…"));
    QSignalSpy rebuilt(overview, &Tfrm_Attekintes::rebuilt);
    // Events are handled once before the window is shown, which gives an early reading its chance
    // to happen. The spy still has to be at zero.
    QCoreApplication::processEvents();
    QCOMPARE(rebuilt.size(), 0);
    main->showMain();
    QTRY_COMPARE(rebuilt.size(), 1);
    QVERIFY(caption->text().contains(QStringLiteral("esedékes tétel")));
    QSqlDatabase db = Database::Default();
    AddVehicleOverTank(db);
    // The operations a new database brings are removed first, so the keys 3 and 4 are free and the
    // due list holds just what this test adds.
    Database::Exec(db, "DELETE FROM muvelet");
    Database::Exec(db, "INSERT INTO muvelet (muvelet, muvelet_nev) VALUES (3, 'Olajcsere'), (4, 'Vezérlés')");
    // The vehicle stands at 48000 km. Operation 4 falls due at 48500, 500 km ahead, and is listed.
    // Operation 3 has 42,000 km to go until 90000 and isn't. That is why the due list has one row.
    Database::Exec(db, "INSERT INTO jarmu_muvelet (jarmu, muvelet, datum, km, km_lejar) VALUES "
                       "(7, 3, '2026-01-10', 30000, 90000), (7, 4, '2026-01-10', 30000, 48500)");
    // The data went straight into the database, of which the overview hears nothing. The command
    // makes it read again.
    main->command("aAttekintes")->trigger();
    QTRY_COMPARE(overview->overview().flags.size(), 1);
    QCOMPARE(overview->geometry(), main->mdiArea()->viewport()->rect());

    auto *grid = overview->findChild<QTableView *>("grdTankolasok");
    QCOMPARE(grid->model()->rowCount(), 1);
    // The signal is emitted directly, which leaves out where on the screen the row lies. The card
    // opens during this call, so it can be checked at once.
    emit grid->doubleClicked(grid->model()->index(0, 0));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    auto *card = qobject_cast<Tfrm_Jarmu *>(main->mdiArea()->subWindowList().first()->widget());
    QVERIFY(card);
    QCOMPARE(card->tabs()->currentIndex(), int(RefuellingTab));
    QTableView *refuellings = card->listGrid("TblTankol");
    // The selected row is translated back into the record's key. Checking for 42 and not for a row
    // number keeps the test independent of how the list is sorted.
    QCOMPARE(card->listTable("TblTankol")->value(refuellings->currentIndex().row(), "fogyaszt").toInt(), 42);

    // A due item: the card on its tab, standing on the item.
    auto *due = overview->findChild<QTableView *>("grdEsedekes");
    QCOMPARE(due->model()->rowCount(), 1);
    emit due->doubleClicked(due->model()->index(0, 0));
    // The card is the one opened by the flagged refuelling. It is reused and moves to the service
    // tab.
    QCOMPARE(card->tabs()->currentIndex(), int(ServiceTab));
    QCOMPARE(card->listTable("TblMuvelet")
                 ->value(card->listGrid("TblMuvelet")->currentIndex().row(), "muvelet")
                 .toInt(),
             4);

    // With a tank of 60 the 55 litres fit, so the flag has to go once the save has made the
    // overview read again.
    card->tabs()->setCurrentIndex(GeneralTab);
    card->findChild<QLineEdit *>("edTartaly")->setText("60");
    card->saveGeneralData();
    QTRY_VERIFY(overview->overview().flags.isEmpty());
    // Closing the card reads it again too.
    Database::Exec(db, "UPDATE fogyaszt SET liter = 65 WHERE fogyaszt = 42");
    main->mdiArea()->closeAllSubWindows();
    QTRY_COMPARE(overview->overview().flags.size(), 1);
    QVERIFY(m_bed->messages.records.isEmpty());
}

void TestMainWindow::overviewTurnedOff()
{
    QDir().mkpath(G().BaseFolder);
    // With the setting off the overview isn't created at all, which is different from being
    // hidden. Its command is taken out of sight, and triggering it all the same has to do nothing,
    // as there is no overview to refresh.
    IniWriteBool("Attekintes", "Mutat", false);
    auto main = startMain();
    QVERIFY(!main->findChild<Tfrm_Attekintes *>());
    QVERIFY(!main->command("aAttekintes")->isVisible());
    main->command("aAttekintes")->trigger();  // does nothing
    QVERIFY(m_bed->messages.records.isEmpty());
}

// The shown main window with vehicle 7 (more litres than its tank) on its card and
// the overview read once, flagging it.
struct OverviewWithCard
{
    // The window owns everything the plain pointers below refer to, so they are valid as long as
    // this member is. Handing the struct on moves the ownership, while the window itself stays
    // where it is in memory.
    std::unique_ptr<Tfrm_Main> main;
    Tfrm_Attekintes *overview = nullptr;
    // The overview's own timer for a delayed reading. While it is active a reading is still to
    // come, so the tests wait for it to stop before they count.
    QTimer *timer = nullptr;
    // The frame in the work area that holds the card. Maximising is done on this one, editing and
    // saving on the card within it.
    QMdiSubWindow *sub = nullptr;
    Tfrm_Jarmu *card = nullptr;
};

// The vehicle is stored after the start, which creates the database, and before showMain(), so the
// first reading already flags it. On return that reading may still be pending: callers wait for
// the timer to stop before they check the flag.
OverviewWithCard TestMainWindow::openOverviewWithCard()
{
    OverviewWithCard shown;
    shown.main = startMain();
    shown.overview = shown.main->findChild<Tfrm_Attekintes *>();
    AddVehicleOverTank(Database::Default());
    shown.main->showMain();
    shown.main->OpenVehicleCard(7, GeneralTab);
    shown.timer = shown.overview->findChild<QTimer *>("tmFrissit");
    shown.sub = shown.main->mdiArea()->subWindowList().first();
    shown.card = qobject_cast<Tfrm_Jarmu *>(shown.sub->widget());
    return shown;
}

// Several saves of a card in a row read the overview once, after them.
void TestMainWindow::overviewReadOnceForSeveralSaves()
{
    OverviewWithCard shown = openOverviewWithCard();
    Tfrm_Attekintes *overview = shown.overview;
    QTimer *timer = shown.timer;
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(overview->overview().flags.size(), 1);
    Tfrm_Jarmu *card = shown.card;
    // Both spies are created after the first reading has finished, so they count what the saves
    // below cause and nothing earlier.
    QSignalSpy rebuilt(overview, &Tfrm_Attekintes::rebuilt);
    QSignalSpy saved(card, &Tfrm_Jarmu::recordsChanged);
    // Tanks of 52 and 54 are still too small for 55 litres, 60 is large enough. An empty flag list
    // at the end therefore proves that the one reading came after the last save and not after an
    // earlier one.
    for (const char *size : {"52", "54", "60"}) {
        card->findChild<QLineEdit *>("edTartaly")->setText(size);
        card->saveGeneralData();
    }
    QCOMPARE(saved.size(), 3);
    // The loop hasn't handed control back to the event loop, so a reading put off by the timer
    // can't have run. One made directly by each save would show here.
    QCOMPARE(rebuilt.size(), 0);
    QTRY_COMPARE(rebuilt.size(), 1);
    QTRY_VERIFY(!timer->isActive());
    // The count is checked again when the timer has stopped, so a second, late reading would be
    // noticed.
    QCOMPARE(rebuilt.size(), 1);
    QVERIFY(overview->overview().flags.isEmpty());
    QVERIFY(m_bed->messages.records.isEmpty());
}

// Under a maximised card or in a minimised main window a save does not read the
// overview; it is read when it can be seen again.
void TestMainWindow::overviewWaitsWhileCovered_data()
{
    QTest::addColumn<bool>("minimise");
    QTest::newRow("a card maximised") << false;
    QTest::newRow("the main window minimised") << true;
}

void TestMainWindow::overviewWaitsWhileCovered()
{
    QFETCH(bool, minimise);
    OverviewWithCard shown = openOverviewWithCard();
    // A reference, because the struct is the window's only owner and has to remain so.
    auto &main = shown.main;
    Tfrm_Attekintes *overview = shown.overview;
    QTimer *timer = shown.timer;
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(overview->overview().flags.size(), 1);
    QMdiSubWindow *sub = shown.sub;
    Tfrm_Jarmu *card = shown.card;
    if (minimise)
        main->showMinimized();
    else
        sub->showMaximized();
    // Covering the overview may itself lead to timer activity. Waiting here keeps that out of the
    // count that begins with the spy.
    QTRY_VERIFY(!timer->isActive());
    QSignalSpy rebuilt(overview, &Tfrm_Attekintes::rebuilt);
    card->findChild<QLineEdit *>("edTartaly")->setText("60");
    card->saveGeneralData();
    QTRY_VERIFY(!timer->isActive());
    // The timer has stopped and nothing was read. The flag still shown is the old state, 55 litres
    // against a tank of 50, although the database already holds 60.
    QCOMPARE(rebuilt.size(), 0);
    QCOMPARE(overview->overview().flags.size(), 1);
    if (minimise)
        main->showNormal();
    else
        sub->showNormal();
    // The skipped reading is remembered and made up for once when the overview can be seen again,
    // without another save. The 55 litres now fit into the tank of 60 and the flag disappears.
    QTRY_COMPARE(rebuilt.size(), 1);
    QVERIFY(overview->overview().flags.isEmpty());
    QVERIFY(m_bed->messages.records.isEmpty());
}

#include "moc_ShellTestSupport.cpp"
#include "tst_mainwindow.moc"
