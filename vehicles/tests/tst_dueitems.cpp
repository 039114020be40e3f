/*
 * Tests a vehicle's mandatory items and service operations from the date and odometer arithmetic
 * through the four dialogs up to the complete actions on the current and history tables. Tests
 * with a Kind column run the same steps for both kinds and take table and field names from
 * DueKind. An action test seeds its rows with SQL, opens the tables with openCard(), queues a
 * callback for the dialog and then calls the action, which returns once the dialog is closed. What
 * the action did is checked in the open tables, in the database, and in the messages and errors
 * that the TestBed records.
 */
#include "CardContext.h"
#include "core/Database.h"
#include "Dates.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "Globals.h"
#include "Messages.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "dueitems/DueItemActions.h"
#include "dueitems/DueItemDialog.h"
#include "dueitems/DueItems.h"
#include "dueitems/Tfrm_KotelezoSzerkeszt.h"
#include "dueitems/Tfrm_KotelezoTeljesul.h"
#include "dueitems/Tfrm_MuveletSzerkeszt.h"
#include "dueitems/Tfrm_MuveletTeljesul.h"
#include "totals/TotalsLogic.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A small value that fits into a test data column; KindOf() turns it into the DueKind that the
// tested functions take.
enum class Kind { Mandatory, Service };

// The DueKind tells the shared tests what differs between the kinds: the two table names, the item
// field and whether there are odometer columns. It is used by reference and owned by nobody here.
const DueKind &KindOf(Kind kind)
{
    return kind == Kind::Mandatory ? MandatoryKind() : ServiceKind();
}

// Vehicle 1 stands at 98 500 km, vehicle 2 has no odometer reading.
constexpr int Vehicle = 1;
constexpr int VehicleWithoutKm = 2;

// Master items: kotelezo 1 = 24 months, 2 = 12 months, 3 = no interval;
// muvelet 1 = 6 months / 15 000 km, 2 = no intervals.
constexpr int Item = 1;
// Sorts after Item, which the tests rely on: the current table is ordered by the item field, so
// with both items present Item is row 0 and OtherItem is row 1.
constexpr int OtherItem = 2;

// Keeps NULL apart from an empty text, which toString() alone would not. A field missing from a
// map also reads as "<null>", and numbers held in different types compare by their digits, 98500
// as int or as qlonglong.
QString Text(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// Every row of a table as text, in key order; the tables come from the tests' kinds.
QStringList Snapshot(const QString &table)
{
    // The fixed order lets two snapshots be compared as lists: if they are equal, no row was
    // added, removed or changed in any column between them.
    QSqlQuery query = Database::Query(Database::Default(), "SELECT * FROM " + table + " ORDER BY 1, 2;");
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << Text(query.value(i));
        rows << fields.join('|');
    }
    return rows;
}

// Returns the first match as field name to value, or an empty map if there is none. No order is
// given, so the condition should fit a single row. Table and condition become part of the SQL
// text, while values are bound through params.
QVariantMap StoredRow(const QString &table, const QString &where, const QVariantMap &params)
{
    QSqlQuery query = Database::Query(Database::Default(), "SELECT * FROM " + table + " WHERE " + where + ";", params);
    QVariantMap row;
    if (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.value(i));
    }
    return row;
}

// A vehicle has an item at most once among its current rows, so these two keys name a single row.
QVariantMap CurrentRow(Kind kind, int vehicle, int item)
{
    const DueKind &k = KindOf(kind);
    return StoredRow(k.currentTable, "jarmu = :j AND " + k.itemField + " = :i", {{"j", vehicle}, {"i", item}});
}

// Gives -1 when the query yields no row, so that a count that did not work cannot pass for an
// empty table.
int Count(const QString &table)
{
    QSqlQuery query = Database::Query(Database::Default(), "SELECT COUNT(*) FROM " + table + ";");
    return query.next() ? query.value(0).toInt() : -1;
}

// Stored dates are compared as ISO text such as 2024-02-01, so expected dates are brought into the
// same form.
QString Iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Returns null if no child has both this name and this type. editHistory() uses that as a
// question: only the service dialogs have an "edtKm".
template<typename T>
T *Child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// Clears the field and then types, so that its input rules judge each character; an empty text
// only clears it. A failed check leaves just this function, and the calling test goes on although
// it is marked as failed.
void SetText(QWidget *dialog, const char *edit, const QString &text)
{
    QLineEdit *e = Child<QLineEdit>(dialog, edit);
    QVERIFY2(e, edit);
    e->clear();
    QTest::keyClicks(e, text);
}

}  // namespace

// Lets a QVariant carry a Kind, which addColumn<Kind>() and QFETCH need. It has to stand outside
// any namespace and before the first such use.
Q_DECLARE_METATYPE(Kind)

class TestDueItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dueDate_data();
    void dueDate();
    void newRowValues_data();
    void newRowValues();
    void completionValues_data();
    void completionValues();
    void intervalsFromMaster_data();
    void intervalsFromMaster();

    void dialogs_data();
    void dialogs();
    void numericFieldsTakeNumbersOnly();

    void newRowThroughBrowser_data();
    void newRowThroughBrowser();
    void cancelledPickAddsNoRow_data();
    void cancelledPickAddsNoRow();
    void cancelledItemDialogRemovesRow_data();
    void cancelledItemDialogRemovesRow();
    void sameItemTwiceIsRefused_data();
    void sameItemTwiceIsRefused();
    void itemChangedToOneTheVehicleHasIsRefused_data();
    void itemChangedToOneTheVehicleHasIsRefused();
    void dueReadingNearIntegerLimit();
    void editItem_data();
    void editItem();

    void completionCancelChangesNothing_data();
    void completionCancelChangesNothing();
    void completionOkCopiesIntoCurrent_data();
    void completionOkCopiesIntoCurrent();
    void changedCompletionDateKeepsDueDate();
    void failurePartWayStoresNothing_data();
    void failurePartWayStoresNothing();
    void completeOnEmptyListDoesNothing_data();
    void completeOnEmptyListDoesNothing();

    void editHistory_data();
    void editHistory();
    void deleteHistory_data();
    void deleteHistory();
    void typedPriceCountsOnce_data();
    void typedPriceCountsOnce();

private:
    // The card's tables of one kind, restricted to a vehicle.
    struct Card
    {
        // context.vehicleTable is a plain pointer to this table, so the Card must live as long as
        // any action works with its context.
        std::unique_ptr<DbTable> vehicles;
        std::unique_ptr<DbTable> current;
        std::unique_ptr<DbTable> history;
        CardContext context;
    };
    std::unique_ptr<Card> openCard(Kind kind, int vehicle = Vehicle);

    // km and kmLejar are used only for a kind with odometer columns and ignored for mandatory
    // items, so a shared test can pass them for both kinds.
    void addCurrent(Kind kind, int vehicle, int item, const QDate &datum, const QDate &lejar, double ar,
                    const QVariant &km = {}, const QVariant &kmLejar = {});
    void addHistory(Kind kind, int vehicle, int item, const QDate &datum, const QDate &lejar, double ar);

    // Runs action on the next modal dialog once it is shown; done tells whether it ran.
    void whenModalShown(std::function<void(QWidget *)> action);
    // Rejects any modal dialog that would appear, and counts them.
    void refuseModals();

    std::unique_ptr<TestBed> m_bed;
    // Parent of the refuseModals() timer, and the object handed to WhenModalShown(). It is deleted
    // in cleanup() so that nothing left waiting can run after the test whose local variables its
    // callback refers to.
    std::unique_ptr<QObject> m_timers;
    // Both counters start at 0 for every test. A test that expects a dialog can check that this
    // one rose, and a test that expects none checks that m_modalsRefused is still 0.
    int m_modalsHandled = 0;
    int m_modalsRefused = 0;
};

// Gives the tests master items, intervals and vehicles with known keys, matching the constants at
// the top. Changing a number here changes expected dates and readings in many data rows below.
void TestDueItems::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    QSqlDatabase db = m_bed->db();
    // The master tables are emptied first, so that rows the bed may have brought along can neither
    // clash with the keys 1 to 3 nor appear in the dialogs' drop-downs.
    Database::Exec(db, "DELETE FROM kotelezo;");
    Database::Exec(db, "DELETE FROM muvelet;");
    Database::Exec(db, "INSERT INTO kotelezo (kotelezo, kotelezo_nev, honap) VALUES "
                       "(1, 'Műszaki vizsga', 24), (2, 'Biztosítás', 12), (3, 'Matrica', NULL);");
    Database::Exec(db, "INSERT INTO muvelet (muvelet, muvelet_nev, km, ido) VALUES "
                       "(1, 'Olajcsere', 15000, 6), (2, 'Fékfolyadék', NULL, NULL);");
    Database::Exec(db, "INSERT INTO jarmu (jarmu, rendszam, kmora) VALUES (1, 'ABC-123', 98500), "
                       "(2, 'XYZ-789', NULL);");

    m_timers = std::make_unique<QObject>();
    m_modalsHandled = 0;
    m_modalsRefused = 0;
    // Questions are answered with yes unless a test sets something else, as deleteHistory() does.
    m_bed->messages.answer = true;
}

