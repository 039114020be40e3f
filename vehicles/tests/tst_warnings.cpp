/*
 * Tests the rule that rates an item by due date and odometer, the warnings window that lists what
 * it finds, and the vehicle card whose rows are coloured by it. Before each test init() fills a
 * new TestBed with the same small fleet, its due dates counted from the current day; a test then
 * adds the rows it needs, opens the window through openWarnings() and reads back models, labels
 * and grids. Modal dialogs block the call that opens them, so whatever answers them must be armed
 * before the command is triggered. The timers of whenModalShown() and refuseModals() belong to
 * m_timers, which cleanup() destroys before the bed.
 */
#include "core/Database.h"
#include "Dates.h"
#include "DueState.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "GridUtils.h"
#include "Ini.h"
#include "Messages.h"
#include "ReportPreview.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "card/CardListModel.h"
#include "card/CardTabs.h"
#include "card/Tfrm_Jarmu.h"
#include "warnings/DueListModel.h"
#include "warnings/Tfrm_Datumbe.h"
#include "warnings/Tfrm_Figyelmeztet.h"
#include "warnings/WarningLists.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Both colours come from DueStateColour(), so the tests check which state a row shows and do not
// depend on the actual shade.
const QColor Red = DueStateColour(DueState::Expired);
const QColor Amber = DueStateColour(DueState::DueSoon);

// Rows are dated relative to the current day because the window and the card rate them against it;
// fixed dates would drift from fine to expired.
QDate Today()
{
    return QDate::currentDate();
}

// The vehicles of the fleet:
//   1 ABC-123 Opel,   98 500 km: two mandatory items due in 10 and 20 days
//   2 XYZ-789 Suzuki, no reading: one mandatory item expired last year
//   3 MNO-456 Opel,   50 000 km: one mandatory item due in three months
//   4 KKK-111 Suzuki: nothing at all
constexpr int Twice = 1;
// These are keys of the table jarmu. Expired is a vehicle number here; the state is written
// DueState::Expired.
constexpr int Expired = 2;
constexpr int Later = 3;

// Master items: kotelezo 1 Műszaki vizsga, 2 Biztosítás, 3 Zöldkártya;
// muvelet 1 Olajcsere, 2 Fékfolyadék.
void InsertFleet(QSqlDatabase db)
{
    // The master rows get fixed keys that the tests use as numbers, so the tables are emptied
    // first to keep those keys free.
    Database::Exec(db, "DELETE FROM kotelezo;");
    Database::Exec(db, "DELETE FROM muvelet;");
    Database::Exec(db, "DELETE FROM marka;");
    Database::Exec(db, "INSERT INTO kotelezo (kotelezo, kotelezo_nev, honap) VALUES "
                       "(1, 'Műszaki vizsga', 24), (2, 'Biztosítás', 12), (3, 'Zöldkártya', 12);");
    // Fékfolyadék has neither a km nor a month interval. It serves the tests where an operation
    // must never count as due.
    Database::Exec(db, "INSERT INTO muvelet (muvelet, muvelet_nev, km, ido) VALUES "
                       "(1, 'Olajcsere', 15000, 12), (2, 'Fékfolyadék', NULL, NULL);");
    Database::Exec(db, "INSERT INTO marka (marka, marka_nev) VALUES (1, 'Opel'), (2, 'Suzuki');");
    // The NULL reading of XYZ-789 is deliberate: the odometer tests rely on a blank reading being
    // counted as 0.
    Database::Exec(db, "INSERT INTO jarmu (jarmu, rendszam, marka, kmora) VALUES "
                       "(1, 'ABC-123', 1, 98500), (2, 'XYZ-789', 2, NULL), (3, 'MNO-456', 1, 50000), "
                       "(4, 'KKK-111', 2, 1000);");
}

// Writes to the default database, so a TestBed must exist. A window that is already open shows the
// new row only after its next refresh().
void AddMandatory(int vehicle, int item, const QDate &datum, const QDate &lejar)
{
    Database::Exec(Database::Default(),
                   "INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar, ar) VALUES (:j, :k, :d, :l, 0);",
                   {{"j", vehicle}, {"k", item}, {"d", datum}, {"l", lejar}});
}

// km and kmLejar are variants so that an empty QVariant can stand for an operation recorded
// without a reading. An operation whose due values equal its last ones is one without an interval.
void AddService(int vehicle, int item, const QDate &datum, const QDate &lejar, const QVariant &km,
                const QVariant &kmLejar)
{
    Database::Exec(Database::Default(),
                   "INSERT INTO jarmu_muvelet (jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar) "
                   "VALUES (:j, :m, :d, :l, :km, :kml, 0);",
                   {{"j", vehicle}, {"m", item}, {"d", datum}, {"l", lejar}, {"km", km}, {"kml", kmLejar}});
}

// Changes the stored reading only; an open window rates its rows against the new value after
// refresh().
void SetOdometer(int vehicle, const QVariant &km)
{
    Database::Exec(Database::Default(), "UPDATE jarmu SET kmora = :km WHERE jarmu = :j;", {{"km", km}, {"j", vehicle}});
}

// Returns the vehicle keys in row order and keeps repeats, so one comparison checks which rows are
// listed, how often and in what order. With the standard fleet the mandatory list gives 2, 1, 1.
QList<int> Vehicles(const DueListModel *model)
{
    QList<int> keys;
    for (int row = 0; row < model->rowCount(); ++row)
        keys << model->vehicle(row).toInt();
    return keys;
}

// A row without a colour yields an invalid QColor here. Tests for uncoloured rows therefore ask
// the ForegroundRole variant itself whether it is valid.
QColor TextColour(const QAbstractItemModel *model, int row)
{
    return model->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
}

// Searches the whole tree below window by object name and type, and returns null when nothing
// matches. The object names of the forms are thus part of what these tests depend on: renaming a
// control breaks them.
template<typename T>
T *Child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

