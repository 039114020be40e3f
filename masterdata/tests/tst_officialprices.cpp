/*
 * Checks NormConsumption, OfficialFuelPrice, GeneralCostNorm and the fuel category helpers against
 * a real database. QtTest calls init() before each data row and cleanup() after it, so a test may
 * edit or empty tables without touching the next one. The _data functions fill the table for the
 * test of the same name. In the norm and price tables an expected 0 stands for an empty optional,
 * while the cost norm always has a value because it falls back to 15.
 */
#include "core/Database.h"
#include "OfficialPrices.h"
#include "TestBed.h"

#include <QtTest>

#include <memory>

// The lookups of the official fuel prices, the consumption norms and the general cost
// norm, on a new database with the decree's norms.
class TestOfficialPrices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void normAtEachBound_data();
    void normAtEachBound();
    void editedNormsAreUsed();
    void officialPrice_data();
    void officialPrice();
    void costNorm_data();
    void costNorm();
    void newFuelsHaveCategories();

private:
    std::unique_ptr<TestBed> m_bed;
};

void TestOfficialPrices::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failed check here makes QtTest leave out the test function, so the tests can use
    // m_bed->db() without checking it again.
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
}

void TestOfficialPrices::cleanup()
{
    m_bed.reset();
}

void TestOfficialPrices::normAtEachBound_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("cm3");
    QTest::addColumn<double>("norm");  // 0: none

    // Each bound is tried on both sides, as the upper bound belongs to its own band: ESZ95 gives
    // 7.6 at 1000 and 8.6 at 1001. Beyond the last bound, 3000, the top norm holds for any size,
    // as 6750 and 12902 show. Sizes of 0 and below have no norm, nor have categories without rows.
    // The last two rows show that letter case and surrounding spaces in the category do not
    // matter.
    const QList<std::tuple<const char *, int, double>> rows = {
        {"ESZ95", 1, 7.6},       {"ESZ95", 999, 7.6},      {"ESZ95", 1000, 7.6},   {"ESZ95", 1001, 8.6},
        {"ESZ95", 1500, 8.6},    {"ESZ95", 1501, 9.5},     {"ESZ95", 2000, 9.5},   {"ESZ95", 2001, 11.4},
        {"ESZ95", 3000, 11.4},   {"ESZ95", 3001, 13.3},    {"ESZ95", 6750, 13.3},  {"GAZOLAJ", 998, 5.7},
        {"GAZOLAJ", 1000, 5.7},  {"GAZOLAJ", 1001, 5.7},   {"GAZOLAJ", 1500, 5.7}, {"GAZOLAJ", 1501, 6.7},
        {"GAZOLAJ", 2000, 6.7},  {"GAZOLAJ", 2001, 7.6},   {"GAZOLAJ", 3000, 7.6}, {"GAZOLAJ", 3001, 9.5},
        {"GAZOLAJ", 12902, 9.5}, {"ESZ95", 0, 0},          {"GAZOLAJ", 0, 0},      {"ESZ95", -1, 0},
        {"LPG", 1598, 0},        {"KEVEREK", 50, 0},       {"BENZIN", 1598, 0},    {"", 1598, 0},
        {"esz95", 1598, 9.5},    {" GAZOLAJ ", 1968, 6.7},
    };
    for (const auto &[category, cm3, norm] : rows)
        QTest::addRow("%s %d", category, cm3) << QString::fromLatin1(category) << cm3 << norm;
}

void TestOfficialPrices::normAtEachBound()
{
    QFETCH(QString, category);
    QFETCH(int, cm3);
    QFETCH(double, norm);
    const std::optional<double> found = NormConsumption(m_bed->db(), category, cm3);
    // The optional must be empty here; a lookup that returned 0 for a missing norm would fail.
    if (norm == 0) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(*found, norm);
}

// A change of the decree is a change of the rows: a new bound and a new value count.
void TestOfficialPrices::editedNormsAreUsed()
{
    Database::Exec(m_bed->db(),
                   "UPDATE navnorma SET norma = 7.9 WHERE kategoria = 'ESZ95' AND cm3_ig = 1000");
    // The new bound splits the band 1001 to 1500: 1001 and 1200 now find 8.1, while 1201 still
    // falls through to the row of 1500 with 8.6.
    m_bed->insert("navnorma", {{"kategoria", "ESZ95"}, {"cm3_ig", 1200}, {"norma", 8.1}});
    // A NULL upper bound means no limit, so this one row serves LPG engines of every positive
    // size, here 1598.
    m_bed->insert("navnorma",
                  {{"kategoria", "LPG"}, {"cm3_ig", QVariant(QMetaType::fromType<int>())}, {"norma", 10.3}});
    // value_or(0) turns a missing norm into a failed comparison instead of reading an empty
    // optional.
    QCOMPARE(NormConsumption(m_bed->db(), "ESZ95", 1000).value_or(0), 7.9);
    QCOMPARE(NormConsumption(m_bed->db(), "ESZ95", 1001).value_or(0), 8.1);
    QCOMPARE(NormConsumption(m_bed->db(), "ESZ95", 1200).value_or(0), 8.1);
    QCOMPARE(NormConsumption(m_bed->db(), "ESZ95", 1201).value_or(0), 8.6);
    QCOMPARE(NormConsumption(m_bed->db(), "LPG", 1598).value_or(0), 10.3);
}