void TestDueItems::cleanup()
{
    // The timers go first, because their callbacks use the bed and the test's variables. The
    // pickers are set through a function and are not part of the bed; they capture local variables
    // of the finished test, so they are replaced by empty ones before the next test.
    m_timers.reset();
    SetDueItemPicker(MandatoryKind(), {});
    SetDueItemPicker(ServiceKind(), {});
    m_bed.reset();
}

// Opens the tables as the card would hold them. The order decides which row numbers the tests may
// use: current rows follow the item key, and history rows follow az, that is, the order in which
// addHistory() was called. Rows seeded after this call are not expected to be in the open tables,
// so seed first.
std::unique_ptr<TestDueItems::Card> TestDueItems::openCard(Kind kind, int vehicle)
{
    const DueKind &k = KindOf(kind);
    auto card = std::make_unique<Card>();
    card->vehicles = std::make_unique<DbTable>("jarmu.DB");
    card->vehicles->open();
    card->current = std::make_unique<DbTable>(k.currentTable + ".DB");
    card->current->orderBy(k.itemField);
    card->current->setVehicleFilter(vehicle);
    card->current->open();
    card->history = std::make_unique<DbTable>(k.historyTable + ".DB");
    card->history->orderBy("az");
    card->history->setVehicleFilter(vehicle);
    card->history->open();
    card->context.vehicle = vehicle;
    card->context.vehicleTable = card->vehicles.get();
    // vehicleRow is a position in the vehicles table, which is open without a filter, and not the
    // vehicle's key; hence the search.
    card->context.vehicleRow = card->vehicles->locate("jarmu", vehicle, DbTable::Match::Exact);
    return card;
}

void TestDueItems::addCurrent(Kind kind, int vehicle, int item, const QDate &datum, const QDate &lejar,
                              double ar, const QVariant &km, const QVariant &kmLejar)
{
    const DueKind &k = KindOf(kind);
    QVariantMap params{{"j", vehicle}, {"i", item}, {"d", datum}, {"l", lejar}, {"a", ar}};
    QString fields = "jarmu, " + k.itemField + ", datum, dat_lejar, ar";
    QString values = ":j, :i, :d, :l, :a";
    // The odometer columns exist only for a kind with hasKm(). Field list, placeholders and bound
    // values must grow together, or the INSERT would not fit. A reading that is not given is bound
    // as NULL.
    if (k.hasKm()) {
        fields += ", km, km_lejar";
        values += ", :k, :kl";
        params.insert("k", km);
        params.insert("kl", kmLejar);
    }
    Database::Exec(Database::Default(), "INSERT INTO " + k.currentTable + " (" + fields + ") VALUES (" + values + ");",
                   params);
}

// Writes straight into the history and leaves the current row alone, so a test that needs both
// must add both. The odometer columns are left out even for services; editHistory() types its own
// readings into the dialog.
void TestDueItems::addHistory(Kind kind, int vehicle, int item, const QDate &datum, const QDate &lejar, double ar)
{
    const DueKind &k = KindOf(kind);
    Database::Exec(Database::Default(),
                   "INSERT INTO " + k.historyTable + " (jarmu, " + k.itemField
                       + ", datum, dat_lejar, ar) VALUES (:j, :i, :d, :l, :a);",
                   {{"j", vehicle}, {"i", item}, {"d", datum}, {"l", lejar}, {"a", ar}});
}

void TestDueItems::whenModalShown(std::function<void(QWidget *)> action)
{
    WhenModalShown({},
                   [this, action](QWidget *modal) {
                       // Counted before the action runs, so a check that fails inside the action
                       // and returns early does not hide that the dialog was shown.
                       ++m_modalsHandled;
                       action(modal);
                   },
                   m_timers.get());
}

// Looks for a dialog every 10 ms and keeps doing so until cleanup(). An unexpected dialog would
// hold up the action that opened it; the timer still fires in the dialog's event loop and rejects
// it, so the test fails on the count and does not hang. Start it only after the steps that need
// their dialog, since it would close those as well.
void TestDueItems::refuseModals()
{
    auto *timer = new QTimer(m_timers.get());
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, timer, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++m_modalsRefused;
            dialog->reject();
        }
    });
    timer->start();
}

// ---------------------------------------------------------------- logic

void TestDueItems::dueDate_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QVariant>("months");
    QTest::addColumn<QDate>("expected");

    // If the target month is too short, its last day is taken: 31 January 2024 plus 1 month is 29
    // February, and 30 November 2024 plus 3 months is 28 February 2025. Where the day exists it is
    // kept, as with 31 January plus 12.
    QTest::newRow("31 Jan + 12") << QDate(2024, 1, 31) << QVariant(12) << QDate(2025, 1, 31);
    QTest::newRow("31 Jan + 1, leap year") << QDate(2024, 1, 31) << QVariant(1) << QDate(2024, 2, 29);
    QTest::newRow("31 Jan + 1") << QDate(2023, 1, 31) << QVariant(1) << QDate(2023, 2, 28);
    QTest::newRow("30 Nov + 3, leap year") << QDate(2023, 11, 30) << QVariant(3) << QDate(2024, 2, 29);
    QTest::newRow("30 Nov + 3") << QDate(2024, 11, 30) << QVariant(3) << QDate(2025, 2, 28);
    QTest::newRow("15 Mar + 12") << QDate(2024, 3, 15) << QVariant(12) << QDate(2025, 3, 15);
    QTest::newRow("31 Aug + 6") << QDate(2024, 8, 31) << QVariant(6) << QDate(2025, 2, 28);
    // Without an interval, blank or 0, the item is due on the day it starts from.
    QTest::newRow("null interval") << QDate(2024, 5, 17) << QVariant() << QDate(2024, 5, 17);
    QTest::newRow("zero interval") << QDate(2024, 5, 17) << QVariant(0) << QDate(2024, 5, 17);
    // The result is capped at 9999-12-31, which 99999999 months would pass by far. The row after
    // it reaches the same day by plain counting, January plus 11 months, so the cap must not come
    // too early.
    QTest::newRow("past the year 9999") << QDate(2024, 5, 17) << QVariant(99999999) << QDate(9999, 12, 31);
    QTest::newRow("to the last month") << QDate(9999, 1, 31) << QVariant(11) << QDate(9999, 12, 31);
}

void TestDueItems::dueDate()
{
    QFETCH(QDate, from);
    QFETCH(QVariant, months);
    QFETCH(QDate, expected);
    QCOMPARE(DueDate(from, months), expected);
}

void TestDueItems::newRowValues_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("months");
    QTest::addColumn<QVariant>("kmInterval");
    QTest::addColumn<QVariant>("odometer");
    QTest::addColumn<QDate>("lejar");
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<QVariant>("kmLejar");

    // newRowValues() passes the same date as today. The two must be changed together, as every
    // lejar here is counted from it.
    const QDate today(2024, 1, 31);
    QTest::newRow("mandatory 12 months") << Kind::Mandatory << QVariant(12) << QVariant() << QVariant(98500)
                                         << QDate(2025, 1, 31) << QVariant() << QVariant();
    QTest::newRow("mandatory 1 month") << Kind::Mandatory << QVariant(1) << QVariant() << QVariant()
                                       << QDate(2024, 2, 29) << QVariant() << QVariant();
    QTest::newRow("mandatory no interval") << Kind::Mandatory << QVariant() << QVariant() << QVariant()
                                           << today << QVariant() << QVariant();
    // 31 January plus 6 months is 31 July, and 98500 plus 15000 km gives a due reading of 113500.
    QTest::newRow("service 6 months 15000 km") << Kind::Service << QVariant(6) << QVariant(15000)
                                               << QVariant(98500) << QDate(2024, 7, 31) << QVariant(98500)
                                               << QVariant(113500);
    // With no odometer reading a new row gets no due reading either; it stays NULL and does not
    // become 15000. completionValues_data() expects otherwise for the same input.
    QTest::newRow("service, odometer blank") << Kind::Service << QVariant(6) << QVariant(15000) << QVariant()
                                             << QDate(2024, 7, 31) << QVariant() << QVariant();
    // A blank km interval counts as 0, so the due reading equals the present one, 98500.
    QTest::newRow("service, km interval blank") << Kind::Service << QVariant() << QVariant()
                                                << QVariant(98500) << today << QVariant(98500)
                                                << QVariant(98500);
    // 2147483000 plus 15000 is 2147498000, more than the 2147483647 a 32-bit int can hold, so the
    // sum has to be made in 64 bits.
    QTest::newRow("service, odometer near the integer limit")
        << Kind::Service << QVariant(6) << QVariant(15000) << QVariant(qlonglong(2147483000))
        << QDate(2024, 7, 31) << QVariant(qlonglong(2147483000)) << QVariant(qlonglong(2147498000LL));
}