QAction *ActionOf(QWidget *window, const char *name)
{
    return Child<QAction>(window, name);
}

}  // namespace

// Qt Test keeps table cells as QVariant, so DueState has to be a known metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(DueState)

class TestWarnings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: initTestCase() once at the start, init() and cleanup()
    // around every test and also around every row of a data table. Rows therefore cannot influence
    // each other through the database.
    void initTestCase();
    void init();
    void cleanup();
    void exportList();

    void dueState_data();
    void dueState();
    void kmDistanceFromIni_data();
    void kmDistanceFromIni();

    void captionForWarningDate();
    void expiredItemOnTopAndVehicleTwice();
    void commandsOfTheWindow();
    void printCommandsReportUpToWarningDate_data();
    void printCommandsReportUpToWarningDate();
    void jumpFromEitherRowGivesSameVehicle_data();
    void jumpFromEitherRowGivesSameVehicle();
    void jumpOnEmptyListChoosesNothing();
    void resortKeepsVehicle_data();
    void resortKeepsVehicle();
    void dateDialog_data();
    void dateDialog();
    void askDateCaption();

    void operationDueByKilometresOnly();
    void operationsAtTheWindowsEdges_data();
    void operationsAtTheWindowsEdges();
    void operationsWithoutIntervalNotListed();
    void operationJumpOpensItsVehicle();

    void showExpiryWarnings_data();
    void showExpiryWarnings();

    void cardListColours();
    void cardColoursFollowOdometer();

private:
    // Runs action on the next modal dialog once it is shown.
    void whenModalShown(std::function<void(QDialog *)> action);
    // Counts the modal dialogs that appear and rejects them.
    void refuseModals();
    // The default argument is evaluated at each call and equals the date a new window chooses for
    // itself, one month ahead.
    std::unique_ptr<Tfrm_Figyelmeztet> openWarnings(const QDate &date = AddMonths(Today(), 1));

    // Declared before m_timers, so that even without cleanup() the timers would be destroyed
    // first.
    std::unique_ptr<TestBed> m_bed;
    // Parent of the timers that watch for modal dialogs. Destroying it stops those still running,
    // so none can reach into the next test.
    std::unique_ptr<QObject> m_timers;
    // Number of dialogs met by whenModalShown() and refuseModals() in the current test or data
    // row; init() sets it back to 0.
    int m_modalsShown = 0;
};

void TestWarnings::initTestCase()
{
    InitFlottixResources();
}

// Builds the state each test starts from. The bed comes first, because InsertFleet() and
// AddMandatory() write to its database.
void TestWarnings::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs on a bed that
    // could not be set up.
    QVERIFY(m_bed->isValid());
    m_bed->messages.answer = true;
    InsertFleet(m_bed->db());
    // With the usual window of one month these four rows give three lines: the item expired a year
    // ago, then the ones due in 10 and 20 days. The item due in three months stays out until the
    // warning date is moved.
    AddMandatory(Twice, 1, Today().addYears(-2), Today().addDays(10));
    AddMandatory(Twice, 2, Today().addYears(-1), Today().addDays(20));
    AddMandatory(Expired, 1, Today().addYears(-3), Today().addYears(-1));
    AddMandatory(Later, 3, Today().addMonths(-9), Today().addMonths(3));

    m_timers = std::make_unique<QObject>();
    m_modalsShown = 0;
}

// The timers go first, so that no handler can fire while the bed is being taken down.
void TestWarnings::cleanup()
{
    m_timers.reset();
    m_bed.reset();
}

// Call this before the command that opens the dialog, since that command returns only when the
// dialog has closed. Variables captured by reference in action must live until then, which holds
// while the dialog is opened from the same function.
void TestWarnings::whenModalShown(std::function<void(QDialog *)> action)
{
    // The filter lets only QDialog objects through; the static_cast in the handler relies on it.
    WhenModalShown([](QWidget *modal) { return qobject_cast<QDialog *>(modal) != nullptr; },
                   [this, action](QWidget *modal) {
                       ++m_modalsShown;
                       action(static_cast<QDialog *>(modal));
                   },
                   m_timers.get());
}

// Unlike whenModalShown(), this keeps polling, so several dialogs in a row are each counted and
// rejected. It also suits a test that expects no dialog at all: the count simply stays 0.
void TestWarnings::refuseModals()
{
    auto *timer = new QTimer(m_timers.get());
    timer->setInterval(10);
    // The timer keeps firing inside the event loop of a modal dialog, which is how a dialog can be
    // closed while the call that opened it is still blocked. Using the timer as context ends the
    // connection together with it.
    connect(timer, &QTimer::timeout, timer, [this] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++m_modalsShown;
            modal->reject();
        }
    });
    timer->start();
}

// Opens the window without exec(), so the test keeps control and can inspect it. The date is set
// before refresh(), because the lists are read up to that date.
std::unique_ptr<Tfrm_Figyelmeztet> TestWarnings::openWarnings(const QDate &date)
{
    auto form = std::make_unique<Tfrm_Figyelmeztet>();
    form->setWarningDate(date);
    form->refresh();
    form->show();
    // Keyboard focus and shortcuts work only in an active window. A failure to activate is just
    // reported, since many tests read only models and labels.
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the warnings window did not become active");
    return form;
}

// ---------------------------------------------------------------- the rule

