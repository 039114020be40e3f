/*
 * Checks the path from pasted text to stored fuel prices: reading lines into month rows, planning
 * what would change, and writing to the table. The data-driven tests pass raw text through
 * ReadPastedPrices and compare the rows, turned into short strings by Shown, and the messages for
 * refused lines. The last test carries one read result on through PlanPriceImport and
 * StoreOfficialPrices against a test database. There the plan has to be made before the store,
 * because it compares the rows with what the table holds at that moment.
 */
#include "core/Database.h"
#include "FuelPricePaste.h"
#include "OfficialPrices.h"
#include "TestBed.h"

#include <QtTest>

#include <memory>

namespace {

// A read row as "2026-01 589|612,5|-|339" (prices in category order, "-" for none).
QString Shown(const OfficialPriceRow &row)
{
    QStringList prices;
    // QString::number writes at most six significant digits, with a decimal point and no trailing
    // zeros, so a pasted "612,50" is expected as "612.5".
    for (const std::optional<double> &price : row.prices)
        prices.append(price ? QString::number(*price) : QStringLiteral("-"));
    return QStringLiteral("%1-%2 ").arg(row.year).arg(row.month, 2, 10, QLatin1Char('0')) + prices.join(u'|');
}

// Comparing string lists lets QCOMPARE report the index and text of the first row that differs.
QStringList Shown(const QList<OfficialPriceRow> &rows)
{
    QStringList shown;
    for (const OfficialPriceRow &row : rows)
        shown.append(Shown(row));
    return shown;
}

}  // namespace

class TestFuelPricePaste : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: layouts_data() runs first, then layouts() once
    // for each row. Renaming one without the other breaks the pair.
    void layouts_data();
    void layouts();
    void badLines_data();
    void badLines();
    void planAndStore();
};

// Each text must read without a single bad line. Where the default year is 0, the year has to come
// from the text itself.
void TestFuelPricePaste::layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("defaultYear");
    QTest::addColumn<QStringList>("rows");

    // The month lines carry no year and take 2026 from the heading. The empty Keverék cell in
    // February must keep its place, or 341 would slide from LPG into Keverék.
    QTest::newRow("web page table with a year heading")
        << "Üzemanyagárak 2026. év\r\n"
           "Hónap\tESZ-95 ólmozatlan motorbenzin\tGázolaj\tKeverék\tLPG autógáz\r\n"
           "január\t589 Ft\t612 Ft\t658 Ft\t339 Ft\r\n"
           "február\t601\t618\t\t341\r\n"
        << 0 << QStringList{"2026-01 589|612|658|339", "2026-02 601|618|-|341"};
    // The column headings decide where a price goes: 620,5 comes first in the line but ends up
    // second, under Gázolaj. Keverék has no column here, so it stays without a price.
    QTest::newRow("header in another order")
        << "Hónap\tGázolaj\tLPG\tESZ-95\r\n2026. március\t620,5\t344,9\t605,1\r\n"
        << 0 << QStringList{"2026-03 605.1|620.5|-|344.9"};
    QTest::newRow("semicolon csv with decimal comma")
        << "Időszak;ESZ-95;Gázolaj;Keverék;LPG\n2026.01;589,00;612,50;658,00;339,00\n2026-02;601;618;-;341\n"
        << 0 << QStringList{"2026-01 589|612.5|658|339", "2026-02 601|618|-|341"};
    // The comma separates cells here, yet inside quotes it is a decimal sign: "612,3" is one
    // price, 612.3, not 612 and 3.
    QTest::newRow("comma csv with decimal point and quotes")
        << "honap,esz95,gazolaj,keverek,lpg\n\"2026. "
           "április\",610.5,625.25,,350\n2026-05,\"612,3\",630,661,352\n"
        << 0 << QStringList{"2026-04 610.5|625.25|-|350", "2026-05 612.3|630|661|352"};
    // With blanks as separators an empty cell can't be seen, so the "-" holds the place of Keverék
    // and keeps 341 under LPG.
    QTest::newRow("typed lines") << "2026. január 589 612,5 658 339\n2026.02 601 618,3 - 341 Ft\n"
                                 << 0 << QStringList{"2026-01 589|612.5|658|339", "2026-02 601|618.3|-|341"};
    QTest::newRow("month names with the default year")
        << "január\t589\t612\nszept.\t640\t655\n"
        << 2025 << QStringList{"2025-01 589|612|-|-", "2025-09 640|655|-|-"};
    QTest::newRow("year and month in two cells")
        << "Év;Hónap;ESZ-95;Gázolaj\n2026;1;589;612\n2026;december;700;720\n"
        << 0 << QStringList{"2026-01 589|612|-|-", "2026-12 700|720|-|-"};
    // Tabs separate the cells, so a blank or no-break space inside a number groups thousands: "1
    // 089,50" is 1089.5, not two prices.
    QTest::newRow("thousands blanks, no-break spaces, Ft/l")
        << "2026.01\t1 089,50 Ft/l\t1\u00a0112\t-\t339 Ft/liter\n"
        << 0 << QStringList{"2026-01 1089.5|1112|-|339"};
    // Lines without data, such as the title, are passed over and must not turn up among the bad
    // lines.
    QTest::newRow("blank lines and a title")
        << "\n  \nA NAV által közzétett üzemanyagárak\n\n2026-06\t615\t628\t662\t355\n\n"
        << 0 << QStringList{"2026-06 615|628|662|355"};
    // A line holding only a year applies to the months below it until the next such line, so
    // December falls in 2025 and January in 2026.
    QTest::newRow("year lines change the year")
        << "2025\ndecember\t640\t650\n2026. év\njanuár\t589\t612\n"
        << 0 << QStringList{"2025-12 640|650|-|-", "2026-01 589|612|-|-"};
    // The mark before the first character must not spoil the month, and ",-" after a number stands
    // for no fillér, so "619,- Ft" reads as 619.
    QTest::newRow("csv with byte order mark, whole forints with ,-")
        << QString(QChar(0xFEFF)) + "2026-07;619,- Ft;631,-;;358,-\n"
        << 0 << QStringList{"2026-07 619|631|-|358"};
    QTest::newRow("capital letters and accents") << "2026. MÁRCIUS\t605\t620\n"
                                                 << 0 << QStringList{"2026-03 605|620|-|-"};
}