void TestDueItems::newRowValues()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, months);
    QFETCH(QVariant, kmInterval);
    QFETCH(QVariant, odometer);
    QFETCH(QDate, lejar);
    QFETCH(QVariant, km);
    QFETCH(QVariant, kmLejar);

    const QDate today(2024, 1, 31);
    const DueKind &k = KindOf(kind);
    // Vehicle 7 is not in the database, and the intervals, the reading and the day are all handed
    // in, so the values must come from the arguments alone.
    const QVariantMap values = NewCurrentValues(k, 7, 3, {months, kmInterval}, odometer, today);
    QCOMPARE(values.value("jarmu").toInt(), 7);
    QCOMPARE(values.value(k.itemField).toInt(), 3);
    QCOMPARE(values.value("datum").toDate(), today);
    QCOMPARE(values.value("dat_lejar").toDate(), lejar);
    QCOMPARE(values.value("ar").toDouble(), 0.0);
    QVERIFY(!values.value("ar").isNull());
    // A mandatory row must not even contain the key "km", as its table has no such column. The two
    // checks after this one work for both kinds, because Text() turns a missing key into "<null>".
    QCOMPARE(values.contains("km"), k.hasKm());
    QCOMPARE(Text(values.value("km")), Text(km));
    QCOMPARE(Text(values.value("km_lejar")), Text(kmLejar));
}

void TestDueItems::completionValues_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("months");
    QTest::addColumn<QVariant>("kmInterval");
    QTest::addColumn<QVariant>("odometer");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QDate>("lejar");
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<QVariant>("kmLejar");

    // The dates count from 30 November 2023, the day completionValues() passes: plus 24 months is
    // 2025-11-30, plus 6 months is 2024-05-30.
    QTest::newRow("mandatory") << Kind::Mandatory << QVariant(24) << QVariant() << QVariant(98500)
                               << QVariant(12500.5) << QDate(2025, 11, 30) << QVariant() << QVariant();
    // A blank price is carried over as blank and does not turn into 0.
    QTest::newRow("mandatory, blank price") << Kind::Mandatory << QVariant(12) << QVariant() << QVariant()
                                            << QVariant() << QDate(2024, 11, 30) << QVariant() << QVariant();
    QTest::newRow("service") << Kind::Service << QVariant(6) << QVariant(15000) << QVariant(98500)
                             << QVariant(30000) << QDate(2024, 5, 30) << QVariant(98500) << QVariant(113500);
    // On completion a blank reading counts as 0 for the due reading, 0 plus 15000, while km itself
    // stays NULL. A new row with the same blanks gets no due reading at all. With the interval
    // blank as well, the next row expects 0.
    QTest::newRow("service, odometer blank counts 0")
        << Kind::Service << QVariant(6) << QVariant(15000) << QVariant() << QVariant(0) << QDate(2024, 5, 30)
        << QVariant() << QVariant(15000);
    QTest::newRow("service, both blank") << Kind::Service << QVariant() << QVariant() << QVariant()
                                         << QVariant(0) << QDate(2023, 11, 30) << QVariant() << QVariant(0);
    QTest::newRow("service, odometer near the integer limit")
        << Kind::Service << QVariant(6) << QVariant(15000) << QVariant(qlonglong(2147483000)) << QVariant(0)
        << QDate(2024, 5, 30) << QVariant(qlonglong(2147483000)) << QVariant(qlonglong(2147498000LL));
}

void TestDueItems::completionValues()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, months);
    QFETCH(QVariant, kmInterval);
    QFETCH(QVariant, odometer);
    QFETCH(QVariant, price);
    QFETCH(QDate, lejar);
    QFETCH(QVariant, km);
    QFETCH(QVariant, kmLejar);

    const QDate today(2023, 11, 30);
    const DueKind &k = KindOf(kind);
    // The price comes before the odometer reading. Both are QVariant, so the compiler would accept
    // them the other way round.
    const QVariantMap values = CompletionValues(k, 4, 2, {months, kmInterval}, price, odometer, today);
    QCOMPARE(values.value("jarmu").toInt(), 4);
    QCOMPARE(values.value(k.itemField).toInt(), 2);
    QCOMPARE(values.value("datum").toDate(), today);
    QCOMPARE(values.value("dat_lejar").toDate(), lejar);
    QCOMPARE(Text(values.value("ar")), Text(price));
    QCOMPARE(Text(values.value("km")), Text(km));
    QCOMPARE(Text(values.value("km_lejar")), Text(kmLejar));
}

void TestDueItems::intervalsFromMaster_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("item");
    QTest::addColumn<QVariant>("months");
    QTest::addColumn<QVariant>("km");

    QTest::newRow("mandatory 24") << Kind::Mandatory << QVariant(1) << QVariant(24) << QVariant();
    // A master row with a blank interval and a key that is not in the master table, 99 in the next
    // row, look the same to the caller: both give NULL intervals.
    QTest::newRow("mandatory blank") << Kind::Mandatory << QVariant(3) << QVariant() << QVariant();
    QTest::newRow("mandatory unknown") << Kind::Mandatory << QVariant(99) << QVariant() << QVariant();
    QTest::newRow("service") << Kind::Service << QVariant(1) << QVariant(6) << QVariant(15000);
    QTest::newRow("service blank") << Kind::Service << QVariant(2) << QVariant() << QVariant();
    // Pasted into the SQL text, this key would match every row and could bring back 6 months and
    // 15000 km. Bound as a value it equals no key, so both intervals are NULL.
    QTest::newRow("text key is a value, not SQL") << Kind::Service << QVariant("1 OR 1=1") << QVariant()
                                                  << QVariant();
}

void TestDueItems::intervalsFromMaster()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, item);
    QFETCH(QVariant, months);
    QFETCH(QVariant, km);

    const DueIntervals intervals = LookupIntervals(Database::Default(), KindOf(kind), item);
    QCOMPARE(Text(intervals.months), Text(months));
    QCOMPARE(Text(intervals.km), Text(km));
    // The odometer checks do not depend on the data row. A vehicle without a reading must give
    // NULL, not 0, because new rows and completions treat the two differently.
    QCOMPARE(Text(VehicleOdometer(Database::Default(), Vehicle)), QString("98500"));
    QVERIFY(VehicleOdometer(Database::Default(), VehicleWithoutKm).isNull());
}

// ---------------------------------------------------------------- dialogs

void TestDueItems::dialogs_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("completion");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("controls");

    // labels and controls run in parallel, from the top of the form downwards, and the same order
    // is used for the Enter walk. It differs between the dialogs: the mandatory completion ends
    // with the memo, the service completion has the price after it.
    QTest::newRow("mandatory item") << Kind::Mandatory << false << "frm_KotelezoSzerkeszt" << "Kötelező..."
                                    << QStringList{"Dátum", "Érvényes", "Kötelező tétel", "Ár"}
                                    << QStringList{"dtpDatum", "dtpLejar", "cmbKotelezo", "edtAr"};
    QTest::newRow("mandatory completion")
        << Kind::Mandatory << true << "frm_KotelezoTeljesul" << "Kötelező teljesül"
        << QStringList{"Dátum", "Érvényes", "Kötelező tétel", "Ár", "Megjegyzés"}
        << QStringList{"dtpDatum", "dtpLejar", "cmbKotelezo", "edtAr", "memMegjegyzes"};
    QTest::newRow("service item") << Kind::Service << false << "frm_MuveletSzerkeszt" << "Szervíz művelet"
                                  << QStringList{"Művelet", "Dátum", "Legközelebb esedékes", "Km. óra most",
                                                 "Km.óránál esedékes", "Ár"}
                                  << QStringList{"cmbMuvelet", "dtpDatum", "dtpLejar", "edtKm", "edtKmLejar",
                                                 "edtAr"};
    QTest::newRow("service completion")
        << Kind::Service << true << "frm_MuveletTeljesul" << "Szervíz művelet"
        << QStringList{"Művelet", "Dátum", "Érvényes", "Km.óra jelenleg", "Km.óra állásnál esedékes",
                       "Megjegyzés", "Ár"}
        << QStringList{"cmbMuvelet", "dtpDatum", "dtpLejar", "edtKm", "edtKmLejar", "memMegjegyzes", "edtAr"};
}