void TestWarnings::dueState_data()
{
    // The first five columns are variants because the rule must take blanks and, for a date, also
    // text. Together they form the item passed to DueStateOf().
    QTest::addColumn<QVariant>("lastDate");
    QTest::addColumn<QVariant>("dueDate");
    QTest::addColumn<QVariant>("lastKm");
    QTest::addColumn<QVariant>("dueKm");
    QTest::addColumn<QVariant>("odometer");
    QTest::addColumn<int>("kmDistance");
    QTest::addColumn<DueState>("expected");

    const QVariant none;
    // Lies well beyond the window, so in the rows using it the date alone would give Fine and the
    // odometer decides the result.
    const QVariant far = QDate(2026, 1, 1);
    // The window: 5 March to 5 April 2025.
    QTest::newRow("expired last year") << none << QVariant(QDate(2024, 3, 1)) << none << none << none << 1000
                                       << DueState::Expired;
    QTest::newRow("expired yesterday") << none << QVariant(QDate(2025, 3, 4)) << none << none << none << 1000
                                       << DueState::Expired;
    QTest::newRow("valid through today") << none << QVariant(QDate(2025, 3, 5)) << none << none << none << 1000
                                         << DueState::DueSoon;
    // The date is passed as ISO text here, and as an empty text two rows below, which counts as no
    // due date.
    QTest::newRow("last day of window") << none << QVariant(QStringLiteral("2025-04-05")) << none << none << none
                                        << 1000 << DueState::DueSoon;
    QTest::newRow("day after window") << none << QVariant(QDate(2025, 4, 6)) << none << none << none << 1000
                                      << DueState::Fine;
    QTest::newRow("no due date") << none << QVariant(QString()) << none << none << none << 1000 << DueState::Fine;
    // The remaining distance is 99 000 - 98 500 = 500 km, within the 1 000 km allowed. The next
    // row shows that 0 km left is still DueSoon, and the one after it that a single km past the
    // limit is Expired.
    QTest::newRow("by km only, soon") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000) << QVariant(99000)
                                      << QVariant(98500) << 1000 << DueState::DueSoon;
    QTest::newRow("by km only, at the reading") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000)
                                                << QVariant(99000) << QVariant(99000) << 1000 << DueState::DueSoon;
    QTest::newRow("by km only, past the reading") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000)
                                                  << QVariant(99000) << QVariant(99001) << 1000 << DueState::Expired;
    // Here 99 000 - 97 999 = 1 001 km remain, one more than the distance. The following row
    // repeats the same readings with a distance of 2 500 and gets DueSoon.
    QTest::newRow("by km, beyond the distance") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000)
                                                << QVariant(99000) << QVariant(97999) << 1000 << DueState::Fine;
    QTest::newRow("distance from settings") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000)
                                            << QVariant(99000) << QVariant(97999) << 2500 << DueState::DueSoon;
    // With distance 0 there is no early warning by km: 1 km left is still Fine.
    QTest::newRow("distance 0") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000) << QVariant(99000)
                                << QVariant(98999) << 0 << DueState::Fine;
    // A blank odometer is taken as 0, so 800 - 0 = 800 km remain, inside the 1 000.
    QTest::newRow("blank odometer counts as 0") << QVariant(QDate(2025, 1, 1)) << far << QVariant() << QVariant(800)
                                                << QVariant() << 1000 << DueState::DueSoon;
    // A due reading equal to the last one means that no km interval is set. The reading is
    // ignored, although 120 000 is far past 90 000.
    QTest::newRow("no km interval") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000) << QVariant(90000)
                                    << QVariant(120000) << 1000 << DueState::Fine;
    QTest::newRow("no km reading") << QVariant(QDate(2025, 1, 1)) << far << QVariant(90000) << QVariant()
                                   << QVariant(120000) << 1000 << DueState::Fine;
    // The same holds for dates: due on the day it was last done means no interval in months, so
    // the item is not expired.
    QTest::newRow("no months interval") << QVariant(QDate(2024, 6, 1)) << QVariant(QDate(2024, 6, 1)) << none
                                        << none << none << 1000 << DueState::Fine;
    // Both limits are rated and the worse one wins. The date falls inside the window and alone
    // would give DueSoon, but the reading is 500 km past the limit.
    QTest::newRow("date soon, km past: the worse") << QVariant(QDate(2024, 4, 1)) << QVariant(QDate(2025, 3, 20))
                                                   << QVariant(90000) << QVariant(99000) << QVariant(99500) << 1000
                                                   << DueState::Expired;
    // The mirror case: 10 000 km remain, yet the date passed four days before the window starts.
    QTest::newRow("date past, km fine: the worse") << QVariant(QDate(2024, 3, 1)) << QVariant(QDate(2025, 3, 1))
                                                   << QVariant(90000) << QVariant(105000) << QVariant(95000)
                                                   << 1000 << DueState::Expired;
}

void TestWarnings::dueState()
{
    QFETCH(QVariant, lastDate);
    QFETCH(QVariant, dueDate);
    QFETCH(QVariant, lastKm);
    QFETCH(QVariant, dueKm);
    QFETCH(QVariant, odometer);
    QFETCH(int, kmDistance);
    QFETCH(DueState, expected);

    // The window starts on its own "today", so this table does not depend on the day the test
    // runs.
    const DueWindow window{QDate(2025, 3, 5), QDate(2025, 4, 5), kmDistance};
    QCOMPARE(DueStateOf({lastDate, dueDate, lastKm, dueKm, odometer}, window), expected);
}

void TestWarnings::kmDistanceFromIni_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    // The empty text marks the row that writes no setting at all, which must give the default of 1
    // 000 km.
    QTest::newRow("missing") << QString() << 1000;
    QTest::newRow("set") << QStringLiteral("2500") << 2500;
    // A negative distance is raised to 0, while text that is not a number falls back to 1 000.
    QTest::newRow("negative") << QStringLiteral("-5") << 0;
    QTest::newRow("not a number") << QStringLiteral("sok") << 1000;
}

void TestWarnings::kmDistanceFromIni()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    if (!stored.isEmpty())
        IniWriteText(QStringLiteral("Alapertek"), QStringLiteral("FigyelmeztetKm"), stored);
    QCOMPARE(WarningKmDistance(), expected);
    // One month after 31 January 2024 is cut back to 29 February, the last day of that leap year.
    // The window also takes over the distance read from the settings.
    const DueWindow window = DefaultDueWindow(QDate(2024, 1, 31));
    QCOMPARE(window.until, QDate(2024, 2, 29));
    QCOMPARE(window.kmDistance, expected);
}

