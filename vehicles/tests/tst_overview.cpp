/*
 * Checks the fleet overview on two levels. The first tests feed refuelling and vehicle facts built
 * in memory to VehicleFlags and its companions and compare the resulting Hungarian sentences,
 * dates and numbers; they use the fixed date Day. From costsEqualCostSummary on, the tests work on
 * a TestBed with a small fleet that init builds before a test row and cleanup discards after it,
 * mostly with dates relative to today. init picks those tests by name, so m_bed is null in the
 * others. The last ones drive the window itself and read its Excel and HTML files back through
 * Python.
 */
#include "core/Database.h"
#include "Dates.h"
#include "DelimitedExport.h"
#include "Ini.h"
#include "NumberFormat.h"
#include "ReportLayout.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "list/VehicleStore.h"
#include "overview/FlagMarks.h"
#include "overview/FleetOverview.h"
#include "overview/FuelFlags.h"
#include "overview/OverviewDatasets.h"
#include "overview/Tfrm_Attekintes.h"
#include "overview/rpt_Attekintes.h"
#include "totals/TotalsLogic.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The expected sentences contain this date and the price medians are keyed by its month, so moving
// it means changing those texts. A few days later is still November, while 30 days later is 14
// December.
const QDate Day(2026, 11, 14);

// A refuelling days after (or before) Day; blank readings as invalid variants.
RefuellingFacts R(qint64 key, int days, const QVariant &opening, const QVariant &closing,
                  const QVariant &litres, const QVariant &unitPrice = {}, const QVariant &fuel = {},
                  const QString &invoice = {})
{
    // Readings, litres, price and fuel stay QVariants so that a case can leave one blank, which is
    // not the same as 0. The vehicle is 1, as in Vehicle().
    RefuellingFacts facts;
    facts.key = key;
    facts.vehicle = 1;
    facts.date = Day.addDays(days);
    facts.opening = opening;
    facts.closing = closing;
    facts.litres = litres;
    facts.unitPrice = unitPrice;
    facts.fuel = fuel;
    // Fuel 1 is named Benzin 95, another valid key Gázolaj, and a blank fuel gets an empty name.
    // These names end up in the expected sentences.
    facts.fuelName = fuel.isValid()
                         ? (fuel.toInt() == 1 ? QStringLiteral("Benzin 95") : QStringLiteral("Gázolaj"))
                         : QString();
    facts.invoice = invoice;
    return facts;
}

// Norm, tank and recommended fuel are blank unless a case gives them, which keeps the checks that
// depend on them quiet. fuelName is set even without a fuel, so it is the key and not the name
// that says whether one is recommended.
VehicleFacts Vehicle(const QVariant &norm = {}, const QVariant &tank = {}, const QVariant &fuel = {})
{
    VehicleFacts vehicle;
    vehicle.vehicle = 1;
    vehicle.registration = QStringLiteral("ABC-123");
    vehicle.norm = norm;
    vehicle.tank = tank;
    vehicle.fuel = fuel;
    vehicle.fuelName = QStringLiteral("Benzin 95");
    return vehicle;
}

// Three earlier refuellings of 8 litres over 100 km each (own median 8,0), then the
// one judged: litres over 100 km.
QList<RefuellingFacts> AfterThreeAtEight(const QVariant &litres, const QVariant &closing = 10400)
{
    // Each opening equals the closing before it, so the readings raise nothing of their own. With
    // the default closing of 10400 the judged refuelling covers 100 km, which makes its litres the
    // l/100 km figure: 11.8 litres is 11.8 l/100 km.
    return {R(1, -30, 10000, 10100, 8), R(2, -20, 10100, 10200, 8), R(3, -10, 10200, 10300, 8),
            R(4, 0, 10300, closing, litres)};
}

// Keeps the sentences of one kind in their order, so a case about one check does not depend on
// what the other checks find in the same refuellings.
QStringList Sentences(const QList<FuelFlag> &flags, FlagKind kind)
{
    QStringList sentences;
    for (const FuelFlag &flag : flags) {
        if (flag.kind == kind)
            sentences << flag.sentence;
    }
    return sentences;
}

// Judges with a default FlagSettings and not with the settings read from the INI file, so the
// limits assumed in the test tables hold whatever is configured.
QStringList FlagsOf(const QList<RefuellingFacts> &refuellings, FlagKind kind,
                    const VehicleFacts &vehicle = Vehicle(), const PriceMedians &prices = {},
                    const QDate &today = Day)
{
    return Sentences(VehicleFlags(vehicle, refuellings, prices, FlagSettings(), today), kind);
}

}  // namespace

// Qt Test runs the private slots in the order declared, takes the rows of a test from the slot of
// the same name with _data, and calls init and cleanup around each row.
class TestOverview : public QObject
{
    Q_OBJECT

private slots:
    void consumption_data();
    void consumption();
    void price_data();
    void price();
    void fleetPriceMedian();
    void tank_data();
    void tank();
    void readings_data();
    void readings();
    void invoice_data();
    void invoice();
    void fuel_data();
    void fuel();
    void silent_data();
    void silent();
    void recentOnly();
    void settingsFromIni();
    void dailyDistance_data();
    void dailyDistance();
    void projection_data();
    void projection();

    void urgency_data();
    void urgency();

    void init();
    void cleanup();
    void costsEqualCostSummary();
    void monthsEqualSeparateRuns_data();
    void monthsEqualSeparateRuns();
    void monthsFleetSums_data();
    void monthsFleetSums();
    void dueAndVehicles();
    void markedFlags();
    void listsForExport();
    void readsRecentAndEarlier();
    void windowSortsAndMarks();
    void listsToExcelAndHtml();

private:
    std::unique_ptr<TestBed> m_bed;
};

// The first row shows the arithmetic: 11.8 / 8.0 is 1.475, written as 48 % more, and 11.8 / 7.5 is
// 1.573, written as 57 %. When both comparisons go beyond their limits they share one sentence,
// the median first.
void TestOverview::consumption_data()
{
    QTest::addColumn<QList<RefuellingFacts>>("refuellings");
    QTest::addColumn<QVariant>("norm");
    QTest::addColumn<QStringList>("expected");
    const QString head = QStringLiteral("Az ABC-123 2026.11.14-i tankolása ");
    // Defaults: 30 % from the own median, 20 % above the norm.
    QTest::newRow("both, as the sentence reads")
        << AfterThreeAtEight(11.8) << QVariant(7.5)
        << QStringList{head
                       + "11,8 l/100 km: 48 %-kal több a jármű saját mediánjánál (8,0), és 57 %-kal több a "
                         "normánál (7,5)."};
    // The limit itself is still allowed: 30 % above 8.0 is 10.4 and raises nothing, while 10.41
    // does. The sentence rounds, so 10.41 reads 10,4 and 30.1 % reads 30 %.
    QTest::newRow("median: at 30 %") << AfterThreeAtEight(10.4) << QVariant() << QStringList();
    QTest::newRow("median: just below") << AfterThreeAtEight(10.39) << QVariant() << QStringList();
    QTest::newRow("median: just above")
        << AfterThreeAtEight(10.41) << QVariant()
        << QStringList{head + "10,4 l/100 km: 30 %-kal több a jármű saját mediánjánál (8,0)."};
    // The median is checked downwards too, 5.6 being 30 % below 8.0. 5.59 goes beyond the limit by
    // so little that the text still reads 5,6 and 30 %.
    QTest::newRow("median: 30 % less, at") << AfterThreeAtEight(5.6) << QVariant() << QStringList();
    QTest::newRow("median: less, just beyond")
        << AfterThreeAtEight(5.59) << QVariant()
        << QStringList{head + "5,6 l/100 km: 30 %-kal kevesebb a jármű saját mediánjánál (8,0)."};
    // 20 % above 7.5 is 9.0. Against the median of 8.0 that is 12.5 %, well under 30, so these
    // three rows test the norm alone.
    QTest::newRow("norm: at 20 %") << AfterThreeAtEight(9.0) << QVariant(7.5) << QStringList();
    QTest::newRow("norm: just below") << AfterThreeAtEight(8.99) << QVariant(7.5) << QStringList();
    QTest::newRow("norm: just above") << AfterThreeAtEight(9.01) << QVariant(7.5)
                                      << QStringList{head + "9,0 l/100 km: 20 %-kal több a normánál (7,5)."};
    // 9.5 litres is 19 % above the median and so within that limit. A norm of 0 is taken as not
    // given, since no percentage can be formed from it.
    QTest::newRow("norm blank or 0: none") << AfterThreeAtEight(9.5) << QVariant(0) << QStringList();
    // The next three rows have no usable figure for the judged refuelling: no closing reading, no
    // litres, or 10300 to 10300, a distance of 0 to divide by. Over 100 km the 30 litres in two of
    // them would go far beyond both limits.
    QTest::newRow("blank closing reading")
        << AfterThreeAtEight(30, QVariant()) << QVariant(7.5) << QStringList();
    QTest::newRow("blank litres") << AfterThreeAtEight(QVariant()) << QVariant(7.5) << QStringList();
    QTest::newRow("readings not growing") << AfterThreeAtEight(30, 10300) << QVariant(7.5) << QStringList();
    // Without earlier refuellings there is no own median. The row after this shows that the norm
    // still counts then: 10.0 / 7.5 is 1.333, written as 33 %.
    QTest::newRow("first refuelling: nothing to compare, no norm")
        << QList<RefuellingFacts>{R(4, 0, 10300, 10400, 30)} << QVariant() << QStringList();
    QTest::newRow("first refuelling: the norm alone")
        << QList<RefuellingFacts>{R(4, 0, 10300, 10400, 10)} << QVariant(7.5)
        << QStringList{head + "10,0 l/100 km: 33 %-kal több a normánál (7,5)."};
    // Two earlier figures make no median.
    QTest::newRow("two earlier: no median")
        << QList<RefuellingFacts>{R(1, -20, 10000, 10100, 8), R(2, -10, 10100, 10200, 8),
                                  R(4, 0, 10200, 10300, 30)}
        << QVariant() << QStringList();
}