void TestOfficialPrices::officialPrice_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("category");
    QTest::addColumn<double>("price");  // 0: none

    QTest::newRow("petrol") << 2026 << 1 << "ESZ95" << 589.0;
    QTest::newRow("diesel") << 2026 << 1 << "GAZOLAJ" << 612.5;
    QTest::newRow("mixture") << 2026 << 1 << "KEVEREK" << 658.0;
    QTest::newRow("lpg") << 2026 << 1 << "LPG" << 339.0;
    QTest::newRow("small letters") << 2026 << 1 << "lpg" << 339.0;
    QTest::newRow("next month") << 2026 << 2 << "ESZ95" << 601.0;
    QTest::newRow("blank price") << 2026 << 2 << "KEVEREK" << 0.0;
    QTest::newRow("month without row") << 2026 << 3 << "ESZ95" << 0.0;
    QTest::newRow("other year") << 2025 << 1 << "ESZ95" << 0.0;
    QTest::newRow("unknown category") << 2026 << 1 << "BENZIN" << 0.0;
    QTest::newRow("blank category") << 2026 << 1 << "" << 0.0;
}

void TestOfficialPrices::officialPrice()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, category);
    QFETCH(double, price);
    // A NULL that still carries the type double, for a price that is not filled in.
    const QVariant blank(QMetaType::fromType<double>());
    // Both months are inserted again for each data row, which works because init() has just made a
    // new database.
    m_bed->insert("navar", {{"ev", 2026},
                            {"honap", 1},
                            {"esz95", 589.0},
                            {"gazolaj", 612.5},
                            {"keverek", 658.0},
                            {"lpg", 339.0}});
    // The second month has other prices, so a lookup that ignored the month would be noticed. Its
    // blank KEVEREK must give no price, although the row exists.
    m_bed->insert("navar", {{"ev", 2026},
                            {"honap", 2},
                            {"esz95", 601.0},
                            {"gazolaj", 618.0},
                            {"keverek", blank},
                            {"lpg", 341.0}});
    const std::optional<double> found = OfficialFuelPrice(m_bed->db(), year, month, category);
    if (price == 0) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(*found, price);
}

void TestOfficialPrices::costNorm_data()
{
    // Either empty (left as it is), one of the words "blank" and "no row", or a number to store as
    // text.
    QTest::addColumn<QString>("settings");  // what is done to the new database's settings
    QTest::addColumn<double>("norm");

    QTest::newRow("new database") << "" << 15.0;
    QTest::newRow("changed") << "16.5" << 16.5;
    QTest::newRow("blank") << "blank" << 15.0;
    QTest::newRow("no settings row") << "no row" << 15.0;
}

void TestOfficialPrices::costNorm()
{
    QFETCH(QString, settings);
    QFETCH(double, norm);
    if (settings == "no row")
        m_bed->clear("beallit");
    else if (settings == "blank")
        Database::Exec(m_bed->db(), "UPDATE beallit SET ktgnorma = NULL");
    else if (!settings.isEmpty())
        Database::Exec(m_bed->db(), "UPDATE beallit SET ktgnorma = :v", {{"v", settings.toDouble()}});
    QCOMPARE(GeneralCostNorm(m_bed->db()), norm);
}

void TestOfficialPrices::newFuelsHaveCategories()
{
    QSqlQuery query = Database::Query(m_bed->db(),
                                      "SELECT benzin_nev, kategoria FROM benzin ORDER BY benzin");
    // Each row becomes "name=category". A blank category and a NULL both end as nothing after the
    // equals sign, which is what the electric row expects.
    QStringList rows;
    while (query.next())
        rows.append(query.value(0).toString() + "=" + query.value(1).toString().trimmed());
    // The parentheses keep the commas of the braced list from splitting the arguments of the
    // macro.
    QCOMPARE(rows, (QStringList{"Benzin 95=ESZ95", "Benzin 100=ESZ95", "Gázolaj=GAZOLAJ", "LPG/Autógáz=LPG",
                                "Elektromos (kWh)="}));
    // An unknown code such as BENZIN gives an empty name, not the code itself.
    QCOMPARE(FuelCategoryName("GAZOLAJ"), QStringLiteral("Gázolaj"));
    QCOMPARE(FuelCategoryField("KEVEREK"), QString("keverek"));
    QVERIFY(FuelCategoryName("BENZIN").isEmpty());
}

// The moc file has to be included below because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestOfficialPrices)
#include "tst_officialprices.moc"
