// Window placement under a real X server with a window manager (run by
// scripts/with-openbox.sh): a window manager frames windows after they are created, so
// what the program saves and restores must be the frame's place.

#include "ShellTestSupport.h"

#include "core/Database.h"
#include "core/DbTable.h"
#include "FormBehaviour.h"
#include "Ini.h"
#include "Placement.h"
#include "Tfrm_Main.h"
#include "Tfrm_Memo.h"
#include "refuelling/RefuellingLogic.h"
#include "refuelling/Tfrm_TankolSzerkeszt.h"

#include <QDir>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QWindow>

#include <functional>

namespace {

// A window's caption as the window manager shows it, read from the X server.
QString windowNameOnScreen(WId window)
{
    // Polled callers start a fresh xdotool process on each try. When it cannot run, the output is
    // empty, so the comparison fails like a wrong caption would; trimmed() drops the newline that
    // xdotool prints after the name.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
    xdotool.waitForFinished();
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

} // namespace

// Each test function, and each data row of one, runs between init and cleanup and so gets a
// TestBed, a base folder and an ini file name of its own. Places saved by one case are therefore
// not what the next one reads.
class TestX11Placement : public QObject
{
    Q_OBJECT
public:
    explicit TestX11Placement(const QString &) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogKeepsItsPlaceOverFiveOpenings();
    void storedPositionBroughtIntoWorkArea_data();
    void storedPositionBroughtIntoWorkArea();
    void mainWindowKeepsItsPlaceOverRestarts();
    void fullScreenStartFitsWholeFrame();
    void captionWithoutProgramName();
    void hugeStoredSizeIsClamped_data();
    void hugeStoredSizeIsClamped();

private:
    std::unique_ptr<Tfrm_Main> startMain();
    // Shows a refuelling dialog of a new row over main, waits until the window
    // manager framed it, checks its frame and closes it with Mégsem.
    void openAndCloseRefuelling(Tfrm_Main *main, int vehicle, int opening, QRect &frame,
                                 const std::function<bool(const QRect &)> &settled);
    void verifyInsideWorkArea(const QRect &frame);