void TestOverview::consumption()
{
    QFETCH(QList<RefuellingFacts>, refuellings);
    QFETCH(QVariant, norm);
    QFETCH(QStringList, expected);
    // The whole list is compared, so an empty expectation also says that none of the earlier
    // refuellings was flagged for its consumption.
    QCOMPARE(FlagsOf(refuellings, FlagKind::Consumption, Vehicle(norm)), expected);
}

void TestOverview::price_data()
{
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<int>("fuel");
    QTest::addColumn<QStringList>("expected");
    // The fleet's median of Benzin 95 in November 2026: 600 Ft/l; 15 % above is 690.
    QTest::newRow("at 15 %") << QVariant(690.0) << 1 << QStringList();
    QTest::newRow("just below") << QVariant(689.99) << 1 << QStringList();
    // 690.5 / 600 is 1.1508, written as 15 %. Prices appear with two decimals, a decimal comma and
    // a blank between the thousands.
    QTest::newRow("just above")
        << QVariant(690.5) << 1
        << QStringList{
               "Az ABC-123 2026.11.14-i tankolása 690,50 Ft/l: 15 %-kal több, mint a(z) Benzin 95 havi "
               "mediánja a flottában (600,00 Ft/l)."};
    QTest::newRow("far above")
        << QVariant(1200.0) << 1
        << QStringList{
               "Az ABC-123 2026.11.14-i tankolása 1 200,00 Ft/l: 100 %-kal több, mint a(z) Benzin 95 havi "
               "mediánja a flottában (600,00 Ft/l)."};
    QTest::newRow("another fuel: no median") << QVariant(1200.0) << 2 << QStringList();
    QTest::newRow("blank price") << QVariant() << 1 << QStringList();
}

void TestOverview::price()
{
    QFETCH(QVariant, price);
    QFETCH(int, fuel);
    QFETCH(QStringList, expected);
    // The map has one entry, fuel 1 in the month of Day, so the row with fuel 2 finds no median
    // and its 1200 Ft raises nothing.
    const PriceMedians prices = {{PriceMedianKey(1, Day), 600.0}};
    QCOMPARE(FlagsOf({R(1, 0, 1000, 1100, 7, price, fuel)}, FlagKind::Price, Vehicle(), prices), expected);
}

// The median is of the same fuel in the same month, every vehicle's refuellings.
void TestOverview::fleetPriceMedian()
{
    // Keys 1 to 4 form the November group of fuel 1. With an even count the median is the mean of
    // the middle two, (600 + 620) / 2 = 610. Key 5 is another fuel, key 6 falls in December, and
    // keys 7 and 8 must not count: with the price of 0 included the median would be 600.
    QList<RefuellingFacts> fleet = {R(1, 0, {}, {}, 30, 580.0, 1),      R(2, 1, {}, {}, 30, 600.0, 1),
                                    R(3, 2, {}, {}, 30, 620.0, 1),      R(4, 3, {}, {}, 30, 900.0, 1),
                                    R(5, 0, {}, {}, 30, 700.0, 2),      R(6, 30, {}, {}, 30, 500.0, 1),
                                    R(7, 4, {}, {}, 30, QVariant(), 1), R(8, 5, {}, {}, 30, 0.0, 1)};
    // Index 4 is key 5, the one refuelling with fuel 2, so the 700 below comes from another
    // vehicle than the rest.
    fleet[4].vehicle = 2;
    const PriceMedians medians = FleetPriceMedians(fleet);
    QCOMPARE(medians.value(PriceMedianKey(1, Day)), 610.0);  // 580, 600, 620, 900
    QCOMPARE(medians.value(PriceMedianKey(2, Day)), 700.0);
    QCOMPARE(medians.value(PriceMedianKey(1, Day.addDays(30))), 500.0);
    // One entry for each pair of fuel and month with a usable price: fuels 1 and 2 in November,
    // fuel 1 in December.
    QCOMPARE(medians.size(), 3);
}

void TestOverview::tank_data()
{
    QTest::addColumn<QVariant>("tank");
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("at the tank's size") << QVariant(50.0) << QVariant(50.0) << QStringList();
    QTest::newRow("just below") << QVariant(50.0) << QVariant(49.99) << QStringList();
    // The tank's size itself is allowed, but there is no tolerance above it: 0.01 litre more is
    // enough for a flag.
    QTest::newRow("just above")
        << QVariant(50.0) << QVariant(50.01)
        << QStringList{
               "Az ABC-123 2026.11.14-i tankolása 50,01 liter: 0,01 literrel több, mint a tank mérete (50,00 "
               "liter)."};
    // A tank size that is blank or 0 counts as not known, so in these two rows even 80 litres
    // raise nothing.
    QTest::newRow("tank blank") << QVariant() << QVariant(80.0) << QStringList();
    QTest::newRow("tank 0") << QVariant(0) << QVariant(80.0) << QStringList();
    QTest::newRow("litres blank") << QVariant(50.0) << QVariant() << QStringList();
}

void TestOverview::tank()
{
    QFETCH(QVariant, tank);
    QFETCH(QVariant, litres);
    QFETCH(QStringList, expected);
    // The helpers take their values by position: the tank is the second argument of Vehicle(),
    // after a blank norm.
    QCOMPARE(FlagsOf({R(1, 0, 1000, 1100, litres)}, FlagKind::Tank, Vehicle({}, tank)), expected);
}

void TestOverview::readings_data()
{
    QTest::addColumn<QList<RefuellingFacts>>("refuellings");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QStringList>("daily");
    // The previous refuelling closed at 10 000 ten days before; at most 1 500 km a day.
    const RefuellingFacts previous = R(1, -10, 9500, 10000, 30);
    QTest::newRow("opening equal to the previous closing")
        << QList{previous, R(2, 0, 10000, 10500, 30)} << QStringList() << QStringList();
    // One km less than the previous closing is enough. The daily check stays quiet here, as 10000
    // to 10500 is 500 km in ten days.
    QTest::newRow("opening lower") << QList{previous, R(2, 0, 9999, 10500, 30)}
                                   << QStringList{"Az ABC-123 2026.11.14-i tankolásánál a km óra állása (9 "
                                                  "999 km) kisebb, mint az előző, "
                                                  "2026.11.04-i tankolás záró állása (10 000 km)."}
                                   << QStringList();
    QTest::newRow("opening blank") << QList{previous, R(2, 0, QVariant(), 10500, 30)} << QStringList()
                                   << QStringList();
    // The 500000 km within the refuelling itself are not judged, because both checks need an
    // earlier refuelling to compare with.
    QTest::newRow("first refuelling") << QList{R(2, 0, 0, 500000, 30)} << QStringList() << QStringList();
    // 10000 to 25000 in ten days is 1500 km a day, the limit itself, which is still allowed.
    QTest::newRow("daily distance at the limit")
        << QList{previous, R(2, 0, 10000, 25000, 30)} << QStringList() << QStringList();
    QTest::newRow("daily distance just below")
        << QList{previous, R(2, 0, 10000, 24999, 30)} << QStringList() << QStringList();
    // 15011 km in ten days is 1501.1 a day, which after rounding to 1 501 still reads as more than
    // the limit of 1 500.
    QTest::newRow("daily distance just above")
        << QList{previous, R(2, 0, 10000, 25011, 30)} << QStringList()
        << QStringList{
               "Az ABC-123 2026.11.14-i tankolása 15 011 km-t mutat 10 nap alatt az előző tankolás óta: "
               "napi 1 501 km, több a napi 1 500 km-nél."};
    // The same day counts as one day.
    QTest::newRow("same day")
        << QList{R(1, 0, 9500, 10000, 30), R(2, 0, 10000, 11600, 30)} << QStringList()
        << QStringList{
               "Az ABC-123 2026.11.14-i tankolása 1 600 km-t mutat 1 nap alatt az előző tankolás óta: "
               "napi 1 600 km, több a napi 1 500 km-nél."};
    // A refuelling without a closing reading is passed over as the one compared with.
    QTest::newRow("previous without closing reading")
        << QList{previous, R(2, -5, 10000, QVariant(), 30), R(3, 0, 10000, 10200, 30)} << QStringList()
        << QStringList();
}

