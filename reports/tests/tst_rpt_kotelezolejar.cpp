/*
 * Lays out the expiry list of the vehicles' mandatory items against a database built anew for each
 * test, and compares the printed texts, their order and their formatting. init() seeds four rows
 * over two vehicles, deliberately not in due date order; layout() runs the report for a cut-off
 * date and returns the positioned items, which the tests look up by item name. The expected lists
 * are those four rows sorted by due date, so a change to a seeded row has to be carried into the
 * expectations too. The last test goes through ShowReport() and its modal preview instead of
 * layout().
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "rpt_KotelezoLejar.h"

#include <QtTest>

#include <memory>

class TestRptKotelezoLejar : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, while init() and cleanup() run around each test
    // and each data row.
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndFooter();
    void rows_data();
    void rows();
    void detailFormats();
    void previewFromWarningDate();

private:
    // A null cut-off lists every row; a valid one keeps the rows due on or before that day.
    LaidOutReport layout(const QDate &cutOff);

    std::unique_ptr<TestBed> m_bed;
};

void TestRptKotelezoLejar::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData data(*m_bed);
    data.setOwner("Őszi Fuvar Bt.", "9021", "Győr", "Űrhajós utca 2.", "06 96 111 222");
    // The tests compare complete lists, so the table may hold nothing but the four rows added
    // below.
    m_bed->clear("jarmu_kotelezo");
    data.addBrand("Opel Teszt", 3);
    data.addBrand("Suzuki Teszt", 5);
    // Maps each name to the id its insert returned, so that the rows below can be written with
    // readable names. A name missing from the map would silently give id 0, because that is what
    // QMap::value() returns for an unknown key.
    const QMap<QString, int> items = {
        {"Műszaki Teszt", data.addNamed("kotelezo", "kotelezo_nev", "Műszaki Teszt", {{"honap", 24}})},
        {"Biztosítás Teszt", data.addNamed("kotelezo", "kotelezo_nev", "Biztosítás Teszt", {{"honap", 12}})},
        {"Zöldkártya Teszt", data.addNamed("kotelezo", "kotelezo_nev", "Zöldkártya Teszt", {{"honap", 12}})}};
    const QMap<QString, int> vehicles = {{"ABC-123", data.addVehicle("ABC-123", "Opel Teszt")},
                                         {"XYZ-987", data.addVehicle("XYZ-987", "Suzuki Teszt")}};
    const auto add = [&](const QString &plate, const QString &item, const QDate &done, const QDate &due,
                         const QVariant &price) {
        data.add("jarmu_kotelezo", {{"jarmu", vehicles.value(plate)}, {"kotelezo", items.value(item)},
                                    {"datum", done}, {"dat_lejar", due}, {"ar", price}});
    };
    add("ABC-123", "Műszaki Teszt", QDate(2022, 3, 1), QDate(2024, 3, 1), 25000.0);
    // The fraction is there to show rounding: 48500.4 is expected in print as "48 500".
    add("ABC-123", "Biztosítás Teszt", QDate(2023, 6, 15), QDate(2024, 6, 15), 48500.4);
    // A null price, not a zero: it prints as an empty text, while the 0.0 of the next row prints
    // as "0".
    add("XYZ-987", "Műszaki Teszt", QDate(2023, 1, 10), QDate(2025, 1, 10), QVariant(QMetaType(QMetaType::Double)));
    // Added last but due first, so the list is right only if the report sorts it.
    add("XYZ-987", "Zöldkártya Teszt", QDate(2022, 12, 31), QDate(2023, 12, 31), 0.0);
}

void TestRptKotelezoLejar::cleanup()
{
    m_bed.reset();
}

LaidOutReport TestRptKotelezoLejar::layout(const QDate &cutOff)
{
    // The report object is a temporary that lives until the end of this statement, long enough for
    // LayOut() to finish with its definition.
    return LayOut(TqrKotelezoLejar(Database::Default(), cutOff).definition());
}

void TestRptKotelezoLejar::headerAndFooter()
{
    const LaidOutReport out = layout(QDate());
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, QString("Kötelező tételek"));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Kötelező tételek lejárata"});
    QCOMPARE(Texts(page, "owner"), (QStringList{"Őszi Fuvar Bt.", "9021, Győr", "Űrhajós utca 2.", "06 96 111 222"}));
    QCOMPARE(Texts(page, "period"), QStringList{});
    QCOMPARE(Texts(page, "column"),
             (QStringList{"Márka", "Rendszám", "Kötelező tétel", "Legutóbb", "Esedékes", "Várható ár"}));
    QCOMPARE(Texts(page, "title"), QStringList{"Kötelező tételek"});
    QCOMPARE(Texts(page, "identifier"), QStringList{"QrJavit"});
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});
    // One list across all vehicles: no group header, no totals.
    QCOMPARE(page.named("logo").size(), 0);
    QCOMPARE(page.named("caption").size(), 0);
}

void TestRptKotelezoLejar::rows_data()
{
    QTest::addColumn<QDate>("cutOff");
    QTest::addColumn<QStringList>("due");
    QTest::addColumn<QStringList>("plates");
    QTest::newRow("all, earliest first") << QDate()
                                         << QStringList{"2023.12.31", "2024.03.01", "2024.06.15", "2025.01.10"}
                                         << QStringList{"XYZ-987", "ABC-123", "ABC-123", "XYZ-987"};
    // The cut-off day itself is included: of the four rows those due 2023.12.31 and 2024.03.01
    // stay, while 2024.06.15 and 2025.01.10 drop out.
    QTest::newRow("due on the warning date and expired") << QDate(2024, 3, 1)
                                                         << QStringList{"2023.12.31", "2024.03.01"}
                                                         << QStringList{"XYZ-987", "ABC-123"};
    // One day before the earliest due date nothing is left to list, yet rows() still expects one
    // page with its heading.
    QTest::newRow("a day before the first due date") << QDate(2023, 12, 30) << QStringList{} << QStringList{};
}

void TestRptKotelezoLejar::rows()
{
    QFETCH(QDate, cutOff);
    QFETCH(QStringList, due);
    QFETCH(QStringList, plates);
    const LaidOutReport out = layout(cutOff);
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(Texts(out.pages.first(), "dat_lejar"), due);
    QCOMPARE(Texts(out.pages.first(), "rendszam"), plates);
    QCOMPARE(Texts(out.pages.first(), "heading"), QStringList{"Kötelező tételek lejárata"});
}

void TestRptKotelezoLejar::detailFormats()
{
    // Taken as a copy, because the laid-out report is a temporary that is gone after this
    // statement.
    const ReportPage page = layout(QDate()).pages.first();
    QCOMPARE(Texts(page, "marka_nev"), (QStringList{"Suzuki Teszt", "Opel Teszt", "Opel Teszt", "Suzuki Teszt"}));
    QCOMPARE(Texts(page, "kotelezo_nev"),
             (QStringList{"Zöldkártya Teszt", "Műszaki Teszt", "Biztosítás Teszt", "Műszaki Teszt"}));
    QCOMPARE(Texts(page, "datum"), (QStringList{"2022.12.31", "2022.03.01", "2023.06.15", "2023.01.10"}));
    // In due date order: zero is printed, 48500.4 is rounded, and the null price still yields an
    // item, with empty text.
    QCOMPARE(Texts(page, "ar"), (QStringList{"0", "25 000", "48 500", ""}));
    for (const PageItem &item : page.named("dat_lejar"))
        QVERIFY(item.bold);
    for (const PageItem &item : page.named("datum"))
        QVERIFY(!item.bold);
    for (const PageItem &item : page.named("ar"))
        QVERIFY(item.align & Qt::AlignRight);
}

void TestRptKotelezoLejar::previewFromWarningDate()
{
    bool shown = false;
    // Registered before ShowReport(), since the flag is checked as soon as that call returns. The
    // handler closes the preview itself, as no user is there to do it.
    WhenModalNamed("frm_Preview", [&shown](QWidget *modal) {
        shown = modal->windowTitle() == "Kötelező tételek";
        modal->close();
    });
    TqrKotelezoLejar::ShowReport(false, QDate(2024, 3, 1));
    QVERIFY(shown);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it for
// its meta-object code to be compiled.
QTEST_MAIN(TestRptKotelezoLejar)
#include "tst_rpt_kotelezolejar.moc"