// Builds each of the four dialogs directly on a row that is inserted in the open table and
// cancelled at the end. The dialog is shown without being run modally, so the test can go on
// sending keys and reading controls without a callback.
void TestDueItems::dialogs()
{
    QFETCH(Kind, kind);
    QFETCH(bool, completion);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, controls);

    const DueKind &k = KindOf(kind);
    auto card = openCard(kind);
    // A completion dialog edits a history row and is also given the current table; an item dialog
    // works on a current row alone.
    DbTable *table = completion ? card->history.get() : card->current.get();
    // A row with the second item, a completion date and no due date.
    QVariantMap values{{"jarmu", Vehicle}, {k.itemField, OtherItem}, {"datum", QDate(2023, 4, 5)}, {"ar", 1500.5}};
    if (k.hasKm())
        values.insert("km", 120000);
    const int row = table->insertNew(values);

    // Held as the common base class, so that everything below is written once for all four
    // dialogs.
    std::unique_ptr<DueItemDialog> dialog;
    if (kind == Kind::Mandatory && completion)
        dialog = std::make_unique<Tfrm_KotelezoTeljesul>(table, row, card->current.get());
    else if (kind == Kind::Mandatory)
        dialog = std::make_unique<Tfrm_KotelezoSzerkeszt>(table, row);
    else if (completion)
        dialog = std::make_unique<Tfrm_MuveletTeljesul>(table, row, card->current.get());
    else
        dialog = std::make_unique<Tfrm_MuveletSzerkeszt>(table, row);

    QCOMPARE(dialog->objectName(), name);
    QCOMPARE(dialog->windowTitle(), caption);

    // Labels and controls in Enter order.
    auto *form = dialog->findChild<QFormLayout *>();
    QVERIFY(form);
    QCOMPARE(form->rowCount(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        auto *label = qobject_cast<QLabel *>(form->itemAt(i, QFormLayout::LabelRole)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), labels.at(i));
        QCOMPARE(form->itemAt(i, QFormLayout::FieldRole)->widget()->objectName(), controls.at(i));
    }
    // Enter walks the controls in this order (Tab out of the memo).
    dialog->show();
    dialog->activateWindow();
    // QApplication::focusWidget() is null while no window is active, so the walk through the
    // controls has to wait for this one.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    Child<QWidget>(dialog.get(), qPrintable(controls.first()))->setFocus();
    for (int i = 0; i + 1 < controls.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // The focus may be on an inner part of a control that has another name or none. Climbing
        // to the first parent named in the list finds the control itself.
        while (focused && !controls.contains(focused->objectName()))
            focused = focused->parentWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), controls.at(i));
        const bool memo = qobject_cast<QPlainTextEdit *>(focused);
        QTest::keyClick(QApplication::focusWidget(), memo ? Qt::Key_Tab : Qt::Key_Return);
    }
    // The loop sends one key fewer than there are controls, so the focus must now be in the last
    // one, again perhaps on an inner part of it.
    QWidget *last = QApplication::focusWidget();
    while (last && last->objectName() != controls.last())
        last = last->parentWidget();
    QVERIFY(last);

    // Pickers: the row's date, today for a blank one.
    auto *datum = Child<QDateEdit>(dialog.get(), "dtpDatum");
    auto *lejar = Child<QDateEdit>(dialog.get(), "dtpLejar");
    QVERIFY(datum->calendarPopup());
    QCOMPARE(datum->displayFormat(), QString("yyyy.MM.dd"));
    QCOMPARE(datum->date(), QDate(2023, 4, 5));
    QCOMPARE(lejar->date(), QDate::currentDate());

    // The item drop-down: the master items in key order, the row's item chosen.
    auto *combo = Child<QComboBox>(dialog.get(), kind == Kind::Mandatory ? "cmbKotelezo" : "cmbMuvelet");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, kind == Kind::Mandatory ? QStringList({"Műszaki vizsga", "Biztosítás", "Matrica"})
                                            : QStringList({"Olajcsere", "Fékfolyadék"}));
    // The row holds item 2, which is second in key order and therefore at index 1.
    QCOMPARE(combo->currentText(), items.at(1));
    // Numbers are shown with a space between the thousands and a decimal comma: 1500.5 reads "1
    // 500,5".
    QCOMPARE(Child<QLineEdit>(dialog.get(), "edtAr")->text(), QString("1 500,5"));
    if (k.hasKm())
        QCOMPARE(Child<QLineEdit>(dialog.get(), "edtKm")->text(), QString("120 000"));

    // The memo keeps Enter for a new line.
    if (auto *memo = Child<QPlainTextEdit>(dialog.get(), "memMegjegyzes")) {
        memo->setFocus();
        QTest::keyClicks(memo, "egy");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "ketto");
        QCOMPARE(memo->toPlainText(), QString("egy\nketto"));
        QVERIFY(memo->hasFocus());
    }

    // Closing writes the pickers back into the row.
    lejar->setDate(QDate(2026, 6, 30));
    // Even reject() leaves the picker dates in the open row. Undoing them is up to whoever opened
    // the dialog, here table->cancel(), and it is why the cancel tests below also look at the open
    // table and not only at the database.
    dialog->reject();
    QCOMPARE(table->dateValue(row, "dat_lejar"), QDate(2026, 6, 30));
    QCOMPARE(table->dateValue(row, "datum"), QDate(2023, 4, 5));
    table->cancel();
}

void TestDueItems::numericFieldsTakeNumbersOnly()
{
    auto card = openCard(Kind::Service);
    const int row = card->current->insertNew({{"jarmu", Vehicle}, {"muvelet", Item}});
    Tfrm_MuveletSzerkeszt dialog(card->current.get(), row);
    // The odometer field takes whole numbers: the letter, the point and the comma are all dropped,
    // so "12a.3,4" leaves 1234.
    SetText(&dialog, "edtKm", "12a.3,4");
    QCOMPARE(Child<QLineEdit>(&dialog, "edtKm")->text(), QString("1234"));
    // The price field keeps the decimal comma and drops the letters: "12a,5x" leaves "12,5", which
    // is stored as 12.5.
    SetText(&dialog, "edtAr", "12a,5x");
    QCOMPARE(Child<QLineEdit>(&dialog, "edtAr")->text(), QString("12,5"));
    // A cleared reading must be stored as NULL and not as 0.
    SetText(&dialog, "edtKmLejar", "");
    // accept() saves the row by itself, without the dialog having been shown, so the database can
    // be read right after it.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QVariantMap stored = CurrentRow(Kind::Service, Vehicle, Item);
    QCOMPARE(stored.value("km").toInt(), 1234);
    QCOMPARE(stored.value("ar").toDouble(), 12.5);
    QVERIFY(stored.value("km_lejar").isNull());
}

// ---------------------------------------------------------------- current rows

void TestDueItems::newRowThroughBrowser_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("vehicle");
    QTest::addColumn<int>("item");
    QTest::addColumn<QDate>("lejar");
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<QVariant>("kmLejar");

    // The expected values follow from the rows in init(). Mandatory item 3 has no interval and is
    // due today. Vehicle 2 has no reading, so both km fields stay NULL. Service 2 has no km
    // interval, so its due reading equals the present 98500.
    const QDate today = QDate::currentDate();
    QTest::newRow("mandatory 24 months") << Kind::Mandatory << Vehicle << 1 << AddMonths(today, 24) << QVariant()
                                         << QVariant();
    QTest::newRow("mandatory no interval") << Kind::Mandatory << Vehicle << 3 << today << QVariant() << QVariant();
    QTest::newRow("service at 98 500 km") << Kind::Service << Vehicle << 1 << AddMonths(today, 6)
                                          << QVariant(98500) << QVariant(113500);
    QTest::newRow("service, no odometer") << Kind::Service << VehicleWithoutKm << 1 << AddMonths(today, 6)
                                          << QVariant() << QVariant();
    QTest::newRow("service no intervals") << Kind::Service << Vehicle << 2 << today << QVariant(98500)
                                          << QVariant(98500);
}

// Follows a new item all the way: the picker gives the key, the action fills a row from the item's
// intervals and the vehicle's reading, the dialog opens on that row, and OK stores it unchanged.
void TestDueItems::newRowThroughBrowser()
{
    QFETCH(Kind, kind);
    QFETCH(int, vehicle);
    QFETCH(int, item);
    QFETCH(QDate, lejar);
    QFETCH(QVariant, km);
    QFETCH(QVariant, kmLejar);

    auto card = openCard(kind, vehicle);
    QWidget parent;
    card->context.parent = &parent;
    QWidget *pickerParent = nullptr;
    // Replaces the window in which the user would choose an item: it returns the key at once. It
    // also notes the parent it was given, since picker and dialog must both belong to the card's
    // window.
    SetDueItemPicker(KindOf(kind), [&](QWidget *p) {
        pickerParent = p;
        return item;
    });
    QString shown;
    whenModalShown([&](QWidget *dialog) {
        shown = dialog->objectName();
        QCOMPARE(dialog->parentWidget(), &parent);
        Click(dialog, "btnOK");
    });
    if (kind == Kind::Mandatory)
        NewMandatoryItem(card->context, card->current.get());
    else
        NewServiceOperation(card->context, card->current.get());

    QCOMPARE(pickerParent, &parent);
    QCOMPARE(shown, kind == Kind::Mandatory ? QString("frm_KotelezoSzerkeszt") : QString("frm_MuveletSzerkeszt"));
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));
    const QVariantMap stored = CurrentRow(kind, vehicle, item);
    // Guards the checks after it: in an empty map a missing price would read as 0.0 and pass.
    QVERIFY(!stored.isEmpty());
    QCOMPARE(stored.value("datum").toString(), Iso(QDate::currentDate()));
    QCOMPARE(stored.value("dat_lejar").toString(), Iso(lejar));
    QCOMPARE(stored.value("ar").toDouble(), 0.0);
    if (KindOf(kind).hasKm()) {
        QCOMPARE(Text(stored.value("km")), Text(km));
        QCOMPARE(Text(stored.value("km_lejar")), Text(kmLejar));
    }
    QCOMPARE(card->current->recordCount(), 1);
}

