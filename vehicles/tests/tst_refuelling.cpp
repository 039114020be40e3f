/*
 * Tests how refuellings of a vehicle are started, edited, saved and cancelled, both by calling
 * StartRefuelling and SaveRefuelling directly and by driving the Tfrm_TankolSzerkeszt dialog with
 * simulated keys and clicks. Each run gets its own TestBed, seeds vehicles and earlier refuellings
 * with plain SQL, and then builds a Card on one vehicle. A save touches three tables (the
 * refuelling, the fuel's price and the vehicle's odometer), so results are checked by separate
 * SELECTs as well as in the card's in-memory tables. The fuels and their starting prices are not
 * inserted here: the tests expect 620, 690 and 630 for fuels 1, 2 and 3.
 */
#include "CardTables.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "refuelling/RefuellingActions.h"
#include "refuelling/RefuellingLogic.h"
#include "refuelling/Tfrm_TankolSzerkeszt.h"
#include "warnings/WarningLists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {


// Finds the new key by reading the highest one, which works because nothing else inserts between
// the two statements. A null kmora stores a blank odometer. Vehicles all get the same plate, so
// tests tell them apart by key alone.
int AddVehicle(const QVariant &kmora, int fuel)
{
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('ABC-123', :kmora, :benzin)"),
                   {{QStringLiteral("kmora"), kmora}, {QStringLiteral("benzin"), fuel}});
    return Scalar(QStringLiteral("SELECT MAX(jarmu) FROM jarmu")).toInt();
}

// The opening reading is stored as 0 and the fuel as 1 whatever the vehicle has. A prefilled
// opening reading or fuel that matches the expectation therefore can't have been copied from those
// two columns. A null closing stores a blank reading.
void AddRefuelling(int vehicle, const QDate &date, const QVariant &closing)
{
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin) "
                                  "VALUES (:jarmu, :datum, 0, :zaro, 1)"),
                   {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), date},
                    {QStringLiteral("zaro"), closing}});
}

// Returns the QVariant itself, since a test must tell a price of 0 from a blank one.
QVariant FuelPriceNow(int fuel)
{
    return Scalar(QStringLiteral("SELECT ear FROM benzin WHERE benzin=:b"), {{QStringLiteral("b"), fuel}});
}

// Reads the stored value past the card's own vehicle table, so that the two can be compared.
QVariant OdometerNow(int vehicle)
{
    return Scalar(QStringLiteral("SELECT kmora FROM jarmu WHERE jarmu=:j"), {{QStringLiteral("j"), vehicle}});
}

int RefuellingCount()
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM fogyaszt")).toInt();
}

using Card = CardTables;

// Looks the control up by object name and type, at any depth below the dialog. A missing control
// ends the whole run through qFatal, so callers can use the result without a null check.
template<typename T = QLineEdit>
T *Field(QWidget *dialog, const char *name)
{
    auto *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("missing control %s", name);
    return w;
}

// Goes through key events so that the field's own input filtering applies, which setText() would
// bypass. The prefilled text is deleted first, or the new digits would be mixed with it; an empty
// text just leaves the field cleared.
void Retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot named before it. init() and cleanup() run around every single row, so each row starts from
// its own test bed.
class TestRefuelling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void prefill_data();
    void prefill();
    void secondStartsFromFirstClosingReading();
    void dialogShowsControlsInEnterOrder();
    void saveThroughDialog();
    void savedPriceIsNextPrefillForThatFuel();
    void clearedPriceSetsZero();
    void editingOlderRowKeepsTheOdometer();
    void odometerNeverTurnedBack_data();
    void odometerNeverTurnedBack();
    void cancelLeavesNothing();
    void totalPrice_data();
    void totalPrice();
    void numericFieldsTakeNumbersOnly_data();
    void numericFieldsTakeNumbersOnly();
    void failingSaveChangesNothing_data();
    void failingSaveChangesNothing();
    void newRefuellingActionRunsDialog();

private:
    // Lives from init() to cleanup(). Tests also read the errors it collects, to see whether a
    // save was refused.
    std::unique_ptr<TestBed> m_bed;
};

void TestRefuelling::initTestCase()
{
    InitFlottixResources();
}

void TestRefuelling::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failure here makes Qt Test skip the test function itself, so no test runs on an invalid
    // bed.
    QVERIFY(m_bed->isValid());
}