    std::unique_ptr<TestBed> m_bed;
};

void TestX11Placement::initTestCase()
{
    // The waits below need real frame margins from a window manager, so a run on another Qt
    // platform has to stop here, before the first window.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestX11Placement::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    // The two assignments below must come after this call, so that the folders of the bed win over
    // whatever it resolved.
    ResolveFolders();
    G().BaseFolder = m_bed->folder() + "/Flottix";
    G().IniFileName = G().BaseFolder + "/Flottix.ini";
    // The placement checks measure frames against this rectangle, and without an area they would
    // tell nothing.
    QVERIFY(!G().WorkArea.isEmpty());
    // Several tests write ini values before a main window starts, so the folder of the ini file
    // has to exist already.
    QDir().mkpath(G().BaseFolder);
}

void TestX11Placement::cleanup()
{
    // Done here and not left to the next init: make_unique there builds the new bed before the
    // assignment destroys the old one, so two beds would overlap. Qt calls cleanup after a failed
    // test as well.
    m_bed.reset();
}

// Returns null when the start failed, the window was not exposed or no frame came within five
// seconds. The caller owns the window and must check the pointer, since no failure is recorded
// here.
std::unique_ptr<Tfrm_Main> TestX11Placement::startMain()
{
    auto main = std::make_unique<Tfrm_Main>();
    if (main->startFailed())
        return nullptr;
    main->showMain();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return nullptr;
    // Its frame geometry counts once the window manager has framed it (a dialog is
    // centred over the whole frame).
    if (!QTest::qWaitFor([&main] { return !main->windowHandle()->frameMargins().isNull(); }, 5000))
        return nullptr;
    return main;
}

// A failing QVERIFY2 returns from this helper only: the failure is recorded, but the calling test
// runs on.
void TestX11Placement::verifyInsideWorkArea(const QRect &frame)
{
    QVERIFY2(G().WorkArea.contains(frame),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside the work area")
                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
}

// The result goes out through frame because the QVERIFY macros need a function returning void.
// They leave only this helper, so on an early failure frame keeps the caller's value, an empty
// rectangle, and the caller has to check that.
void TestX11Placement::openAndCloseRefuelling(Tfrm_Main *main, int vehicle, int opening, QRect &frame,
                                               const std::function<bool(const QRect &)> &settled)
{
    DbTable vehicles(QStringLiteral("jarmu.DB"));
    vehicles.orderBy(QStringLiteral("jarmu"));
    vehicles.open();
    DbTable refuellings(QStringLiteral("fogyaszt.DB"));
    refuellings.orderBy(QStringLiteral("fogyaszt"));
    refuellings.setVehicleFilter(vehicle);
    refuellings.open();
    CardContext card;
    card.parent = main;
    card.vehicle = vehicle;
    card.vehicleTable = &vehicles;
    // The context carries the row found for the vehicle's key, not the key alone, so the table
    // must be open and ordered before this lookup.
    card.vehicleRow = vehicles.locate(QStringLiteral("jarmu"), vehicle, DbTable::Match::Exact);
    const int row = StartRefuelling(card, refuellings, QDate::currentDate());

    // Declared after the two tables whose addresses it is given, so it is destroyed before them
    // and its pointers stay valid for its whole life.
    Tfrm_TankolSzerkeszt dialog(card, &refuellings, row, main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The window manager has framed it.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.windowHandle()->frameMargins().isNull(), 5000);
    // The window manager's word on the position may come a little later.
    QTRY_VERIFY2_WITH_TIMEOUT(settled(FrameGeometryOf(&dialog)),
                              qPrintable(QStringLiteral("opening %1: frame at %2,%3 %4x%5")
                                             .arg(opening)
                                             .arg(FrameGeometryOf(&dialog).x())
                                             .arg(FrameGeometryOf(&dialog).y())
                                             .arg(FrameGeometryOf(&dialog).width())
                                             .arg(FrameGeometryOf(&dialog).height())),
                              5000);
    // Read only after settled has accepted the position, since an earlier reading could be a place
    // the window manager was still moving the dialog from.
    frame = FrameGeometryOf(&dialog);
    const QString shots = qEnvironmentVariable("FLOTTIX_SHOT_DIR");
    if (opening == 5 && !shots.isEmpty())
        dialog.screen()->grabWindow(0).save(shots + "/refuelling-5th.png");
    // The caller reads Left and Top from the ini file right after this function returns, so
    // closing the dialog this way must have saved them by then.
    dialog.reject();
}

void TestX11Placement::dialogKeepsItsPlaceOverFiveOpenings()
{
    // With TeljesKep off, the main window takes its place from the four numbers below, which gives
    // the test a known owner frame to centre on.
    IniWriteBool("Alapertek", "TeljesKep", false);
    IniWriteInt("Alapertek", "Bal", 150);
    IniWriteInt("Alapertek", "Felul", 100);
    IniWriteInt("Alapertek", "Szeles", 900);
    IniWriteInt("Alapertek", "Magas", 600);
    auto main = startMain();
    QVERIFY(main);
    // The bed starts without a database, so the vehicle can be inserted only after the main window
    // has started. Its key is then read back as the highest one.
    Database::Exec(Database::Default(), "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('ABC-123', 1000, 1);");
    QSqlQuery last = Database::Query(Database::Default(), "SELECT MAX(jarmu) FROM jarmu;");
    QVERIFY(last.next());
    const int vehicle = last.value(0).toInt();

    // No saved place yet: centred over the main window, once that stands where it was
    // saved; within a pixel of rounding (the dialog has its bold total before it is
    // placed by its size).
    QTRY_COMPARE_WITH_TIMEOUT(FrameGeometryOf(main.get()), QRect(150, 100, 900, 600), 5000);
    // QRect::center rounds down: for the frame 150,100 900x600 it is 599,399, so a dialog whose
    // centre lies within 598 to 600 across and 398 to 400 down passes.
    const QPoint ownerCentre = FrameGeometryOf(main.get()).center();
    const auto centred = [ownerCentre](const QRect &frame) {
        return qAbs(frame.center().x() - ownerCentre.x()) <= 1
               && qAbs(frame.center().y() - ownerCentre.y()) <= 1;
    };
    QRect first;
    openAndCloseRefuelling(main.get(), vehicle, 1, first, centred);
    QVERIFY(centred(first));
    verifyInsideWorkArea(first);
    const QPoint saved(IniReadInt("frm_TankolSzerkeszt", "Left", -1), IniReadInt("frm_TankolSzerkeszt", "Top", -1));
    QCOMPARE(saved, first.topLeft());

    // From the second opening on, the target is the saved corner and no longer the centre. Saving
    // the place of the contents instead of the frame would shift the dialog by the frame's margins
    // and fail at the second opening.
    for (int opening = 2; opening <= 5; ++opening) {
        QRect frame;
        openAndCloseRefuelling(main.get(), vehicle, opening, frame,
                               [saved](const QRect &shown) { return shown.topLeft() == saved; });
        // Stops the test when the helper gave up early and left the rectangle empty.
        QVERIFY(!frame.isEmpty());
        QCOMPARE(frame.topLeft(), saved);
        // Not shrunk by sizes the window manager passed it through.
        QCOMPARE(frame.size(), first.size());
        verifyInsideWorkArea(frame);
        QCOMPARE(IniReadInt("frm_TankolSzerkeszt", "Left", -1), saved.x());
        QCOMPARE(IniReadInt("frm_TankolSzerkeszt", "Top", -1), saved.y());
    }
    main->close();
}

void TestX11Placement::storedPositionBroughtIntoWorkArea_data()
{
    QTest::addColumn<QPoint>("stored");
    // The dialog shown is 400 by 300 without its frame. At x -400 its contents end about where the
    // screen begins, and from y 790 they reach down to at least 1090.
    QTest::newRow("above the screen") << QPoint(100, -90);
    QTest::newRow("left of the screen") << QPoint(-400, 100);
    QTest::newRow("beyond the right edge") << QPoint(3000, 100);
    QTest::newRow("over the bottom edge") << QPoint(100, 790);
}

void TestX11Placement::storedPositionBroughtIntoWorkArea()
{
    QFETCH(QPoint, stored);
    IniWriteInt("frm_Test", "Left", stored.x());
    IniWriteInt("frm_Test", "Top", stored.y());
    QDialog dialog;
    // The object name matches the ini section written above and read back below; it is set before
    // Attach, and the stored position is already in the file by then.
    dialog.setObjectName("frm_Test");
    dialog.resize(400, 300);
    FormBehaviour::Attach(&dialog, FormBehaviour::Placement::Position);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.windowHandle()->frameMargins().isNull(), 5000);
    // Polled, because the corrected position may arrive after the frame does.
    QTRY_VERIFY(G().WorkArea.contains(FrameGeometryOf(&dialog)));
    // Taken before closing, while the window still has its frame on the screen.
    const QPoint shown = FrameGeometryOf(&dialog).topLeft();
    dialog.close();
    // What is saved is what was shown: the next opening stays there.
    QCOMPARE(IniReadInt("frm_Test", "Left", -1), shown.x());
    QCOMPARE(IniReadInt("frm_Test", "Top", -1), shown.y());
}

void TestX11Placement::mainWindowKeepsItsPlaceOverRestarts()
{
    IniWriteBool("Alapertek", "TeljesKep", false);
    IniWriteInt("Alapertek", "Bal", 120);
    IniWriteInt("Alapertek", "Felul", 90);
    IniWriteInt("Alapertek", "Szeles", 800);
    IniWriteInt("Alapertek", "Magas", 550);
    for (int start = 1; start <= 3; ++start) {
        auto main = startMain();
        QVERIFY(main);
        // The second and third starts read what the previous one saved, so a save or restore that
        // is off by the frame's margins shows up here.
        QTRY_COMPARE_WITH_TIMEOUT(main->frameGeometry(), QRect(120, 90, 800, 550), 5000);
        QVERIFY(main->menuBar()->isVisible());
        verifyInsideWorkArea(QRect(main->menuBar()->mapToGlobal(QPoint(0, 0)), main->menuBar()->size()));
        QVERIFY(main->close());
        QCOMPARE(IniReadInt("Alapertek", "Bal", -1), 120);
        QCOMPARE(IniReadInt("Alapertek", "Felul", -1), 90);
        QCOMPARE(IniReadInt("Alapertek", "Szeles", -1), 800);
        QCOMPARE(IniReadInt("Alapertek", "Magas", -1), 550);
        // The restarts happen within one process, so the connection is closed to let the next
        // round start without it.
        Database::Close();
    }
}

void TestX11Placement::fullScreenStartFitsWholeFrame()
{
    // Nothing is stored in the new ini file, so this start shows the default, which the next
    // checks expect to be the full-screen one.
    auto main = startMain();
    QVERIFY(main);
    QVERIFY(G().FullScreenStart);
    // The frame, not the contents, must equal the work area; otherwise the title bar's height
    // would push the status bar out at the bottom.
    QTRY_COMPARE_WITH_TIMEOUT(main->frameGeometry(), G().WorkArea, 5000);
    QStatusBar *bar = main->statusBar();
    QVERIFY(bar->isVisible());
    verifyInsideWorkArea(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    // A card opened now fits between the tool bar and the status bar.
    QVERIFY(G().CardHeight > 0);
    QVERIFY(G().CardHeight <= main->mdiArea()->height());
    QVERIFY(main->close());
    QCOMPARE(IniReadInt("Alapertek", "Bal", -1), G().WorkArea.x());
    QCOMPARE(IniReadInt("Alapertek", "Felul", -1), G().WorkArea.y());
    QCOMPARE(IniReadInt("Alapertek", "Szeles", -1), G().WorkArea.width());
    QCOMPARE(IniReadInt("Alapertek", "Magas", -1), G().WorkArea.height());
}

void TestX11Placement::captionWithoutProgramName()
{
    auto main = startMain();
    QVERIFY(main);
    Database::Exec(Database::Default(), "UPDATE tulajdonos SET tulajdonos = 'Saját cég';");
    // The owner was changed behind the running window's back, so the title has to be loaded again.
    main->LoadOwnerTitle();
    // Qt on X11 can append the application's display name to a title, so the whole caption is
    // compared as the X server has it. The accented letter also covers the encoding.
    QTRY_COMPARE_WITH_TIMEOUT(windowNameOnScreen(main->winId()), QStringLiteral("Flottix: [Saját cég]"), 5000);
    main->close();
}

void TestX11Placement::hugeStoredSizeIsClamped_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("text editor window") << QByteArray("frm_Memo");
    QTest::newRow("main window") << QByteArray("Alapertek");
}

void TestX11Placement::hugeStoredSizeIsClamped()
{
    QFETCH(QByteArray, section);
    // Points to whichever window the branch creates without owning it; both owners are declared
    // out here so that the window outlives the branch.
    QWidget *window = nullptr;
    std::unique_ptr<Tfrm_Main> main;
    std::unique_ptr<Tfrm_Memo> memo;
    if (section == "Alapertek") {
        IniWriteBool("Alapertek", "TeljesKep", false);
        IniWriteInt("Alapertek", "Bal", 10);
        IniWriteInt("Alapertek", "Felul", 10);
        // Only 47 below the largest int: with the left edge of 10 the sum is 2147483610, and
        // adding more than 37 to that would overflow. The size has to be cut down before such sums
        // are made.
        IniWriteInt("Alapertek", "Szeles", 2147483600);
        IniWriteInt("Alapertek", "Magas", 2147483600);
        main = startMain();
        QVERIFY(main);
        window = main.get();
    } else {
        IniWriteInt("frm_Memo", "Left", 10);
        IniWriteInt("frm_Memo", "Top", 10);
        IniWriteInt("frm_Memo", "Width", 2147483600);
        IniWriteInt("frm_Memo", "Height", 2147483600);
        memo = std::make_unique<Tfrm_Memo>("Tartozékok", "pótkerék");
        memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
        window = memo.get();
    }
    QVERIFY(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->frameMargins().isNull(), 5000);
    // The stored corner is 10,10, yet the expected frame is the entire work area: a window clamped
    // to the full size fits only at the area's own corner.
    QTRY_COMPARE_WITH_TIMEOUT(window->frameGeometry(), G().WorkArea, 5000);
    window->close();
}

int main(int argc, char *argv[])
{
    // Both variables must be set before the application object is built, because Qt picks its
    // platform plugin there. The folder is declared first, so it is removed last, after the test
    // and the application are gone.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    FlottixApplication app(argc, argv);
    InitFlottixResources();
    TestX11Placement test(dataHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "moc_ShellTestSupport.cpp"
#include "x11_placement.moc"