void TestOverview::readings()
{
    QFETCH(QList<RefuellingFacts>, refuellings);
    QFETCH(QStringList, back);
    QFETCH(QStringList, daily);
    // Both kinds are checked on every row, so a case made for one check also shows that the other
    // stays quiet.
    QCOMPARE(FlagsOf(refuellings, FlagKind::OdometerBack), back);
    QCOMPARE(FlagsOf(refuellings, FlagKind::DailyDistance), daily);
}

void TestOverview::invoice_data()
{
    QTest::addColumn<QStringList>("invoices");
    QTest::addColumn<QStringList>("expected");
    const QString number = QStringLiteral("MOL-2026/BUDAPEST-0001234567");
    // The later refuelling is the one flagged, here that of the day after Day, and the sentence
    // names the date of the earlier one.
    QTest::newRow("twice") << QStringList{number, number}
                           << QStringList{"Az ABC-123 2026.11.15-i tankolásának számlaszáma (" + number
                                          + ") már szerepel a jármű 2026.11.14-i tankolásánál."};
    // Invoice numbers are compared without regard to case or surrounding blanks. The sentence
    // quotes the later number trimmed but in its own lower case.
    QTest::newRow("differs in case and blanks")
        << QStringList{number, " " + number.toLower() + " "}
        << QStringList{"Az ABC-123 2026.11.15-i tankolásának számlaszáma (" + number.toLower()
                       + ") már szerepel a jármű 2026.11.14-i tankolásánál."};
    // One more digit makes another number, so a common beginning is no match.
    QTest::newRow("different") << QStringList{number, number + "8"} << QStringList();
    // Refuellings without a number must not match one another, and a number made of blanks counts
    // as none.
    QTest::newRow("blank twice") << QStringList{"", "  "} << QStringList();
}

void TestOverview::invoice()
{
    QFETCH(QStringList, invoices);
    QFETCH(QStringList, expected);
    QList<RefuellingFacts> refuellings;
    // Refuelling i falls i days after Day, with readings that follow on: 1000 to 1100, then 1100
    // to 1200. The second one lies after the today that FlagsOf passes and is judged all the same.
    for (int i = 0; i < invoices.size(); ++i)
        refuellings << R(i + 1, i, 1000 + 100 * i, 1100 + 100 * i, 7, {}, {}, invoices.at(i));
    QCOMPARE(FlagsOf(refuellings, FlagKind::Invoice), expected);
}

void TestOverview::fuel_data()
{
    QTest::addColumn<QVariant>("recommended");
    QTest::addColumn<QVariant>("fuel");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the recommended") << QVariant(1) << QVariant(1) << QStringList();
    // The keys 1 and 2 differ, which decides; the sentence then uses the two names that R() and
    // Vehicle() set.
    QTest::newRow("another")
        << QVariant(1) << QVariant(2)
        << QStringList{
               "Az ABC-123 2026.11.14-i tankolása Gázolaj üzemanyaggal történt, a jármű ajánlott üzemanyaga "
               "Benzin 95."};
    // With either key missing there is nothing to compare, so this row and the next expect no
    // flag.
    QTest::newRow("none recommended") << QVariant() << QVariant(2) << QStringList();
    QTest::newRow("refuelling's fuel blank") << QVariant(1) << QVariant() << QStringList();
}

void TestOverview::fuel()
{
    QFETCH(QVariant, recommended);
    QFETCH(QVariant, fuel);
    QFETCH(QStringList, expected);
    QCOMPARE(FlagsOf({R(1, 0, 1000, 1100, 7, {}, fuel)}, FlagKind::Fuel, Vehicle({}, {}, recommended)),
             expected);
}

void TestOverview::silent_data()
{
    QTest::addColumn<int>("daysSince");
    QTest::addColumn<QStringList>("expected");
    // At most 45 days.
    QTest::newRow("at the limit") << 45 << QStringList();
    QTest::newRow("just below") << 44 << QStringList();
    QTest::newRow("just above")
        << 46 << QStringList{"Az ABC-123 46 napja nem tankolt (utoljára 2026.11.14, a határ 45 nap)."};
}

void TestOverview::silent()
{
    QFETCH(int, daysSince);
    QFETCH(QStringList, expected);
    // The days count from the latest refuelling, the one on Day. Counted from the one 100 days
    // earlier, even the row of 44 days would be over the limit.
    QList<RefuellingFacts> refuellings = {R(1, -100, 1000, 1100, 7), R(2, 0, 1100, 1200, 7)};
    QCOMPARE(FlagsOf(refuellings, FlagKind::Silent, Vehicle(), {}, Day.addDays(daysSince)), expected);
    // A vehicle without any refuelling has nothing to measure from.
    QCOMPARE(FlagsOf({}, FlagKind::Silent, Vehicle(), {}, Day.addDays(daysSince + 1000)), QStringList());
}

// Refuellings older than the judged days serve as comparison only.
void TestOverview::recentOnly()
{
    // The four refuellings use fuel 2 where 1 is recommended, so being judged is enough to be
    // flagged. 90 days before Day is still among the judged days and 91 is not, which leaves keys
    // 3 and 4. The readings follow on and the consumption is a constant 7 l/100 km, so no other
    // kind of flag gets into the list.
    const QList<RefuellingFacts> refuellings = {
        R(1, -100, 1000, 1100, 7, {}, 2), R(2, -91, 1100, 1200, 7, {}, 2), R(3, -90, 1200, 1300, 7, {}, 2),
        R(4, 0, 1300, 1400, 7, {}, 2)};
    QList<qint64> flagged;
    for (const FuelFlag &flag : VehicleFlags(Vehicle({}, {}, 1), refuellings, {}, FlagSettings(), Day))
        flagged << flag.refuelling;
    QCOMPARE(flagged, (QList<qint64>{3, 4}));
}

void TestOverview::settingsFromIni()
{
    TestBed bed(TestBed::Start::WithoutDatabase);
    const FlagSettings defaults;
    // Read before anything is written, the settings have to be the defaults. The valid values
    // written next differ from them, so a key that was not read would show.
    QCOMPARE(ReadFlagSettings().medianPercent, defaults.medianPercent);
    IniWriteInt(QStringLiteral("Attekintes"), QStringLiteral("MedianSzazalek"), 12);
    IniWriteInt(QStringLiteral("Attekintes"), QStringLiteral("NormaSzazalek"), 5);
    IniWriteInt(QStringLiteral("Attekintes"), QStringLiteral("ArSzazalek"), 8);
    IniWriteInt(QStringLiteral("Attekintes"), QStringLiteral("NapiKm"), 900);
    IniWriteInt(QStringLiteral("Attekintes"), QStringLiteral("TankolasNelkulNap"), -3);
    IniWriteInt(QStringLiteral("Attekintes"), QStringLiteral("FigyeltNap"), 30);
    const FlagSettings read = ReadFlagSettings();
    QCOMPARE(read.medianPercent, 12);
    QCOMPARE(read.normPercent, 5);
    QCOMPARE(read.pricePercent, 8);
    QCOMPARE(read.maxDailyKm, 900);
    QCOMPARE(read.silentDays, defaults.silentDays);  // negative: the default
    QCOMPARE(read.recentDays, 30);
}