void TestRefuelling::cleanup()
{
    // The test function has returned by now, so its cards and dialogs are already destroyed and
    // none outlives the bed.
    m_bed.reset();
}

// The opening reading comes from the last entered refuelling even if an earlier one is higher:
// 15000 then 14000 gives 14000. If that last row is blank, the vehicle's odometer is used and not
// an older row, so 15000 then blank gives 12000. With nothing to go by the result is 0.
void TestRefuelling::prefill_data()
{
    QTest::addColumn<QVariant>("odometer");
    QTest::addColumn<QVariantList>("closings");  // closing readings in order of entry
    QTest::addColumn<int>("expected");

    QTest::newRow("first refuelling at 12 000") << QVariant(12000) << QVariantList{} << 12000;
    QTest::newRow("blank odometer gives 0") << QVariant() << QVariantList{} << 0;
    QTest::newRow("last entered row") << QVariant(12000) << QVariantList{13000, 14500} << 14500;
    QTest::newRow("last row lower than earlier") << QVariant(12000) << QVariantList{15000, 14000} << 14000;
    QTest::newRow("last row blank takes odometer") << QVariant(12000) << QVariantList{15000, QVariant()} << 12000;
}

void TestRefuelling::prefill()
{
    QFETCH(QVariant, odometer);
    QFETCH(QVariantList, closings);
    QFETCH(int, expected);

    const int vehicle = AddVehicle(odometer, 3);
    const int other = AddVehicle(50000, 3);
    // A later date and a higher reading on another vehicle: 99999 would turn up below if the
    // lookup were not limited to the card's vehicle.
    AddRefuelling(other, QDate(2030, 1, 1), 99999);
    // Dates rise with the order of entry here; secondStartsFromFirstClosingReading() sets the two
    // against each other.
    QDate date(2024, 1, 1);
    for (const QVariant &closing : closings) {
        AddRefuelling(vehicle, date, closing);
        date = date.addDays(1);
    }

    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate(2024, 6, 1));
    DbTable &t = *card.records;
    QCOMPARE(t.value(row, "jarmu").toInt(), vehicle);
    QCOMPARE(t.dateValue(row, "datum"), QDate(2024, 6, 1));
    QCOMPARE(t.value(row, "kmora_nyito").toInt(), expected);
    QCOMPARE(t.value(row, "kmora_zaro").toInt(), expected);
    QCOMPARE(t.value(row, "benzin").toInt(), 3);
    QCOMPARE(t.value(row, "liter").toDouble(), 0.0);
    QCOMPARE(t.value(row, "ear").toDouble(), 630.0);  // the fuel's current price
    QCOMPARE(t.value(row, "ar").toDouble(), 0.0);
    // The extra 1 is the other vehicle's row. With two closings the count is 3, and the started
    // row exists only in the card's table.
    QCOMPARE(RefuellingCount(), int(closings.size()) + 1);  // nothing stored yet
}

// Saves the same row twice, the second time with a closing reading of 12800 and a date in 2025.
// The next refuelling is dated 2024 yet still opens at 12800, so the order of entry decides and
// not the date.
void TestRefuelling::secondStartsFromFirstClosingReading()
{
    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    int row = StartRefuelling(card.context, *card.records, QDate(2024, 6, 1));
    // Saved unchanged: a distance of 0 km.
    SaveRefuelling(card.context, *card.records, row);
    QCOMPARE(card.records->value(row, "kmora_nyito").toInt(), 12000);
    QCOMPARE(card.records->value(row, "kmora_zaro").toInt(), 12000);
    card.records->setValue(row, "kmora_zaro", 12800);
    card.records->setValue(row, "datum", QDate(2025, 1, 1));  // later than the next one
    SaveRefuelling(card.context, *card.records, row);

    const int second = StartRefuelling(card.context, *card.records, QDate(2024, 1, 1));
    QCOMPARE(card.records->value(second, "kmora_nyito").toInt(), 12800);
}