// ---------------------------------------------------------------- the window

void TestWarnings::captionForWarningDate()
{
    // A fixed past date serves here because only the captions and the date are read, not the rows.
    auto form = openWarnings(QDate(2025, 3, 5));
    QCOMPARE(form->objectName(), QStringLiteral("frm_Figyelmeztet"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Figyelmeztetés"));
    QCOMPARE(Child<QLabel>(form.get(), "lblCim")->text(), QStringLiteral("2025.03.05-ig lejáró tételek"));
    QCOMPARE(Child<QLabel>(form.get(), "lblSzerviz")->text(),
             QStringLiteral("2025.03.05-ig vagy 1 000 km-en belül esedékes szerviz műveletek"));
    QCOMPARE(form->warningDate(), QDate(2025, 3, 5));

    // A new window starts one month ahead.
    Tfrm_Figyelmeztet fresh;
    QCOMPARE(fresh.warningDate(), AddMonths(Today(), 1));
}

// The list has one line per item, not per vehicle, so a vehicle with two items due appears twice.
// The order is by due date, which puts the long expired item above those still to come.
void TestWarnings::expiredItemOnTopAndVehicleTwice()
{
    auto form = openWarnings();
    const DueListModel *model = form->mandatoryModel();
    // The one due in three months is not listed, nor the vehicle without items.
    QCOMPARE(Vehicles(model), (QList<int>{Expired, Twice, Twice}));
    QCOMPARE(model->index(0, 0).data().toString(), FormatDate(Today().addYears(-1)));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("XYZ-789"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Suzuki"));
    QCOMPARE(model->index(0, 3).data().toString(), FormatDate(Today().addYears(-3)));
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("Műszaki vizsga"));
    QCOMPARE(model->index(2, 4).data().toString(), QStringLiteral("Biztosítás"));
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Lejárat", "Rendszám", "Márka", "Dátum", "Kötelező tétel"}));

    QCOMPARE(TextColour(model, 0), Red);
    QCOMPARE(TextColour(model, 1), Amber);
    QCOMPARE(TextColour(model, 2), Amber);
    // The status text gives the number of rows, then the current row counted from 1.
    QCOMPARE(form->statusText(), QStringLiteral("3: 1"));
    // The highlighted headers are those the list is sorted by: due date, then registration number.
    QCOMPARE(HighlightedColumns(form->grid()), (QList<int>{0, 1}));
    QCOMPARE(form->listSql().split('\n').last(), QStringLiteral("ORDER BY jarmu_kotelezo.dat_lejar, jarmu.rendszam;"));

    // Shares of (grid width - 40): 15, 15, 25, 15, 30 per cent.
    const int room = form->grid()->width() - 40;
    QCOMPARE(form->grid()->columnWidth(2), qRound(room * 0.25));
    QCOMPARE(form->grid()->columnWidth(4), qRound(room * 0.30));
}

// "Excelbe..." hands the list to the export as "Figyelmeztet.csv": the grid's columns
// first, one line per row, in the grid's order.
void TestWarnings::exportList()
{
    auto form = openWarnings();
    QAbstractItemModel *model = form->grid()->model();
    QVERIFY(model->rowCount() > 0);
    const QString file = m_bed->filePath("warnings.csv");
    QString shownName;
    // Armed before the trigger below, which blocks while the export dialog is open. The lambda
    // runs inside the dialog's event loop, notes the proposed name, replaces it with a file in the
    // test bed, exports and closes the dialog so that trigger() can return.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        auto *name = dialog->findChild<QLineEdit *>("edFilenev");
        shownName = name->text();
        name->setText(file);
        dialog->findChild<QPushButton *>("btnExport")->click();
        dialog->findChild<QPushButton *>("btnBezar")->click();
    });
    ActionOf(form.get(), "aExcel")->trigger();
    // In the user's documents folder, never in the current folder.
    QVERIFY2(QFileInfo(shownName).isAbsolute(), qPrintable(shownName));
    QCOMPARE(QFileInfo(shownName).fileName(), QStringLiteral("Figyelmeztet.csv"));
    // The vehicle's key beside the columns is a number (a number cell in a workbook).
    const auto data = DueListDataset(*static_cast<const DueListModel *>(model));
    bool keyFound = false;
    for (const ExportField &field : data->fields()) {
        // The key is not a visible column, so it is looked up among the fields of the dataset,
        // ignoring case.
        if (field.name.compare(QLatin1String("jarmu"), Qt::CaseInsensitive) == 0) {
            keyFound = true;
            QCOMPARE(field.kind, ExportFieldKind::Integer);
        }
    }
    QVERIFY(keyFound);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(written.readAll()).split("\r\n");
    // Two lines more than rows: the heading, and the empty piece that split() leaves after the
    // last line break. Three rows give five pieces.
    QCOMPARE(lines.size(), model->rowCount() + 2);
    // The expected heading takes the same path through Latin-1 as the file's text, so both sides
    // are altered alike if a letter has no place in that set.
    QVERIFY2(lines.at(0).startsWith(QString::fromLatin1(QStringLiteral("Lejárat;Rendszám;Márka;Dátum;").toLatin1())),
             qPrintable(lines.at(0)));
    // Comparing line by line with the model proves the order as well as the values. The offset of
    // 1 skips the heading.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStringList values = lines.at(row + 1).split(';');
        QCOMPARE(values.at(0), model->index(row, 0).data().toString());
        QCOMPARE(values.at(1), model->index(row, 1).data().toString());
    }
    QVERIFY(m_bed->errors.isEmpty());
}