// Supplies just the two kinds. Several tests below call it from their own _data slot, so a column
// added here would reach them too.
void TestDueItems::cancelledPickAddsNoRow_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("mandatory") << Kind::Mandatory;
    QTest::newRow("service") << Kind::Service;
}

void TestDueItems::cancelledPickAddsNoRow()
{
    QFETCH(Kind, kind);
    auto card = openCard(kind);
    int picks = 0;
    SetDueItemPicker(KindOf(kind), [&](QWidget *) {
        ++picks;
        // -1 is the picker's answer for "nothing chosen".
        return -1;
    });
    refuseModals();
    if (kind == Kind::Mandatory)
        NewMandatoryItem(card->context, card->current.get());
    else
        NewServiceOperation(card->context, card->current.get());
    // The picker must have been asked exactly once; without this the empty table could also mean
    // that the action had done nothing at all.
    QCOMPARE(picks, 1);
    QCOMPARE(m_modalsRefused, 0);
    QCOMPARE(card->current->recordCount(), 0);
    QCOMPARE(Count(KindOf(kind).currentTable), 0);
    QVERIFY(!card->current->isDirty());
}

void TestDueItems::cancelledItemDialogRemovesRow_data()
{
    cancelledPickAddsNoRow_data();
}

// While the dialog is up the new row already stands in the open table. Esc must remove it there,
// leave no pending change and write nothing to the database.
void TestDueItems::cancelledItemDialogRemovesRow()
{
    QFETCH(Kind, kind);
    auto card = openCard(kind);
    SetDueItemPicker(KindOf(kind), [](QWidget *) { return Item; });
    whenModalShown([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    if (kind == Kind::Mandatory)
        NewMandatoryItem(card->context, card->current.get());
    else
        NewServiceOperation(card->context, card->current.get());
    // Shows that the dialog really opened; otherwise the empty table would say nothing about
    // cancelling.
    QCOMPARE(m_modalsHandled, 1);
    QCOMPARE(card->current->recordCount(), 0);
    QVERIFY(!card->current->isDirty());
    QCOMPARE(Count(KindOf(kind).currentTable), 0);
}

void TestDueItems::sameItemTwiceIsRefused_data()
{
    cancelledPickAddsNoRow_data();
}

// Adding an item the vehicle already has is an ordinary entry mistake: a Hungarian
// message that names it, no item dialog, nothing stored and no report question.
void TestDueItems::sameItemTwiceIsRefused()
{
    QFETCH(Kind, kind);
    addCurrent(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100);
    const QStringList before = Snapshot(KindOf(kind).currentTable);
    auto card = openCard(kind);
    SetDueItemPicker(KindOf(kind), [](QWidget *) { return Item; });
    refuseModals();
    if (kind == Kind::Mandatory)
        NewMandatoryItem(card->context, card->current.get());
    else
        NewServiceOperation(card->context, card->current.get());
    // The duplicate is noticed before any dialog opens. An entry mistake goes to messages and a
    // failed write to errors, so one message and no error is the expected pair.
    QCOMPARE(m_modalsRefused, 0);
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));
    const QString name = kind == Kind::Mandatory ? QString("Műszaki vizsga") : QString("Olajcsere");
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records.first().text, "A(z) " + name + " már szerepel a jármű tételei között.");
    QCOMPARE(m_bed->messages.records.first().caption, QString("Hiba"));
    QVERIFY(!m_bed->messages.records.first().question);
    QCOMPARE(Snapshot(KindOf(kind).currentTable), before);
    QCOMPARE(card->current->recordCount(), 1);
    QVERIFY(!card->current->isDirty());

    // Another vehicle may have the same item.
    QVERIFY(VehicleHasItem(Database::Default(), KindOf(kind), Vehicle, Item));
    QVERIFY(!VehicleHasItem(Database::Default(), KindOf(kind), VehicleWithoutKm, Item));
}

void TestDueItems::itemChangedToOneTheVehicleHasIsRefused_data()
{
    cancelledPickAddsNoRow_data();
}

// Changing a row's item in the dialog to one the vehicle already has: the message by
// name, the dialog stays open with what was typed, nothing is stored.
void TestDueItems::itemChangedToOneTheVehicleHasIsRefused()
{
    QFETCH(Kind, kind);
    addCurrent(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100);
    addCurrent(kind, Vehicle, OtherItem, QDate(2023, 2, 1), QDate(2024, 2, 1), 200);
    const QStringList before = Snapshot(KindOf(kind).currentTable);
    auto card = openCard(kind);
    const char *combo = kind == Kind::Mandatory ? "cmbKotelezo" : "cmbMuvelet";
    const QString name = kind == Kind::Mandatory ? QString("Műszaki vizsga") : QString("Olajcsere");
    bool stayedOpen = false;
    QString typedPrice;
    whenModalShown([&](QWidget *dialog) {
        QComboBox *items = Child<QComboBox>(dialog, combo);
        // The edited row is row 1 with item 2. Choosing the name of item 1 would give the vehicle
        // that item twice, as row 0 already has it.
        items->setCurrentIndex(items->findText(name));
        SetText(dialog, "edtAr", "777");
        Click(dialog, "btnOK");
        // The state is copied into local variables because the dialog has to be asked while it is
        // open. The cancel at the end is needed for the action to return, since the refused OK
        // leaves the dialog up.
        stayedOpen = dialog->isVisible();
        typedPrice = Child<QLineEdit>(dialog, "edtAr")->text();
        Click(dialog, "btnMegsem");
    });
    if (kind == Kind::Mandatory)
        EditMandatoryItem(card->context, card->current.get(), 1);
    else
        EditServiceOperation(card->context, card->current.get(), 1);
    QVERIFY(stayedOpen);
    QCOMPARE(typedPrice, QString("777"));
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records.first().text, "A(z) " + name + " már szerepel a jármű tételei között.");
    QCOMPARE(Snapshot(KindOf(kind).currentTable), before);
    QVERIFY(!card->current->isDirty());

    // Its own item again is no mistake.
    whenModalShown([](QWidget *dialog) {
        // The search for a duplicate must leave out the row being edited: saving item 2 as item 2
        // raises no message and stores the new price.
        SetText(dialog, "edtAr", "300");
        Click(dialog, "btnOK");
    });
    if (kind == Kind::Mandatory)
        EditMandatoryItem(card->context, card->current.get(), 1);
    else
        EditServiceOperation(card->context, card->current.get(), 1);
    // Still the one message from the first part; the second edit added none.
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(CurrentRow(kind, Vehicle, OtherItem).value("ar").toDouble(), 300.0);
}

// An odometer near the integer limit: the due reading is computed in 64 bits and
// stored as it is, never wrapped to a negative number.
void TestDueItems::dueReadingNearIntegerLimit()
{
    Database::Exec(Database::Default(), "UPDATE jarmu SET kmora = 2147483000 WHERE jarmu = 1;");
    auto card = openCard(Kind::Service);
    const QVariant odometer = VehicleOdometer(Database::Default(), Vehicle);
    const QVariantMap values = NewCurrentValues(ServiceKind(), Vehicle, Item,
                                                LookupIntervals(Database::Default(), ServiceKind(), Item),
                                                odometer, QDate::currentDate());
    // Goes through the table without a dialog, so this covers post() and the column itself:
    // 2147483000 plus 15000 must come back as 2147498000, beyond the 32-bit limit of 2147483647.
    card->current->insertNew(values);
    card->current->post();
    const QVariantMap stored = CurrentRow(Kind::Service, Vehicle, Item);
    QCOMPARE(stored.value("km").toLongLong(), 2147483000LL);
    QCOMPARE(stored.value("km_lejar").toLongLong(), 2147498000LL);
}

void TestDueItems::editItem_data()
{
    cancelledPickAddsNoRow_data();
}