void TestRefuelling::dialogShowsControlsInEnterOrder()
{
    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    QCOMPARE(dialog.objectName(), QStringLiteral("frm_TankolSzerkeszt"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tankolás"));
    QVERIFY(Field(&dialog, "eKmoraNyito")->isReadOnly());

    auto *fuels = Field<QComboBox>(&dialog, "cbBenzin");
    QCOMPARE(fuels->count(), 5);
    QCOMPARE(fuels->itemText(0), QStringLiteral("Benzin 95"));  // key order
    QCOMPARE(fuels->itemText(2), QStringLiteral("Gázolaj"));
    QCOMPARE(fuels->currentText(), QStringLiteral("Benzin 95"));

    // The order in which focus should walk through the dialog, starting at the date.
    const QStringList expected = {"eDatum", "cbBenzin", "eKmoraNyito", "eKmoraZaro", "eLiter", "eEar",
                                  "btnAr", "eAr", "eSzlaszam", "btnOK", "btnMegsem"};
    QStringList chain;
    QWidget *w = Field<QDateEdit>(&dialog, "eDatum");
    // The focus chain is a ring that also holds widgets not listed above, which are skipped by
    // name. The walk ends once all 11 names are found; the limit of 40 steps stops it if one never
    // turns up.
    for (int i = 0; i < 40 && chain.size() < expected.size(); ++i, w = w->nextInFocusChain()) {
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain.append(w->objectName());
    }
    QCOMPARE(chain, expected);
    dialog.reject();
}

void TestRefuelling::saveThroughDialog()
{
    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    Field<QDateEdit>(&dialog, "eDatum")->setDate(QDate(2024, 3, 15));
    // The list is in key order, so index 2 is the fuel with key 3, as the stored row shows below.
    Field<QComboBox>(&dialog, "cbBenzin")->setCurrentIndex(2);  // Gázolaj; price stays
    Retype(Field(&dialog, "eKmoraZaro"), QStringLiteral("12500"));
    Retype(Field(&dialog, "eLiter"), QStringLiteral("40"));
    Retype(Field(&dialog, "eEar"), QStringLiteral("400,5"));
    // The button multiplies litres by unit price: 40 x 400,5 gives 16020, shown grouped and with
    // two decimals. The comma is accepted as decimal separator.
    QTest::mouseClick(Field<QPushButton>(&dialog, "btnAr"), Qt::LeftButton);
    QCOMPARE(Field(&dialog, "eAr")->text(), QStringLiteral("16 020,00"));
    // The button also moves the focus on to the invoice number. The check is retried because a
    // focus change may need the event loop to run.
    QTRY_VERIFY(Field(&dialog, "eSzlaszam")->hasFocus());
    QTest::keyClicks(Field(&dialog, "eSzlaszam"), QStringLiteral("SZ-1"));
    QTest::mouseClick(Field<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
    QTRY_VERIFY(!dialog.isVisible());
    QVERIFY(m_bed->errors.isEmpty());

    QCOMPARE(RefuellingCount(), 1);
    QSqlQuery stored = Database::Query(Database::Default(), QStringLiteral(
        "SELECT jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter, ear, ar, szlaszam FROM fogyaszt"));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), vehicle);
    QCOMPARE(stored.value(1).toString(), QStringLiteral("2024-03-15"));
    QCOMPARE(stored.value(2).toInt(), 12000);
    QCOMPARE(stored.value(3).toInt(), 12500);
    QCOMPARE(stored.value(4).toInt(), 3);
    QCOMPARE(stored.value(5).toDouble(), 40.0);
    QCOMPARE(stored.value(6).toDouble(), 400.5);
    QCOMPARE(stored.value(7).toDouble(), 16020.0);
    QCOMPARE(stored.value(8).toString(), QStringLiteral("SZ-1"));

    // The price goes to the fuel chosen in the dialog. Fuel 1, the vehicle's own and the one
    // prefilled, keeps its 620.
    QCOMPARE(FuelPriceNow(3).toDouble(), 400.5);
    QCOMPARE(FuelPriceNow(1).toDouble(), 620.0);
    QCOMPARE(OdometerNow(vehicle).toInt(), 12500);
    // The card's vehicle row must take the new reading too, otherwise posting it later could write
    // 12000 over the stored 12500.
    QCOMPARE(card.vehicles->value(card.context.vehicleRow, "kmora").toInt(), 12500);
    // The card's next post keeps the reading.
    card.vehicles->post();
    QCOMPARE(OdometerNow(vehicle).toInt(), 12500);
}

// Saving a refuelling makes its unit price the fuel's current price, so another vehicle with that
// fuel is prefilled with 415.9, while fuel 2 stays at 690.
void TestRefuelling::savedPriceIsNextPrefillForThatFuel()
{
    const int first = AddVehicle(1000, 1);
    const int sameFuel = AddVehicle(2000, 1);
    const int otherFuel = AddVehicle(3000, 2);
    {
        // The scope destroys the first card before the next is opened, so the new price can reach
        // it only through the database.
        Card card(first);
        int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
        card.records->setValue(row, "ear", 415.9);
        SaveRefuelling(card.context, *card.records, row);
    }
    Card same(sameFuel);
    const int sameRow = StartRefuelling(same.context, *same.records, QDate::currentDate());
    QCOMPARE(same.records->value(sameRow, "ear").toDouble(), 415.9);
    Card other(otherFuel);
    const int otherRow = StartRefuelling(other.context, *other.records, QDate::currentDate());
    QCOMPARE(other.records->value(otherRow, "ear").toDouble(), 690.0);
}

// A cleared unit price is stored as blank in the refuelling, but as 0 in the fuel table.
void TestRefuelling::clearedPriceSetsZero()
{
    const int vehicle = AddVehicle(12000, 2);
    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Retype(Field(&dialog, "eEar"), QString());
    QTest::mouseClick(Field<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
    QTRY_VERIFY(!dialog.isVisible());
    QVERIFY(Scalar(QStringLiteral("SELECT ear FROM fogyaszt")).isNull());
    // Needed besides the comparison below, because a null QVariant also converts to 0.0.
    QVERIFY(!FuelPriceNow(2).isNull());
    QCOMPARE(FuelPriceNow(2).toDouble(), 0.0);
}

void TestRefuelling::editingOlderRowKeepsTheOdometer()
{
    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    // Leaves two stored rows: row 0 runs from 12000 to 13000 and row 1 ends at 14000.
    for (int closing : {13000, 14000}) {
        int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
        card.records->setValue(row, "kmora_zaro", closing);
        SaveRefuelling(card.context, *card.records, row);
    }
    QCOMPARE(OdometerNow(vehicle).toInt(), 14000);

    // EditRefuelling() returns only after its modal dialog closes, so the clicks must be queued
    // beforehand. The timer fires inside the dialog's event loop, when the dialog is already the
    // active modal widget.
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<Tfrm_TankolSzerkeszt *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(Field(dialog, "eKmoraZaro")->text(), QStringLiteral("13 000"));
        Field<QPushButton>(dialog, "btnOK")->click();
    });
    EditRefuelling(card.context, card.records.get(), 0);
    // The older row saved again does not turn the odometer back to its reading.
    QCOMPARE(OdometerNow(vehicle).toInt(), 14000);
    QCOMPARE(card.vehicles->value(card.context.vehicleRow, "kmora").toInt(), 14000);
    QCOMPARE(card.records->value(0, "kmora_nyito").toInt(), 12000);  // kept as stored
}