void TestWarnings::commandsOfTheWindow()
{
    auto form = openWarnings();
    struct Expected
    {
        const char *name;
        const char *caption;
        QKeySequence key;
        bool enabled;
    };
    // An empty key means that the command must have no shortcut, as with aDatum.
    const Expected expected[] = {
        {"aDatum", "Dátum", {}, true},
        {"aNyomtat", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P), true},
        {"aNyomtatKep", "Nyom.kép", QKeySequence(Qt::CTRL | Qt::Key_K), true},
        {"aExcel", "Excelbe...", QKeySequence(Qt::CTRL | Qt::Key_E), true},
        {"aUgrik", "Ugrik", QKeySequence(Qt::Key_Return), true},
        {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape), true},
    };
    for (const Expected &e : expected) {
        QAction *action = ActionOf(form.get(), e.name);
        QVERIFY2(action, e.name);
        QCOMPARE(action->text(), QString::fromUtf8(e.caption));
        QCOMPARE(action->shortcut(), e.key);
        QCOMPARE(action->isEnabled(), e.enabled);
    }
    ActionOf(form.get(), "aBezar")->trigger();
    QCOMPARE(G().LastAction, QStringLiteral("frm_Figyelmeztet.aBezar"));
    // -1 stands for no vehicle chosen; closing the window must not pass on the row that happens to
    // be current.
    QCOMPARE(form->resultVehicle(), -1);
}

void TestWarnings::printCommandsReportUpToWarningDate_data()
{
    QTest::addColumn<int>("monthsAhead");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("left");
    // Column left names the plates that must be absent. MNO-456 is due in three months, so it is
    // missing from the report for one month and present in that for four.
    QTest::newRow("one month") << 1 << QStringList{"XYZ-789", "ABC-123"} << QStringList{"MNO-456"};
    QTest::newRow("four months") << 4 << QStringList{"XYZ-789", "ABC-123", "MNO-456"} << QStringList{};
}

// The preview shows the expiry report of the items due up to the window's date.
void TestWarnings::printCommandsReportUpToWarningDate()
{
    QFETCH(int, monthsAhead);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, left);
    auto form = openWarnings(AddMonths(Today(), monthsAhead));
    QString title;
    QStringList texts;
    QTimer watcher;
    watcher.setInterval(10);
    // Polls while trigger() is blocked by the preview. It waits until the preview is visible,
    // copies the title and texts out, and rejects it, because the report can be read only while
    // the preview exists.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        title = preview->report().title;
        for (const ReportPage &page : preview->report().pages)
            texts += page.texts();
        preview->reject();
    });
    watcher.start();
    ActionOf(form.get(), "aNyomtatKep")->trigger();
    QCOMPARE(G().LastAction, QStringLiteral("frm_Figyelmeztet.aNyomtatKep"));
    // If no preview had appeared, title and texts would still be empty and these checks would
    // fail.
    QCOMPARE(title, QStringLiteral("Kötelező tételek"));
    QVERIFY(texts.contains(QStringLiteral("Kötelező tételek lejárata")));
    for (const QString &plate : listed)
        QVERIFY2(texts.contains(plate), qPrintable(plate));
    for (const QString &plate : left)
        QVERIFY2(!texts.contains(plate), qPrintable(plate));
    QVERIFY(m_bed->errors.isEmpty());
}

void TestWarnings::jumpFromEitherRowGivesSameVehicle_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("doubleClick");
    // Rows 1 and 2 are the two items of ABC-123; row 0 belongs to the expired XYZ-789. Both rows
    // must therefore lead to the same vehicle.
    QTest::newRow("first item, Ugrik") << 1 << false;
    QTest::newRow("second item, Ugrik") << 2 << false;
    QTest::newRow("second item, double click") << 2 << true;
}

void TestWarnings::jumpFromEitherRowGivesSameVehicle()
{
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    auto form = openWarnings();
    QTableView *grid = Child<QTableView>(form.get(), "grdFigyelmeztet");
    grid->setCurrentIndex(grid->model()->index(row, 1));
    if (doubleClick) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        // A plain click precedes the double click, as it does with a real mouse.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        grid->setFocus();
        // The key is sent only once the grid has the focus, because Return is meant to reach the
        // aUgrik command from there.
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Return);
    }
    // A successful jump closes the window. The form object still exists, so its result can be read
    // afterwards.
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(form->resultVehicle(), Twice);
    QCOMPARE(form->resultTab(), int(MandatoryTab));
    QCOMPARE(G().LastAction, QStringLiteral("frm_Figyelmeztet.aUgrik"));
}

// The jump command can be triggered with no row to jump from; it must then leave the result at -1.
void TestWarnings::jumpOnEmptyListChoosesNothing()
{
    Database::Exec(Database::Default(), "DELETE FROM jarmu_kotelezo;");
    auto form = openWarnings();
    QCOMPARE(form->mandatoryModel()->rowCount(), 0);
    QVERIFY(form->isEmpty());
    QCOMPARE(form->statusText(), QStringLiteral("0: 0"));
    ActionOf(form.get(), "aUgrik")->trigger();
    QCOMPARE(form->resultVehicle(), -1);
}

void TestWarnings::resortKeepsVehicle_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("sortLine");
    // Text columns sort with the collation HU_NOCASE, dates without it. Only the last line of the
    // statement is compared, as that is where the order stands.
    QTest::newRow("Rendszám") << 1 << "ORDER BY rendszam COLLATE HU_NOCASE;";
    QTest::newRow("Márka") << 2 << "ORDER BY marka_nev COLLATE HU_NOCASE;";
    QTest::newRow("Dátum") << 3 << "ORDER BY datum;";
    QTest::newRow("Kötelező tétel") << 4 << "ORDER BY kotelezo_nev COLLATE HU_NOCASE;";
}

