/*
 * Checks the fuel settlement on three levels: the arithmetic of SettleTrip() on bare values, the
 * two printed reports built on the trip log, and the dialog that asks for the period and the
 * pricing. init() seeds two vehicles, two fuels, monthly prices with gaps and six trips, and
 * layout() renders them through TqrUtnyilv or TqrUtnyilv2. Both reports have to agree on fuel,
 * totals and missing prices, so the same expectations are run against each. The dialog test works
 * on the pricing choice kept in the INI file, and its steps build on each other in order.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "Ini.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "Tfrm_Idoszak.h"
#include "TripSettlement.h"
#include "rpt_Utnyilv.h"
#include "rpt_Utnyilv2.h"

#include <QDialog>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// Selects the report class in layout(). It travels through the test data as an int, hence the
// casts where the columns are filled.
enum Report { TravelOrder, Settlement };

// The period spans all six seeded trips, from 10 January to 15 March, so none of them is lost to
// the date filter.
const QDate From(2024, 1, 1);
const QDate To(2024, 3, 31);
// A missing number: a null that still has the type double, distinct from 0.
const QVariant Blank(QMetaType::fromType<double>());

// Writes null as "-", so that the expected lists can tell a missing value from "0.00".
QString Text(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble(), 'f', 2);
}

}  // namespace

// Lets FuelPricing be stored in a QVariant and so be used as a test data column. The macro
// specialises a Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(FuelPricing)

// The settlement of the trip log: each trip's fuel at the fuel's current unit price or
// at the official price of its month, the tax-free cost per km, private trips left
// out, months without an official price named.
class TestRptSettlement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void settleTrip_data();
    void settleTrip();
    void rowsAndTotals_data();
    void rowsAndTotals();
    void monthsWithoutPrice_data();
    void monthsWithoutPrice();
    void employeeAndTaxNumber_data();
    void employeeAndTaxNumber();
    void periodDialogRemembersPricing();

private:
    LaidOutReport layout(int report, int vehicle, FuelPricing pricing) const;

    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<ReportTestData> m_data;
    int m_opel = 0;
    int m_suzuki = 0;
    int m_diesel = 0;
};

void TestRptSettlement::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    m_data = std::make_unique<ReportTestData>(*m_bed);
    ReportTestData &data = *m_data;
    data.addFleet();
    m_opel = data.opel;
    m_suzuki = data.suzuki;
    const int kiss = data.addNamed("dolgozo", "dolgozo_nev", "Kiss-Szentgyörgyi Zoltán",
                                   {{"lakcim", "9021 Győr, Fő út 2."}, {"adoazon", "8123456789"}});
    // "ear" is the fuel's current unit price; "kategoria" decides which price column of navar
    // applies to it, here esz95.
    const int petrol = data.addNamed("benzin", "benzin_nev", "Benzin 95 Teszt",
                                     {{"ear", 600}, {"kategoria", "ESZ95"}});
    m_diesel = data.addNamed("benzin", "benzin_nev", "Dízel Teszt", {{"ear", 500}, {"kategoria", "GAZOLAJ"}});
    // Opel: 8 litres per 100 km, 15 tax-free and 4 taxable per km, used by Kiss. Suzuki:
    // 5 litres of diesel, 15 tax-free per km, nobody's.
    Database::Exec(
        Database::Default(),
        "UPDATE jarmu SET dolgozo = :d, benzin = :b, fogynormal = 8, ktgnorma1ft = 15, ktgnorma2ft = 4 "
        "WHERE jarmu = :j;",
        {{"d", kiss}, {"b", petrol}, {"j", m_opel}});
    Database::Exec(
        Database::Default(),
        "UPDATE jarmu SET benzin = :b, fogynormal = 5, ktgnorma1ft = 15, ktgnorma2ft = 0 WHERE jarmu = :j;",
        {{"b", m_diesel}, {"j", m_suzuki}});
    // January has both prices, February only petrol, March none.
    m_bed->clear("navar");
    // Used for the Opel's January trip: 8 litres × 612.5 = 4 900.
    data.add("navar", {{"ev", 2024}, {"honap", 1}, {"esz95", 612.5}, {"gazolaj", 640.0}});
    // The row exists but its diesel price is null, whereas March has no row at all. Both cases
    // must be reported as a missing price.
    data.add("navar", {{"ev", 2024}, {"honap", 2}, {"esz95", 598.0}, {"gazolaj", Blank}});
    // Vehicle, date, km and the private trip marker. Only "I" makes a trip private; "N" and the
    // empty text both count as business, which gives the Opel 100 + 200 + 10 = 310 business km.
    const QList<std::tuple<int, QDate, int, QString>> trips = {
        {m_opel, QDate(2024, 1, 10), 100, "N"},
        {m_opel, QDate(2024, 1, 20), 50, "I"},  // private
        {m_opel, QDate(2024, 2, 5), 200, ""},
        {m_opel, QDate(2024, 3, 1), 10, "N"},
        {m_suzuki, QDate(2024, 2, 10), 40, "N"},
        {m_suzuki, QDate(2024, 3, 15), 30, "I"},  // private: its month needs no price
    };
    for (const auto &[vehicle, date, km, own] : trips)
        data.add("utnyilv", {{"jarmu", vehicle},
                             {"datum", date},
                             {"kihez", "Ügyfél"},
                             {"cel", "Tárgyalás"},
                             {"honnan_varos", "Budapest"},
                             {"hova_varos", "Székesfehérvár"},
                             {"km", km},
                             {"maganut", own}});
}

void TestRptSettlement::cleanup()
{
    // Released before the bed it was built on.
    m_data.reset();
    m_bed.reset();
}

LaidOutReport TestRptSettlement::layout(int report, int vehicle, FuelPricing pricing) const
{
    // QSqlDatabase is a handle, so this copy works on the same connection.
    QSqlDatabase db = Database::Default();
    if (report == TravelOrder)
        return LayOut(TqrUtnyilv(db, vehicle, From, To, pricing).definition());
    return LayOut(TqrUtnyilv2(db, vehicle, From, To, pricing).definition());
}

// Worked through for the business trip: 250 / 100 × 7.6 = 19 litres, × 612.5 = 11 637.50 for fuel,
// and 250 × 15 = 3 750 tax-free, together 15 387.50. The taxable 250 × 2 = 500 is shown but is not
// part of the settled sum.
void TestRptSettlement::settleTrip_data()
{
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<QVariant>("norm");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("taxFree");
    QTest::addColumn<bool>("privateTrip");
    QTest::addColumn<QStringList>("expected");  // litres, fuel cost, tax-free, taxable, settled
    // (km / 100) × norm × price + km × tax-free cost per km.
    QTest::newRow("business trip") << QVariant(250) << QVariant(7.6) << QVariant(612.5) << QVariant(15.0)
                                   << false
                                   << QStringList{"19.00", "11637.50", "3750.00", "500.00", "15387.50"};
    // The litres are still known; only the fuel cost is missing, and the tax-free part alone is
    // settled.
    QTest::newRow("no price") << QVariant(250) << QVariant(7.6) << Blank << QVariant(15.0) << false
                              << QStringList{"19.00", "-", "3750.00", "500.00", "3750.00"};
    // Without a norm there are no litres, and so no fuel cost either, although the price is given.
    QTest::newRow("no norm") << QVariant(250) << Blank << QVariant(612.5) << QVariant(15.0) << false
                             << QStringList{"-", "-", "3750.00", "500.00", "3750.00"};
    // The reverse case: fuel alone is settled.
    QTest::newRow("no cost norm") << QVariant(250) << QVariant(7.6) << QVariant(612.5) << Blank << false
                                  << QStringList{"19.00", "11637.50", "-", "500.00", "11637.50"};
    // With neither part known the settled sum is missing too, not 0.
    QTest::newRow("nothing to settle")
        << QVariant(250) << Blank << Blank << Blank << false << QStringList{"-", "-", "-", "500.00", "-"};
    // The same inputs as the business trip, yet every result is missing, the taxable part
    // included.
    QTest::newRow("private trip") << QVariant(250) << QVariant(7.6) << QVariant(612.5) << QVariant(15.0)
                                  << true << QStringList{"-", "-", "-", "-", "-"};
}

void TestRptSettlement::settleTrip()
{
    QFETCH(QVariant, km);
    QFETCH(QVariant, norm);
    QFETCH(QVariant, price);
    QFETCH(QVariant, taxFree);
    QFETCH(bool, privateTrip);
    QFETCH(QStringList, expected);
    // The taxable cost per km is fixed at 2, which gives the 500.00 in every row that isn't
    // private.
    const TripSettlement s = SettleTrip(km, norm, price, taxFree, QVariant(2.0), privateTrip);
    QCOMPARE(
        (QStringList{Text(s.litres), Text(s.fuelCost), Text(s.taxFree), Text(s.taxable), Text(s.settled)}),
        expected);
}

void TestRptSettlement::rowsAndTotals_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<FuelPricing>("pricing");
    QTest::addColumn<QStringList>("costs");
    QTest::addColumn<QString>("fuelCost");  // of the Opel
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("priceShown");
    QTest::addColumn<QStringList>("summary");
    // Today's 600 Ft/l: 8 × 600 for 100 km, 16 × 600, 0,8 × 600.
    const QStringList current{"4 800", "", "9 600", "480"};
    // January 612,50, February 598, March without a price.
    const QStringList official{"4 900", "", "9 568", ""};
    // The used prices come first and the missing ones second, the order in which rowsAndTotals()
    // joins the two texts. Only the Opel is laid out, so February's missing diesel price does not
    // appear.
    const QStringList officialSummary{
        "Az üzemanyag az út hónapjának NAV üzemanyagárán: 2024. január, ESZ-95: 612,50 Ft/l; "
        "2024. február, ESZ-95: 598,00 Ft/l",
        "Nincs NAV üzemanyagár, ezeknek az utaknak az üzemanyagköltsége nincs elszámolva: 2024. március, "
        "ESZ-95"};
    // Fuel plus 15 Ft for each of the 310 business km.
    QTest::newRow("travel order, current price")
        << int(TravelOrder) << FuelPricing::Current << current << "14 880"
        << "19 530"
        << "600,00" << QStringList{};
    // Fuel 4 900 + 9 568 = 14 468, plus 310 × 15 = 4 650, gives 19 118. The March trip has no fuel
    // cost here, but its 10 km still count towards the tax-free part.
    QTest::newRow("travel order, official price")
        << int(TravelOrder) << FuelPricing::Official << official << "14 468"
        << "19 118"
        << "NAV havi ár, ESZ-95" << officialSummary;
    QTest::newRow("settlement, current price")
        << int(Settlement) << FuelPricing::Current << current << "14 880"
        << "19 530"
        << "600,00" << QStringList{};
    QTest::newRow("settlement, official price")
        << int(Settlement) << FuelPricing::Official << official << "14 468"
        << "19 118"
        << "NAV havi ár, ESZ-95" << officialSummary;
}

void TestRptSettlement::rowsAndTotals()
{
    QFETCH(int, report);
    QFETCH(FuelPricing, pricing);
    QFETCH(QStringList, costs);
    QFETCH(QString, fuelCost);
    QFETCH(QString, settled);
    QFETCH(QString, priceShown);
    QFETCH(QStringList, summary);
    const LaidOutReport out = layout(report, m_opel, pricing);
    // The private trip is listed with its 50 km even though it is not settled.
    QCOMPARE(AllTexts(out, "km"), (QStringList{"100", "50", "200", "10"}));
    // The private trip is not settled: no litres, no cost.
    QCOMPARE(AllTexts(out, "liter"), (QStringList{"8,00", "", "16,00", "0,80"}));
    QCOMPARE(AllTexts(out, "koltseg"), costs);
    // 360 km in all, split below into 310 business and 50 private.
    QCOMPARE(AllTexts(out, "group_km"), QStringList{"360"});
    QCOMPARE(AllTexts(out, "group_uzleti_km"), QStringList{"310"});
    QCOMPARE(AllTexts(out, "group_magan_km"), QStringList{"50"});
    // 8 + 16 + 0.8 litres. The March trip counts under either pricing, because litres don't depend
    // on a price.
    QCOMPARE(AllTexts(out, "group_liter"), QStringList{"24,80"});
    QCOMPARE(AllTexts(out, "group_koltseg"), QStringList{fuelCost});
    QCOMPARE(AllTexts(out, "group_elszamolhato"), QStringList{settled});
    // These columns are expected of the settlement only: each business trip's km times 15 tax-free
    // and times 4 taxable, so 100 km give 1 500 and 400.
    if (report == Settlement) {
        QCOMPARE(AllTexts(out, "adomentes"), (QStringList{"1 500", "", "3 000", "150"}));
        QCOMPARE(AllTexts(out, "adokoteles"), (QStringList{"400", "", "800", "40"}));
        QCOMPARE(AllTexts(out, "group_adomentes"), QStringList{"4 650"});
    }
    const ReportPage &first = out.pages.first();
    // The price is printed either as a number or as a note on its source. Joining both lookups and
    // expecting a single text proves that exactly one of them appears.
    QCOMPARE(TextsBeside(first, "üzemanyag ára", "ar_forras") + TextsBeside(first, "üzemanyag ára", "ear"),
             QStringList{priceShown});
    // With the current price both texts must be absent, so the expected list is empty.
    QCOMPARE(AllTexts(out, "usedPrices") + AllTexts(out, "missingPrices"), summary);
}

// The vehicle column holds codes, because the real ids don't exist yet when the data function
// runs: 0 is the Opel, -1 every vehicle, and -2 every vehicle with the price gaps filled first. A
// diesel category of "-" means that the Suzuki loses its fuel altogether.
void TestRptSettlement::monthsWithoutPrice_data()
{
    QTest::addColumn<int>("vehicle");
    QTest::addColumn<QString>("dieselCategory");
    QTest::addColumn<QStringList>("missing");
    const QString lead = "Nincs NAV üzemanyagár, ezeknek az utaknak az üzemanyagköltsége nincs elszámolva: ";
    QTest::newRow("every month priced") << -2 << "GAZOLAJ" << QStringList{};
    // The Opel runs on petrol, so only March is missing for it.
    QTest::newRow("of one vehicle") << 0 << "GAZOLAJ" << QStringList{lead + "2024. március, ESZ-95"};
    // In month order; the private trip of March needs no diesel price.
    QTest::newRow("of every vehicle")
        << -1 << "GAZOLAJ" << QStringList{lead + "2024. február, Gázolaj; 2024. március, ESZ-95"};
    // Without a category there is no price column to look in, so the fuel is named itself, with
    // the reason added.
    QTest::newRow("a fuel without category")
        << -1 << ""
        << QStringList{lead + "2024. február, Dízel Teszt (nincs NAV kategóriája); 2024. március, ESZ-95"};
    QTest::newRow("a vehicle without fuel")
        << -1 << "-"
        << QStringList{lead + "2024. február, a járműnek nincs üzemanyaga; 2024. március, ESZ-95"};
}

void TestRptSettlement::monthsWithoutPrice()
{
    QFETCH(int, vehicle);
    QFETCH(QString, dieselCategory);
    QFETCH(QStringList, missing);
    if (dieselCategory == "-")
        Database::Exec(Database::Default(), "UPDATE jarmu SET benzin = NULL WHERE jarmu = :j;",
                       {{"j", m_suzuki}});
    else
        Database::Exec(Database::Default(), "UPDATE benzin SET kategoria = :k WHERE benzin = :b;",
                       {{"k", dieselCategory}, {"b", m_diesel}});
    // Closes both gaps: a whole row for March, and the diesel price in the existing February row.
    // The table holds only 2024, so the month is enough to find it.
    if (vehicle == -2) {
        m_data->add("navar", {{"ev", 2024}, {"honap", 3}, {"esz95", 605.0}, {"gazolaj", 630.0}});
        Database::Exec(Database::Default(), "UPDATE navar SET gazolaj = 650 WHERE honap = 2;");
    }
    const int shown = vehicle == 0 ? m_opel : -1;
    // Both reports must name the same months in the same words.
    for (const int report : {int(TravelOrder), int(Settlement)}) {
        const LaidOutReport out = layout(report, shown, FuelPricing::Official);
        QCOMPARE(AllTexts(out, "missingPrices"), missing);
        // A trip of a month without a price has no fuel cost, never one of 0.
        QVERIFY(!AllTexts(out, "koltseg").contains("0"));
    }
}

void TestRptSettlement::employeeAndTaxNumber_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("travel order") << int(TravelOrder);
    QTest::newRow("settlement") << int(Settlement);
}

// The employee the vehicle is assigned to, with the tax number the settlement is
// paid against.
void TestRptSettlement::employeeAndTaxNumber()
{
    QFETCH(int, report);
    // All vehicles are laid out, but only the Opel has an employee assigned, so Kiss is the one
    // name to expect.
    const ReportPage page = layout(report, -1, FuelPricing::Official).pages.first();
    QCOMPARE(TextsBeside(page, "Dolgozó", "dolgozo_nev"), QStringList{"Kiss-Szentgyörgyi Zoltán"});
    QCOMPARE(TextsBeside(page, "Adóazonosító", "adoazon"), QStringList{"8123456789"});
}

// The period dialog of a settlement asks how fuel is priced, preset to the choice
// made last time, which the INI file keeps.
void TestRptSettlement::periodDialogRemembersPricing()
{
    // The default while no choice has been stored. It has to be checked before the loop below
    // writes one.
    QCOMPARE(RememberedFuelPricing(), FuelPricing::Current);
    // Official comes first so that each pass changes the stored choice: the first dialog must open
    // on the current price, the second on the official one. The loop ends on Current, which the
    // cancelled dialog further down relies on.
    for (const auto &[button, expected] :
         {std::pair{"rbNavAr", FuelPricing::Official}, std::pair{"rbJelenlegiAr", FuelPricing::Current}}) {
        bool presetOfficial = false;
        const FuelPricing before = RememberedFuelPricing();
        // The explicit copy is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        WhenModalNamed("frm_Idoszak", [&, button = button](QWidget *dialog) {
            // Read before the next line changes the selection, otherwise the preset would be lost.
            presetOfficial = dialog->findChild<QRadioButton *>("rbNavAr")->isChecked();
            dialog->findChild<QRadioButton *>(button)->setChecked(true);
            static_cast<QDialog *>(dialog)->accept();
        });
        QDate from;
        QDate to;
        FuelPricing pricing = FuelPricing::Current;
        QVERIFY(AskSettlementPeriod(1, from, to, pricing, nullptr));
        QCOMPARE(presetOfficial, before == FuelPricing::Official);
        QCOMPARE(pricing, expected);
        QCOMPARE(RememberedFuelPricing(), expected);
        // The choice is stored as text, "1" for the official price and "0" for the current one.
        QCOMPARE(IniReadText("Utnyilvantartas", "NavAr", ""), expected == FuelPricing::Official ? "1" : "0");
    }
    // Cancelled: the choice stays as it was.
    WhenModalNamed("frm_Idoszak", [](QWidget *dialog) {
        // Picks the option that is not stored and then rejects, so a choice saved despite the
        // cancel would show up in the last check.
        dialog->findChild<QRadioButton *>("rbNavAr")->setChecked(true);
        static_cast<QDialog *>(dialog)->reject();
    });
    QDate from;
    QDate to;
    FuelPricing pricing = FuelPricing::Current;
    QVERIFY(!AskSettlementPeriod(1, from, to, pricing, nullptr));
    QCOMPARE(RememberedFuelPricing(), FuelPricing::Current);
}

QTEST_MAIN(TestRptSettlement)
#include "tst_rpt_settlement.moc"