void TestOverview::dailyDistance_data()
{
    QTest::addColumn<QList<RefuellingFacts>>("refuellings");
    QTest::addColumn<double>("expected");  // 0: none
    // Distance runs from closing to closing: 3500 - 2000 is 1500 km, which over 30 days makes 50 a
    // day. The opening of 1000 does not enter.
    QTest::newRow("two refuellings 30 days apart")
        << QList{R(1, -40, 1000, 2000, 30), R(2, -10, 2000, 3500, 30)} << 50.0;
    // With the refuelling of 91 days ago included, the result would be 2500 km over 81 days, about
    // 31 a day. In the row after this the one of 90 days ago counts: (10000 - 1000) / 90 is 100.
    QTest::newRow("the oldest beyond 90 days is left out")
        << QList{R(1, -91, 0, 1000, 30), R(2, -40, 1000, 2000, 30), R(3, -10, 2000, 3500, 30)} << 50.0;
    QTest::newRow("the 90th day counts") << QList{R(1, -90, 0, 1000, 30), R(2, 0, 1000, 10000, 30)} << 100.0;
    // This row and those after it give no average: fewer than two usable closing readings, no day
    // between the two, or equal closings of 3500.
    QTest::newRow("one refuelling") << QList{R(1, -10, 2000, 3500, 30)} << 0.0;
    QTest::newRow("same day") << QList{R(1, -10, 2000, 3500, 30), R(2, -10, 3500, 3600, 30)} << 0.0;
    QTest::newRow("blank closing") << QList{R(1, -40, 1000, QVariant(), 30), R(2, -10, 2000, 3500, 30)}
                                   << 0.0;
    QTest::newRow("readings not growing")
        << QList{R(1, -40, 1000, 3500, 30), R(2, -10, 2000, 3500, 30)} << 0.0;
    QTest::newRow("none") << QList<RefuellingFacts>() << 0.0;
}

void TestOverview::dailyDistance()
{
    QFETCH(QList<RefuellingFacts>, refuellings);
    QFETCH(double, expected);
    const std::optional<double> daily = AverageDailyKm(refuellings, Day);
    QCOMPARE(daily.value_or(0.0), expected);
}

void TestOverview::projection_data()
{
    QTest::addColumn<double>("kmLeft");
    QTest::addColumn<double>("daily");  // 0: none
    QTest::addColumn<QDate>("expected");
    QTest::newRow("even days") << 500.0 << 50.0 << Day.addDays(10);
    // 501 / 50 is 10.02 days, rounded up to 11, since ten days at 50 km do not yet reach the
    // limit.
    QTest::newRow("a part day counts whole") << 501.0 << 50.0 << Day.addDays(11);
    // Without a daily distance, or once the limit is passed, no date can be projected and an
    // invalid QDate comes back.
    QTest::newRow("no daily distance") << 500.0 << 0.0 << QDate();
    QTest::newRow("already past") << -10.0 << 50.0 << QDate();
}

void TestOverview::projection()
{
    QFETCH(double, kmLeft);
    QFETCH(double, daily);
    QFETCH(QDate, expected);
    const std::optional<double> dailyKm = daily > 0 ? std::optional<double>(daily) : std::nullopt;
    QCOMPARE(ProjectedDueDate(Day, kmLeft, dailyKm), expected);
}

void TestOverview::urgency_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("days");   // -1000: no date limit
    QTest::addColumn<double>("km");  // -1000: no reading limit
    QTest::addColumn<QString>("expected");
    const int soon = int(DueState::DueSoon);
    QTest::newRow("expired") << int(DueState::Expired) << -3 << -1000.0 << "Lejárt";
    QTest::newRow("due today") << soon << 0 << -1000.0 << "Esedékes";
    QTest::newRow("due tomorrow") << soon << 1 << -1000.0 << "Hamarosan esedékes";
    // Either limit suffices to make an item due: 20 days are left here, but 0 km. With one day or
    // one km still ahead, the neighbouring rows expect it to be due soon.
    QTest::newRow("reading reached") << soon << 20 << 0.0 << "Esedékes";
    QTest::newRow("one km ahead") << soon << -1000 << 1.0 << "Hamarosan esedékes";
}

void TestOverview::urgency()
{
    QFETCH(int, state);
    QFETCH(int, days);
    QFETCH(double, km);
    QFETCH(QString, expected);
    // The table's two markers become empty optionals here, so -1000 cannot stand for a real number
    // of days or km in a row.
    const std::optional<qint64> daysLeft = days == -1000 ? std::nullopt : std::optional<qint64>(days);
    const std::optional<double> kmLeft = km == -1000 ? std::nullopt : std::optional<double>(km);
    QCOMPARE(DueUrgencyText(UrgencyOf(DueState(state), daysLeft, kmLeft)), expected);
}

void TestOverview::init()
{
    // The tests above work on facts alone; these on a fleet in a database.
    const QByteArrayList withFleet = {
        "costsEqualCostSummary", "monthsEqualSeparateRuns", "monthsFleetSums", "dueAndVehicles",      "markedFlags",
        "listsForExport",        "readsRecentAndEarlier",   "windowSortsAndMarks", "listsToExcelAndHtml"};
    // currentTestFunction gives the slot's name without the data row, so both rows of a
    // table-driven test match. A new test that uses the database has to be added to the list, or
    // it would run with a null m_bed.
    if (!withFleet.contains(QTest::currentTestFunction()))
        return;
    m_bed = std::make_unique<TestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    const QDate today = QDate::currentDate();
    // Emptied so that the fleet consists of the three vehicles below and their keys 1 to 3 are
    // free.
    m_bed->clear("jarmu");
    m_bed->clear("marka");
    m_bed->clear("dolgozo");
    m_bed->insert("marka", {{"marka", 1}, {"marka_nev", "Volkswagen"}});
    m_bed->insert("dolgozo", {{"dolgozo", 1}, {"dolgozo_nev", "Szentgyörgyvölgyi Árpád Benedek"}});
    // Later tests set their refuellings against this vehicle's norm of 6.5 and tank of 66;
    // vehicles 2 and 3 have neither.
    m_bed->insert("jarmu", {{"jarmu", 1},
                            {"rendszam", "ABC-123"},
                            {"marka", 1},
                            {"tipus", "Passat Variant 2.0 TDI"},
                            {"dolgozo", 1},
                            {"kmora", 48000},
                            {"fogynormal", 6.5},
                            {"tartaly", 66.0}});
    m_bed->insert("jarmu", {{"jarmu", 2}, {"rendszam", "KRX-904"}, {"kmora", 12000}});
    // Vehicle 3 has no odometer reading and gets no costs below, so it has to turn up with zeros
    // in the cost figures. Tests can also give it costs whose sums they know exactly.
    m_bed->insert("jarmu", {{"jarmu", 3}, {"rendszam", "MNO-456"}});
    // Costs in every table, this year, last year and next year, 10-digit amounts.
    const int year = today.year();
    const QList<std::pair<const char *, const char *>> tables = {{"jarmu_kotelezo_datum", "datum"},
                                                                 {"jarmu_muvelet_datum", "datum"},
                                                                 {"fogyaszt", "datum"},
                                                                 {"javit", "datum"},
                                                                 {"autopalya", "datum_tol"},
                                                                 {"egyeb", "datum"}};
    int n = 0;
    // For each table and vehicle, three dates lie in this year, its first and last day among them,
    // and two lie just outside it, on the day before and the day after.
    for (const auto &[table, field] : tables) {
        for (int vehicle : {1, 2}) {
            for (const QDate &date : {QDate(year, 1, 1), QDate(year, 6, 15), QDate(year, 12, 31),
                                      QDate(year - 1, 12, 31), QDate(year + 1, 1, 1)}) {
                ++n;
                // n runs from 1 to 60 over six tables, two vehicles and five dates, so no two
                // amounts are equal and a cost counted in the wrong place changes a sum. The first
                // is 1234567890 + 1000 + 1 = 1234568891.
                const double amount = 1234567890.0 + n * 1000 + vehicle;
                // Table and column names cannot be bound as SQL parameters, so they go into the
                // text while the values are bound. The rows in fogyaszt get neither readings nor
                // litres, which is why tests about refuellings empty that table first.
                Database::Exec(
                    m_bed->db(),
                    QStringLiteral("INSERT INTO %1 (jarmu, %2, ar) VALUES (:j, :d, :a)").arg(table, field),
                    {{"j", vehicle}, {"d", date}, {"a", amount}});
            }
        }
    }
}

void TestOverview::cleanup()
{
    // Destroys the bed so that the next row starts on a new one; where init made none, this does
    // nothing.
    m_bed.reset();
}