void TestWarnings::resortKeepsVehicle()
{
    QFETCH(int, column);
    QFETCH(QString, sortLine);
    // A second vehicle due soon, ordered before ABC-123 by registration number.
    Database::Exec(Database::Default(), "UPDATE jarmu SET rendszam = 'AAA-001' WHERE jarmu = 4;");
    AddMandatory(4, 3, Today().addYears(-1), Today().addDays(5));
    auto form = openWarnings();
    QTableView *grid = form->grid();
    // The later of the two ABC-123 rows is chosen on purpose. After sorting, the window finds its
    // place by vehicle and not by item, so the current row moves to the first of the two.
    const int second = Vehicles(form->mandatoryModel()).lastIndexOf(Twice);
    grid->setCurrentIndex(grid->model()->index(second, 0));

    // Emits the header's signal directly, which spares the test from finding the section with the
    // mouse.
    grid->horizontalHeader()->sectionClicked(column);
    QCOMPARE(form->listSql().split('\n').last(), sortLine);
    const QList<int> order = Vehicles(form->mandatoryModel());
    QCOMPARE(order.size(), 4);
    // The first row of the remembered vehicle is current.
    QCOMPARE(form->currentRow(), order.indexOf(Twice));
    QCOMPARE(HighlightedColumns(grid), QList<int>{column});
    // Sorted by plate the order is AAA-001, ABC-123, ABC-123, XYZ-789. The first row of vehicle 1
    // has index 1, so the status reads "4: 2".
    QCOMPARE(form->statusText(), QStringLiteral("4: %1").arg(order.indexOf(Twice) + 1));
    // Only this order is checked in full. In each of the other columns two different vehicles
    // share a value, such as the make Suzuki, and the sort line does not say which comes first.
    if (column == 1)
        QCOMPARE(order, (QList<int>{4, Twice, Twice, Expired}));
}

void TestWarnings::dateDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK") << true;
    QTest::newRow("Mégsem") << false;
}

void TestWarnings::dateDialog()
{
    QFETCH(bool, confirm);
    auto form = openWarnings();
    const QDate before = form->warningDate();
    const QDate chosen = AddMonths(Today(), 4);
    QString caption;
    // The handler captures locals by reference, which is sound because trigger() below returns
    // only after the dialog has closed. A failing check inside leaves just the handler, not the
    // test.
    whenModalShown([&](QDialog *dialog) {
        caption = dialog->windowTitle();
        auto *picker = Child<QDateEdit>(dialog, "dtDatum");
        QVERIFY(picker);
        QCOMPARE(picker->date(), before);
        picker->setDate(chosen);
        if (confirm)
            QTest::keyClick(picker, Qt::Key_Return);
        else
            QTest::keyClick(picker, Qt::Key_Escape);
    });
    ActionOf(form.get(), "aDatum")->trigger();
    // Guards against a handler that never ran, in which case the checks inside it would have
    // proved nothing.
    QCOMPARE(m_modalsShown, 1);
    QCOMPARE(caption, QStringLiteral("Dátum megadása"));
    QCOMPARE(G().LastAction, QStringLiteral("frm_Figyelmeztet.aDatum"));
    // Four months ahead takes in the item due in three, so vehicle 3 joins the end of the list.
    // After Escape the date, caption and rows must all be as before.
    if (confirm) {
        QCOMPARE(form->warningDate(), chosen);
        QCOMPARE(Child<QLabel>(form.get(), "lblCim")->text(), FormatDate(chosen) + "-ig lejáró tételek");
        QCOMPARE(Vehicles(form->mandatoryModel()), (QList<int>{Expired, Twice, Twice, Later}));
    } else {
        QCOMPARE(form->warningDate(), before);
        QCOMPARE(Child<QLabel>(form.get(), "lblCim")->text(), FormatDate(before) + "-ig lejáró tételek");
        QCOMPARE(Vehicles(form->mandatoryModel()), (QList<int>{Expired, Twice, Twice}));
    }
}

void TestWarnings::askDateCaption()
{
    Tfrm_Datumbe own(QDate(2025, 3, 5));
    QCOMPARE(own.objectName(), QStringLiteral("frm_Datumbe"));
    QCOMPARE(own.windowTitle(), QStringLiteral("Dátum megadása"));
    // An invalid date makes the dialog start at the current day, and a given caption replaces the
    // standard one.
    Tfrm_Datumbe given(QDate(), QStringLiteral("Fordulónap"));
    QCOMPARE(given.windowTitle(), QStringLiteral("Fordulónap"));
    QCOMPARE(given.date(), Today());

    QDate date(2025, 3, 5);
    whenModalShown([](QDialog *dialog) { Child<QPushButton>(dialog, "btnOK")->click(); });
    // AskDate() returns true on OK and hands the date back through its argument. Confirming
    // without a change must leave it as it was.
    QVERIFY(AskDate(date, QStringLiteral("Fordulónap")));
    QCOMPARE(date, QDate(2025, 3, 5));
}

// ---------------------------------------------------------------- operations

void TestWarnings::operationDueByKilometresOnly()
{
    // Olajcsere at 99 000 km, due by date only next year; the vehicle stands at 98 500.
    AddService(Twice, 1, Today().addMonths(-3), Today().addMonths(9), 84000, 99000);
    auto form = openWarnings();
    // The pointer stays in use through every refresh() below, so the window has to refill this
    // model and not replace it.
    const DueListModel *model = form->serviceModel();
    QCOMPARE(Vehicles(model), QList<int>{Twice});
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("Olajcsere"));
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("98 500"));
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("99 000"));
    QCOMPARE(TextColour(model, 0), Amber);

    // Past the reading it is red.
    SetOdometer(Twice, 99100);
    form->refresh();
    QCOMPARE(Vehicles(model), QList<int>{Twice});
    QCOMPARE(TextColour(model, 0), Red);

    // A shorter distance in the settings leaves it out while it is 1 500 km ahead.
    SetOdometer(Twice, 97500);
    form->refresh();
    QCOMPARE(model->rowCount(), 0);
    IniWriteInt(QStringLiteral("Alapertek"), QStringLiteral("FigyelmeztetKm"), 2000);
    // The distance is read from the settings at each refresh(), so the 1 500 km still to go fall
    // within the new 2 000 without reopening the window.
    form->refresh();
    QCOMPARE(model->rowCount(), 1);
}