void TestFuelPricePaste::layouts()
{
    QFETCH(QString, text);
    QFETCH(int, defaultYear);
    QFETCH(QStringList, rows);
    const PastedPrices read = ReadPastedPrices(text, defaultYear);
    QCOMPARE(Shown(read.rows), rows);
    QCOMPARE(read.badLines, QStringList());
}

// Messages count lines of the pasted text from 1, heading included, and quote the line with its
// tabs turned into blanks.
void TestFuelPricePaste::badLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("bad");

    // A bad line is reported on its own; the good January line before it is still read.
    QTest::newRow("misspelt month") << "2026. január\t589\t612\n2026. jnuár\t590\t613\n"
                                    << QStringList{"2026-01 589|612|-|-"}
                                    << QStringList{
                                           "2. sor („2026. jnuár 590 613”): nem ismerhető fel benne a hónap"};
    QTest::newRow("month 13") << "2026.13;589;612\n"
                              << QStringList{}
                              << QStringList{
                                     "1. sor („2026.13;589;612”): a hónap 1 és 12 közötti szám legyen"};
    QTest::newRow("no year") << "február\t601\t618\n"
                             << QStringList{}
                             << QStringList{
                                    "1. sor („február 601 618”): nincs megadva az év (írja a hónap elé, "
                                    "pl. „2026. január”)"};
    // One unreadable price drops the whole line, even its good 589, while the next line is read as
    // usual.
    QTest::newRow("price no number") << "2026-01\t589\t6l2\n2026-02\t601\t618\n"
                                     << QStringList{"2026-02 601|618|-|-"}
                                     << QStringList{"1. sor („2026-01 589 6l2”): nem szám: „6l2”"};
    QTest::newRow("zero price") << "2026-01;0;612\n"
                                << QStringList{}
                                << QStringList{
                                       "1. sor („2026-01;0;612”): az ár nem lehet nulla vagy negatív: „0”"};
    QTest::newRow("no price") << "2026-01;;;-;\n"
                              << QStringList{} << QStringList{"1. sor („2026-01;;;-;”): nincs benne ár"};
    // The heading names two price columns, so a third price has no category and the line is
    // refused rather than cut short.
    QTest::newRow("too many prices")
        << "Hónap;ESZ-95;Gázolaj\n2026-01;589;612;658\n"
        << QStringList{}
        << QStringList{"2. sor („2026-01;589;612;658”): több ár van benne (3), mint ahány oszlop (2)"};
    // Months are compared after reading, so "2026-01" and "2026. január" count as the same one.
    // The first line wins and the message points back to it.
    QTest::newRow("month twice")
        << "2026-01;589;612\n2026. január;590;613\n"
        << QStringList{"2026-01 589|612|-|-"}
        << QStringList{"2. sor („2026. január;590;613”): 2026. január már szerepelt a(z) 1. sorban"};
    QTest::newRow("numbers without a month")
        << "589\t612\t658\n"
        << QStringList{} << QStringList{"1. sor („589 612 658”): nem ismerhető fel benne a hónap"};
}