// Makes three edits on one card: one cancelled, one saved, and one with a row number that does not
// exist. Row 1 is OtherItem, as the rows are ordered by item.
void TestDueItems::editItem()
{
    QFETCH(Kind, kind);
    addCurrent(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100, 90000, 105000);
    addCurrent(kind, Vehicle, OtherItem, QDate(2023, 2, 1), QDate(2024, 2, 1), 200, 91000, 106000);
    auto card = openCard(kind);

    // "Mégsem" keeps the row as it was.
    const QStringList before = Snapshot(KindOf(kind).currentTable);
    whenModalShown([](QWidget *dialog) {
        Child<QDateEdit>(dialog, "dtpLejar")->setDate(QDate(2030, 1, 1));
        Click(dialog, "btnMegsem");
    });
    if (kind == Kind::Mandatory)
        EditMandatoryItem(card->context, card->current.get(), 1);
    else
        EditServiceOperation(card->context, card->current.get(), 1);
    QCOMPARE(Snapshot(KindOf(kind).currentTable), before);
    // The dialog writes its pickers into the open row when it closes, so the action has to bring
    // back 2024-02-01 there as well, not only keep the database as it was.
    QCOMPARE(card->current->dateValue(1, "dat_lejar"), QDate(2024, 2, 1));

    // OK stores what the dialog shows; a changed date recomputes nothing.
    whenModalShown([](QWidget *dialog) {
        Child<QDateEdit>(dialog, "dtpDatum")->setDate(QDate(2023, 3, 3));
        SetText(dialog, "edtAr", "250,5");
        Click(dialog, "btnOK");
    });
    if (kind == Kind::Mandatory)
        EditMandatoryItem(card->context, card->current.get(), 1);
    else
        EditServiceOperation(card->context, card->current.get(), 1);
    const QVariantMap stored = CurrentRow(kind, Vehicle, OtherItem);
    QCOMPARE(stored.value("datum").toString(), QString("2023-03-03"));
    QCOMPARE(stored.value("dat_lejar").toString(), QString("2024-02-01"));
    QCOMPARE(stored.value("ar").toDouble(), 250.5);
    QCOMPARE(card->current->value(1, "ar").toDouble(), 250.5);

    // No row: nothing opens.
    refuseModals();
    // Two kinds of wrong row number are tried, one for each kind: -1 for no selection, and 5, past
    // the end of a list of two.
    if (kind == Kind::Mandatory)
        EditMandatoryItem(card->context, card->current.get(), -1);
    else
        EditServiceOperation(card->context, card->current.get(), 5);
    QCOMPARE(m_modalsRefused, 0);
}

// ---------------------------------------------------------------- completion

void TestDueItems::completionCancelChangesNothing_data()
{
    cancelledPickAddsNoRow_data();
}

// A completion touches two tables, adding a history row and changing the current one. After a
// cancel both must be as before, in the database and in the open tables, with no edit left
// pending.
void TestDueItems::completionCancelChangesNothing()
{
    QFETCH(Kind, kind);
    const DueKind &k = KindOf(kind);
    addCurrent(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100, 90000, 105000);
    addHistory(kind, Vehicle, Item, QDate(2022, 1, 1), QDate(2023, 1, 1), 90);
    const QStringList current = Snapshot(k.currentTable);
    const QStringList history = Snapshot(k.historyTable);
    auto card = openCard(kind);

    QString shown;
    whenModalShown([&](QWidget *dialog) {
        shown = dialog->objectName();
        // Gives the cancel a changed date to undo, since closing writes the pickers into the row.
        Child<QDateEdit>(dialog, "dtpLejar")->setDate(QDate(2031, 1, 1));
        Click(dialog, "btnMegsem");
    });
    if (kind == Kind::Mandatory)
        CompleteMandatoryItem(card->context, card->current.get(), 0, card->history.get());
    else
        CompleteServiceOperation(card->context, card->current.get(), 0, card->history.get());

    QCOMPARE(shown, kind == Kind::Mandatory ? QString("frm_KotelezoTeljesul") : QString("frm_MuveletTeljesul"));
    QCOMPARE(Snapshot(k.currentTable), current);
    QCOMPARE(Snapshot(k.historyTable), history);
    // The one row is the seeded one; the row prepared for the dialog must be gone from the open
    // history.
    QCOMPARE(card->history->recordCount(), 1);
    QCOMPARE(card->current->recordCount(), 1);
    QVERIFY(!card->history->isDirty());
    QVERIFY(!card->current->isDirty());
    QCOMPARE(card->current->dateValue(0, "dat_lejar"), QDate(2024, 1, 1));
}

void TestDueItems::completionOkCopiesIntoCurrent_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("vehicle");
    QTest::addColumn<int>("months");
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<QVariant>("kmLejar");

    // The figures belong to item 1 of each kind: 24 months, or 6 months and 15000 km. Vehicle 2
    // has no reading, so km stays NULL while the due reading counts from 0 and becomes 15000.
    QTest::newRow("mandatory") << Kind::Mandatory << Vehicle << 24 << QVariant() << QVariant();
    QTest::newRow("service") << Kind::Service << Vehicle << 6 << QVariant(98500) << QVariant(113500);
    QTest::newRow("service, no odometer") << Kind::Service << VehicleWithoutKm << 6 << QVariant()
                                          << QVariant(15000);
}

void TestDueItems::completionOkCopiesIntoCurrent()
{
    QFETCH(Kind, kind);
    QFETCH(int, vehicle);
    QFETCH(int, months);
    QFETCH(QVariant, km);
    QFETCH(QVariant, kmLejar);

    const DueKind &k = KindOf(kind);
    // A second item with values of its own is there to show that the copy changes only the
    // completed item; its row is kept in other and compared at the end.
    addCurrent(kind, vehicle, OtherItem, QDate(2023, 2, 2), QDate(2024, 2, 2), 50, 1, 2);
    addCurrent(kind, vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 8800, 90000, 105000);
    const QVariantMap other = CurrentRow(kind, vehicle, OtherItem);
    auto card = openCard(kind, vehicle);
    // The action wants a row number and not an item key. Item comes to row 0 although it was added
    // second, because the table is ordered by item.
    const int row = card->current->locate(k.itemField, Item, DbTable::Match::Exact);
    QVERIFY(row >= 0);

    whenModalShown([&](QWidget *dialog) {
        // Pre-filled from today, the item's interval and the current row's price.
        QCOMPARE(Child<QDateEdit>(dialog, "dtpDatum")->date(), QDate::currentDate());
        // The new due date counts from today and not from the old due date, 2024-01-01.
        QCOMPARE(Child<QDateEdit>(dialog, "dtpLejar")->date(), AddMonths(QDate::currentDate(), months));
        QCOMPARE(Child<QLineEdit>(dialog, "edtAr")->text(), QString("8 800"));
        QTest::keyClicks(Child<QPlainTextEdit>(dialog, "memMegjegyzes"), "rendben");
        Click(dialog, "btnOK");
    });
    if (kind == Kind::Mandatory)
        CompleteMandatoryItem(card->context, card->current.get(), row, card->history.get());
    else
        CompleteServiceOperation(card->context, card->current.get(), row, card->history.get());
    QCOMPARE(m_modalsHandled, 1);
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));

    QCOMPARE(Count(k.historyTable), 1);
    // The condition fits every row, which is precise enough here because the count above has shown
    // that there is only one.
    const QVariantMap history = StoredRow(k.historyTable, "1 = 1", {});
    QCOMPARE(history.value("jarmu").toInt(), vehicle);
    QCOMPARE(history.value(k.itemField).toInt(), Item);
    QCOMPARE(history.value("datum").toString(), Iso(QDate::currentDate()));
    QCOMPARE(history.value("dat_lejar").toString(), Iso(AddMonths(QDate::currentDate(), months)));
    QCOMPARE(history.value("ar").toDouble(), 8800.0);
    QCOMPARE(history.value("megjegyzes").toString(), QString("rendben"));
    if (k.hasKm()) {
        QCOMPARE(Text(history.value("km")), Text(km));
        QCOMPARE(Text(history.value("km_lejar")), Text(kmLejar));
    }

    const QVariantMap current = CurrentRow(kind, vehicle, Item);
    // copiedFields() names the columns a completion carries over, so a column added to it is
    // checked here without a change to the test. Comparing with the stored history row shows that
    // both tables received the same values.
    for (const QString &field : k.copiedFields())
        QCOMPARE(Text(current.value(field)), Text(history.value(field)));
    QCOMPARE(CurrentRow(kind, vehicle, OtherItem), other);

    // The card's lists show it.
    QCOMPARE(card->history->recordCount(), 1);
    // The test does not call refresh(): the action itself must leave the open tables in step with
    // the database.
    QCOMPARE(card->history->value(0, "dat_lejar").toString(), history.value("dat_lejar").toString());
    QCOMPARE(card->current->value(row, "dat_lejar").toString(), history.value("dat_lejar").toString());
    QVERIFY(!card->history->isDirty());
    QVERIFY(!card->current->isDirty());
}

