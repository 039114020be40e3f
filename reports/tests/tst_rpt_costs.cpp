/*
 * Checks three cost reports (repairs, other costs and motorway fees) by comparing the texts on
 * their laid-out pages with expected ones. Before every test run init() fills a new test bed with
 * rows inside and just outside the default period, 5 January to 10 February 2024. definition()
 * then picks the report class, and layout() turns its definition into pages whose items are looked
 * up by name. The expected sums and lists follow from the rows in init(), so changing a row there
 * means changing the numbers in the tests too.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "rpt_Autopalya.h"
#include "rpt_Egyeb.h"
#include "rpt_Javit.h"

#include <QtTest>

#include <memory>

namespace {

// Unscoped so that the values pass as the plain int that definition() and layout() take.
enum Report { Repairs, OtherCosts, MotorwayFees };

// Long enough to wrap in its column, and with a line break of its own before the last sentence.
// repairDescriptionUnderRow() needs both.
const QString LongDescription = QStringLiteral(
    "Első és hátsó fékbetétek cseréje, a féktárcsák mérése és tisztítása, a fékfolyadék ellenőrzése, "
    "próbaút a javítás után.\r\nA régi alkatrészeket az ügyfél elvitte.");

}  // namespace

class TestRptCosts : public QObject
{
    Q_OBJECT

private slots:
    // Called once before the first test, while init() and cleanup() surround every test function
    // and every data row.
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndTotals_data();
    void headerAndTotals();
    void emptyPeriod_data();
    void emptyPeriod();
    void repairDescriptionUnderRow();
    void otherCostColumns();
    void motorwayFeeStartingBeforePeriodIsLeftOut();

private:
    ReportDefinition definition(int report, int vehicle, const QDate &from, const QDate &to) const;
    // The default period matches the rows in init(). Passing -1 as the vehicle gives the report
    // for the whole fleet.
    LaidOutReport layout(int report, int vehicle, const QDate &from = QDate(2024, 1, 5),
                         const QDate &to = QDate(2024, 2, 10)) const;

    std::unique_ptr<TestBed> m_bed;
    // Keys of the two vehicles, set again by each init() because the database behind them is new.
    int m_opel = 0;
    int m_suzuki = 0;
};

// Rows that must stay out carry conspicuous amounts, such as 99999 and 77777, so a wrong period
// filter shows up at once in the totals. If a QVERIFY fails here, Qt Test skips the test function
// itself.
void TestRptCosts::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData data(*m_bed);
    data.addFleet();
    m_opel = data.opel;
    m_suzuki = data.suzuki;
    const int workshop = data.addNamed("szerviz", "szerviz_nev", "Alfa Szerviz");

    const auto repair = [&](int vehicle, const QDate &date, const QString &brief, const QString &text, int price) {
        data.add("javit", {{"jarmu", vehicle}, {"datum", date}, {"rovid", brief}, {"szerviz", workshop},
                           {"leiras", text}, {"ar", price}});
    };
    // Within the period the Opel has 45000 + 12500 = 57500 and the Suzuki 8000, which makes 65500
    // for the fleet.
    repair(m_opel, QDate(2024, 1, 10), "Fékbetét csere", LongDescription, 45000);
    repair(m_suzuki, QDate(2024, 1, 6), "Gumijavítás", "", 8000);
    // Dated on the last day of the period, which still counts; the next row is one day too late.
    repair(m_opel, QDate(2024, 2, 10), "Olajcsere", "Szűrővel.", 12500);
    repair(m_opel, QDate(2024, 2, 11), "Később", "", 99999);

    const auto other = [&](int vehicle, const QDate &date, const QString &brief, const QString &text, int price) {
        data.add("egyeb", {{"jarmu", vehicle}, {"datum", date}, {"rovid", brief}, {"leiras", text}, {"ar", price}});
    };
    // The two rows of 2024 add up to 15000 + 2500 = 17500; the third lies before the period.
    other(m_opel, QDate(2024, 1, 15), "Parkolás", "Havi bérlet a Fő téren", 15000);
    other(m_suzuki, QDate(2024, 2, 1), "Mosás", "", 2500);
    other(m_suzuki, QDate(2023, 12, 31), "Korábban", "", 77777);

    const auto fee = [&](int vehicle, const QDate &from, const QDate &to, const QString &remark, double price) {
        data.add("autopalya", {{"jarmu", vehicle}, {"datum_tol", from}, {"datum_ig", to}, {"megj", remark},
                               {"ar", price}});
    };
    // Starts on the first day of the period and ends long after it, yet counts in full. With the
    // 6400 below, the sum is 63660.5, printed as 63 661.
    fee(m_opel, QDate(2024, 1, 5), QDate(2025, 1, 31), "Éves matrica", 57260.5);
    // Overlaps the period until 20 January but starts before it, so it must not be printed.
    fee(m_suzuki, QDate(2023, 12, 20), QDate(2024, 1, 20), "Havi, decemberi", 5000.0);
    fee(m_suzuki, QDate(2024, 2, 1), QDate(2024, 2, 10), "Heti", 6400.0);
}

// Releases the old bed before the next init() builds another. Assigning over it there would
// construct the new one while the old one still existed.
void TestRptCosts::cleanup()
{
    m_bed.reset();
}

// The report object is a temporary that is gone when this returns, so the definition must be
// usable without it. init() has to have run first, as the report reads the default database.
ReportDefinition TestRptCosts::definition(int report, int vehicle, const QDate &from, const QDate &to) const
{
    QSqlDatabase db = Database::Default();
    switch (report) {
    case Repairs:
        return TqrJavit(db, vehicle, from, to).definition();
    case OtherCosts:
        return TqrEgyeb(db, vehicle, from, to).definition();
    // Stands for MotorwayFees; a further value in Report needs its own case above this one.
    default:
        return TqrAutopalya(db, vehicle, from, to).definition();
    }
}

LaidOutReport TestRptCosts::layout(int report, int vehicle, const QDate &from, const QDate &to) const
{
    return LayOut(definition(report, vehicle, from, to));
}

// Values in a row must follow the order of the columns, and their types must match both
// addColumn() and QFETCH. That is why the enum values are cast to int.
void TestRptCosts::headerAndTotals_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("plates");
    QTest::addColumn<QStringList>("groupTotals");
    QTest::addColumn<QString>("summary");

    const QStringList repairColumns{"Dátum", "Szervíz", "Rövid", "ár"};
    const QStringList otherColumns{"Dátum", "Rövid leírás", "ár", "Leírás"};
    const QStringList feeColumns{"Dátum-tól", "Dátum-ig", "Megjegyzés", "ár"};
    QTest::newRow("repairs") << int(Repairs) << false << "Javítások" << "QrJavit" << repairColumns
                             << QStringList{"ABC-123", "XYZ-987"} << QStringList{"57 500", "8 000"} << "65 500";
    // The single vehicle is the Suzuki, so its group total and the grand total are the same
    // number.
    QTest::newRow("repairs of one vehicle") << int(Repairs) << true << "Javítások" << "QrJavit" << repairColumns
                                            << QStringList{"XYZ-987"} << QStringList{"8 000"} << "8 000";
    QTest::newRow("other costs") << int(OtherCosts) << false << "Egyéb költségek" << "QrEgyeb" << otherColumns
                                 << QStringList{"ABC-123", "XYZ-987"} << QStringList{"15 000", "2 500"} << "17 500";
    QTest::newRow("other costs of one vehicle") << int(OtherCosts) << true << "Egyéb költségek" << "QrEgyeb"
                                                << otherColumns << QStringList{"XYZ-987"} << QStringList{"2 500"}
                                                << "2 500";
    // 57 260,50 rounds to 57 261 in the whole-number pattern.
    QTest::newRow("motorway fees") << int(MotorwayFees) << false << "Autópálya matricák" << "QrAutopalya"
                                   << feeColumns << QStringList{"ABC-123", "XYZ-987"}
                                   << QStringList{"57 261", "6 400"} << "63 661";
}

void TestRptCosts::headerAndTotals()
{
    QFETCH(int, report);
    QFETCH(bool, oneVehicle);
    QFETCH(QString, heading);
    QFETCH(QString, identifier);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, plates);
    QFETCH(QStringList, groupTotals);
    QFETCH(QString, summary);
    const LaidOutReport out = layout(report, oneVehicle ? m_suzuki : -1);
    // The checks below look at the first page alone, so the whole report has to fit on it.
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, heading);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{heading});
    QCOMPARE(Texts(page, "period"), QStringList{"2024.01.05 - 2024.02.10 között"});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    QCOMPARE(Texts(page, "column"), columns);
    QCOMPARE(Texts(page, "rendszam"), plates);
    // One logo is expected per vehicle group, hence the comparison with the number of plates.
    QCOMPARE(page.named("logo").size(), plates.size());
    QCOMPARE(Texts(page, "group_ar"), groupTotals);
    QCOMPARE(Texts(page, "summary_ar"), QStringList{summary});
    // count() compares whole strings, so the grand total's "Mindösszesen" is not counted among the
    // group captions.
    QCOMPARE(Texts(page, "caption").count("Összesen"), plates.size());
    QCOMPARE(Texts(page, "caption").last(), QString("Mindösszesen"));
    QCOMPARE(Texts(page, "identifier"), QStringList{identifier});
    QCOMPARE(Texts(page, "title"), QStringList{heading});
    for (const PageItem &item : page.named("ar"))
        QVERIFY(item.bold);
}

void TestRptCosts::emptyPeriod_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("repairs") << int(Repairs);
    QTest::newRow("other costs") << int(OtherCosts);
    QTest::newRow("motorway fees") << int(MotorwayFees);
}

// No row in init() is dated 2022. The report must still give one page with period and owner, no
// vehicle groups, and a grand total of 0 instead of a blank.
void TestRptCosts::emptyPeriod()
{
    QFETCH(int, report);
    const LaidOutReport out = layout(report, m_opel, QDate(2022, 1, 1), QDate(2022, 12, 31));
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "period"), QStringList{"2022.01.01 - 2022.12.31 között"});
    QCOMPARE(Texts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(Texts(page, "rendszam"), QStringList{});
    QCOMPARE(Texts(page, "summary_ar"), QStringList{"0"});
}

void TestRptCosts::repairDescriptionUnderRow()
{
    // Copies the page, because the report returned by layout() is destroyed at the end of this
    // statement and a reference into it would dangle.
    const ReportPage page = layout(Repairs, m_opel).pages.first();
    QCOMPARE(Texts(page, "datum"), (QStringList{"2024.01.10", "2024.02.10"}));
    QCOMPARE(Texts(page, "rovid"), (QStringList{"Fékbetét csere", "Olajcsere"}));
    QCOMPARE(Texts(page, "szerviz_nev"), (QStringList{"Alfa Szerviz", "Alfa Szerviz"}));
    QCOMPARE(Texts(page, "ar"), (QStringList{"45 000", "12 500"}));

    // Every wrapped line is an item of its own, and the list holds the lines of both repairs. The
    // loop separates them by position.
    const QList<PageItem> lines = page.named("leiras");
    const PageItem *first = page.find("Fékbetét csere");
    const PageItem *second = page.find("Olajcsere");
    QVERIFY(first && second);
    QStringList firstLines;
    for (const PageItem &line : lines) {
        // Lines above the second repair's row belong to the first one, and must start no higher
        // than the bottom of that row. The 0.001 allows for floating-point rounding.
        if (line.rect.top() < second->rect.top()) {
            QVERIFY(line.rect.top() >= first->rect.bottom() - 0.001);
            firstLines.append(line.text);
        }
    }
    // The description wraps within its width; its own line break starts a new line.
    QVERIFY2(firstLines.size() >= 3, qPrintable(firstLines.join('|')));
    QCOMPARE(firstLines.last(), QString("A régi alkatrészeket az ügyfél elvitte."));
    // Joining the lines with spaces undoes the wrapping, which shows that no word was lost or
    // doubled. The text's own line break becomes a space on the expected side as well.
    QString joined = firstLines.join(' ');
    // A copy, since replace() changes the string in place.
    QString expected = LongDescription;
    QCOMPARE(joined, expected.replace("\r\n", " "));
    QCOMPARE(Texts(page, "leiras").last(), QString("Szűrővel."));
}

void TestRptCosts::otherCostColumns()
{
    const ReportPage page = layout(OtherCosts, -1).pages.first();
    QCOMPARE(Texts(page, "datum"), (QStringList{"2024.01.15", "2024.02.01"}));
    QCOMPARE(Texts(page, "rovid"), (QStringList{"Parkolás", "Mosás"}));
    QCOMPARE(Texts(page, "ar"), (QStringList{"15 000", "2 500"}));
    // The empty description still yields an item, so this list stays in step with the rows.
    QCOMPARE(Texts(page, "leiras"), (QStringList{"Havi bérlet a Fő téren", ""}));
}

// The start date alone decides: the December sticker is dropped although it was valid until 20
// January, while the yearly one stays although it ends in 2025.
void TestRptCosts::motorwayFeeStartingBeforePeriodIsLeftOut()
{
    const ReportPage page = layout(MotorwayFees, -1).pages.first();
    QCOMPARE(Texts(page, "megj"), (QStringList{"Éves matrica", "Heti"}));
    QCOMPARE(Texts(page, "datum_tol"), (QStringList{"2024.01.05", "2024.02.01"}));
    QCOMPARE(Texts(page, "datum_ig"), (QStringList{"2025.01.31", "2024.02.10"}));
    // No pattern: the amount as the data layer shows it.
    QCOMPARE(Texts(page, "ar"), (QStringList{"57260,5", "6400"}));
}

// The Q_OBJECT class is defined in a .cpp, so its moc file has to be included after it.
QTEST_MAIN(TestRptCosts)
#include "tst_rpt_costs.moc"
