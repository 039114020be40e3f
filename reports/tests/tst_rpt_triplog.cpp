/*
 * Lays out four trip-log reports (travel order, settlement, by driver, monthly) over a small
 * database filled for each test, and compares the texts, fonts and positions on the resulting
 * pages with expected values. Before each test function and data row, init() creates a fresh bed,
 * two vehicles, their fuels and norms, the drivers and six trips. A test then calls layout() with
 * a report number, a vehicle key or -1 for both vehicles, and a period, and looks up page items by
 * name. Tests that need other trips add them through trip() or empty the trip table first. Since
 * the expected numbers are worked out from the data in init(), a change there reaches nearly all
 * the tests.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "rpt_Utnyilv.h"
#include "rpt_Utnyilv2.h"
#include "rpt_Utnyilv3.h"
#include "rpt_UtnyilvHavi.h"

#include <QSqlField>
#include <QtTest>

#include <memory>

namespace {

// The values travel through the test tables as int, because a data row has to stream exactly the
// type its column was declared with; hence the int(...) casts in the _data functions. layout()
// turns the number back into a report.
enum Report { TravelOrder, Settlement, ByDriver, Monthly };

// Departure and arrival readings of trips, 0 for none.
using Readings = QList<QPair<int, int>>;

// Both ends of the period are inclusive, and init() places trips on exactly these days and one day
// outside them. The period also touches two calendar months, which gives the Suzuki two groups in
// the monthly report. The header test expects these dates as printed text.
const QDate From(2024, 1, 5);
const QDate To(2024, 2, 10);

}  // namespace

// The three trip-log reports.
class TestRptTripLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test function, while init() and cleanup() run around each
    // function and each data row.
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by name: header_data() is run first and header() is then
    // called once per row. Renaming one without the other breaks the pair.
    void header_data();
    void header();
    void emptyPeriodPrintsHeader_data();
    void emptyPeriodPrintsHeader();
    void tripsGroupedPerVehicleInDateOrder_data();
    void tripsGroupedPerVehicleInDateOrder();
    void travelOrderVehicleBlock();
    void travelOrderRowsAndTotals();
    void settlementVehicleBlock();
    void settlementRowsAndTotals();
    void vehicleFilter_data();
    void vehicleFilter();
    void longTripInDisplayFormat_data();
    void longTripInDisplayFormat();
    void byDriverGroupsAndCounts();
    void byDriverRows();
    void byDriverOfOneVehicle();
    void driversOfTheSameNameStayApart();
    void ownerAddressLine_data();
    void ownerAddressLine();
    void monthlyGroupsPerVehicleAndMonth();
    void monthlyRowsAndTotals();
    void monthlyOpeningAndClosing_data();
    void monthlyOpeningAndClosing();

private:
    // The default period is the one the trips of init() are arranged around; tests with trips in
    // other months pass their own dates.
    LaidOutReport layout(int report, int vehicle, const QDate &from = From, const QDate &to = To) const;
    // Adds one trip from a fixed start address. It sets neither odometer readings nor the private
    // flag, so tests about those insert their rows directly.
    void trip(int vehicle, const QDate &date, const QString &to, int km, int driver);

    // The data helper is built on the bed and therefore has to go before it. Declaring the bed
    // first gives that order on destruction too, as members are destroyed in reverse.
    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<ReportTestData> m_data;
    // Keys of the rows init() created, valid only for the current test because the next one starts
    // with a new bed. They are 0 until init() has run.
    int m_opel = 0;
    int m_suzuki = 0;
    int m_abraham = 0;
    int m_zsoldos = 0;
};

// Builds the whole data set anew, so a test may clear tables or add trips without affecting the
// next one. The bed must exist and be valid before the helper is created on it, and the vehicles
// and employees must exist before the updates and trips that use their keys.
void TestRptTripLog::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failed check in init() makes Qt Test skip the test function, so the tests themselves don't
    // check the bed again.
    QVERIFY(m_bed->isValid());
    m_data = std::make_unique<ReportTestData>(*m_bed);
    ReportTestData &data = *m_data;
    data.addFleet();
    data.setOwner("Kovács és Társa Kft.", "1111", "Budapest", "Fő utca 1.", "06 1 234 5678", "12345678241");
    m_opel = data.opel;
    m_suzuki = data.suzuki;
    // Kiss Zoltán is assigned to the Opel but drives none of the trips. He therefore shows up in
    // the vehicle block of the travel order and not among the groups of the by-driver report,
    // which follow the driver stored with each trip.
    const int kiss = data.addNamed("dolgozo", "dolgozo_nev", "Kiss Zoltán",
                                   {{"lakcim", "9021 Győr, Fő út 2."}, {"szulhely", "Pápa"},
                                    {"anya", "Nagy Ilona"}, {"adoazon", "8123456789"}});
    m_abraham = data.addNamed("dolgozo", "dolgozo_nev", "Ábrahám Éva");
    m_zsoldos = data.addNamed("dolgozo", "dolgozo_nev", "Zsoldos Péter");
    // The two prices differ, as do the consumption norms set below, so a row calculated with the
    // other vehicle's figures would show a wrong cost.
    const int petrol = data.addNamed("benzin", "benzin_nev", "Benzin 95 Teszt", {{"ear", 600}});
    const int diesel = data.addNamed("benzin", "benzin_nev", "Dízel Teszt", {{"ear", 500}});
    // Opel: 8 litres per 100 km at 600, 10 tax-free and 4 taxable per km; its employee is
    // Kiss Zoltán. Suzuki: 5,5 litres at 500, 12 and nothing per km; no employee.
    Database::Exec(Database::Default(),
                   "UPDATE jarmu SET dolgozo = :d, benzin = :b, fogynormal = 8, ktgnorma1ft = 10, ktgnorma2ft = 4 "
                   "WHERE jarmu = :j;",
                   {{"d", kiss}, {"b", petrol}, {"j", m_opel}});
    Database::Exec(Database::Default(),
                   "UPDATE jarmu SET benzin = :b, fogynormal = 5.5, ktgnorma1ft = 12, ktgnorma2ft = 0 "
                   "WHERE jarmu = :j;",
                   {{"b", diesel}, {"j", m_suzuki}});

    // Entered out of order: the vehicles alternate and a later date comes first.
    trip(m_opel, QDate(2024, 1, 10), "Győr", 120, m_abraham);
    // Within the period the Opel has 170 + 120 = 290 km and the Suzuki 50 + 30 = 80 km. By driver,
    // Ábrahám Éva has 120 + 170 + 30 = 320 km in three trips and Zsoldos Péter 50 km in one.
    trip(m_suzuki, QDate(2024, 1, 12), "Vác", 50, m_zsoldos);
    trip(m_opel, QDate(2024, 1, 5), "Szeged", 170, m_abraham);    // the first day counts
    trip(m_suzuki, QDate(2024, 2, 10), "Eger", 30, m_abraham);    // the last day counts
    // The distances outside the period, 999 here and 888 below, are large enough to show up in any
    // row list or total they leak into.
    trip(m_opel, QDate(2024, 2, 11), "Pécs", 999, m_zsoldos);     // after the period
    trip(m_suzuki, QDate(2024, 1, 4), "Sopron", 888, m_abraham);  // before it
}

// Releases in the reverse order of creation: the helper was constructed from the bed, so the bed
// has to outlive it.
void TestRptTripLog::cleanup()
{
    m_data.reset();
    m_bed.reset();
}

void TestRptTripLog::trip(int vehicle, const QDate &date, const QString &to, int km, int driver)
{
    // Customer and street are derived from the arguments, so the cells of one row can be
    // recognised: the 170 km trip to Szeged gets "Ügyfél Szeged" and "Piac tér 170". A test can
    // thus tell whether texts belong to the same trip.
    m_data->add("utnyilv", {{"jarmu", vehicle}, {"datum", date}, {"kihez", "Ügyfél " + to},
                            {"honnan_varos", "Budapest"}, {"honnan_cim", "Fő utca 1."}, {"hova_varos", to},
                            {"hova_cim", "Piac tér " + QString::number(km)}, {"km", km}, {"dolgozo", driver}});
}

// Creates the chosen report on the default database and lays out its definition. The report object
// is a temporary that lives until the end of the return statement, so it still exists while
// LayOut() works; the laid-out result is returned by value.
LaidOutReport TestRptTripLog::layout(int report, int vehicle, const QDate &from, const QDate &to) const
{
    QSqlDatabase db = Database::Default();
    switch (report) {
    case TravelOrder:
        return LayOut(TqrUtnyilv(db, vehicle, from, to).definition());
    case Settlement:
        return LayOut(TqrUtnyilv2(db, vehicle, from, to).definition());
    case Monthly:
        return LayOut(TqrUtnyilvHavi(db, vehicle, from, to).definition());
    // ByDriver is handled here together with any number not listed above. A report added to the
    // enum needs its own case, or its tests would silently lay out the by-driver report.
    default:
        return LayOut(TqrUtnyilv3(db, vehicle, from, to).definition());
    }
}

void TestRptTripLog::header_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("subheading");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("owner");
    // One flag for each owner line, in the same order. The travel order prints the tax number as
    // its last line in bold, so its flags end in true, unlike those of the other reports.
    QTest::addColumn<QList<bool>>("ownerBold");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QStringList>("captions");  // on every page
    QTest::addColumn<int>("pages");
    // One total for each of the two drivers; the list constructor with a count repeats the text.
    const QStringList twoTotals(2, "Összesen");
    // Per vehicle: the totals, the business and private km and what is settled.
    QStringList settled;
    // Two vehicles with four captions each give eight expected captions, in the order they are
    // printed.
    for (int group = 0; group < 2; ++group)
        settled << "Összesen"
                << "ebből üzleti"
                << "ebből magán"
                << "Elszámolható (üzemanyag + adómentes költség)";
    QTest::newRow("travel order")
        << int(TravelOrder) << "Kiküldetési rendelvény" << QStringList{} << "Útnyilvántartás"
        << "QrUtnyilv" << QStringList{"Kovács és Társa Kft.", "1111, Budapest", "Fő utca 1.", "12345678241"}
        << QList<bool>{true, false, false, true}
        << QStringList{"Dátum", "Kihez", "Honnan", "Cím", "Hová", "Cím", "Km", "Liter", "Költség"} << false
        << settled << 1;
    QTest::newRow("settlement") << int(Settlement) << "Kiküldetési rendelvény" << QStringList{"Elszámolás"}
                                << "Útnyilvántartás"
                                << "QrUtnyilv2" << ReportTestData::OwnerLines()
                                << QList<bool>{true, false, false, false}
                                << QStringList{"Dátum", "Kihez",   "Honnan",    "Hová",      "Km",
                                               "Liter", "Költség", "Adómentes", "Adóköteles"}
                                << false << settled << 1;
    QTest::newRow("by driver") << int(ByDriver) << "Útnyilvántartás dolgozónként" << QStringList{}
                               << "Útnyilvántartás dolgozónként"
                               << "QrUtnyilv3"
                               << QStringList{"Kovács és Társa Kft.", "1111 Budapest, Fő utca 1.",
                                              "06 1 234 5678"}
                               << QList<bool>{true, false, false}
                               << QStringList{"Dátum", "Rendszám", "Kihez", "Honnan", "Hová", "Km"} << true
                               << twoTotals << 1;
    // Per vehicle and month: the Opel's January, the Suzuki's January and February.
    QStringList monthTotals;
    // Three groups with three captions each give nine captions. They don't all have to be on the
    // first page, which is why they are compared over the whole report.
    for (int group = 0; group < 3; ++group)
        monthTotals << "Összesen"
                    << "ebből üzleti"
                    << "ebből magán";
    QTest::newRow("monthly") << int(Monthly) << "Útnyilvántartás havi" << QStringList{}
                             << "Útnyilvántartás havi"
                             << "QrUtnyilvHavi" << ReportTestData::OwnerLines()
                             << QList<bool>{true, false, false, false}
                             << QStringList{"Dátum",          "Az út célja",    "Honnan",  "Hová",     "Km",
                                            "Km.óra indulás", "Km.óra érkezés", "Magánút", "Gk.vezető"}
                             << true << monthTotals << 2;
}

// Checks what surrounds the rows: page count, paper size, headings, owner block, column headings,
// footer texts and group captions. Apart from the captions and the page count, only the first page
// is examined.
void TestRptTripLog::header()
{
    QFETCH(int, report);
    QFETCH(QString, heading);
    QFETCH(QStringList, subheading);
    QFETCH(QString, title);
    QFETCH(QString, identifier);
    QFETCH(QStringList, owner);
    QFETCH(QList<bool>, ownerBold);
    QFETCH(QStringList, columns);
    QFETCH(bool, landscape);
    QFETCH(QStringList, captions);
    QFETCH(int, pages);
    // With -1 the trips of both vehicles are included; a vehicle key would limit the report to
    // that one. The result is kept in a variable because page below is a reference into it.
    const LaidOutReport out = layout(report, -1);
    QCOMPARE(out.pages.size(), pages);
    QCOMPARE(out.title, title);
    // Page size in millimetres: A4, with the sides exchanged for landscape.
    QCOMPARE(out.paperSize, landscape ? QSizeF(297, 210) : QSizeF(210, 297));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{heading});
    QCOMPARE(Texts(page, "subheading"), subheading);
    // Runs only for a report with a subheading, which must lie between the heading and the period
    // line. The 0.001 allows for rounding when edges that touch are compared as floating-point
    // numbers.
    for (const PageItem &item : page.named("subheading")) {
        QVERIFY(item.bold);
        QVERIFY(item.rect.top() >= page.named("heading").first().rect.bottom() - 0.001);
        QVERIFY(item.rect.bottom() <= page.named("period").first().rect.top() + 0.001);
    }
    QCOMPARE(Texts(page, "period"), QStringList{"2024.01.05 - 2024.02.10 között"});
    QCOMPARE(Texts(page, "owner"), owner);
    // Collected in page order so that the style of each line is checked together with its position
    // in the block.
    QList<bool> bold;
    for (const PageItem &item : page.named("owner"))
        bold.append(item.bold);
    QCOMPARE(bold, ownerBold);
    QCOMPARE(Texts(page, "column"), columns);
    // The column headings stand under the owner block and the period line.
    const PageItem firstColumn = page.named("column").first();
    // Taking first() or last() of an empty list is not allowed. The comparisons of the period,
    // owner and column texts above leave the test on a mismatch, so the lists are known to be
    // filled here.
    QVERIFY(firstColumn.rect.top() >= page.named("owner").last().rect.bottom() - 0.001);
    QVERIFY(firstColumn.rect.top() >= page.named("period").first().rect.bottom() - 0.001);
    QCOMPARE(Texts(page, "title"), QStringList{title});
    QCOMPARE(Texts(page, "identifier"), QStringList{identifier});
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});
    // Totals per group only.
    QCOMPARE(AllTexts(out, "caption"), captions);
}

void TestRptTripLog::emptyPeriodPrintsHeader_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("total");  // of the group the trip is in
    QTest::newRow("travel order") << int(TravelOrder) << "1 330";
    QTest::newRow("settlement") << int(Settlement) << "1 330";
    QTest::newRow("by driver") << int(ByDriver) << "1 300";
    QTest::newRow("monthly") << int(Monthly) << "";
}

// The Opel has trips, but none in March 2023, so the report has no rows. It must still give
// exactly one page with heading, period, owner and page number, and print neither a kilometre cell
// nor a group caption.
void TestRptTripLog::emptyPeriodPrintsHeader()
{
    QFETCH(int, report);
    const LaidOutReport out = layout(report, m_opel, QDate(2023, 3, 1), QDate(2023, 3, 31));
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QVERIFY(!Texts(page, "heading").isEmpty());
    QCOMPARE(Texts(page, "period"), QStringList{"2023.03.01 - 2023.03.31 között"});
    QCOMPARE(Texts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(Texts(page, "km"), QStringList{});
    QCOMPARE(Texts(page, "caption"), QStringList{});
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});
}

void TestRptTripLog::tripsGroupedPerVehicleInDateOrder_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("travel order") << int(TravelOrder);
    QTest::newRow("settlement") << int(Settlement);
}

// Trips entered for the vehicles in turn still print one group per vehicle, each in
// the order of the trips' dates.
void TestRptTripLog::tripsGroupedPerVehicleInDateOrder()
{
    QFETCH(int, report);
    const ReportPage page = layout(report, -1).pages.first();
    // The parentheses around the list are needed: the preprocessor doesn't treat braces as
    // grouping, so the comma between the elements would otherwise split the macro argument. A list
    // with one element does without them.
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ABC-123", "XYZ-987"}));
    QCOMPARE(page.named("logo").size(), 2);
    QCOMPARE(Texts(page, "marka_nev"), (QStringList{"Opel Teszt", "Suzuki Teszt"}));
    // The Opel's trip of 10 January was entered before that of 5 January, so this order comes from
    // sorting by date within the vehicle. The trips of 4 January and 11 February must be missing.
    QCOMPARE(Texts(page, "datum"), (QStringList{"2024.01.05", "2024.01.10", "2024.01.12", "2024.02.10"}));
    QCOMPARE(Texts(page, "hova_varos"), (QStringList{"Szeged", "Győr", "Vác", "Eger"}));
    QCOMPARE(Texts(page, "group_km"), (QStringList{"290", "80"}));
    // Texts in page order show that the Opel's total closes its group before the Suzuki's begins.
    // indexOf() returns -1 for a missing text, which would also count as smaller; the comparison
    // of the totals above has already shown that 290 is printed.
    const QStringList texts = page.texts();
    QVERIFY(texts.indexOf("290") < texts.indexOf("XYZ-987"));
}

void TestRptTripLog::travelOrderVehicleBlock()
{
    const ReportPage page = layout(TravelOrder, -1).pages.first();
    // Each label comes with the values expected beside it, the Opel's first and the Suzuki's
    // second, since the block is printed once per vehicle.
    const QList<QPair<QString, QStringList>> pairs = {
        {"Dolgozó", {"Kiss Zoltán", ""}},
        {"Lakcím", {"9021 Győr, Fő út 2.", ""}},
        {"Született", {"Pápa", ""}},
        {"Anyja neve", {"Nagy Ilona", ""}},
        {"Adóazonosító", {"8123456789", ""}},
        {"üzemanyag típusa", {"Benzin 95 Teszt", "Dízel Teszt"}},
        {"Fogyasztási norma (liter/100km)", {"8,0", "5,5"}},
        {"üzemanyag ára", {"600,00", "500,00"}},
    };
    const QList<PageItem> plates = page.named("rendszam");
    for (const auto &[label, values] : pairs) {
        QStringList found;
        for (const PageItem &item : page.items) {
            // Both the name and the text must match, so a value that happens to read like a label
            // is not taken for one.
            if (item.name != "label" || item.text != label)
                continue;
            QVERIFY(item.italic);
            // The value stands right of its label on the same line.
            for (const PageItem &value : page.items) {
                // A value belongs to the label if it has the same top edge and begins at most 5
                // units after the label's right edge. Without that upper limit, the values of
                // labels further right on the same line would be collected too.
                if (value.kind == PageItem::Text && value.name != "label"
                    && qAbs(value.rect.top() - item.rect.top()) < 0.01 && value.rect.left() >= item.rect.right() - 0.001
                    && value.rect.left() < item.rect.right() + 5)
                    found.append(value.text);
            }
        }
        QCOMPARE(found, values);
    }
    // The employee stands at the right of the brand, the fuel under the brand and plate.
    const PageItem *employee = page.find("Kiss Zoltán");
    QVERIFY(employee->rect.left() > page.named("marka_nev").first().rect.right() - 0.001);
    const PageItem *fuel = page.find("Benzin 95 Teszt");
    QVERIFY(fuel->rect.top() >= plates.first().rect.bottom() - 0.001);
}

void TestRptTripLog::travelOrderRowsAndTotals()
{
    const ReportPage page = layout(TravelOrder, -1).pages.first();
    QCOMPARE(Texts(page, "kihez"), (QStringList{"Ügyfél Szeged", "Ügyfél Győr", "Ügyfél Vác", "Ügyfél Eger"}));
    QCOMPARE(Texts(page, "honnan_varos"), QStringList(4, "Budapest"));
    QCOMPARE(Texts(page, "honnan_cim"), QStringList(4, "Fő utca 1."));
    QCOMPARE(Texts(page, "hova_cim"), (QStringList{"Piac tér 170", "Piac tér 120", "Piac tér 50", "Piac tér 30"}));
    QCOMPARE(Texts(page, "km"), (QStringList{"170", "120", "50", "30"}));
    // km × norm / 100 litres and km × norm × unit price / 100 forints.
    QCOMPARE(Texts(page, "liter"), (QStringList{"13,60", "9,60", "2,75", "1,65"}));
    // For the first trip 170 × 8 / 100 = 13,60 litres, and at 600 per litre 8 160. For the third
    // 50 × 5,5 / 100 = 2,75 litres, and at 500 per litre 1 375.
    QCOMPARE(Texts(page, "koltseg"), (QStringList{"8 160", "5 760", "1 375", "825"}));
    QCOMPARE(Texts(page, "group_km"), (QStringList{"290", "80"}));
    // Sums of the rows above: 13,60 + 9,60 = 23,20 and 2,75 + 1,65 = 4,40 litres, then 8 160 + 5
    // 760 = 13 920 and 1 375 + 825 = 2 200.
    QCOMPARE(Texts(page, "group_liter"), (QStringList{"23,20", "4,40"}));
    QCOMPARE(Texts(page, "group_koltseg"), (QStringList{"13 920", "2 200"}));
    for (const char *name : {"group_km", "group_liter", "group_koltseg"})
        QVERIFY(page.named(name).first().bold);
    for (const char *name : {"km", "liter", "koltseg"})
        QVERIFY(page.named(name).first().align & Qt::AlignRight);
    // The totals belong to the vehicles; no grand total over both of them is expected.
    QCOMPARE(page.named("summary_km").size(), 0);
}

// Only the Opel is laid out, so each label is looked up once and has a single value. The norm is
// expected as "8" here, while the travel order prints it as "8,0".
void TestRptTripLog::settlementVehicleBlock()
{
    const ReportPage page = layout(Settlement, m_opel).pages.first();
    const QList<QPair<QString, QString>> pairs = {
        {"Fogyasztási norma (liter/100km)", "8"}, {"Adómentes költség /km", "10"},
        {"Adóköteles költség /km", "4"},          {"üzemanyag típusa", "Benzin 95 Teszt"},
        {"üzemanyag ára", "600,00"}};
    for (const auto &[label, value] : pairs) {
        const PageItem *labelItem = page.find(label);
        QVERIFY2(labelItem, qPrintable(label));
        QCOMPARE(labelItem->name, QString("label"));
        QStringList beside;
        for (const PageItem &item : page.items) {
            // There is no limit on the distance here, so any text that isn't a label and lies
            // right of the label on its line is collected. The comparison below therefore also
            // requires the value to be the only one on that line.
            if (item.kind == PageItem::Text && item.name != "label" && qAbs(item.rect.top() - labelItem->rect.top()) < 0.01
                && item.rect.left() >= labelItem->rect.right() - 0.001)
                beside.append(item.text);
        }
        QCOMPARE(beside, QStringList{value});
    }
}

void TestRptTripLog::settlementRowsAndTotals()
{
    const ReportPage page = layout(Settlement, -1).pages.first();
    QCOMPARE(Texts(page, "km"), (QStringList{"170", "120", "50", "30"}));
    QCOMPARE(Texts(page, "liter"), (QStringList{"13,60", "9,60", "2,75", "1,65"}));
    QCOMPARE(Texts(page, "koltseg"), (QStringList{"8 160", "5 760", "1 375", "825"}));
    // km × tax-free and km × taxable amount per km.
    QCOMPARE(Texts(page, "adomentes"), (QStringList{"1 700", "1 200", "600", "360"}));
    // The Opel's rate is 4 per km: 170 × 4 = 680 and 120 × 4 = 480, together 1 160. The Suzuki's
    // rate is 0, and its cells and total are expected to show "0".
    QCOMPARE(Texts(page, "adokoteles"), (QStringList{"680", "480", "0", "0"}));
    QCOMPARE(Texts(page, "group_km"), (QStringList{"290", "80"}));
    QCOMPARE(Texts(page, "group_liter"), (QStringList{"23,20", "4,40"}));
    QCOMPARE(Texts(page, "group_koltseg"), (QStringList{"13 920", "2 200"}));
    // For the Opel 1 700 + 1 200 = 2 900 at 10 per km, for the Suzuki 600 + 360 = 960 at 12 per
    // km.
    QCOMPARE(Texts(page, "group_adomentes"), (QStringList{"2 900", "960"}));
    QCOMPARE(Texts(page, "group_adokoteles"), (QStringList{"1 160", "0"}));
    for (const char *name : {"group_km", "group_liter", "group_koltseg", "group_adomentes", "group_adokoteles"})
        QVERIFY2(page.named(name).first().bold, name);
    // Street addresses on a second line under the towns.
    // (by name: a narrow "Kihez" column wraps "Ügyfél Szeged" onto a line "Szeged")
    const QList<PageItem> towns = page.named("hova_varos");
    // Both lists stay in variables because the pointers below refer to their elements and would be
    // left dangling if the lists were temporaries.
    const QList<PageItem> streets = page.named("hova_cim");
    QVERIFY(!towns.isEmpty() && !streets.isEmpty());
    const PageItem *town = &towns.first();
    const PageItem *street = &streets.first();
    QCOMPARE(town->text, QString("Szeged"));
    QCOMPARE(street->text, QString("Piac tér 170"));
    QVERIFY(street->rect.top() >= town->rect.bottom() - 0.001);
    QVERIFY(qAbs(street->rect.left() - town->rect.left()) < 0.01);
    QVERIFY(page.named("honnan_cim").first().rect.top() >= page.named("honnan_varos").first().rect.bottom() - 0.001);
}

void TestRptTripLog::vehicleFilter_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QStringList>("kilometres");
    QTest::addColumn<QStringList>("totals");
    QTest::newRow("travel order") << int(TravelOrder) << QStringList{"50", "30"} << QStringList{"80"};
    QTest::newRow("settlement") << int(Settlement) << QStringList{"50", "30"} << QStringList{"80"};
    // The groups are drivers here, sorted by name: Ábrahám Éva with 30 km comes before Zsoldos
    // Péter with 50, although his trip is the earlier one. The rows of the other reports follow
    // the dates.
    QTest::newRow("by driver") << int(ByDriver) << QStringList{"30", "50"} << QStringList{"30", "50"};
    // January and February apart.
    QTest::newRow("monthly") << int(Monthly) << QStringList{"50", "30"} << QStringList{"50", "30"};
}

void TestRptTripLog::vehicleFilter()
{
    QFETCH(int, report);
    QFETCH(QStringList, kilometres);
    QFETCH(QStringList, totals);
    // The page is copied out of the temporary report; a plain reference into its page list would
    // be invalid after this statement.
    const ReportPage page = layout(report, m_suzuki).pages.first();
    QCOMPARE(Texts(page, "km"), kilometres);
    QCOMPARE(Texts(page, "group_km"), totals);
}

void TestRptTripLog::longTripInDisplayFormat_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("total");  // of the group the trip is in
    // The extra 1 250 km trip falls into a different group depending on the report. The vehicle's
    // total becomes 50 + 30 + 1 250 = 1 330, while Zsoldos Péter's total, like the January total,
    // becomes 50 + 1 250 = 1 300.
    QTest::newRow("travel order") << int(TravelOrder) << "1 330";
    QTest::newRow("settlement") << int(Settlement) << "1 330";
    QTest::newRow("by driver") << int(ByDriver) << "1 300";
    QTest::newRow("monthly") << int(Monthly) << "1 300";
}

// Kilometres print with their thousands apart, as the program shows them everywhere.
void TestRptTripLog::longTripInDisplayFormat()
{
    QFETCH(int, report);
    QFETCH(QString, total);
    // Must be added before the layout, which reads the trips from the database. The date lies
    // inside the default period and in January, as the expected totals require.
    trip(m_suzuki, QDate(2024, 1, 20), "Debrecen", 1250, m_zsoldos);
    const ReportPage page = layout(report, m_suzuki).pages.first();
    // contains() is enough because the other rows and groups are covered by other tests; the
    // message lists the texts found if the check fails.
    QVERIFY2(Texts(page, "km").contains("1 250"), qPrintable(Texts(page, "km").join('|')));
    QVERIFY2(Texts(page, "group_km").contains(total), qPrintable(Texts(page, "group_km").join('|')));
}

void TestRptTripLog::byDriverGroupsAndCounts()
{
    const ReportPage page = layout(ByDriver, -1).pages.first();
    // Drivers in Hungarian name order: Á before Z.
    QCOMPARE(Texts(page, "dolgozo_nev"), (QStringList{"Ábrahám Éva", "Zsoldos Péter"}));
    QVERIFY(page.named("dolgozo_nev").first().bold);
    QCOMPARE(page.named("logo").size(), 0);
    QCOMPARE(Texts(page, "group_count"), (QStringList{"3 alkalom", "1 alkalom"}));
    // Ábrahám Éva's total spans both vehicles: 120 + 170 km with the Opel and 30 km with the
    // Suzuki.
    QCOMPARE(Texts(page, "group_km"), (QStringList{"320", "50"}));
    for (const char *name : {"group_count", "group_km"})
        QVERIFY(page.named(name).first().bold);
    const QStringList texts = page.texts();
    QVERIFY(texts.indexOf("3 alkalom") < texts.indexOf("Zsoldos Péter"));
}

// Unlike the reports grouped by vehicle, this one doesn't sort by date within a group: Ábrahám
// Éva's trip of 10 January is expected before that of 5 January, because it was entered first.
void TestRptTripLog::byDriverRows()
{
    const ReportPage page = layout(ByDriver, -1).pages.first();
    // Each driver's trips in the order of entry.
    QCOMPARE(Texts(page, "datum"), (QStringList{"2024.01.10", "2024.01.05", "2024.02.10", "2024.01.12"}));
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ABC-123", "ABC-123", "XYZ-987", "XYZ-987"}));
    QCOMPARE(Texts(page, "kihez"), (QStringList{"Ügyfél Győr", "Ügyfél Szeged", "Ügyfél Eger", "Ügyfél Vác"}));
    QCOMPARE(Texts(page, "km"), (QStringList{"120", "170", "30", "50"}));
    QVERIFY(page.named("km").first().align & Qt::AlignRight);
    // Town and street address side by side under one heading.
    const PageItem *town = page.find("Győr");
    // trip() gave this address to the 120 km trip to Győr, so town and street come from the same
    // row and their positions can be compared.
    const PageItem *street = page.find("Piac tér 120");
    QVERIFY(town && street);
    QVERIFY(qAbs(town->rect.top() - street->rect.top()) < 0.01);
    QVERIFY(street->rect.left() >= town->rect.right() - 0.001);
    // The heading starts no further right than the town, and the next heading, "Km", starts only
    // after the street. Both cells therefore lie under "Hová".
    const PageItem *heading = page.find("Hová");
    QVERIFY(heading->rect.left() <= town->rect.left() + 0.001);
    QVERIFY(page.find("Km")->rect.left() >= street->rect.right() - 0.001);
}

// Zsoldos Péter's only Opel trip is on 11 February, after the period, so his group must disappear
// entirely. Ábrahám Éva keeps two trips with 120 + 170 = 290 km.
void TestRptTripLog::byDriverOfOneVehicle()
{
    const ReportPage page = layout(ByDriver, m_opel).pages.first();
    QCOMPARE(Texts(page, "dolgozo_nev"), QStringList{"Ábrahám Éva"});
    QCOMPARE(Texts(page, "group_count"), QStringList{"2 alkalom"});
    QCOMPARE(Texts(page, "group_km"), QStringList{"290"});
}

// Groups must follow the employee's key and not the name. Grouping by name would merge all three
// trips into one group of 70 km; sorting by name alone could leave the alternating trips split
// into three groups.
void TestRptTripLog::driversOfTheSameNameStayApart()
{
    m_data->add("dolgozo", {{"dolgozo_nev", "Zsoldos Péter"}, {"telefon", "2"}});
    // The row just added has the highest key. The check below makes sure that it really is a
    // second employee and not the one from init().
    const int namesake = Scalar("SELECT MAX(dolgozo) FROM dolgozo;").toInt();
    QVERIFY(namesake > m_zsoldos);
    // Removes the trips of init(), so the counts and kilometres below come from these three trips
    // alone.
    m_bed->clear("utnyilv");
    trip(m_opel, QDate(2024, 1, 20), "Tata", 10, m_zsoldos);
    trip(m_opel, QDate(2024, 1, 21), "Tab", 20, namesake);
    trip(m_opel, QDate(2024, 1, 22), "Pápa", 40, m_zsoldos);
    const ReportPage page = layout(ByDriver, -1).pages.first();
    QCOMPARE(Texts(page, "dolgozo_nev"), QStringList(2, "Zsoldos Péter"));
    const QStringList counts = Texts(page, "group_count");
    const QStringList kilometres = Texts(page, "group_km");
    QCOMPARE(counts.size(), 2);
    // Whichever comes first, each driver's trips stay together.
    const bool firstIsFirst = kilometres.first() == "50";
    // The order of two equal names is left open, so the expected lists follow whichever group was
    // printed first: 10 + 40 = 50 km in two trips, or 20 km in one. Counts and kilometres must
    // still agree with each other.
    QCOMPARE(counts, firstIsFirst ? (QStringList{"2 alkalom", "1 alkalom"}) : (QStringList{"1 alkalom", "2 alkalom"}));
    QCOMPARE(kilometres, firstIsFirst ? (QStringList{"50", "20"}) : (QStringList{"20", "50"}));
}

void TestRptTripLog::ownerAddressLine_data()
{
    QTest::addColumn<QVariant>("postcode");
    QTest::addColumn<QVariant>("town");
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QString>("expected");
    const QVariant null(QMetaType(QMetaType::QString));
    QTest::newRow("all") << QVariant("1111") << QVariant("Budapest") << QVariant("Fő utca 1.")
                         << "1111 Budapest, Fő utca 1.";
    // The separators are fixed: a blank after the postcode and a comma with a blank after the town
    // stay even when the parts are null. That is why the row without a postcode starts with a
    // blank.
    QTest::newRow("all empty") << null << null << null << " , ";
    QTest::newRow("no postcode") << null << QVariant("Győr") << QVariant("Ipar út 5.") << " Győr, Ipar út 5.";
}

// Tests the static function alone, with a record put together by hand, so neither a report nor the
// owner row in the database is involved.
void TestRptTripLog::ownerAddressLine()
{
    QFETCH(QVariant, postcode);
    QFETCH(QVariant, town);
    QFETCH(QVariant, address);
    QFETCH(QString, expected);
    QSqlRecord owner;
    // The fields have to be appended first, since setting a value by name has no effect on a
    // record that lacks the field.
    for (const char *field : {"irsz", "varos", "cim"})
        owner.append(QSqlField(field, QMetaType(QMetaType::QString)));
    owner.setValue("irsz", postcode);
    owner.setValue("varos", town);
    owner.setValue("cim", address);
    QCOMPARE(TqrUtnyilv3::OwnerAddressLine(owner), expected);
}

void TestRptTripLog::monthlyGroupsPerVehicleAndMonth()
{
    // The three groups take up two pages, so the texts are gathered from the whole report and not
    // from the first page only.
    const LaidOutReport out = layout(Monthly, -1);
    // A group is one vehicle in one month. The Suzuki's plate and logo are therefore repeated for
    // February, while the Opel's two January trips share one group.
    QCOMPARE(AllTexts(out, "rendszam"), (QStringList{"ABC-123", "XYZ-987", "XYZ-987"}));
    QCOMPARE(AllTexts(out, "logo").size(), 3);
    QCOMPARE(AllTexts(out, "honap_nev"), (QStringList{"2024. január", "2024. január", "2024. február"}));
    QCOMPARE(AllTexts(out, "datum"), (QStringList{"2024.01.05", "2024.01.10", "2024.01.12", "2024.02.10"}));
    QCOMPARE(AllTexts(out, "dolgozo_nev"),
             (QStringList{"Ábrahám Éva", "Ábrahám Éva", "Zsoldos Péter", "Ábrahám Éva"}));
    QCOMPARE(AllTexts(out, "group_km"), (QStringList{"290", "50", "30"}));
    // Trips without the flag are business trips.
    QCOMPARE(AllTexts(out, "group_uzleti_km"), (QStringList{"290", "50", "30"}));
    QCOMPARE(AllTexts(out, "group_magan_km"), (QStringList{"0", "0", "0"}));
    const QStringList texts = out.texts();
    // The Suzuki's February group must begin after the driver of its January trip has been
    // printed.
    QVERIFY(texts.indexOf("2024. február") > texts.indexOf("Zsoldos Péter"));
}

// A month of business and private trips, one of them without readings, and the first
// days of the next month.
void TestRptTripLog::monthlyRowsAndTotals()
{
    // The trips of init() have no readings and no private flag, so this test starts from an empty
    // trip table.
    m_bed->clear("utnyilv");
    // Date, purpose, km, departure and arrival reading, private flag. The readings run on from
    // trip to trip; the 50 km trip without readings fills the gap between 10 150 and 10 200. Two
    // trips share 5 March, and the rows are expected in the order they are entered here.
    const QList<std::tuple<QDate, QString, int, QVariant, QVariant, QString>> trips = {
        {QDate(2024, 3, 1), "Szerződéskötés a kecskeméti ügyféllel", 120, 10000, 10120, "N"},
        {QDate(2024, 3, 5), "", 30, 10120, 10150, "I"},
        {QDate(2024, 3, 5), "Alkatrész beszerzése", 50, QVariant(), QVariant(), ""},
        {QDate(2024, 3, 20), "Éves leltár a telephelyen", 80, 10200, 10280, "N"},
        {QDate(2024, 4, 2), "", 40, 10280, 10320, "I"},
    };
    // A null that carries the integer type; it replaces the untyped QVariant() of the list when
    // the row is written.
    const QVariant noReading(QMetaType::fromType<int>());
    for (const auto &[date, purpose, km, departure, arrival, own] : trips)
        m_data->add("utnyilv", {{"jarmu", m_opel},
                                {"datum", date},
                                {"cel", purpose},
                                {"honnan_varos", "Budapest"},
                                {"honnan_cim", "Fő utca 1."},
                                {"hova_varos", "Kecskemét"},
                                {"hova_cim", "Izsáki út 10."},
                                {"km", km},
                                {"kmora_indul", departure.isNull() ? noReading : departure},
                                {"kmora_erkez", arrival.isNull() ? noReading : arrival},
                                {"maganut", own},
                                {"dolgozo", m_zsoldos}});
    const ReportPage page = layout(Monthly, m_opel, QDate(2024, 3, 1), QDate(2024, 4, 30)).pages.first();
    QCOMPARE(Texts(page, "honap_nev"), (QStringList{"2024. március", "2024. április"}));
    QCOMPARE(Texts(page, "cel"), (QStringList{"Szerződéskötés a kecskeméti ügyféllel", "",
                                              "Alkatrész beszerzése", "Éves leltár a telephelyen", ""}));
    QCOMPARE(Texts(page, "km"), (QStringList{"120", "30", "50", "80", "40"}));
    QCOMPARE(Texts(page, "kmora_indul"), (QStringList{"10 000", "10 120", "", "10 200", "10 280"}));
    QCOMPARE(Texts(page, "kmora_erkez"), (QStringList{"10 120", "10 150", "", "10 280", "10 320"}));
    QCOMPARE(Texts(page, "magan"), (QStringList{"", "igen", "", "", "igen"}));
    QCOMPARE(Texts(page, "hova_cim"), QStringList(5, "Izsáki út 10."));
    // March opens with the departure of its first trip and closes with the arrival of 20 March.
    // April has a single trip, which supplies both of its readings.
    QCOMPARE(Texts(page, "nyito_kmora"), (QStringList{"10 000", "10 280"}));
    QCOMPARE(Texts(page, "zaro_kmora"), (QStringList{"10 280", "10 320"}));
    // March has 120 + 30 + 50 + 80 = 280 km. Only the 30 km trip marked "I" is private, so 250 km
    // count as business, including the trip without readings. April's single trip is private, so
    // all its 40 km are.
    QCOMPARE(Texts(page, "group_km"), (QStringList{"280", "40"}));
    QCOMPARE(Texts(page, "group_uzleti_km"), (QStringList{"250", "0"}));
    QCOMPARE(Texts(page, "group_magan_km"), (QStringList{"30", "40"}));
    for (const char *name : {"group_km", "group_uzleti_km", "group_magan_km"})
        QVERIFY2(page.named(name).first().bold, name);
    for (const char *name : {"km", "kmora_indul", "kmora_erkez"})
        QVERIFY2(page.named(name).first().align & Qt::AlignRight, name);
    // The street address on a second line under the town.
    QVERIFY(page.named("hova_cim").first().rect.top()
            >= page.named("hova_varos").first().rect.bottom() - 0.001);
}

void TestRptTripLog::monthlyOpeningAndClosing_data()
{
    // Each trip of the month in date order: departure and arrival, 0 for none.
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::newRow("every trip read") << Readings{{5000, 5100}, {5100, 5250}} << "5 000"
                                     << "5 250";
    // The trip without readings is passed over: the opening comes from the second trip's
    // departure, 5 100. In the next row the closing falls back in the same way to the first trip's
    // arrival, 5 100.
    QTest::newRow("first trip without readings") << Readings{{0, 0}, {5100, 5250}} << "5 100"
                                                 << "5 250";
    QTest::newRow("last trip without readings") << Readings{{5000, 5100}, {0, 0}} << "5 000"
                                                << "5 100";
    // Departure and arrival are looked for separately, so a trip may supply the opening reading
    // without supplying a closing one.
    QTest::newRow("only a departure") << Readings{{5000, 0}} << "5 000"
                                      << "";
    QTest::newRow("no readings") << Readings{{0, 0}, {0, 0}} << ""
                                 << "";
}

// The month's opening reading is the first departure read in it, its closing one the
// last arrival read in it; an older trip without readings leaves them blank.
void TestRptTripLog::monthlyOpeningAndClosing()
{
    // The alias is needed for the macro: the comma in QPair<int, int> would split the argument if
    // the type were written out.
    QFETCH(Readings, readings);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    m_bed->clear("utnyilv");
    const QVariant none(QMetaType::fromType<int>());
    // Each trip gets the next day of May, so the order of the readings in the row is also their
    // date order.
    int day = 1;
    for (const auto &[departure, arrival] : readings)
        m_data->add("utnyilv", {{"jarmu", m_suzuki},
                                {"datum", QDate(2024, 5, day++)},
                                {"km", 100},
                                {"kmora_indul", departure ? QVariant(departure) : none},
                                {"kmora_erkez", arrival ? QVariant(arrival) : none}});
    // All vehicles are asked for, but only the Suzuki has trips after the table was cleared. A
    // single plate shows that a vehicle without trips gets no group.
    const ReportPage page = layout(Monthly, -1, QDate(2024, 5, 1), QDate(2024, 5, 31)).pages.first();
    QCOMPARE(Texts(page, "rendszam"), QStringList{"XYZ-987"});
    QCOMPARE(Texts(page, "nyito_kmora"), QStringList{opening});
    QCOMPARE(Texts(page, "zaro_kmora"), QStringList{closing});
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it, as done below.
QTEST_MAIN(TestRptTripLog)
#include "tst_rpt_triplog.moc"