// The due date is worked out when the dialog opens, from today. Moving the completion back by a
// week must not move it: item 2 has 12 months, so it stays today plus 12 months and does not
// become last week plus 12 months.
void TestDueItems::changedCompletionDateKeepsDueDate()
{
    addCurrent(Kind::Mandatory, Vehicle, OtherItem, QDate(2023, 1, 1), QDate(2024, 1, 1), 100);
    auto card = openCard(Kind::Mandatory);
    const QDate today = QDate::currentDate();
    const QDate lastWeek = today.addDays(-7);
    whenModalShown([&](QWidget *dialog) {
        Child<QDateEdit>(dialog, "dtpDatum")->setDate(lastWeek);
        Click(dialog, "btnOK");
    });
    // Row 0 is OtherItem here, as it is the vehicle's only current item.
    CompleteMandatoryItem(card->context, card->current.get(), 0, card->history.get());
    const QVariantMap current = CurrentRow(Kind::Mandatory, Vehicle, OtherItem);
    QCOMPARE(current.value("datum").toString(), Iso(lastWeek));
    QCOMPARE(current.value("dat_lejar").toString(), Iso(AddMonths(today, 12)));
    const QVariantMap history = StoredRow("jarmu_kotelezo_datum", "jarmu = :j", {{"j", Vehicle}});
    QCOMPARE(history.value("datum").toString(), Iso(lastWeek));
    QCOMPARE(history.value("dat_lejar").toString(), Iso(AddMonths(today, 12)));
}

void TestDueItems::failurePartWayStoresNothing_data()
{
    cancelledPickAddsNoRow_data();
}

void TestDueItems::failurePartWayStoresNothing()
{
    QFETCH(Kind, kind);
    const DueKind &k = KindOf(kind);
    addCurrent(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100, 90000, 105000);
    const QStringList before = Snapshot(k.currentTable);
    // The current row cannot be updated: the history row written just before must go too.
    RefuseWrites(k.currentTable, "UPDATE", "zárolt sor");
    auto card = openCard(kind);

    int errorsAfterFirstOk = 0;
    bool stayedOpen = false;
    // Starts at -1, so that a callback that never ran cannot pass the check for 0 rows.
    int historyAfterFirstOk = -1;
    QStringList currentAfterFirstOk;
    whenModalShown([&](QWidget *dialog) {
        SetText(dialog, "edtAr", "777");
        Click(dialog, "btnOK");
        // These values must be taken between the two clicks: once writing is allowed again, the
        // second OK changes all of them.
        errorsAfterFirstOk = m_bed->errors.size();
        stayedOpen = dialog->isVisible();
        historyAfterFirstOk = Count(k.historyTable);
        currentAfterFirstOk = Snapshot(k.currentTable);
        // Once the obstacle is gone the same dialog stores everything.
        AllowWrites(k.currentTable, "UPDATE");
        Click(dialog, "btnOK");
    });
    if (kind == Kind::Mandatory)
        CompleteMandatoryItem(card->context, card->current.get(), 0, card->history.get());
    else
        CompleteServiceOperation(card->context, card->current.get(), 0, card->history.get());

    QCOMPARE(errorsAfterFirstOk, 1);
    QVERIFY2(m_bed->errors.first().contains("zárolt sor"), qPrintable(m_bed->errors.first()));
    QVERIFY(stayedOpen);
    QCOMPARE(historyAfterFirstOk, 0);
    QCOMPARE(currentAfterFirstOk, before);

    // Still only the error of the first click, so the second OK went through without one.
    QCOMPARE(m_bed->errors.size(), 1);
    // One history row, not two: the failed attempt must not leave a row behind that the second OK
    // would store again. The price 777 was typed before the failure and has to survive it.
    QCOMPARE(Count(k.historyTable), 1);
    const QVariantMap history = StoredRow(k.historyTable, "1 = 1", {});
    QCOMPARE(history.value("ar").toDouble(), 777.0);
    QCOMPARE(CurrentRow(kind, Vehicle, Item).value("ar").toDouble(), 777.0);
    QCOMPARE(card->history->recordCount(), 1);
    QVERIFY(!card->history->isDirty());
}

void TestDueItems::completeOnEmptyListDoesNothing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("row");
    // -1 stands for no selection. Row 0 is already past the end, because the card's list is empty.
    QTest::newRow("mandatory, no row") << Kind::Mandatory << -1;
    QTest::newRow("mandatory, past the end") << Kind::Mandatory << 0;
    QTest::newRow("service, no row") << Kind::Service << -1;
    QTest::newRow("service, past the end") << Kind::Service << 0;
}

// The list is empty only through its vehicle filter; the table holds an item of vehicle 2. Asking
// for row 0 must not reach that item, open a dialog or leave a history row.
void TestDueItems::completeOnEmptyListDoesNothing()
{
    QFETCH(Kind, kind);
    QFETCH(int, row);
    // Another vehicle's item is not in this card's list.
    addCurrent(kind, VehicleWithoutKm, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100);
    auto card = openCard(kind);
    refuseModals();
    if (kind == Kind::Mandatory)
        CompleteMandatoryItem(card->context, card->current.get(), row, card->history.get());
    else
        CompleteServiceOperation(card->context, card->current.get(), row, card->history.get());
    QCOMPARE(m_modalsRefused, 0);
    QCOMPARE(card->history->recordCount(), 0);
    QVERIFY(!card->history->isDirty());
    QCOMPARE(Count(KindOf(kind).historyTable), 0);
    QVERIFY(m_bed->errors.isEmpty());
}

// ---------------------------------------------------------------- history

void TestDueItems::editHistory_data()
{
    QTest::addColumn<Kind>("kind");
    // When false, the vehicle has no current row for the item, so there is nothing to copy into,
    // and saving the history row must not create one.
    QTest::addColumn<bool>("withCurrent");
    QTest::newRow("mandatory") << Kind::Mandatory << true;
    QTest::newRow("mandatory, no current row") << Kind::Mandatory << false;
    QTest::newRow("service") << Kind::Service << true;
    QTest::newRow("service, no current row") << Kind::Service << false;
}

void TestDueItems::editHistory()
{
    QFETCH(Kind, kind);
    QFETCH(bool, withCurrent);
    const DueKind &k = KindOf(kind);
    if (withCurrent)
        addCurrent(kind, Vehicle, OtherItem, QDate(2023, 1, 1), QDate(2024, 1, 1), 100, 90000, 105000);
    // The history is ordered by az, so this row is number 0 and the OtherItem row added after it
    // is number 1, the one edited below. The current table holds at most the OtherItem row, at 0.
    addHistory(kind, Vehicle, Item, QDate(2022, 1, 1), QDate(2023, 1, 1), 80);
    addHistory(kind, Vehicle, OtherItem, QDate(2023, 1, 1), QDate(2024, 1, 1), 100);
    auto card = openCard(kind);

    // "Mégsem" keeps both.
    const QStringList history = Snapshot(k.historyTable);
    const QStringList current = Snapshot(k.currentTable);
    whenModalShown([](QWidget *dialog) {
        SetText(dialog, "edtAr", "1");
        Click(dialog, "btnMegsem");
    });
    if (kind == Kind::Mandatory)
        EditMandatoryHistory(card->context, card->history.get(), 1, card->current.get());
    else
        EditServiceHistory(card->context, card->history.get(), 1, card->current.get());
    // The typed price must reach neither table, nor stay in the open history as a pending change.
    QCOMPARE(Snapshot(k.historyTable), history);
    QCOMPARE(Snapshot(k.currentTable), current);
    QVERIFY(!card->history->isDirty());

    // OK stores the history row and copies it into the current row of its item.
    whenModalShown([](QWidget *dialog) {
        Child<QDateEdit>(dialog, "dtpLejar")->setDate(QDate(2025, 5, 31));
        SetText(dialog, "edtAr", "150");
        // Only the service dialog has odometer fields, so this test lets one callback serve both
        // kinds.
        if (Child<QLineEdit>(dialog, "edtKm")) {
            SetText(dialog, "edtKm", "99000");
            SetText(dialog, "edtKmLejar", "114000");
        }
        Click(dialog, "btnOK");
    });
    if (kind == Kind::Mandatory)
        EditMandatoryHistory(card->context, card->history.get(), 1, card->current.get());
    else
        EditServiceHistory(card->context, card->history.get(), 1, card->current.get());
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));
    const QVariantMap stored = StoredRow(k.historyTable, k.itemField + " = :i", {{"i", OtherItem}});
    QCOMPARE(stored.value("dat_lejar").toString(), QString("2025-05-31"));
    QCOMPARE(stored.value("ar").toDouble(), 150.0);
    QCOMPARE(Count(k.historyTable), 2);
    if (withCurrent) {
        const QVariantMap now = CurrentRow(kind, Vehicle, OtherItem);
        for (const QString &field : k.copiedFields())
            QCOMPARE(Text(now.value(field)), Text(stored.value(field)));
        // The open current table has to show the copied price too, without a refresh() by the
        // test.
        QCOMPARE(card->current->value(0, "ar").toDouble(), 150.0);
    } else {
        QCOMPARE(Count(k.currentTable), 0);
    }
}

