/*
 * Checks the vehicle data sheet, which prints one block of labelled values per vehicle followed by
 * its mandatory items. init() creates one vehicle with nearly every field filled and one with just
 * a plate and a brand, so both full and empty blocks are covered. The tests find values by item
 * name or, through Labelled(), by the label next to them, and compare positions to check the
 * layout. Two tests change the database further before laying the report out again.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "rpt_Flottix.h"

#include <QtTest>

#include <memory>

namespace {

// Finds a label by its text, counting occurrences from 0, and returns nullptr if there are too
// few. The pointer leads into page.items, so the page must outlive it.
const PageItem *Labelled(const ReportPage &page, const QString &label, int occurrence = 0)
{
    for (const PageItem &item : page.items) {
        // The counter goes down on matching labels alone, because && stops earlier otherwise. With
        // occurrence 2 the matches see 2, 1 and 0, and the third is returned.
        if (item.name == "label" && item.text == label && occurrence-- == 0)
            return &item;
    }
    return nullptr;
}

}  // namespace

class TestRptFlottix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndVehicleOrder();
    void vehicleBlock();
    void mandatoryItemRows();
    void oneVehicleByKey();
    void longRemarkGrowsTheBlock();
    void vehiclesAlikeEachPrintOnce();

private:
    LaidOutReport layout(int vehicle) const;

    std::unique_ptr<TestBed> m_bed;
    int m_opel = 0;
    int m_audi = 0;
};

// Brands and vehicles are entered in the opposite order to the one expected in print, so order of
// entry cannot pass for sorting.
void TestRptFlottix::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData data(*m_bed);
    data.setOwner("Kovács és Társa Kft.", "1111", "Budapest", "Fő utca 1.", "06 1 234 5678");
    data.addBrand("Opel Teszt", 3);
    data.addBrand("Ábel Teszt", 5);
    const int driver = data.addNamed("dolgozo", "dolgozo_nev", "Kiss Zoltán");
    const int inspection = data.addNamed("kotelezo", "kotelezo_nev", "Műszaki Teszt", {{"honap", 24}});
    const int insurance = data.addNamed("kotelezo", "kotelezo_nev", "Biztosítás Teszt", {{"honap", 12}});
    m_opel = data.addVehicle("ABC-123", "Opel Teszt",
                             {{"tipus", "Astra"}, {"kmora", 123456}, {"kmora_alap", 1000}, {"ar", 4500000},
                              {"fogynormal", 6.5}, {"evjarat", 2018}, {"cm3", 1398}, {"dat_indul", QDate(2018, 5, 14)},
                              {"dolgozo", driver}, {"tartozek", "Mentőláda"}, {"megjegyzes", "Jó állapot"}});
    m_audi = data.addVehicle("ZZZ-999", "Ábel Teszt");
    // Rows already in the table would print as extra items, so it is emptied before the two below
    // are added.
    m_bed->clear("jarmu_kotelezo");
    const auto item = [&](int which, const QDate &done, const QDate &due) {
        data.add("jarmu_kotelezo", {{"jarmu", m_opel}, {"kotelezo", which}, {"datum", done}, {"dat_lejar", due}});
    };
    // Both items go to the Opel. The report is expected to list the insurance first although it
    // falls due later, so the order is by name and not by date.
    item(inspection, QDate(2022, 3, 1), QDate(2024, 3, 1));
    item(insurance, QDate(2023, 6, 15), QDate(2024, 6, 15));
}

void TestRptFlottix::cleanup()
{
    m_bed.reset();
}

// Takes a vehicle's key, or -1 for every vehicle.
LaidOutReport TestRptFlottix::layout(int vehicle) const
{
    return LayOut(TqrFlottix(Database::Default(), vehicle).definition());
}

void TestRptFlottix::headerAndVehicleOrder()
{
    const LaidOutReport out = layout(-1);
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Jármű adatlap"});
    QCOMPARE(Texts(page, "title"), QStringList{"Jármű adatlap"});
    QCOMPARE(Texts(page, "identifier"), QStringList{"QrFlottix"});
    QCOMPARE(Texts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(Texts(page, "period"), QStringList{});
    // Brands in Hungarian order: Á comes before O.
    QCOMPARE(Texts(page, "marka_nev"), (QStringList{"Ábel Teszt", "Opel Teszt"}));
    // Plates follow the brand order, so ZZZ-999 comes before ABC-123.
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ZZZ-999", "ABC-123"}));
}

void TestRptFlottix::vehicleBlock()
{
    const ReportPage page = layout(m_opel).pages.first();
    // The expected texts also fix the number formats: readings and price have grouped thousands,
    // year and engine size do not, and 6.5 is shown with two decimals as 6,50.
    const QList<QPair<QString, QString>> pairs = {
        {"Használatban", "Kiss Zoltán"}, {"Típus", "Astra"}, {"Használatba vétel", "2018.05.14"},
        {"évjárat", "2018"}, {"Km.óra induláskor", "1 000"}, {"Motortérfogat", "1398"},
        {"Km.óra most", "123 456"}, {"Beszerzési ár", "4 500 000"}, {"Fogyasztási norma", "6,50"},
        {"Megjegyzés", "Jó állapot"}, {"Tartozékok", "Mentőláda"}};
    for (const auto &[label, value] : pairs) {
        const PageItem *labelItem = Labelled(page, label);
        QVERIFY2(labelItem, qPrintable(label));
        QVERIFY(labelItem->italic);
        // The value stands right of its label on the same line.
        bool found = false;
        // Looks for the value by text and place, so a right value printed beside the wrong label
        // fails. The 0.01 allows for rounding in the coordinates.
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Text && item.text == value && qAbs(item.rect.top() - labelItem->rect.top()) < 0.01
                && item.rect.left() > labelItem->rect.left())
                found = true;
        }
        QVERIFY2(found, qPrintable(label + ": " + value));
    }
}

// Three rows are expected: one empty row for the vehicle without items and two for the Opel.
void TestRptFlottix::mandatoryItemRows()
{
    const ReportPage page = layout(-1).pages.first();
    // The vehicle without items prints one row with the label alone.
    QCOMPARE(Texts(page, "kotelezo_nev"), (QStringList{"", "Biztosítás Teszt", "Műszaki Teszt"}));
    QCOMPARE(Texts(page, "datum"), (QStringList{"", "2023.06.15", "2022.03.01"}));
    QCOMPARE(Texts(page, "dat_lejar"), (QStringList{"", "2024.06.15", "2024.03.01"}));
    // Counting from 0, index 2 is the third label and must exist, while index 3 would be a fourth
    // and must not.
    QVERIFY(Labelled(page, "Kötelező tétel / utoljára / lejárat", 2));
    QVERIFY(!Labelled(page, "Kötelező tétel / utoljára / lejárat", 3));
}

void TestRptFlottix::oneVehicleByKey()
{
    const ReportPage page = layout(m_audi).pages.first();
    QCOMPARE(Texts(page, "rendszam"), QStringList{"ZZZ-999"});
    // A single empty text: the block keeps its item row even with nothing to list.
    QCOMPARE(Texts(page, "kotelezo_nev"), QStringList{""});
}

// Lays the same vehicle out with a short and then a long remark, and checks that what follows the
// remark moves down and does not overlap it.
void TestRptFlottix::longRemarkGrowsTheBlock()
{
    // The temporary page lives until the end of this statement, long enough to read the number;
    // keeping the pointer would not work.
    const double before = Labelled(layout(m_opel).pages.first(), "Tartozékok")->rect.top();
    QStringList words;
    // As long as the field holds (255 characters).
    for (int i = 0; i < 19; ++i)
        words.append(QStringLiteral("megjegyzés%1").arg(i));
    // The 19 words and 18 spaces make 236 characters, which stays under the limit of the field.
    Database::Exec(Database::Default(), "UPDATE jarmu SET megjegyzes = :m WHERE jarmu = :j;",
                   {{"m", words.join(' ')}, {"j", m_opel}});
    const ReportPage page = layout(m_opel).pages.first();
    const QList<PageItem> lines = page.named("megjegyzes");
    // Makes sure the remark really wrapped, without which the position checks below would say
    // little.
    QVERIFY(lines.size() > 2);
    const PageItem *accessories = Labelled(page, "Tartozékok");
    QVERIFY(accessories->rect.top() >= lines.last().rect.bottom() - 0.01);
    QVERIFY(accessories->rect.top() > before);
    // The item rows have to move down as well, staying below the accessories line.
    QVERIFY(page.find("Kötelező tétel / utoljára / lejárat")->rect.top() > accessories->rect.bottom());
}

void TestRptFlottix::vehiclesAlikeEachPrintOnce()
{
    // Two vehicles of one brand, neither with a registration number: only their keys
    // tell them apart, and each must come out as one block with all its items.
    ReportTestData data(*m_bed);
    data.addBrand("Renault Teszt", 7);
    const int brand = m_bed->keyOf("marka", "marka_nev", "Renault Teszt");
    // Fills in the engine number as the name column, which leaves the plate unset and gives the
    // test something to tell the two blocks apart by.
    const int first = data.addNamed("jarmu", "motorszam", "K9K-000111", {{"marka", brand}});
    const int second = data.addNamed("jarmu", "motorszam", "K9K-000222", {{"marka", brand}});
    const int inspection = m_bed->keyOf("kotelezo", "kotelezo_nev", "Műszaki Teszt");
    const int insurance = m_bed->keyOf("kotelezo", "kotelezo_nev", "Biztosítás Teszt");
    // The key doubles as the day of the due date, giving each vehicle its own date. This needs
    // keys from 1 to 31, since QDate is invalid beyond that.
    for (const int vehicle : {first, second}) {
        for (const int which : {inspection, insurance})
            data.add("jarmu_kotelezo",
                     {{"jarmu", vehicle}, {"kotelezo", which}, {"dat_lejar", QDate(2025, 1, vehicle)}});
    }
    const LaidOutReport out = layout(-1);
    QStringList brands;
    QStringList engines;
    QList<QStringList> itemsOfBlock;
    // Four blocks need not fit on one page, so the texts are gathered from all of them.
    for (const ReportPage &page : out.pages) {
        QList<PageItem> texts;
        for (const PageItem &item : page.items) {
            if (item.name == "marka_nev" || item.name == "motorszam" || item.name == "kotelezo_nev")
                texts.append(item);
        }
        // as_const keeps the range-for from detaching the implicitly shared list.
        for (const PageItem &item : std::as_const(texts)) {
            // A brand name opens a new block, and the items after it are added to that block. This
            // relies on the brand coming before its items in the page's order; without a block,
            // last() would have nothing to return.
            if (item.name == "marka_nev") {
                brands.append(item.text);
                itemsOfBlock.append(QStringList());
            } else if (item.name == "motorszam") {
                engines.append(item.text);
            } else {
                itemsOfBlock.last().append(item.text);
            }
        }
    }
    // Merging the two Renaults would give three brands, and splitting a vehicle by its items would
    // give more than four.
    QCOMPARE(brands, (QStringList{"Ábel Teszt", "Opel Teszt", "Renault Teszt", "Renault Teszt"}));
    QCOMPARE(engines, (QStringList{"", "", "K9K-000111", "K9K-000222"}));
    const QStringList both{"Biztosítás Teszt", "Műszaki Teszt"};
    // Indexes 2 and 3 are the Renaults, each with both items, again in name order.
    QCOMPARE(itemsOfBlock.at(2), both);
    QCOMPARE(itemsOfBlock.at(3), both);
}

QTEST_MAIN(TestRptFlottix)
#include "tst_rpt_flottix.moc"