// This year's costs by category are the cost summary's rows, for every vehicle; the
// fleet's are their sums; the months add up to the statements' figures.
void TestOverview::costsEqualCostSummary()
{
    const QDate today = QDate::currentDate();
    // Writes this year's cost summary, the reference with which the overview's own reading is
    // compared. It has to run before tmpossz is queried.
    RebuildTotals(m_bed->db(), today.year());
    const OverviewCosts costs = ReadOverviewCosts(m_bed->db(), today);
    QCOMPARE(costs.blocks.size(), 6);
    QStringList titles;
    for (const CostBlock &block : costs.blocks)
        titles << block.title;
    QCOMPARE(titles, QStringList({"Kötelező tételek", "Szerviz", "Tankolás", "Javítások", "Autópálya",
                                  "Egyéb költségek"}));
    QSqlQuery query = Database::Query(m_bed->db(), "SELECT jarmu, blokk, ar FROM tmpossz WHERE tipus = 1");
    int rows = 0;
    QMap<int, double> fleet;
    while (query.next()) {
        ++rows;
        const int vehicle = query.value(0).toInt();
        const int block = query.value(1).toInt();
        QCOMPARE(costs.vehicles.value(vehicle).value(block), query.value(2).toDouble());
        fleet[block] += query.value(2).toDouble();
    }
    // Three vehicles times six blocks: vehicle 3 has its rows too, though it has no costs.
    QCOMPARE(rows, 3 * 6);
    // The maps are compared exactly. That works because the amounts are whole numbers far below 2
    // to the 53rd, so doubles add them without rounding in whatever order they come.
    QCOMPARE(costs.fleet, fleet);
    QVERIFY(costs.fleet.value(3) > 4.0 * 1234567890);  // three dates of two vehicles
    // The months: the last twelve, this one last.
    QCOMPARE(costs.months.size(), 12);
    // In November 2026, for example, the list runs from December 2025 to November 2026, each month
    // given by its first day.
    QCOMPARE(costs.months.last().month, QDate(today.year(), today.month(), 1));
    QCOMPARE(costs.months.first().month, AddMonths(QDate(today.year(), today.month(), 1), -11));
    // Nothing was stored by reading.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM tmpossz WHERE tipus = 1").toInt(), rows);
}

// The statements' folder of the row (ownStatement): the shipped one, or own holding a
// copy of it whose repairs statement limits the period by two comparisons instead of
// one BETWEEN (which is read month by month).
static void RowStatementFolder(const QTemporaryDir &own, QString &folder)
{
    // QFETCH reads the current row, so this helper serves whichever test calls it. The folder
    // comes back through a reference because the Qt Test macros leave a function with a bare
    // return. That ends the helper alone, so callers have to check currentTestFailed afterwards.
    QFETCH(bool, ownStatement);
    folder = TotalsSqlFolder();
    if (!ownStatement)
        return;
    QVERIFY(own.isValid());
    for (const QString &name : QDir(folder).entryList({"*.sql"}, QDir::Files))
        QVERIFY(QFile::copy(QDir(folder).filePath(name), own.filePath(name)));
    const QString repairs = own.filePath("ossz05.sql");
    QByteArray statement = FileBytes(repairs);
    // If the statement were worded otherwise, the replacement would change nothing and the row
    // would silently test the same path as the shipped one.
    QVERIFY(statement.contains("datum BETWEEN :d1 AND :d2"));
    statement.replace("datum BETWEEN :d1 AND :d2", "datum >= :d1 AND datum <= :d2");
    // QFile::copy takes the permissions over, so a copy of a read-only file could not be opened
    // for writing. It is removed and written anew instead.
    QVERIFY(QFile::remove(repairs));
    QFile file(repairs);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write would leave a broken statement. The file is closed when it goes out of scope,
    // before the caller reads the folder.
    QCOMPARE(file.write(statement), statement.size());
    folder = own.path();
}

void TestOverview::monthsEqualSeparateRuns_data()
{
    QTest::addColumn<bool>("ownStatement");
    QTest::newRow("shipped statements") << false;
    // Its period limited otherwise than by one BETWEEN: run month by month.
    QTest::newRow("a repairs statement of its own") << true;
}

// The twelve months read in one run of each statement give what twelve runs give,
// vehicle by vehicle and category by category; so does the year read at once.
void TestOverview::monthsEqualSeparateRuns()
{
    // Has to live until the last read below, since its destructor deletes the folder.
    QTemporaryDir own;
    QString folder;
    RowStatementFolder(own, folder);
    if (QTest::currentTestFailed())
        return;
    const QDate today = QDate::currentDate();
    // For a run in November 2026 first is 1 December 2025 and boundary 1 May 2026. The day before
    // it, 30 April, belongs to month 4 and the boundary itself to month 5, the two indexes checked
    // near the end.
    const QDate first = AddMonths(QDate(today.year(), today.month(), 1), -11);
    // A month's last day and the next one's first, a blank amount, a blank date; no
    // other cost at all.
    const QDate boundary = AddMonths(first, 5);
    // Leaves block 6 without any record; its rows still have to come for each vehicle, with the
    // title and an amount of 0.
    m_bed->clear("egyeb");
    int key = 1000;
    // In these pairs {} is a blank QVariant: the third has a date without an amount, the fourth an
    // amount without a date, and neither may change a sum.
    for (const auto &[date, amount] : QList<std::pair<QVariant, QVariant>>{
             {boundary.addDays(-1), 9876543210.0}, {boundary, 1234500000.0}, {boundary, {}}, {{}, 5.0}}) {
        // Vehicle 3 has no costs from init, so its figures for fuel and repairs in months 4 and 5
        // are these amounts alone.
        m_bed->insert("javit", {{"javit", ++key}, {"jarmu", 3}, {"datum", date}, {"ar", amount}});
        m_bed->insert("fogyaszt", {{"fogyaszt", key}, {"jarmu", 3}, {"datum", date}, {"ar", amount}});
    }
    const QList<QList<PeriodCost>> months = ReadMonthlyCosts(m_bed->db(), first, 12, folder);
    QCOMPARE(months.size(), 12);
    using Figures = QMap<std::pair<int, int>, std::pair<QString, double>>;
    // Keyed by block and vehicle, so the order of the rows does not matter. A map would hide a
    // duplicate row, which the separate check for 18 rows brings to light.
    const auto figures = [](const QList<PeriodCost> &costs) {
        Figures result;
        for (const PeriodCost &cost : costs)
            result.insert({cost.block, cost.vehicle}, {cost.title, cost.amount});
        return result;
    };
    double total = 0;
    for (int month = 0; month < 12; ++month) {
        const QDate from = AddMonths(first, month);
        // The first of the next month less one day is this month's last day, whatever its length.
        const QList<PeriodCost> separate = ReadPeriodCosts(m_bed->db(), from, AddMonths(from, 1).addDays(-1),
                                                           folder);
        QCOMPARE(months[month].size(), 3 * 6);
        QCOMPARE(figures(months[month]), figures(separate));
        for (const PeriodCost &cost : months[month])
            total += cost.amount;
    }
    QVERIFY(total > 0);
    // The year read at once, as the overview reads it.
    const QDate yearStart(today.year(), 1, 1);
    // The periods are given by their first days and by the last day of the final one, so a single
    // start makes the whole year one period.
    const QList<QList<PeriodCost>> year = ReadCostsOfPeriods(m_bed->db(), {yearStart},
                                                             yearStart.addYears(1).addDays(-1), folder);
    QCOMPARE(year.size(), 1);
    QCOMPARE(figures(year.first()),
             figures(ReadPeriodCosts(m_bed->db(), yearStart, yearStart.addYears(1).addDays(-1), folder)));
    QCOMPARE(year.first().size(), 3 * 6);
    // Blocks 3 and 4 are fuel and repairs, the two tables filled above.
    for (int block : {3, 4}) {
        QCOMPARE(figures(months[4]).value({block, 3}).second, 9876543210.0);
        QCOMPARE(figures(months[5]).value({block, 3}).second, 1234500000.0);
    }
    QCOMPARE(figures(months[5]).value({6, 1}), std::make_pair(QStringLiteral("Egyéb költségek"), 0.0));
    // Nothing is left behind: the tables read as before.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmu").toInt(), 3);
    // A repair left under a vehicle number above 3 would raise this maximum, just as an extra
    // vehicle would change the count above.
    QCOMPARE(Scalar("SELECT MAX(jarmu) FROM javit").toInt(), 3);
}

void TestOverview::monthsFleetSums_data()
{
    // Uses the same two rows, so the sums are tested with the shipped statements and with the
    // changed one.
    monthsEqualSeparateRuns_data();
}