// The seeded refuellings close at 85620 and 87510. The odometer may go down only when the latest
// row's own reading is changed: from 90000 it drops to 87600 in that case, but stays at 90000 when
// an older row's reading or just the latest row's invoice number is saved.
void TestRefuelling::odometerNeverTurnedBack_data()
{
    QTest::addColumn<QVariant>("odometer");  // as the general tab left it
    QTest::addColumn<int>("edited");         // 0 the older refuelling, 1 the latest, -1 a new one
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");

    // Editing only the invoice number saves a row without touching its reading.
    const QVariant invoice = QStringLiteral("MOL/2024/BP-XIII/0000187654");
    QTest::newRow("an older row's invoice number") << QVariant(87510) << 0 << "szlaszam" << invoice << 87510;
    QTest::newRow("an older row's reading")
        << QVariant(87510) << 0 << "kmora_zaro" << QVariant(85700) << 87510;
    QTest::newRow("an older row's reading put above the latest")
        << QVariant(87510) << 0 << "kmora_zaro" << QVariant(88100) << 88100;
    QTest::newRow("the latest row's invoice number")
        << QVariant(87510) << 1 << "szlaszam" << invoice << 87510;
    // The highest closing reading is now 87150 (against 85620), so the odometer follows the
    // correction down from 87510.
    QTest::newRow("the latest row's mistyped reading corrected")
        << QVariant(87510) << 1 << "kmora_zaro" << QVariant(87150) << 87150;
    QTest::newRow("a new refuelling") << QVariant(87510) << -1 << "kmora_zaro" << QVariant(88240) << 88240;
    QTest::newRow("typed above every refuelling, an older row's reading")
        << QVariant(90000) << 0 << "kmora_zaro" << QVariant(85700) << 90000;
    QTest::newRow("typed above every refuelling, the latest row's invoice")
        << QVariant(90000) << 1 << "szlaszam" << invoice << 90000;
    QTest::newRow("typed above every refuelling, the latest row's reading corrected")
        << QVariant(90000) << 1 << "kmora_zaro" << QVariant(87600) << 87600;
    // There is no odometer value to keep, so the highest closing reading, 87510, fills it.
    QTest::newRow("blank on the general tab, an older row's invoice")
        << QVariant() << 0 << "szlaszam" << invoice << 87510;
}