void TestFuelPricePaste::badLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, bad);
    const PastedPrices read = ReadPastedPrices(text, 0);
    QCOMPARE(Shown(read.rows), rows);
    QCOMPARE(read.badLines, bad);
}

// A stored month keeps the prices a paste leaves blank and takes those it gives; the
// plan names the new months and what changes.
void TestFuelPricePaste::planAndStore()
{
    // January starts with three prices and a NULL for LPG, so the paste can show a changed, an
    // unchanged, a kept and a newly filled price in one row.
    TestBed bed;
    QVERIFY2(bed.isValid(), qPrintable(bed.problem()));
    bed.insert("navar", {{"ev", 2026},
                         {"honap", 1},
                         {"esz95", 589.0},
                         {"gazolaj", 612.0},
                         {"keverek", 658.0},
                         {"lpg", QVariant(QMetaType::fromType<double>())}});
    const PastedPrices read = ReadPastedPrices("2026-01;592;612;;339\n2026-02;601;618;;341\n", 0);
    QCOMPARE(read.badLines, QStringList());
    const PriceImportPlan plan = PlanPriceImport(bed.db(), read.rows);
    QCOMPARE(plan.newMonths, QStringList{"2026. február"});
    // Gázolaj is 612 on both sides and Keverék is blank in the paste, so neither is named as a
    // change.
    QCOMPARE(plan.changedMonths, QStringList{"2026. január: ESZ-95 589,00 → 592,00, LPG nincs → 339,00"});
    StoreOfficialPrices(bed.db(), read.rows);
    // A missing price becomes 0 through value_or and fails the comparison, since no expected price
    // is 0.
    QCOMPARE(OfficialFuelPrice(bed.db(), 2026, 1, "ESZ95").value_or(0), 592.0);
    QCOMPARE(OfficialFuelPrice(bed.db(), 2026, 1, "KEVEREK").value_or(0), 658.0);
    QCOMPARE(OfficialFuelPrice(bed.db(), 2026, 1, "LPG").value_or(0), 339.0);
    QCOMPARE(OfficialFuelPrice(bed.db(), 2026, 2, "GAZOLAJ").value_or(0), 618.0);
    // February is a new month with no earlier price to keep, so its blank Keverék must come back
    // as no value, not as zero.
    QVERIFY(!OfficialFuelPrice(bed.db(), 2026, 2, "KEVEREK"));
    // Two rows prove that January was updated in place and only February was added.
    QCOMPARE(bed.count("navar"), 2);
    // The same paste again changes nothing.
    const PriceImportPlan again = PlanPriceImport(bed.db(), read.rows);
    QVERIFY(again.newMonths.isEmpty());
    QVERIFY(again.changedMonths.isEmpty());
}

QTEST_MAIN(TestFuelPricePaste)
#include "tst_fuelpricepaste.moc"