// The fleet's sums of the months, added by the database, are the vehicles' figures
// added up, block by block, with the statements' titles; on both paths.
void TestOverview::monthsFleetSums()
{
    QTemporaryDir own;
    QString folder;
    RowStatementFolder(own, folder);
    if (QTest::currentTestFailed())
        return;
    const QDate today = QDate::currentDate();
    const QDate first = AddMonths(QDate(today.year(), today.month(), 1), -11);
    int key = 1000;
    // 200 days back is still inside the twelve months, which begin on the first day of the month
    // eleven months ago. The fractions .5 and .25 are exact in binary, so adding in another order
    // gives the same double and the maps below can be compared exactly.
    for (const auto &[days, amount] : QList<std::pair<int, QVariant>>{
             {40, 9876543210.0}, {41, 1234500000.5}, {41, {}}, {200, 77.25}}) {
        for (int vehicle : {1, 3}) {
            m_bed->insert("javit", {{"javit", ++key}, {"jarmu", vehicle}, {"datum", today.addDays(-days)},
                                    {"ar", amount}});
        }
    }
    const QList<QList<PeriodCost>> vehicles = ReadMonthlyCosts(m_bed->db(), first, 12, folder);
    const QList<QList<PeriodCost>> fleet = ReadMonthlyCosts(m_bed->db(), first, 12, folder, CostRows::FleetSums);
    QCOMPARE(fleet.size(), 12);
    double total = 0;
    for (int month = 0; month < 12; ++month) {
        QMap<int, std::pair<QString, double>> expected;
        for (const PeriodCost &cost : vehicles[month]) {
            expected[cost.block].first = cost.title;
            expected[cost.block].second += cost.amount;
        }
        QMap<int, std::pair<QString, double>> sums;
        for (const PeriodCost &cost : fleet[month]) {
            // A fleet row carries vehicle 0, and a block may turn up once at most in a month.
            QCOMPARE(cost.vehicle, 0);
            QVERIFY(!sums.contains(cost.block));
            sums.insert(cost.block, {cost.title, cost.amount});
            total += cost.amount;
        }
        QCOMPARE(sums, expected);
    }
    // Two vehicles have the 9876543210 each and the other costs come on top, so the two readings
    // cannot have agreed on empty months.
    QVERIFY(total > 2 * 9876543210.0);
}

void TestOverview::dueAndVehicles()
{
    const QDate today = QDate::currentDate();
    // init's fuel costs would otherwise count as refuellings without readings. The two tables of
    // names are emptied so that key 1 is free.
    m_bed->clear("fogyaszt");
    m_bed->clear("muvelet");
    m_bed->clear("kotelezo");
    m_bed->insert("muvelet", {{"muvelet", 1}, {"muvelet_nev", "Olajcsere és szűrőcsere"}});
    m_bed->insert("kotelezo", {{"kotelezo", 1}, {"kotelezo_nev", "Kötelező gépjármű-felelősségbiztosítás"}});
    // Vehicle 1 drove 100 km a day over the last 60 days; vehicle 2 refuelled once.
    m_bed->insert("fogyaszt", {{"jarmu", 1},
                               {"datum", today.addDays(-60)},
                               {"kmora_nyito", 41500},
                               {"kmora_zaro", 42000},
                               {"liter", 35.0},
                               {"ear", 600.0}});
    // Closing readings of 42000 and 48000 with 60 days between them make 100 km a day, and 480
    // litres over 6000 km are 8.0 l/100 km.
    m_bed->insert("fogyaszt", {{"jarmu", 1},
                               {"datum", today},
                               {"kmora_nyito", 42000},
                               {"kmora_zaro", 48000},
                               {"liter", 480.0},
                               {"ear", 600.0}});
    // A single refuelling gives no daily distance, hence "nincs elég adat" in place of an expected
    // date for this vehicle.
    m_bed->insert("fogyaszt", {{"jarmu", 2},
                               {"datum", today.addDays(-5)},
                               {"kmora_nyito", 11500},
                               {"kmora_zaro", 12000},
                               {"liter", 30.0},
                               {"ear", 600.0}});
    // Oil change of vehicle 1 due at 48 500 (500 km: in 5 days); of vehicle 2 at 12 300.
    for (int vehicle : {1, 2}) {
        // The change was made at 30000 km on vehicle 1 and at 10000 on vehicle 2. With odometers
        // of 48000 and 12000 there are 500 and 300 km left, both under the 1000 of the window
        // passed below.
        m_bed->insert("jarmu_muvelet", {{"jarmu", vehicle},
                                        {"muvelet", 1},
                                        {"datum", today.addYears(-1)},
                                        {"km", 30000 - 20000 * (vehicle - 1)},
                                        {"km_lejar", vehicle == 1 ? 48500 : 12300}});
    }
    // This item has a date and no km limit. It is two days past, so it is expired and has to lead
    // the list.
    m_bed->insert(
        "jarmu_kotelezo",
        {{"jarmu", 3}, {"kotelezo", 1}, {"datum", today.addYears(-1)}, {"dat_lejar", today.addDays(-2)}});

    const FleetOverview overview = BuildFleetOverview(m_bed->db(), today, {today, AddMonths(today, 1), 1000},
                                                      FlagSettings());
    QCOMPARE(overview.due.size(), 3);
    const OverviewDueItem &expired = overview.due.at(0);
    QCOMPARE(expired.registration, QString("MNO-456"));
    QCOMPARE(expired.state, DueState::Expired);
    QCOMPARE(expired.daysLeft.value_or(0), -2);
    QCOMPARE(DueUrgencyText(expired.urgency), QString("Lejárt"));
    QStringList expected;
    // The two items after the expired one are sorted here as text, so the test leaves their order
    // in the list open. A missing number of km would show as -1.
    for (const OverviewDueItem &item : overview.due.mid(1))
        expected << item.registration + " " + item.expected + " " + QString::number(item.kmLeft.value_or(-1));
    expected.sort();
    QCOMPARE(expected, QStringList({"ABC-123 " + FormatDate(today.addDays(5)) + " 500",
                                    "KRX-904 nincs elég adat 300"}));

    QCOMPARE(overview.vehicles.size(), 3);
    const OverviewVehicle &first = overview.vehicles.at(0);
    QCOMPARE(first.registration, QString("ABC-123"));
    QCOMPARE(first.brandType, QString("Volkswagen Passat Variant 2.0 TDI"));
    QCOMPARE(first.driver, QString("Szentgyörgyvölgyi Árpád Benedek"));
    QCOMPARE(first.nextDue, QString("Olajcsere és szűrőcsere: 500 km"));
    // 35 + 480 litres over 500 + 6000 km, about 7.92, so both refuellings count with the distance
    // between their own readings.
    QCOMPARE(first.recentConsumption.value_or(0), 515.0 / 6500 * 100);
    // With nothing but these two recent refuellings there is no earlier figure to take a median
    // from.
    QVERIFY(!first.earlierMedian);
    // The flags: the second refuelling of ABC-123 holds 390 litres in a 66-litre tank
    // and is far above its norm of 6,5.
    QStringList kinds;
    // An entry is the number of the flag's kind followed by the vehicle. The second refuelling has
    // 480 litres for a tank of 66, and its 8.0 l/100 km is 23 % above the norm of 6.5, over the
    // limit of 20.
    for (const FuelFlag &flag : overview.flags)
        kinds << QString::number(int(flag.kind)) + " " + QString::number(flag.vehicle);
    QVERIFY2(kinds.contains("3 1"), qPrintable(kinds.join(", ")));
    QVERIFY2(kinds.contains("1 1"), qPrintable(kinds.join(", ")));
}

// A flag marked "Rendben" stays hidden while its row is unchanged and comes back
// when the row changes; the mark keeps who and when.
void TestOverview::markedFlags()
{
    const QDate today = QDate::currentDate();
    m_bed->clear("fogyaszt");
    m_bed->insert("fogyaszt", {{"fogyaszt", 7}, {"jarmu", 1}, {"datum", today}, {"kmora_nyito", 47000},
                               {"kmora_zaro", 48000}, {"liter", 70.0}, {"szlaszam", "SZLA-2026/000123"}});
    // Builds the overview anew on each call, so a mark or a changed row takes effect, and keeps
    // the tank flags so that other kinds cannot disturb the counts.
    const auto tankFlags = [&] {
        QList<FuelFlag> flags;
        for (const FuelFlag &flag :
             BuildFleetOverview(m_bed->db(), today, DefaultDueWindow(today), FlagSettings()).flags) {
            if (flag.kind == FlagKind::Tank)
                flags << flag;
        }
        return flags;
    };
    const QList<FuelFlag> before = tankFlags();
    QCOMPARE(before.size(), 1);  // 70 litres in a 66-litre tank
    QCOMPARE(before.first().refuelling, qint64(7));
    QVERIFY(!MarkOf(m_bed->db(), before.first()));

    const QString user = QStringLiteral("Kovácsné Szabó Erzsébet Mária");  // longer than the field
    // Whole seconds, so that the time read back can equal the time written.
    const QDateTime when(today, QTime(6, 15, 30));
    MarkFlagFine(m_bed->db(), before.first(), user, when);
    QVERIFY(tankFlags().isEmpty());
    const std::optional<FlagMark> mark = MarkOf(m_bed->db(), before.first());
    QVERIFY(mark);
    // The name is cut to its first 20 characters when it is stored.
    QCOMPARE(mark->user, user.left(20));
    QCOMPARE(mark->when, when);
    // Marking again replaces the mark.
    MarkFlagFine(m_bed->db(), before.first(), "admin", when.addSecs(60));
    QCOMPARE(m_bed->count("fogyaszt_rendben"), 1);
    QVERIFY(tankFlags().isEmpty());

    // The row changes: the flag is back, with its new numbers.
    Database::Exec(m_bed->db(), "UPDATE fogyaszt SET liter = 72 WHERE fogyaszt = 7");
    // 72 litres still exceed the tank of 66, and the mark made for 70 no longer covers the row.
    const QList<FuelFlag> after = tankFlags();
    QCOMPARE(after.size(), 1);
    QVERIFY2(after.first().sentence.contains("72,00 liter"), qPrintable(after.first().sentence));
    // Deleting the vehicle takes its marks along.
    DeleteVehicle(m_bed->db(), 1);
    QCOMPARE(m_bed->count("fogyaszt_rendben"), 0);
}