// Saving a refuelling sets the odometer to the highest closing reading, never back by
// an older row; a service operation due by the odometer stays among the warnings.
void TestRefuelling::odometerNeverTurnedBack()
{
    QFETCH(QVariant, odometer);
    QFETCH(int, edited);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, expected);

    const int vehicle = AddVehicle(odometer, 1);
    AddRefuelling(vehicle, QDate(2024, 3, 2), 85620);
    AddRefuelling(vehicle, QDate(2024, 4, 18), 87510);
    // The operation expires by date only in 2030, far outside the period asked for below, so just
    // its 88000 km limit can raise the warning. The lowest odometer expected, 87150, is 850 short
    // of that and within the 1000 passed in; one turned back to 85700 would be 2300 short.
    Database::Exec(
        Database::Default(),
        QStringLiteral("INSERT INTO jarmu_muvelet (jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar) "
                       "VALUES (:j, 1, '2024-01-10', '2030-01-10', 73000, 88000, 0)"),
        {{QStringLiteral("j"), vehicle}});
    Card card(vehicle);
    // The values 0 and 1 serve directly as row indexes in the card's table; a negative one starts
    // a new refuelling, so the table then holds three.
    int row = edited < 0 ? StartRefuelling(card.context, *card.records, QDate(2024, 5, 6)) : edited;
    card.records->setValue(row, field, value);
    SaveRefuelling(card.context, *card.records, row);

    QCOMPARE(OdometerNow(vehicle).toInt(), expected);
    QCOMPARE(card.vehicles->value(card.context.vehicleRow, "kmora").toInt(), expected);
    const QList<DueRow> warnings = ReadServiceWarnings(Database::Default(),
                                                       {QDate(2024, 5, 6), QDate(2024, 5, 20), 1000});
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().vehicle.toInt(), vehicle);
}

void TestRefuelling::cancelLeavesNothing()
{
    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Retype(Field(&dialog, "eKmoraZaro"), QStringLiteral("13000"));
    Retype(Field(&dialog, "eEar"), QStringLiteral("500"));
    // The line edit passes Escape on to the dialog, which rejects itself. Both fields have been
    // retyped by then, so there are real changes to drop.
    QTest::keyClick(Field(&dialog, "eEar"), Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());

    QCOMPARE(card.records->rowCount(), 0);
    QCOMPARE(RefuellingCount(), 0);
    QCOMPARE(FuelPriceNow(1).toDouble(), 620.0);
    QCOMPARE(OdometerNow(vehicle).toInt(), 12000);
    QCOMPARE(card.vehicles->value(card.context.vehicleRow, "kmora").toInt(), 12000);
    // A pending change left in the vehicle row would be written by the card's next post, even
    // though the refuelling was cancelled.
    QVERIFY(!card.vehicles->isDirty());
}

// A blank factor counts as 0. The product 2.5 x 415.9 is 1039.75, so rounding to a whole amount
// would be noticed.
void TestRefuelling::totalPrice_data()
{
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<QVariant>("unitPrice");
    QTest::addColumn<double>("total");

    QTest::newRow("40 x 400.5") << QVariant(40.0) << QVariant(400.5) << 16020.0;
    QTest::newRow("not rounded") << QVariant(2.5) << QVariant(415.9) << 2.5 * 415.9;
    QTest::newRow("blank litres") << QVariant() << QVariant(400.0) << 0.0;
    QTest::newRow("blank price") << QVariant(30.0) << QVariant() << 0.0;
}

