/*
 * Fills the cost table tmpossz with known rows and checks what the cost summary makes of them:
 * order, grouping by vehicle, bold type and blank amounts. init() sets up two vehicles with
 * fourteen rows, cost() inserts a single row, and layout() renders one vehicle or, given -1, all
 * of them. Tests that need other data change the table first and call layout() afterwards.
 * Headings and totals are rows of the table like the items, so the seeded totals must be kept in
 * step with the seeded items by hand.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "rpt_Osszes.h"

#include <QtTest>

#include <memory>

// The cost summary "Mibe került...", printed from the cost table as it stands.
class TestRptOsszes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void header();
    void vehiclesWithTheirColumnHeadings();
    void rows_data();
    void rows();
    void headingAndTotalRowsBoldZeroAmountsBlank();
    void vehicleWithoutBrandIsLeftOut();
    void emptyTablePrintsHeader();
    void preview();

private:
    // Kinds 0 and 3 are used for headings, 1 and 4 for items, 2 and 5 for totals. Items count
    // their blocks from 1; headings and totals have block 0.
    void cost(int vehicle, int kind, int block, const QString &caption, const QVariant &amount);
    LaidOutReport layout(int vehicle) const;

    std::unique_ptr<TestBed> m_bed;
    // Built on *m_bed, so it is released before it, both in cleanup() and by the reverse order in
    // which members are destroyed.
    std::unique_ptr<ReportTestData> m_data;
    // Vehicle ids, valid only after init() has run, because each new database assigns them afresh.
    int m_opel = 0;
    int m_suzuki = 0;
};

void TestRptOsszes::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    m_data = std::make_unique<ReportTestData>(*m_bed);
    m_data->addFleet();
    m_opel = m_data->opel;
    m_suzuki = m_data->suzuki;
    m_bed->clear("tmpossz");
    // A null amount for the heading rows, which have nothing to show beside their caption.
    const QVariant none(QMetaType(QMetaType::Double));
    // Entered out of order: the report orders by vehicle, kind and block.
    cost(m_suzuki, 3, 0, "Összes költség", none);
    // Ends in .5 to show the rounding of halves: 12400.5 is expected as "12 401".
    cost(m_suzuki, 4, 1, "Tankolás", 12400.5);
    cost(m_suzuki, 5, 0, "Összes költség összesen", 12400.5);
    cost(m_opel, 0, 0, "Idei költségek", none);
    // A zero amount, expected to be left blank in print. It is also entered before block 1 of the
    // same kind, so the block order has to come from the report.
    cost(m_opel, 1, 2, "Javítás", 0.0);
    cost(m_opel, 1, 1, "Tankolás", 24000.4);
    cost(m_opel, 2, 0, "Idei költségek összesen", 24000.4);
    cost(m_opel, 3, 0, "Összes költség", none);
    cost(m_opel, 4, 1, "Tankolás", 1234567.0);
    cost(m_opel, 4, 2, "Javítás", 45000.0);
    // The sum is written out, 1 234 567 + 45 000 = 1 279 567, since the report prints this row and
    // adds up nothing itself.
    cost(m_opel, 5, 0, "Összes költség összesen", 1279567.0);
    cost(m_suzuki, 0, 0, "Idei költségek", none);
    cost(m_suzuki, 1, 1, "Tankolás", 12400.5);
    cost(m_suzuki, 2, 0, "Idei költségek összesen", 12400.5);
}

void TestRptOsszes::cleanup()
{
    // Reverse of the order in init(): the data object was made from the bed and goes first.
    m_data.reset();
    m_bed.reset();
}

void TestRptOsszes::cost(int vehicle, int kind, int block, const QString &caption, const QVariant &amount)
{
    m_data->add("tmpossz", {{"tipus", kind}, {"jarmu", vehicle}, {"blokk", block}, {"cim", caption}, {"ar", amount}});
}

// Pass a vehicle id for that vehicle alone, or -1 for every vehicle in the table.
LaidOutReport TestRptOsszes::layout(int vehicle) const
{
    return LayOut(TqrOsszes(Database::Default(), vehicle).definition());
}

void TestRptOsszes::header()
{
    const LaidOutReport out = layout(-1);
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, QString("Mibe került..."));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Mibe került..."});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    QCOMPARE(Texts(page, "period"), QStringList{});
    QCOMPARE(Texts(page, "title"), QStringList{"Mibe került..."});
    QCOMPARE(Texts(page, "identifier"), QStringList{"QrOsszes"});
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});
    // No totals of the report's own.
    QCOMPARE(page.named("caption").size(), 0);
}

void TestRptOsszes::vehiclesWithTheirColumnHeadings()
{
    const ReportPage page = layout(-1).pages.first();
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ABC-123", "XYZ-987"}));
    QCOMPARE(Texts(page, "marka_nev"), (QStringList{"Opel Teszt", "Suzuki Teszt"}));
    QCOMPARE(page.named("logo").size(), 2);
    // The headings "Tétel" and "ár" stand in each vehicle's header, under its plate.
    QCOMPARE(Texts(page, "column"), (QStringList{"Tétel", "ár", "Tétel", "ár"}));
    // Both lists are in print order, so they pair up by index: plate i owns headings 2i ("Tétel")
    // and 2i + 1 ("ár"), which for the second vehicle are entries 2 and 3.
    const QList<PageItem> headings = page.named("column");
    const QList<PageItem> plates = page.named("rendszam");
    for (int i = 0; i < 2; ++i) {
        QVERIFY(headings.at(2 * i).italic);
        // The small tolerance absorbs floating-point error when the heading starts exactly at the
        // lower edge of the plate.
        QVERIFY(headings.at(2 * i).rect.top() >= plates.at(i).rect.bottom() - 0.001);
        QVERIFY(headings.at(2 * i + 1).align & Qt::AlignRight);
    }
    // 1 279 567 is the last amount of the Opel, so the second pair of headings must stand below
    // the whole first group and not at the top of the page.
    QVERIFY(headings.at(2).rect.top() > page.find("1 279 567")->rect.bottom());
}

void TestRptOsszes::rows_data()
{
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("amounts");
    const QStringList opelCaptions{"Idei költségek", "Tankolás", "Javítás", "Idei költségek összesen",
                                   "Összes költség", "Tankolás", "Javítás", "Összes költség összesen"};
    const QStringList suzukiCaptions{"Idei költségek", "Tankolás", "Idei költségek összesen", "Összes költség",
                                     "Tankolás", "Összes költség összesen"};
    // Five amounts for eight captions: the two headings are null and the first "Javítás" is 0, and
    // none of these three prints an amount.
    const QStringList opelAmounts{"24 000", "24 000", "1 234 567", "45 000", "1 279 567"};
    const QStringList suzukiAmounts{"12 401", "12 401", "12 401", "12 401"};
    QTest::newRow("all vehicles") << false << opelCaptions + suzukiCaptions << opelAmounts + suzukiAmounts;
    // Carries a flag instead of the vehicle id, because QtTest calls the data function before
    // init() has created the vehicles for the row.
    QTest::newRow("one vehicle") << true << suzukiCaptions << suzukiAmounts;
}

void TestRptOsszes::rows()
{
    QFETCH(bool, oneVehicle);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, amounts);
    const ReportPage page = layout(oneVehicle ? m_suzuki : -1).pages.first();
    QCOMPARE(Texts(page, "cim"), captions);
    QCOMPARE(Texts(page, "ar"), amounts);
    for (const PageItem &item : page.named("ar"))
        QVERIFY(item.align & Qt::AlignRight);
}

void TestRptOsszes::headingAndTotalRowsBoldZeroAmountsBlank()
{
    const ReportPage page = layout(m_opel).pages.first();
    QStringList bold;
    QStringList normal;
    // Sorts the captions into two lists by weight, each keeping the order of the page.
    for (const PageItem &item : page.named("cim"))
        (item.bold ? bold : normal).append(item.text);
    QCOMPARE(bold, (QStringList{"Idei költségek", "Idei költségek összesen", "Összes költség",
                                "Összes költség összesen"}));
    QCOMPARE(normal, (QStringList{"Tankolás", "Javítás", "Tankolás", "Javítás"}));
    // Amounts of block 0 in bold; no amount beside a heading or a zero block.
    QCOMPARE(TextsBeside(page, "Idei költségek összesen", "ar"), QStringList{"24 000"});
    QVERIFY(page.find("24 000"));
    // "24 000" is printed twice, so its text alone can't tell the item from the total. The item
    // "Tankolás" stands above the year's "Javítás" row and the total below it, hence the
    // comparison of positions; "1 279 567" occurs once and needs none. The remaining amounts must
    // not be bold.
    for (const PageItem &item : page.named("ar")) {
        const bool total = item.text == "24 000" ? item.rect.top() > page.find("Javítás")->rect.top()
                                                 : item.text == "1 279 567";
        QCOMPARE(item.bold, total);
    }
    QCOMPARE(TextsBeside(page, "Idei költségek", "ar"), QStringList{});
    QCOMPARE(TextsBeside(page, "Összes költség", "ar"), QStringList{});
    // The caption occurs twice; this looks beside the first one, whose amount is 0. The second has
    // 45 000.
    QCOMPARE(TextsBeside(page, "Javítás", "ar"), QStringList{});
}

// Covers three ways a cost row can lack a brand: the vehicle's brand is deleted, the vehicle never
// had one, or the vehicle itself does not exist.
void TestRptOsszes::vehicleWithoutBrandIsLeftOut()
{
    // The brand must exist while the vehicle is added, as addVehicle() is given its name; it is
    // deleted again further down.
    m_data->addBrand("Törölt Teszt", 7);
    const int orphan = m_data->addVehicle("DEL-001", "Törölt Teszt");
    const int noBrand = m_data->addNamed("jarmu", "rendszam", "NIL-002");
    cost(orphan, 0, 0, "Idei költségek", 5.0);
    cost(noBrand, 0, 0, "Idei költségek", 6.0);
    // An id that no vehicle has, with a caption of its own so that the row could be recognised if
    // it were printed.
    cost(987654, 0, 0, "Nincs ilyen jármű", 7.0);
    Database::Exec(Database::Default(), "DELETE FROM marka WHERE marka_nev = :n;", {{"n", "Törölt Teszt"}});
    const ReportPage page = layout(-1).pages.first();
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ABC-123", "XYZ-987"}));
    QVERIFY(!Texts(page, "cim").contains("Nincs ilyen jármű"));
    // 8 captions of the Opel and 6 of the Suzuki. The count catches the other two rows, whose
    // caption is the same as that of regular ones.
    QCOMPARE(Texts(page, "cim").size(), 14);
}

void TestRptOsszes::emptyTablePrintsHeader()
{
    m_bed->clear("tmpossz");
    const LaidOutReport out = layout(-1);
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Mibe került..."});
    QCOMPARE(Texts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(Texts(page, "rendszam"), QStringList{});
    // The column headings belong to the vehicle headers, so without vehicles they are absent as
    // well.
    QCOMPARE(Texts(page, "column"), QStringList{});
}

void TestRptOsszes::preview()
{
    // Stays empty if no preview opens, so comparing the title also proves that the window was
    // shown.
    QString shown;
    WhenModalNamed("frm_Preview", [&shown](QWidget *preview) {
        shown = preview->windowTitle();
        preview->close();
    });
    TqrOsszes::ShowReport(m_opel, false);
    QCOMPARE(shown, QString("Mibe került..."));
    QVERIFY(m_bed->errors.isEmpty());
}

QTEST_MAIN(TestRptOsszes)
#include "tst_rpt_osszes.moc"