// The lists as the exports write them: Hungarian titles, numbers and dates in the
// exports' plain forms, the cost list closed by the fleet's row.
void TestOverview::listsForExport()
{
    const QDate today = QDate::currentDate();
    m_bed->clear("fogyaszt");
    // 70.5 litres exceed the tank of 66 by 4.5, the number looked for both in the export and in
    // the printed report.
    m_bed->insert("fogyaszt", {{"fogyaszt", 7},
                               {"jarmu", 1},
                               {"datum", QDate(today.year(), 1, 1)},
                               {"kmora_nyito", 47000},
                               {"kmora_zaro", 48000},
                               {"liter", 70.5},
                               {"ar", 42300}});
    RebuildTotals(m_bed->db(), today.year());
    const FleetOverview overview = BuildFleetOverview(m_bed->db(), today, DefaultDueWindow(today),
                                                      FlagSettings());
    DelimitedOptions options;

    auto vehicles = VehicleDataset(overview.vehicles);
    const QStringList vehicleLines = DelimitedExport(*vehicles, options).textLines();
    // The header line ends with the separator too, so the number of semicolons equals the number
    // of fields.
    QCOMPARE(vehicleLines.first(),
             QString("Rendszám;Márka, típus;Használja;Km óra;Km e hónapban;Km idén;Következő "
                     "esedékes;Fogyasztás (3 hónap, l/100 km);Norma;Korábbi medián;Idei "
                     "költség;Ft/km;"));
    QCOMPARE(vehicleLines.size(), 1 + 3);
    QVERIFY2(
        vehicleLines.at(1).startsWith("ABC-123;Volkswagen Passat Variant 2.0 TDI;Szentgyörgyvölgyi Árpád "
                                      "Benedek;48000;"),
        qPrintable(vehicleLines.at(1)));

    auto flags = FlagDataset(overview.flags, overview.vehicles);
    const QStringList flagLines = DelimitedExport(*flags, options).textLines();
    QCOMPARE(flagLines.first(), QString("Rendszám;Dátum;Jelzés;Indoklás;"));
    // The date comes twice: in its column in the export's plain form, and inside the sentence as
    // FormatDate writes it.
    const QString tank = "ABC-123;" + QDate(today.year(), 1, 1).toString("yyyy.MM.dd")
                         + ";Tank mérete;Az ABC-123 " + FormatDate(QDate(today.year(), 1, 1))
                         + "-i tankolása 70,50 liter: 4,50 literrel több, mint a tank mérete (66,00 liter).;";
    QVERIFY2(flagLines.contains(tank), qPrintable(flagLines.join("\n")));

    auto costs = CostDataset(overview.costs, overview.vehicles);
    const QStringList costLines = DelimitedExport(*costs, options).textLines();
    QCOMPARE(
        costLines.first(),
        QString("Rendszám;Kötelező tételek;Szerviz;Tankolás;Javítások;Autópálya;Egyéb költségek;Összesen;"));
    QCOMPARE(costLines.size(), 1 + 3 + 1);
    QVERIFY2(costLines.last().startsWith("Flotta összesen;"), qPrintable(costLines.last()));
    // Column 0 is the registration, 1 to 6 are the blocks and 7 is the total; row 3 is the fleet,
    // after the three vehicles.
    QCOMPARE(costs->value(3, 7).toDouble(),
             costs->value(0, 7).toDouble() + costs->value(1, 7).toDouble() + costs->value(2, 7).toDouble());

    auto months = MonthDataset(overview.costs);
    QCOMPARE(months->recordCount(), 12);
    // Row 11 is the last of the twelve, the current month.
    QCOMPARE(months->value(11, 0).toString(), today.toString("yyyy.MM"));

    auto due = DueDataset(overview.due);
    QCOMPARE(due->fields().at(7).label, QString("Várható dátum"));

    // Printed through the report engine: the heading, the column titles, the values
    // in the display formats.
    const LaidOutReport flagReport = LayoutReport(OverviewReport(*flags, "Figyelendő tankolások", {}),
                                                  OverviewReportRows(*flags));
    QCOMPARE(flagReport.orientation, QPageLayout::Landscape);
    QCOMPARE(flagReport.pages.size(), 1);
    const QStringList texts = flagReport.texts();
    QVERIFY(texts.contains("Figyelendő tankolások"));
    QVERIFY(texts.contains("Indoklás"));
    QVERIFY(texts.contains(FormatDate(QDate(today.year(), 1, 1))));
    // The texts are joined so that the phrase is found even if the report breaks the sentence into
    // several of them.
    QVERIFY2(texts.join(" ").contains("4,50 literrel több, mint a tank"), qPrintable(texts.join("|")));
    const LaidOutReport costReport = LayoutReport(OverviewReport(*costs, "Idei költségek", {}),
                                                  OverviewReportRows(*costs));
    QVERIFY(costReport.texts().contains("Flotta összesen"));
    // The printed total goes through the display mask, so the raw value from the dataset has to be
    // formatted before it can be looked up.
    QVERIFY(costReport.texts().contains(FormatMasked(costs->value(3, 7), IntegerMask)));
}

// The refuellings read: those from the first day on, and each vehicle's last few
// before it; without a date, none.
void TestOverview::readsRecentAndEarlier()
{
    m_bed->clear("fogyaszt");
    const QDate from(2026, 1, 1);
    int key = 0;
    for (int vehicle : {1, 2}) {
        for (int i = 0; i < 6; ++i) {  // 2025.12.26 .. 2025.12.31, then two in January
            // Vehicle 1 gets keys 1 to 8 and vehicle 2 keys 9 to 16, both in date order, so a key
            // tells the date: 5 is 30 December and 6 is 31 December.
            m_bed->insert("fogyaszt",
                          {{"fogyaszt", ++key}, {"jarmu", vehicle}, {"datum", from.addDays(i - 6)}});
        }
        m_bed->insert("fogyaszt", {{"fogyaszt", ++key}, {"jarmu", vehicle}, {"datum", from}});
        m_bed->insert("fogyaszt", {{"fogyaszt", ++key}, {"jarmu", vehicle}, {"datum", from.addDays(20)}});
    }
    // Two on one day: by key.
    m_bed->insert("fogyaszt", {{"fogyaszt", 100}, {"jarmu", 1}, {"datum", from.addDays(-1)}});
    // A refuelling without a date lies neither before nor after from and has to be left out.
    m_bed->insert("fogyaszt", {{"fogyaszt", 101}, {"jarmu", 1}});
    const QHash<int, QList<RefuellingFacts>> read = ReadFleetRefuellings(m_bed->db(), from, 3);
    // Vehicle 3 has no refuelling and therefore no entry.
    QCOMPARE(read.size(), 2);
    const auto keys = [&read](int vehicle) {
        QList<qint64> keys;
        for (const RefuellingFacts &refuelling : read.value(vehicle))
            keys << refuelling.key;
        return keys;
    };
    // At most three from before the first day: key 5 of 30 December, then 6 and 100 of the 31st in
    // the order of their keys. 7 and 8 follow from January. Key 4 would be the fourth and is
    // dropped.
    QCOMPARE(keys(1), (QList<qint64>{5, 6, 100, 7, 8}));
    QCOMPARE(keys(2), (QList<qint64>{12, 13, 14, 15, 16}));
    // The oldest one kept for vehicle 2 is key 12, of 29 December.
    QCOMPARE(read.value(2).first().date, from.addDays(-3));
}