void TestRefuelling::totalPrice()
{
    QFETCH(QVariant, litres);
    QFETCH(QVariant, unitPrice);
    QFETCH(double, total);
    // QCOMPARE allows doubles a small relative difference, but an expected 0.0 is matched only by
    // exactly zero.
    QCOMPARE(TotalPrice(litres, unitPrice), total);
}

// Unwanted characters are dropped one by one and the rest is kept. In "12a5.0" the letter and the
// point go, leaving 1250. In "4x0,5.2" the comma stays and the point is dropped as a second
// separator, giving 40,52. In "1e3" the letter goes, so it reads 13 and not 1000.
void TestRefuelling::numericFieldsTakeNumbersOnly_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("odometer integer only") << "eKmoraZaro" << "kmora_zaro" << "12a5.0" << "1250" << QVariant(1250);
    QTest::newRow("litres with comma") << "eLiter" << "liter" << "4x0,5.2" << "40,52" << QVariant(40.52);
    QTest::newRow("unit price with point") << "eEar" << "ear" << "415.9" << "415.9" << QVariant(415.9);
    QTest::newRow("total price letters") << "eAr" << "ar" << "1e3" << "13" << QVariant(13.0);
}

void TestRefuelling::numericFieldsTakeNumbersOnly()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);

    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The temporary Latin-1 copy lives until the end of this statement, long enough for the
    // lookup.
    auto *edit = Field(&dialog, control.toLatin1().constData());
    Retype(edit, typed);
    QCOMPARE(edit->text(), shown);
    // Read straight after typing, with no change of focus and no save, so the field must pass its
    // value to the record as it is edited. Comparing as doubles lets integer and decimal fields
    // share the check.
    QCOMPARE(card.records->value(row, field).toDouble(), stored.toDouble());
    dialog.reject();
}

// One row for each table that a save writes. Whichever write is refused, the other two must not
// remain, so the save has to be all or nothing.
void TestRefuelling::failingSaveChangesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    QTest::newRow("price update refused") << "benzin" << "UPDATE" << "price locked";
    QTest::newRow("odometer update refused") << "jarmu" << "UPDATE" << "vehicle locked";
    QTest::newRow("row refused") << "fogyaszt" << "INSERT" << "row refused";
}

void TestRefuelling::failingSaveChangesNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, message);
    const int vehicle = AddVehicle(12000, 1);
    // Set up after the vehicle is inserted, so that only the save meets the refusal.
    RefuseWrites(table, event, message);
    Card card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Retype(Field(&dialog, "eKmoraZaro"), QStringLiteral("13000"));
    Retype(Field(&dialog, "eEar"), QStringLiteral("500"));
    QTest::mouseClick(Field<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);

    // The click is handled before mouseClick() returns, so the error is already collected and a
    // dialog that is still visible has really stayed open.
    QCOMPARE(m_bed->errors.size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(RefuellingCount(), 0);
    QCOMPARE(FuelPriceNow(1).toDouble(), 620.0);
    QCOMPARE(OdometerNow(vehicle).toInt(), 12000);
    QCOMPARE(card.vehicles->value(card.context.vehicleRow, "kmora").toInt(), 12000);
    // Still pending with what was typed, until the user gives up.
    QCOMPARE(card.records->value(dialog.row(), "kmora_zaro").toInt(), 13000);
    // Cancelling after a failed save must still remove the pending row, as it does when no save
    // was tried.
    QTest::mouseClick(Field<QPushButton>(&dialog, "btnMegsem"), Qt::LeftButton);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(card.records->rowCount(), 0);
    QCOMPARE(RefuellingCount(), 0);
}

void TestRefuelling::newRefuellingActionRunsDialog()
{
    const int vehicle = AddVehicle(12000, 1);
    Card card(vehicle);
    // Queued first for the same reason as in editingOlderRowKeepsTheOdometer(): NewRefuelling()
    // blocks until the dialog is closed.
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<Tfrm_TankolSzerkeszt *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        Retype(Field(dialog, "eKmoraZaro"), QStringLiteral("12345"));
        Field<QPushButton>(dialog, "btnOK")->click();
    });
    NewRefuelling(card.context, card.records.get());
    QCOMPARE(RefuellingCount(), 1);
    QCOMPARE(OdometerNow(vehicle).toInt(), 12345);
    QCOMPARE(card.records->rowCount(), 1);
}

// Supplies main() with an application object and runs the class. The moc output is included after
// it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRefuelling)
#include "tst_refuelling.moc"