void TestWarnings::operationsAtTheWindowsEdges_data()
{
    // The operation of vehicle, last done a year ago at 0 km, due on the day and
    // at the reading given; the warning date is the window's last day, the distance
    // 1 000 km. 1 ABC-123 stands at 98 500 km, 2 XYZ-789 has no reading (counts as 0).
    QTest::addColumn<int>("vehicle");
    // Days counted from the warning date: 0 is the last day still listed, 1 the first day outside.
    QTest::addColumn<int>("daysAfterWindow");
    QTest::addColumn<QVariant>("dueKm");
    QTest::addColumn<bool>("listed");
    QTest::newRow("last day of the window") << Twice << 0 << QVariant() << true;
    QTest::newRow("day after, no reading") << Twice << 1 << QVariant() << false;
    // 99 500 - 98 500 = 1 000 km, exactly the distance, is still listed. One km more in the next
    // row is not.
    QTest::newRow("day after, reading at the distance") << Twice << 1 << QVariant(99500) << true;
    QTest::newRow("day after, reading beyond the distance") << Twice << 1 << QVariant(99501) << false;
    // The limit was passed 8 500 km ago, so the item is listed although its date is 200 days
    // beyond the window.
    QTest::newRow("months later, reading passed") << Twice << 200 << QVariant(90000) << true;
    // With no odometer the whole due reading counts as remaining: 900 km is inside the distance,
    // 10 001 km in the next row is not.
    QTest::newRow("no odometer, reading within the distance") << Expired << 200 << QVariant(900) << true;
    QTest::newRow("no odometer, reading beyond the distance") << Expired << 200 << QVariant(10001) << false;
}

void TestWarnings::operationsAtTheWindowsEdges()
{
    QFETCH(int, vehicle);
    QFETCH(int, daysAfterWindow);
    QFETCH(QVariant, dueKm);
    QFETCH(bool, listed);
    // One date serves both as the window's end and as the base of the due date, so the edge is hit
    // exactly in months of any length.
    const QDate until = AddMonths(Today(), 1);
    AddService(vehicle, 1, Today().addYears(-1), until.addDays(daysAfterWindow), 0, dueKm);
    auto form = openWarnings(until);
    QCOMPARE(Vehicles(form->serviceModel()), listed ? QList<int>{vehicle} : QList<int>{});
}

void TestWarnings::operationsWithoutIntervalNotListed()
{
    // Fékfolyadék has no interval: done today a year ago, due the same day and reading.
    AddService(Expired, 2, Today().addYears(-1), Today().addYears(-1), 40000, 40000);
    // Olajcsere with dates only, expired by date; another one due soon by date.
    AddService(Later, 1, Today().addYears(-1), Today().addDays(-2), QVariant(), QVariant());
    // By km 105 000 - 98 500 = 6 500 remain, beyond the distance, so this row is listed through
    // its date alone.
    AddService(Twice, 1, Today().addYears(-1), Today().addDays(3), 90000, 105000);
    auto form = openWarnings();
    const DueListModel *model = form->serviceModel();
    // Vehicle 2 is absent although its due date is a year old, since that date equals the last
    // one. The other two follow by due date: two days ago, then in three days.
    QCOMPARE(Vehicles(model), (QList<int>{Later, Twice}));
    QCOMPARE(TextColour(model, 0), Red);
    QCOMPARE(TextColour(model, 1), Amber);
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Lejárat", "Rendszám", "Márka", "Művelet", "Km.óra most", "Km.lejárat"}));
}