// The window's lists sort texts in Hungarian order and numbers by value; "Rendben"
// takes the chosen flag off the list; a double click asks for the card.
void TestOverview::windowSortsAndMarks()
{
    // In Hungarian order Á sorts with A, so this vehicle belongs between ABC-123 and BCD-001; by
    // character code it would come after MNO-456.
    m_bed->insert("jarmu", {{"jarmu", 4}, {"rendszam", "ÁRV-212"}, {"kmora", 9000}});
    m_bed->insert("jarmu", {{"jarmu", 5}, {"rendszam", "BCD-001"}, {"kmora", 100000}});
    m_bed->clear("fogyaszt");
    m_bed->insert("fogyaszt", {{"fogyaszt", 7},
                               {"jarmu", 1},
                               {"datum", QDate::currentDate()},
                               {"kmora_nyito", 47000},
                               {"kmora_zaro", 48000},
                               {"liter", 70.0}});
    Tfrm_Attekintes window;
    window.show();
    // Connected before refresh so that the signal cannot be missed. QTRY_COMPARE keeps the event
    // loop running until the lists are rebuilt, and the grids may be read only after that.
    QSignalSpy rebuilt(&window, &Tfrm_Attekintes::rebuilt);
    window.refresh();
    QTRY_COMPARE(rebuilt.size(), 1);
    auto *grid = window.findChild<QTableView *>("grdJarmuvek");
    // Reads through the model that the grid shows, so the texts come in the current sort order.
    const auto column = [grid](int c) {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, c).data().toString();
        return texts;
    };
    QCOMPARE(column(0), QStringList({"ABC-123", "ÁRV-212", "BCD-001", "KRX-904", "MNO-456"}));
    grid->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(column(0), QStringList({"MNO-456", "KRX-904", "BCD-001", "ÁRV-212", "ABC-123"}));
    // Sorted as text, 100 000 would come before 12 000, and 9 000 would be last.
    grid->sortByColumn(3, Qt::AscendingOrder);  // the odometer: blank first, then by value
    QCOMPARE(column(3), QStringList({"", "9 000", "12 000", "48 000", "100 000"}));

    QSignalSpy opened(&window, &Tfrm_Attekintes::openCard);
    // After the sort by odometer, row 1 is ÁRV-212 with its 9 000 km, so the signal has to carry
    // key 4: the clicked row is resolved through the sorting.
    emit grid->doubleClicked(grid->model()->index(1, 0));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 4);

    auto *flags = window.findChild<QTableView *>("grdTankolasok");
    window.tabs()->setCurrentIndex(3);
    // 70 litres exceed the tank of 66. The consumption of 7.0 l/100 km is 8 % above the norm of
    // 6.5 and raises nothing more, so one row is expected.
    QCOMPARE(flags->model()->rowCount(), 1);
    flags->setCurrentIndex(flags->model()->index(0, 0));
    window.findChild<QPushButton *>("btRendben")->click();
    // The list changes some time after the click, so its emptying is waited for.
    QTRY_COMPARE(flags->model()->rowCount(), 0);
    QCOMPARE(m_bed->count("fogyaszt_rendben"), 1);
    // An invalid index, with no row behind it, must not ask for a card, so the count of the signal
    // stays at 1.
    emit flags->doubleClicked(QModelIndex());
    QCOMPARE(opened.size(), 1);
    QVERIFY(m_bed->messages.records.isEmpty());
}

// "Excel..." opens the export dialog on a workbook's name and "HTML..." the HTML
// export of the shown grid; openpyxl and html5lib read the files back.
void TestOverview::listsToExcelAndHtml()
{
    // The type has characters that HTML has to escape; reading the page back shows whether they
    // survive.
    m_bed->insert("jarmu", {{"jarmu", 4}, {"rendszam", "ÁRV-212"}, {"tipus", "Octavia <Combi> & Co"}});
    Tfrm_Attekintes window;
    window.show();
    QSignalSpy rebuilt(&window, &Tfrm_Attekintes::rebuilt);
    window.refresh();
    QTRY_COMPARE(rebuilt.size(), 1);
    window.tabs()->setCurrentIndex(1);
    auto *grid = window.findChild<QTableView *>("grdJarmuvek");
    // Turning the order round tells the two exports apart: the workbook is expected in ascending
    // order of registration, the HTML page in the grid's order.
    grid->sortByColumn(0, Qt::DescendingOrder);

    const QString book = m_bed->filePath("Járművek.xlsx");
    QString preset;
    // Set up before the click, because btExcel opens a modal dialog and click() does not return
    // until it is closed. The callback therefore has to close the dialog itself, through btnBezar.
    WhenModalNamed("frm_Export", [&](QWidget *dialog) {
        auto *name = dialog->findChild<QLineEdit *>("edFilenev");
        preset = name->text();
        name->setText(book);
        dialog->findChild<QCheckBox *>("cbMegnyitas")->setChecked(false);
        dialog->findChild<QPushButton *>("btnExport")->click();
        dialog->findChild<QPushButton *>("btnBezar")->click();
    });
    window.findChild<QPushButton *>("btExcel")->click();
    QVERIFY2(preset.endsWith("Flotta_attekintes.xlsx"), qPrintable(preset));
    // The script prints the sheet as a JSON list of rows, which RunPython hands back for the
    // checks below.
    const QJsonArray sheet =
        RunPython(QStringLiteral("import json, sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "print(json.dumps([[c.value for c in row] for row in ws.iter_rows()]))\n"),
                  {book})
            .toArray();
    QCOMPARE(sheet.size(), 1 + 4);  // the field names, then the vehicles
    QCOMPARE(sheet.at(0).toArray().at(0).toString(), QStringLiteral("Rendszám"));
    QStringList registrations;
    for (int row = 1; row < sheet.size(); ++row)
        registrations << sheet.at(row).toArray().at(0).toString();
    QCOMPARE(registrations, QStringList({"ABC-123", "ÁRV-212", "KRX-904", "MNO-456"}));

    // The shown list through "HTML...", read back by html5lib: its title and rows.
    const QString page = m_bed->filePath("Járművek.htm");
    // Exports the list now shown, then reads the page back as its title and the texts of its
    // cells. The path is the same on each call, so a result has to be taken before the next
    // export.
    const auto htmlExport = [&] {
        WhenModalNamed("frm_HtmlExport", [&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("edMentesHelye")->setText(page);
            dialog->findChild<QCheckBox *>("cbMegnyitas")->setChecked(false);
            dialog->findChild<QPushButton *>("btnOK")->click();
        });
        window.findChild<QPushButton *>("btHtml")->click();
        // The bytes are decoded as windows-1250. With namespaces turned off, the parser's elements
        // are found by the plain names td, tr and head/title.
        return RunPython(
                   QStringLiteral(
                       "import html5lib, json, sys\n"
                       "doc = html5lib.parse(open(sys.argv[1], 'rb'), transport_encoding='windows-1250',\n"
                       "                     namespaceHTMLElements=False)\n"
                       "rows = [[''.join(td.itertext()) for td in tr.iter('td')] for tr in doc.iter('tr')]\n"
                       "print(json.dumps({'title': doc.find('head/title').text, 'rows': rows}))\n"),
                   {page})
            .toObject();
    };
    const QJsonObject read = htmlExport();
    QCOMPARE(read.value("title").toString(), QStringLiteral("Járművek"));
    QList<QStringList> cells;
    for (const QJsonValue &row : read.value("rows").toArray())
        cells << row.toVariant().toStringList();
    // At least the heading and four vehicles; the page may have further rows.
    QVERIFY(cells.size() >= 1 + 4);
    QCOMPARE(cells.at(0).at(0), QStringLiteral("Rendszám"));
    // In the grid's order, as it shows them.
    QCOMPARE(cells.at(1).at(0), QStringLiteral("MNO-456"));
    // In descending order ABC-123 comes last and ÁRV-212 just before it, so row 3 holds the type
    // with the escaped characters. The odometer in row 4 has the blank between the thousands, as
    // on the screen.
    QCOMPARE(cells.at(4).at(0), QStringLiteral("ABC-123"));
    QCOMPARE(cells.at(3).at(1), QStringLiteral("Octavia <Combi> & Co"));
    QCOMPARE(cells.at(4).at(3), QStringLiteral("48 000"));

    // The costs tab gives the list last stood on: the months under the chart.
    window.tabs()->setCurrentIndex(2);
    auto *months = window.findChild<QTableView *>("grdHonapok");
    // Setting a current row makes this the list last stood on, and the HTML export follows it.
    months->setCurrentIndex(months->model()->index(11, 0));
    const QJsonArray monthRows = htmlExport().value("rows").toArray();
    QVERIFY(monthRows.size() >= 1 + 12);
    QCOMPARE(monthRows.at(0).toArray().at(0).toString(), QStringLiteral("Hónap"));
    // Row 0 is the heading, so row 12 is the twelfth month, the current one.
    QCOMPARE(monthRows.at(12).toArray().at(0).toString(), QDate::currentDate().toString("yyyy.MM"));
    QVERIFY(m_bed->messages.records.isEmpty());
}

// The window tests need a QApplication, which QTEST_MAIN creates before it runs the class.
QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