void TestDueItems::deleteHistory_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("answer");
    QTest::newRow("mandatory, yes") << Kind::Mandatory << true;
    QTest::newRow("mandatory, no") << Kind::Mandatory << false;
    QTest::newRow("service, yes") << Kind::Service << true;
    QTest::newRow("service, no") << Kind::Service << false;
}

// Deletes the later of two history rows, the one whose dates and price equal the current row's.
// The current row must stay as it is all the same, and the second message tells the user to
// correct the due date by hand.
void TestDueItems::deleteHistory()
{
    QFETCH(Kind, kind);
    QFETCH(bool, answer);
    const DueKind &k = KindOf(kind);
    addCurrent(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100, 90000, 105000);
    addHistory(kind, Vehicle, Item, QDate(2022, 1, 1), QDate(2023, 1, 1), 80);
    addHistory(kind, Vehicle, Item, QDate(2023, 1, 1), QDate(2024, 1, 1), 100);
    const QStringList current = Snapshot(k.currentTable);
    auto card = openCard(kind);

    m_bed->messages.answer = answer;
    if (kind == Kind::Mandatory)
        DeleteMandatoryHistory(card->context, card->history.get(), 1);
    else
        DeleteServiceHistory(card->context, card->history.get(), 1);

    QVERIFY(!m_bed->messages.records.isEmpty());
    QCOMPARE(m_bed->messages.records.first().text, QString("Valóban töröljem a bejegyzést?"));
    QCOMPARE(m_bed->messages.records.first().caption, QString("Megerősítés"));
    QCOMPARE(m_bed->messages.records.first().icon, QMessageBox::Question);
    QVERIFY(m_bed->messages.records.first().question);
    // With yes there are two records, the question and the notice after deleting; with no the
    // question stays alone and both history rows remain.
    if (answer) {
        QCOMPARE(m_bed->messages.records.size(), 2);
        QCOMPARE(m_bed->messages.records.at(1).text,
                 QString("A tétel törlése kész, a lejárat dátumának módosítását viszont kézzel kell elvégezni."));
        QCOMPARE(m_bed->messages.records.at(1).caption, QString("Figyelmeztetés"));
        QCOMPARE(Count(k.historyTable), 1);
        QCOMPARE(card->history->recordCount(), 1);
        // The remaining row is the older one of 2022, so the row asked for was deleted and not its
        // neighbour.
        QCOMPARE(card->history->dateValue(0, "datum"), QDate(2022, 1, 1));
    } else {
        QCOMPARE(m_bed->messages.records.size(), 1);
        QCOMPARE(Count(k.historyTable), 2);
    }
    QCOMPARE(Snapshot(k.currentTable), current);

    // An empty history list asks nothing.
    m_bed->messages.records.clear();
    // Both numbers lie outside the list, 5 after its end and -1 before its start, so the action
    // must return before it asks anything.
    if (kind == Kind::Mandatory)
        DeleteMandatoryHistory(card->context, card->history.get(), 5);
    else
        DeleteServiceHistory(card->context, card->history.get(), -1);
    QVERIFY(m_bed->messages.records.isEmpty());
}

void TestDueItems::typedPriceCountsOnce_data()
{
    QTest::addColumn<Kind>("kind");
    // The vehicle's item before the steps: none, completed on 2024-03-01 for 60 000,
    // or kept without a date (as an older version left it) with its history row.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("steps");  // "new PRICE", "edit PRICE", "complete PRICE", in order
    QTest::addColumn<int>("historyRows");
    QTest::addColumn<int>("total");  // "Összesen", all time

    // Every case runs for both kinds with the same figures; the kind stands in front of the row
    // name to keep the names unique.
    for (const Kind kind : {Kind::Mandatory, Kind::Service}) {
        const char *name = kind == Kind::Mandatory ? "mandatory" : "service";
        // A price given with a new item is a payment already made, so it gets a history row at
        // once: 1 row, total 86400. With the price 0, in the next case, no history row is made.
        QTest::addRow("%s: new with a price", name)
            << kind << QString() << QStringList{"new 86400"} << 1 << 86400;
        QTest::addRow("%s: new without a price", name) << kind << QString() << QStringList{"new 0"} << 0 << 0;
        // The new item and its completion are two payments: 86400 plus 91250 is 177650, in 2
        // history rows.
        QTest::addRow("%s: new, then completed", name)
            << kind << QString() << QStringList{"new 86400", "complete 91250"} << 2 << 177650;
        // A corrected price replaces the payment and does not add one: still 1 row, and the total
        // is 88000, not 174400.
        QTest::addRow("%s: new, its price corrected", name)
            << kind << QString() << QStringList{"new 86400", "edit 88000"} << 1 << 88000;
        // There was no history row for the price 0, so the price typed later has to create it. The
        // large amount also shows that the total keeps all ten digits.
        QTest::addRow("%s: new without a price, the price typed later", name)
            << kind << QString() << QStringList{"new 0", "edit 1234567890"} << 1 << 1234567890;
        // Changing the current row from 60000 to 65000 must change the history row behind it, so
        // the total is 65000 in 1 row.
        QTest::addRow("%s: completed, the current row's price corrected", name)
            << kind << QStringLiteral("completed") << QStringList{"edit 65000"} << 1 << 65000;
        // A second completion is a further payment: 60000 plus 62000 is 122000.
        QTest::addRow("%s: completed, completed again", name)
            << kind << QStringLiteral("completed") << QStringList{"complete 62000"} << 2 << 122000;
        // The missing date must not keep the edit from finding the history row that belongs to the
        // item; otherwise a second row would appear and both prices would count.
        QTest::addRow("%s: undated, its price corrected", name)
            << kind << QStringLiteral("undated") << QStringList{"edit 65000"} << 1 << 65000;
    }
}

// Every price the user enters for an item counts once in "Összesen": the new item's
// price is its first period's payment, a completion copies the current row into the
// history without counting it twice, and correcting the current row's price corrects
// the payment it shows.
void TestDueItems::typedPriceCountsOnce()
{
    QFETCH(Kind, kind);
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(int, historyRows);
    QFETCH(int, total);

    const DueKind &k = KindOf(kind);
    if (!before.isEmpty()) {
        // A null QDate() seeds the item and its history row without a date; their due date and
        // price are the same as in the completed case.
        const QDate done = before == QLatin1String("completed") ? QDate(2024, 3, 1) : QDate();
        addCurrent(kind, Vehicle, Item, done, QDate(2025, 3, 1), 60000, 90000, 105000);
        addHistory(kind, Vehicle, Item, done, QDate(2025, 3, 1), 60000);
    }
    auto card = openCard(kind);
    SetDueItemPicker(k, [](QWidget *) { return Item; });
    for (const QString &step : std::as_const(steps)) {
        // Splits a step at its space: for "new 86400" this gives "86400", and the section with
        // index 0 further down gives "new".
        const QString price = step.section(QLatin1Char(' '), 1);
        // Queued again for each step, since one callback serves one dialog.
        whenModalShown([price](QWidget *dialog) {
            SetText(dialog, "edtAr", price);
            Click(dialog, "btnOK");
        });
        const QString what = step.section(QLatin1Char(' '), 0, 0);
        // Edit and complete use row 0, the vehicle's only item, which exists by then: it was
        // either seeded or added by the "new" step before them.
        if (what == QLatin1String("new"))
            kind == Kind::Mandatory ? NewMandatoryItem(card->context, card->current.get())
                                    : NewServiceOperation(card->context, card->current.get());
        else if (what == QLatin1String("edit"))
            kind == Kind::Mandatory ? EditMandatoryItem(card->context, card->current.get(), 0)
                                    : EditServiceOperation(card->context, card->current.get(), 0);
        else
            kind == Kind::Mandatory
                ? CompleteMandatoryItem(card->context, card->current.get(), 0, card->history.get())
                : CompleteServiceOperation(card->context, card->current.get(), 0, card->history.get());
        QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));
        // A new item's price can reach the history although the action is given only the current
        // table. Both open tables are therefore reloaded before the next step works on them.
        card->current->refresh();
        card->history->refresh();
    }
    QCOMPARE(Scalar("SELECT COUNT(*) FROM " + k.historyTable + " WHERE jarmu = :j", {{"j", Vehicle}}).toInt(),
             historyRows);
    // The totals are read from tmpossz, so they must be rebuilt after the last step. The blokk
    // value in the query follows the kind, 1 for mandatory items and 2 for services.
    RebuildVehicleTotals(Database::Default(), Vehicle, QDate::currentDate().year());
    QCOMPARE(Scalar("SELECT ar FROM tmpossz WHERE jarmu = :j AND tipus = 4 AND blokk = :b",
                    {{"j", Vehicle}, {"b", kind == Kind::Mandatory ? 1 : 2}})
                 .toLongLong(),
             qlonglong(total));
}

// Creates the QApplication that the dialogs need and runs the test slots. The generated .moc file
// is included after it because the test class, with its Q_OBJECT, is declared in this .cpp file.
QTEST_MAIN(TestDueItems)
#include "tst_dueitems.moc"
