/*
 * Checks the two reports on what falls due per vehicle: mandatory items and service operations.
 * Neither takes a period; they are asked for one vehicle or, with -1, for the fleet. init() builds
 * a new database for every test run and enters the rows out of order, so that the expected
 * sequences show the sorting done by the report. layout() selects the report by a flag, and the
 * tests compare the page's named texts, fonts and positions with those rows.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "rpt_Kotelezo.h"
#include "rpt_Szerviz.h"

#include <QtTest>

#include <memory>

class TestRptDueItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headers_data();
    void headers();
    void mandatoryItems_data();
    void mandatoryItems();
    void serviceOperations();
    void serviceOfOneVehicle();

private:
    // With service set this lays out the service operations, otherwise the mandatory items.
    LaidOutReport layout(bool service, int vehicle) const;

    std::unique_ptr<TestBed> m_bed;
    int m_opel = 0;
    int m_suzuki = 0;
};

// Sets up two vehicles with items and one without. Due dates and due readings are written out in
// the rows, so the tests do not depend on any calculation from the intervals.
void TestRptDueItems::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData data(*m_bed);
    data.addFleet();
    m_opel = data.opel;
    m_suzuki = data.suzuki;
    QSqlDatabase db = Database::Default();
    // These readings appear in the vehicle headers of the service report, as 123 456 and 5 300.
    Database::Exec(db, "UPDATE jarmu SET kmora = 123456 WHERE jarmu = :j;", {{"j", m_opel}});
    Database::Exec(db, "UPDATE jarmu SET kmora = 5300 WHERE jarmu = :j;", {{"j", m_suzuki}});
    data.addVehicle("NINCS-1", "Opel Teszt", {{"kmora", 10}});  // no items: not in the reports
    const int inspection = data.addNamed("kotelezo", "kotelezo_nev", "Műszaki Teszt", {{"honap", 24}});
    const int insurance = data.addNamed("kotelezo", "kotelezo_nev", "Biztosítás Teszt", {{"honap", 12}});
    const int oil = data.addNamed("muvelet", "muvelet_nev", "Olajcsere Teszt", {{"km", 15000}, {"ido", 12}});
    const int belt = data.addNamed("muvelet", "muvelet_nev", "Vezérlés Teszt", {{"km", 90000}, {"ido", 60}});
    // Has to come before the inserts below, which it would otherwise delete. Rows left in these
    // tables would add lines to the expected lists.
    m_bed->clear("jarmu_kotelezo");
    m_bed->clear("jarmu_muvelet");

    const auto item = [&](int vehicle, int which, const QDate &done, const QDate &due, const QVariant &price) {
        data.add("jarmu_kotelezo", {{"jarmu", vehicle}, {"kotelezo", which}, {"datum", done}, {"dat_lejar", due},
                                    {"ar", price}});
    };
    // Entered in the reverse of the printed order: the Suzuki's item of 2025 first, then the
    // Opel's of June and March 2024.
    item(m_suzuki, inspection, QDate(2023, 1, 10), QDate(2025, 1, 10), 21000.0);
    // The fraction tests rounding down: 48500.4 is printed as 48 500.
    item(m_opel, insurance, QDate(2023, 6, 15), QDate(2024, 6, 15), 48500.4);
    item(m_opel, inspection, QDate(2022, 3, 1), QDate(2024, 3, 1), 25000.0);

    const auto operation = [&](int vehicle, int which, const QDate &done, const QDate &due, int km, int dueKm,
                               const QVariant &price) {
        data.add("jarmu_muvelet", {{"jarmu", vehicle}, {"muvelet", which}, {"datum", done}, {"dat_lejar", due},
                                   {"km", km}, {"km_lejar", dueKm}, {"ar", price}});
    };
    // The later operation is entered first here too, so the report has to swap the Opel's two
    // rows.
    operation(m_opel, belt, QDate(2020, 5, 1), QDate(2025, 5, 1), 40000, 130000, 180000.0);
    operation(m_opel, oil, QDate(2023, 9, 1), QDate(2024, 9, 1), 110000, 125000, 32500.0);
    // A null of type double stands for an unknown price. It must print as an empty text, not as 0.
    operation(m_suzuki, oil, QDate(2023, 2, 1), QDate(2024, 2, 1), 1000, 16000, QVariant(QMetaType(QMetaType::Double)));
}

void TestRptDueItems::cleanup()
{
    m_bed.reset();
}

// The definition is copied out of a temporary report object, which no longer exists when LayOut()
// runs.
LaidOutReport TestRptDueItems::layout(bool service, int vehicle) const
{
    const ReportDefinition def = service ? TqrSzerviz(Database::Default(), vehicle).definition()
                                         : TqrKotelezo(Database::Default(), vehicle).definition();
    return LayOut(def);
}

// Heading and title are separate columns because the service report spells them differently,
// "Szerviz" and "Szervíz".
void TestRptDueItems::headers_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("mandatory items") << false << "Kötelező tételek" << "Kötelező tételek" << "QrJavit"
                                     << QStringList{"Kötelező tétel", "Legutóbb", "Esedékes", "Várható ár"};
    QTest::newRow("service operations") << true << "Szerviz" << "Szervíz" << "QrSzervíz"
                                        << QStringList{"Szervíz tétel", "Legutóbb", "Esedékes", "Km.óra legutóbb",
                                                       "Km.óra esedékes", "Várható ár"};
}

void TestRptDueItems::headers()
{
    QFETCH(bool, service);
    QFETCH(QString, heading);
    QFETCH(QString, title);
    QFETCH(QString, identifier);
    QFETCH(QStringList, columns);
    const LaidOutReport out = layout(service, -1);
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{heading});
    QCOMPARE(Texts(page, "title"), QStringList{title});
    QCOMPARE(Texts(page, "identifier"), QStringList{identifier});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    // These reports have no date range, so no period line may appear.
    QCOMPARE(Texts(page, "period"), QStringList{});
    QCOMPARE(Texts(page, "column"), columns);
    // A vehicle without items is left out; no totals.
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ABC-123", "XYZ-987"}));
    // Two logos for three vehicles: the one without items gets no header either.
    QCOMPARE(page.named("logo").size(), 2);
    QCOMPARE(page.named("caption").size(), 0);
}

// The lists run through the page from top to bottom across vehicles, and entries at the same index
// belong to the same row.
void TestRptDueItems::mandatoryItems_data()
{
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("due");
    QTest::addColumn<QStringList>("prices");
    // The first two entries are the Opel's and the third is the Suzuki's.
    QTest::newRow("all vehicles, each by due date")
        << false << QStringList{"Műszaki Teszt", "Biztosítás Teszt", "Műszaki Teszt"}
        << QStringList{"2022.03.01", "2023.06.15", "2023.01.10"}
        << QStringList{"2024.03.01", "2024.06.15", "2025.01.10"} << QStringList{"25 000", "48 500", "21 000"};
    QTest::newRow("one vehicle") << true << QStringList{"Műszaki Teszt"} << QStringList{"2023.01.10"}
                                 << QStringList{"2025.01.10"} << QStringList{"21 000"};
}

void TestRptDueItems::mandatoryItems()
{
    QFETCH(bool, oneVehicle);
    QFETCH(QStringList, items);
    QFETCH(QStringList, done);
    QFETCH(QStringList, due);
    QFETCH(QStringList, prices);
    const ReportPage page = layout(false, oneVehicle ? m_suzuki : -1).pages.first();
    QCOMPARE(Texts(page, "kotelezo_nev"), items);
    QCOMPARE(Texts(page, "datum"), done);
    QCOMPARE(Texts(page, "dat_lejar"), due);
    QCOMPARE(Texts(page, "ar"), prices);
    for (const PageItem &item : page.named("dat_lejar"))
        QVERIFY(item.bold);
    // The alignment is a set of flags, so the test masks out the horizontal one and leaves the
    // vertical one open.
    for (const PageItem &item : page.named("ar"))
        QVERIFY(!item.bold && (item.align & Qt::AlignRight));
}

// Operations are grouped by vehicle first and sorted by due date within the group. The Suzuki's
// date, 1 February 2024, is the earliest of all and still comes last.
void TestRptDueItems::serviceOperations()
{
    const ReportPage page = layout(true, -1).pages.first();
    // The label is repeated in each vehicle's header, hence twice.
    QCOMPARE(Texts(page, "kmoraLabel"), (QStringList{"Kilométeróra állás jelenleg", "Kilométeróra állás jelenleg"}));
    QVERIFY(page.named("kmoraLabel").first().italic);
    QCOMPARE(Texts(page, "kmora"), (QStringList{"123 456", "5 300"}));
    QVERIFY(page.named("kmora").first().bold);
    QCOMPARE(Texts(page, "muvelet_nev"), (QStringList{"Olajcsere Teszt", "Vezérlés Teszt", "Olajcsere Teszt"}));
    QCOMPARE(Texts(page, "dat_lejar"), (QStringList{"2024.09.01", "2025.05.01", "2024.02.01"}));
    QCOMPARE(Texts(page, "km"), (QStringList{"110 000", "40 000", "1 000"}));
    QCOMPARE(Texts(page, "km_lejar"), (QStringList{"125 000", "130 000", "16 000"}));
    // The empty last entry is the null price from init(); its item is still there and keeps the
    // columns in step.
    QCOMPARE(Texts(page, "ar"), (QStringList{"32 500", "180 000", ""}));
    QVERIFY(page.named("km_lejar").first().bold);
    QVERIFY(!page.named("km").first().bold);
    // The vehicle's reading stands in its group header, above its operations.
    QVERIFY(page.find("5 300")->rect.top() < page.find("16 000")->rect.top());
    // The Suzuki's header must also come below the Opel's last operation, the one due at 130 000.
    // Each of these texts occurs once on the page, so looking them up by text is unambiguous.
    QVERIFY(page.find("5 300")->rect.top() > page.find("130 000")->rect.top());
}

// Filtering by the Opel's key must drop the Suzuki's group with its 16 000 and keep the order by
// due date.
void TestRptDueItems::serviceOfOneVehicle()
{
    const ReportPage page = layout(true, m_opel).pages.first();
    QCOMPARE(Texts(page, "rendszam"), QStringList{"ABC-123"});
    QCOMPARE(Texts(page, "km_lejar"), (QStringList{"125 000", "130 000"}));
}

// QTEST_MAIN supplies main(); the moc file below is needed because the Q_OBJECT class lives in a
// .cpp.
QTEST_MAIN(TestRptDueItems)
#include "tst_rpt_dueitems.moc"
