/*
 * Lays out the service expiry list from four seeded operations on two vehicles and checks the
 * order, number formats, weight, alignment and size of its texts. init() gives each vehicle its
 * current reading and fills jarmu_muvelet; the tests construct the report straight from the
 * database, since it takes neither a vehicle nor a cut-off date. Texts are read per column from
 * the first page, where entry i of every column belongs to row i. All expected lists are thus in
 * due date order, and changing one seeded due date can reorder all of them.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "rpt_SzervizLejar.h"

#include <QtTest>

#include <memory>

// The expiry list of the service operations: every vehicle's operations by due date.
class TestRptSzervizLejar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndFooter();
    void rowsByDueDateOnly();
    void detailFormats_data();
    void detailFormats();
    void smallerDetailText();
    void noOperationsPrintsHeader();
    void previewFromMainMenu();

private:
    // A new database for each test, so clearing the operations in one test leaves the others
    // untouched.
    std::unique_ptr<TestBed> m_bed;
};

void TestRptSzervizLejar::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData data(*m_bed);
    data.addFleet();
    QSqlDatabase db = Database::Default();
    // The current reading belongs to the vehicle, so it is expected again in each row of that
    // vehicle.
    Database::Exec(db, "UPDATE jarmu SET kmora = 123456 WHERE jarmu = :j;", {{"j", data.opel}});
    Database::Exec(db, "UPDATE jarmu SET kmora = 5300 WHERE jarmu = :j;", {{"j", data.suzuki}});
    // The due values further down are written out, not derived from these intervals. For the
    // Opel's oil change they agree, 110 000 + 15 000 = 125 000; the Suzuki's belt is given 6 000
    // on purpose.
    const int oil = data.addNamed("muvelet", "muvelet_nev", "Olajcsere Teszt", {{"km", 15000}, {"ido", 12}});
    const int belt = data.addNamed("muvelet", "muvelet_nev", "Vezérlés Teszt", {{"km", 90000}, {"ido", 60}});
    // The column checks compare complete lists, so no other operations may remain in the table.
    m_bed->clear("jarmu_muvelet");
    // Takes the last service first and the due values after it, for the date as well as for the
    // reading.
    const auto operation = [&](int vehicle, int which, const QDate &done, const QDate &due, int km, int dueKm,
                               const QVariant &price) {
        data.add("jarmu_muvelet", {{"jarmu", vehicle}, {"muvelet", which}, {"datum", done}, {"dat_lejar", due},
                                   {"km", km}, {"km_lejar", dueKm}, {"ar", price}});
    };
    // Entered first but due third, so the expected order can't come from the order of insertion.
    operation(data.opel, belt, QDate(2020, 5, 1), QDate(2025, 5, 1), 40000, 130000, 180000.0);
    operation(data.opel, oil, QDate(2023, 9, 1), QDate(2024, 9, 1), 110000, 125000, 32500.0);
    // A null price, expected to print as an empty text.
    operation(data.suzuki, oil, QDate(2023, 2, 1), QDate(2024, 2, 1), 1000, 16000,
              QVariant(QMetaType(QMetaType::Double)));
    // Due by its reading soon (6 000 km against 5 300 now) but by date late: it stands last.
    operation(data.suzuki, belt, QDate(2025, 1, 1), QDate(2030, 1, 1), 0, 6000, 95000.0);
}

void TestRptSzervizLejar::cleanup()
{
    m_bed.reset();
}

void TestRptSzervizLejar::headerAndFooter()
{
    const LaidOutReport out = LayOut(TqrSzervizLejar(Database::Default()).definition());
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, QString("Szervíz"));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Szerviz lejáratok"});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    QCOMPARE(Texts(page, "period"), QStringList{});
    QCOMPARE(Texts(page, "column"), (QStringList{"Márka", "Rendszám", "Szervíz tétel", "Legutóbb", "Esedékes",
                                                 "Km.óra most", "Km.óra esed.", "Várható ár"}));
    QCOMPARE(Texts(page, "title"), QStringList{"Szervíz"});
    QCOMPARE(Texts(page, "identifier"), QStringList{"QrSzervíz"});
    // One list across all vehicles: no group header, no totals.
    QCOMPARE(page.named("logo").size(), 0);
    QCOMPARE(page.named("caption").size(), 0);
}

void TestRptSzervizLejar::rowsByDueDateOnly()
{
    // By reading the Suzuki's belt would come first, with 6 000 - 5 300 = 700 km to go against 1
    // 544 for the Opel's oil change. It is expected last, because only the date counts.
    const ReportPage page = LayOut(TqrSzervizLejar(Database::Default()).definition()).pages.first();
    QCOMPARE(Texts(page, "dat_lejar"), (QStringList{"2024.02.01", "2024.09.01", "2025.05.01", "2030.01.01"}));
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"XYZ-987", "ABC-123", "ABC-123", "XYZ-987"}));
    QCOMPARE(Texts(page, "marka_nev"), (QStringList{"Suzuki Teszt", "Opel Teszt", "Opel Teszt", "Suzuki Teszt"}));
    QCOMPARE(Texts(page, "muvelet_nev"),
             (QStringList{"Olajcsere Teszt", "Olajcsere Teszt", "Vezérlés Teszt", "Vezérlés Teszt"}));
}

// One data row per column, so a failure names the column concerned. The texts follow the due date
// order, not the order in init().
void TestRptSzervizLejar::detailFormats_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("right");
    QTest::newRow("last done") << "datum" << QStringList{"2023.02.01", "2023.09.01", "2020.05.01", "2025.01.01"}
                               << false << false;
    QTest::newRow("due") << "dat_lejar" << QStringList{"2024.02.01", "2024.09.01", "2025.05.01", "2030.01.01"}
                         << true << false;
    // "5 300" and "123 456" each appear twice, once for every operation of the vehicle.
    QTest::newRow("reading now") << "kmora" << QStringList{"5 300", "123 456", "123 456", "5 300"} << false << true;
    QTest::newRow("reading due") << "km_lejar" << QStringList{"16 000", "125 000", "130 000", "6 000"} << true
                                 << true;
    // The first row is the operation with the null price; its item is still there, only empty.
    QTest::newRow("price") << "ar" << QStringList{"", "32 500", "180 000", "95 000"} << false << true;
}

void TestRptSzervizLejar::detailFormats()
{
    QFETCH(QString, field);
    QFETCH(QStringList, texts);
    QFETCH(bool, bold);
    QFETCH(bool, right);
    const ReportPage page = LayOut(TqrSzervizLejar(Database::Default()).definition()).pages.first();
    // Comparing the texts first also makes sure that the loop below has items to check.
    QCOMPARE(Texts(page, field), texts);
    for (const PageItem &item : page.named(field)) {
        QCOMPARE(item.bold, bold);
        // The conversion is needed because masking the alignment yields flags, not a bool to
        // compare with.
        QCOMPARE(bool(item.align & Qt::AlignRight), right);
    }
}

void TestRptSzervizLejar::smallerDetailText()
{
    // Only the first item of each column is measured, which relies on the rows seeded by init().
    // On failure QVERIFY2 prints the name of the column.
    const ReportPage page = LayOut(TqrSzervizLejar(Database::Default()).definition()).pages.first();
    // The other reports print their details in the standard size.
    for (const char *field : {"marka_nev", "rendszam", "muvelet_nev", "datum", "dat_lejar", "kmora", "km_lejar", "ar"})
        QVERIFY2(page.named(field).first().fontSize < ReportFontSize, field);
}

void TestRptSzervizLejar::noOperationsPrintsHeader()
{
    // Undoes the seeding of init() for this test; the vehicles and the owner stay, so the header
    // can still be filled.
    m_bed->clear("jarmu_muvelet");
    const LaidOutReport out = LayOut(TqrSzervizLejar(Database::Default()).definition());
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(Texts(out.pages.first(), "heading"), QStringList{"Szerviz lejáratok"});
    QCOMPARE(Texts(out.pages.first(), "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(Texts(out.pages.first(), "dat_lejar"), QStringList{});
}

void TestRptSzervizLejar::previewFromMainMenu()
{
    QString shown;
    // Has to be set up before ShowReport(), as the title is compared right after that call
    // returns.
    WhenModalNamed("frm_Preview", [&shown](QWidget *preview) {
        shown = preview->windowTitle();
        preview->close();
    });
    TqrSzervizLejar::ShowReport(false);
    QCOMPARE(shown, QString("Szervíz"));
    // A preview with the right title is not enough: the bed must not have recorded any error on
    // the way either.
    QVERIFY(m_bed->errors.isEmpty());
}

QTEST_MAIN(TestRptSzervizLejar)
#include "tst_rpt_szervizlejar.moc"