void TestWarnings::operationJumpOpensItsVehicle()
{
    Database::Exec(Database::Default(), "DELETE FROM jarmu_kotelezo;");
    AddService(Later, 1, Today().addYears(-1), Today().addDays(-2), 35000, 50000);
    auto form = openWarnings();
    // The window counts as empty only when neither list has a row, so one operation is enough.
    QVERIFY(!form->isEmpty());
    // With no mandatory item the operations have the focus, and Enter jumps from them.
    QTRY_VERIFY(form->serviceGrid()->hasFocus());
    QTest::keyClick(form->serviceGrid(), Qt::Key_Return);
    QCOMPARE(form->resultVehicle(), Later);
    // The card opens on the service operations.
    QCOMPARE(form->resultTab(), int(ServiceTab));

    // With both lists, the one last used.
    AddMandatory(Twice, 1, Today(), Today().addDays(3));
    auto both = openWarnings();
    both->serviceGrid()->setFocus();
    QTRY_VERIFY(both->serviceGrid()->hasFocus());
    // The double click needs real coordinates, so the cell is located in the grid that is already
    // shown.
    const QRect cell = both->serviceGrid()->visualRect(both->serviceModel()->index(0, 0));
    QTest::mouseClick(both->serviceGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(both->serviceGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(!both->isVisible());
    // The mandatory list now offers vehicle 1, so getting vehicle 3 proves that the jump came from
    // the operations grid.
    QCOMPARE(both->resultVehicle(), Later);
    QCOMPARE(both->resultTab(), int(ServiceTab));
}

// ---------------------------------------------------------------- ShowExpiryWarnings

void TestWarnings::showExpiryWarnings_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("shown");

    // An automatic call stays silent when nothing is due, whereas a call on demand opens the
    // window even with empty lists.
    QTest::newRow("automatic, nothing due") << true << "nothing" << 0;
    QTest::newRow("automatic, an item due") << true << "item" << 1;
    QTest::newRow("automatic, only an operation due") << true << "operation" << 1;
    QTest::newRow("on demand, nothing due") << false << "nothing" << 1;
    QTest::newRow("on demand, an item due") << false << "item" << 1;
}

void TestWarnings::showExpiryWarnings()
{
    QFETCH(bool, automatic);
    QFETCH(QString, due);
    QFETCH(int, shown);

    Database::Exec(Database::Default(), "DELETE FROM jarmu_kotelezo;");
    // Not due within a month: neither of these.
    AddMandatory(Later, 3, Today(), Today().addMonths(2));
    // 15 000 km and six months remain, so this row is outside both limits.
    AddService(Later, 1, Today(), Today().addMonths(6), 50000, 65000);
    if (due == "item")
        AddMandatory(Twice, 1, Today(), Today().addDays(10));
    else if (due == "operation")
        AddService(Twice, 1, Today(), Today().addMonths(6), 84000, 99000);

    // Has to come before ShowExpiryWarnings(), which does not return while its window is open.
    refuseModals();
    // The result is -1 in every row, either because no window opened or because it was rejected.
    // Only the count on the next line tells the two apart.
    QCOMPARE(ShowExpiryWarnings(automatic).vehicle, -1);
    QCOMPARE(m_modalsShown, shown);
    QVERIFY(m_bed->errors.isEmpty());
}

// ---------------------------------------------------------------- the card's lists

void TestWarnings::cardListColours()
{
    // Vehicle 1 at 98 500 km: items expired, due soon and fine; operations expired by
    // km, due soon by date, fine, and one without intervals.
    Database::Exec(Database::Default(), "DELETE FROM jarmu_kotelezo;");
    AddMandatory(Twice, 1, Today().addYears(-2), Today().addDays(-1));
    AddMandatory(Twice, 2, Today().addYears(-1), Today().addDays(20));
    AddMandatory(Twice, 3, Today().addMonths(-1), Today().addMonths(11));
    // Expired by km alone: the reading stands 500 km past 98 000, while the date is ten months
    // away.
    AddService(Twice, 1, Today().addMonths(-2), Today().addMonths(10), 83000, 98000);
    AddService(Twice, 2, Today().addYears(-1), Today().addYears(-1), 60000, 60000);
    Database::Exec(Database::Default(), "INSERT INTO muvelet (muvelet, muvelet_nev, km, ido) VALUES "
                                        "(3, 'Vezérlés', 60000, 48), (4, 'Szűrők', 20000, 12);");
    // Due soon by date alone: 12 days remain, but still 21 500 km.
    AddService(Twice, 3, Today().addYears(-4), Today().addDays(12), 40000, 120000);
    AddService(Twice, 4, Today().addMonths(-1), Today().addMonths(11), 97000, 117000);
    // History rows are past completions: never coloured.
    Database::Exec(Database::Default(), "INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo, datum, dat_lejar, ar) "
                                        "VALUES (1, 1, '2020-01-01', '2022-01-01', 0);");

    Tfrm_Jarmu card;
    card.bindToVehicle(Twice, false);
    const QAbstractItemModel *mandatory = card.listGrid(QStringLiteral("TblKotelezo"))->model();
    QCOMPARE(mandatory->rowCount(), 3);
    // The expected rows follow the item numbers: 1 expired yesterday, 2 due in 20 days, 3 due in
    // eleven months and so without a colour.
    QCOMPARE(TextColour(mandatory, 0), Red);
    QCOMPARE(TextColour(mandatory, 1), Amber);
    QVERIFY(!mandatory->index(2, 0).data(Qt::ForegroundRole).isValid());

    const QAbstractItemModel *service = card.listGrid(QStringLiteral("TblMuvelet"))->model();
    QCOMPARE(service->rowCount(), 4);
    // Again in item order: 1 past its km, 2 without an interval, 3 due by date, 4 with 18 500 km
    // and eleven months to go.
    QCOMPARE(TextColour(service, 0), Red);
    QVERIFY(!service->index(1, 0).data(Qt::ForegroundRole).isValid());
    QCOMPARE(TextColour(service, 2), Amber);
    QVERIFY(!service->index(3, 0).data(Qt::ForegroundRole).isValid());
    // The whole row takes the colour.
    QCOMPARE(service->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), Red);

    const QAbstractItemModel *history = card.listGrid(QStringLiteral("TblKotelezoLista"))->model();
    QCOMPARE(history->rowCount(), 1);
    QVERIFY(!history->index(0, 0).data(Qt::ForegroundRole).isValid());
}

void TestWarnings::cardColoursFollowOdometer()
{
    // Szűrők falls due at 117 000 km; the vehicle stands at 98 500.
    Database::Exec(Database::Default(), "INSERT INTO muvelet (muvelet, muvelet_nev, km, ido) VALUES "
                                        "(4, 'Szűrők', 20000, 12);");
    // 117 000 - 98 500 = 18 500 km remain, so the row starts without a colour.
    AddService(Twice, 4, Today().addMonths(-1), Today().addMonths(11), 97000, 117000);

    Tfrm_Jarmu card;
    card.bindToVehicle(Twice, false);
    card.show();
    // The card must be on screen before a field can take the focus and typed keys.
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const QAbstractItemModel *service = card.listGrid(QStringLiteral("TblMuvelet"))->model();
    QVERIFY(!service->index(0, 0).data(Qt::ForegroundRole).isValid());

    // The reading typed on the general tab counts once the card moves to the list.
    auto *kmora = card.findChild<QLineEdit *>(QStringLiteral("edKmora"));
    QVERIFY(kmora);
    kmora->setFocus();
    // Selecting everything makes the typed digits replace the old reading, not extend it.
    kmora->selectAll();
    QTest::keyClicks(kmora, QStringLiteral("116500"));
    // Nothing is saved here: moving to the list is enough for the new reading to count. With 116
    // 500 typed, 500 km remain, hence amber.
    card.tabs()->setCurrentIndex(4);
    QCOMPARE(TextColour(service, 0), Amber);

    // The field has to be visible again before it can take the focus.
    card.tabs()->setCurrentIndex(0);
    kmora->setFocus();
    kmora->selectAll();
    // One km past the limit is already expired, as in the table of dueState().
    QTest::keyClicks(kmora, QStringLiteral("117001"));
    card.tabs()->setCurrentIndex(4);
    QCOMPARE(TextColour(service, 0), Red);
    QVERIFY(m_bed->errors.isEmpty());
}

// Supplies main() with a QApplication and runs the test slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWarnings)
#include "tst_warnings.moc"
