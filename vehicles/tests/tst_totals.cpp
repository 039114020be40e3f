/*
 * Checks the running-cost totals in tmpossz, the consumption figures, the chart, the tab and the
 * report against a small fixture whose results were worked out by hand. Before each test a fresh
 * bed is filled with four vehicles, and the tests reach them through the keys kept in the class.
 * The tests of the totals rebuild tmpossz from the SQL statement files, then read it back through
 * the helpers, either one amount at a time or as sorted text rows that can be compared before and
 * after. Tests of failures swap in a damaged or missing statement file and check that the old
 * totals survive.
 */
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "Messages.h"
#include "ReportPreview.h"
#include "core/SqlDialect.h"
#include "TableDataset.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "totals/Tfrm_chLiter.h"
#include "totals/TotalsConsumption.h"
#include "totals/TotalsGridDelegate.h"
#include "totals/TotalsLogic.h"
#include "totals/TotalsReport.h"
#include "totals/TotalsTab.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The temporary views and tables the connection holds.
int TemporaryObjects()
{
    // The two engines list temporary objects in different places: SQLite in sqlite_temp_master,
    // PostgreSQL in pg_class with relpersistence 't'. The tests expect 0 here once a rebuild has
    // ended, whether it succeeded or threw.
    const bool sqlite = SqlDialect::EngineOf(Database::Default()) == DbEngine::SQLite;
    return Scalar(sqlite ? QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")
                         : QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relpersistence = 't'"))
        .toInt();
}


int AddVehicle()
{
    Database::Exec(Database::Default(), QStringLiteral("INSERT INTO jarmu (rendszam, benzin) VALUES ('T-1', 1)"));
    // The highest key is the row just inserted as long as keys rise and nothing else adds vehicles
    // in between. The plate is no help in finding the row, because each vehicle made here gets the
    // same one.
    return Scalar(QStringLiteral("SELECT MAX(jarmu) FROM jarmu")).toInt();
}

// A cost row; the statement text comes from the tests' own constants.
void AddCost(const QString &table, const QString &dateField, int vehicle, const QDate &date, double price)
{
    // Table and column names cannot be bound as parameters, so they are spliced into the text
    // while the values are bound. The date column is an argument because it differs by table:
    // autopalya uses datum_tol, the others used here datum.
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO %1 (jarmu, %2, ar) VALUES (:j, :d, :ar)").arg(table, dateField),
                   {{QStringLiteral("j"), vehicle}, {QStringLiteral("d"), date}, {QStringLiteral("ar"), price}});
}

void AddRefuelling(int vehicle, const QDate &date, int opening, int closing, double litres, double price)
{
    // The readings are stored as given, with no check that closing is above opening. The chart
    // test relies on this to enter a row with equal readings.
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, liter, ar) "
                                  "VALUES (:j, :d, :o, :c, :l, :ar)"),
                   {{QStringLiteral("j"), vehicle}, {QStringLiteral("d"), date}, {QStringLiteral("o"), opening},
                    {QStringLiteral("c"), closing}, {QStringLiteral("l"), litres}, {QStringLiteral("ar"), price}});
}

QVariant TotalsAmount(int vehicle, int kind, int block)
{
    // The three conditions together name one row, since tipus, jarmu and blokk form the key the
    // tests expect to be unique. Blokk 0 is used for headings and totals, 1 to 6 for the cost
    // blocks.
    return Scalar(QStringLiteral("SELECT ar FROM tmpossz WHERE jarmu=:j AND tipus=:t AND blokk=:b"),
                  {{QStringLiteral("j"), vehicle}, {QStringLiteral("t"), kind}, {QStringLiteral("b"), block}});
}

// Every row of tmpossz as "tipus/jarmu/blokk/cim/ar", in key order.
QStringList TotalsContent()
{
    // The fixed order makes two snapshots comparable as plain lists, whatever order the rows were
    // written in.
    QSqlQuery query = Database::Query(Database::Default(),
                                      QStringLiteral("SELECT tipus, jarmu, blokk, cim, ar FROM tmpossz "
                                                     "ORDER BY tipus, jarmu, blokk"));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // NULL is spelled out because toString() would turn it into an empty string, and a heading
        // without an amount would then look the same as one with blank text. A heading row of
        // vehicle 2 reads "3/2/0/Összes költség/NULL".
        for (int i = 0; i < 5; ++i)
            values.append(query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows.append(values.join(QLatin1Char('/')));
    }
    return rows;
}

// The rows of one vehicle (or, with others, of every other vehicle).
QStringList RowsOf(const QStringList &content, int vehicle, bool others = false)
{
    QStringList rows;
    for (const QString &row : content) {
        // Field 1 is jarmu, which stands before the free text, so a slash in a title cannot shift
        // it. Comparing the match with others flips the filter: with others false a row is kept
        // when the key is equal, with true when it differs.
        if ((row.section(QLatin1Char('/'), 1, 1).toInt() == vehicle) != others)
            rows.append(row);
    }
    return rows;
}

int TotalsRows()
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM tmpossz")).toInt();
}

// Copies the statement files to folder, for tests that spoil one of them.
void CopyStatements(const QString &folder)
{
    // The source follows G().ProgramFolder, so a test that redirects the program folder has to
    // copy the files first. QFile::copy does not overwrite, which is why the callers pass new,
    // empty folders.
    const QDir source(TotalsSqlFolder());
    for (const QString &name : source.entryList({QStringLiteral("*.sql")}))
        QFile::copy(source.filePath(name), QDir(folder).filePath(name));
}

}  // namespace

// Qt Test runs the private slots in the order declared here, with init() before and cleanup()
// after each data row. A slot ending in _data supplies the rows for the test of the same name. No
// test may depend on records left by an earlier one.
class TestTotals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statementFolderHasAllFiles();
    void everyVehicleGetsBothSections();
    void figuresMatchHandComputed_data();
    void figuresMatchHandComputed();
    void rebuildReplacesEarlierRows();
    void vehicleRebuildMatchesWholeRebuild_data();
    void vehicleRebuildMatchesWholeRebuild();
    void editedStatementsWorkForOneVehicle_data();
    void editedStatementsWorkForOneVehicle();
    void brokenStatementsLeaveTableAsItWas_data();
    void brokenStatementsLeaveTableAsItWas();
    void programFolderWithoutStatementsStopsRebuild_data();
    void programFolderWithoutStatementsStopsRebuild();
    void consumption_data();
    void consumption();
    void vehicleConsumptionFromRefuellings();
    void roundHalfEven_data();
    void roundHalfEven();
    void chartBars();
    void chartWindow();
    void chartDataExport();
    void gridCellTexts_data();
    void gridCellTexts();
    void totalsTab();
    void reportRebuildsTotalsFirst();
    void failedRebuildMakesNoReport();

private:
    // Replaced in init() and released in cleanup(), so it is null outside a running test.
    std::unique_ptr<TestBed> m_bed;
    // Keys of the four fixture vehicles, 0 until the first init(). They are assigned again for
    // each test and must be read inside the test body, not in a _data function.
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    int m_d = 0;
};

void TestTotals::initTestCase()
{
    InitFlottixResources();
}

void TestTotals::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failed check in init() makes Qt Test skip the test body, so no test runs on a bed that
    // could not be set up.
    QVERIFY(m_bed->isValid());

    // A: costs of every kind in 2024 and in other years; B: one refuelling;
    // C: nothing; D: the consumption example.
    m_a = AddVehicle();
    // The dates sit on the edges of 2024 on purpose: 31 December 2023 and 1 January 2025 must stay
    // out of the year's figures, 1 January and 31 December 2024 must be in. Changing any row here
    // means recomputing the expected amounts, the record counts (4 vehicles, 6 refuellings) and
    // D's consumption.
    AddRefuelling(m_a, QDate(2024, 3, 1), 1000, 1400, 30, 16000);
    AddRefuelling(m_a, QDate(2024, 6, 1), 1400, 1800, 28, 14000);
    AddRefuelling(m_a, QDate(2023, 12, 31), 600, 1000, 10, 5000);
    AddCost(QStringLiteral("javit"), QStringLiteral("datum"), m_a, QDate(2024, 2, 2), 20000);
    AddCost(QStringLiteral("javit"), QStringLiteral("datum"), m_a, QDate(2022, 7, 1), 10000);
    AddCost(QStringLiteral("autopalya"), QStringLiteral("datum_tol"), m_a, QDate(2024, 12, 31), 5000);
    AddCost(QStringLiteral("autopalya"), QStringLiteral("datum_tol"), m_a, QDate(2025, 1, 1), 7000);
    AddCost(QStringLiteral("egyeb"), QStringLiteral("datum"), m_a, QDate(2024, 1, 1), 3000);
    AddCost(QStringLiteral("jarmu_kotelezo_datum"), QStringLiteral("datum"), m_a, QDate(2024, 5, 5), 40000);
    AddCost(QStringLiteral("jarmu_muvelet_datum"), QStringLiteral("datum"), m_a, QDate(2023, 5, 5), 25000);
    m_b = AddVehicle();
    AddRefuelling(m_b, QDate(2024, 1, 1), 0, 100, 5, 1000);
    m_c = AddVehicle();
    m_d = AddVehicle();
    // D has refuellings in 2023 alone, so its 2024 total is 0 while its all-time total is 30 000.
    // Together the rows cover 1000 km on 75 litres, which gives the round figures 7.5 litres and
    // 3000 per 100 km.
    AddRefuelling(m_d, QDate(2023, 4, 1), 10000, 10500, 40, 16000);
    AddRefuelling(m_d, QDate(2023, 5, 1), 10500, 11000, 35, 14000);
}

void TestTotals::cleanup()
{
    // Runs after a failed test too, so the next init() starts without the old bed.
    m_bed.reset();
}

void TestTotals::statementFolderHasAllFiles()
{
    for (int i = 1; i <= 16; ++i) {
        // Pads the number to two digits, giving ossz01.sql to ossz16.sql.
        const QString name = QStringLiteral("ossz%1.sql").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY2(QFileInfo::exists(QDir(TotalsSqlFolder()).filePath(name)), qPrintable(name));
    }
}

void TestTotals::everyVehicleGetsBothSections()
{
    RebuildTotals(Database::Default(), 2024);
    // One heading, six blocks and one total for the year, then the same for all time: 1 + 6 + 1 +
    // 1 + 6 + 1 = 16 rows a vehicle. C, which has no costs at all, must get them as well.
    const QList<int> expected = {1, 6, 1, 1, 6, 1};  // rows per tipus 0..5
    for (int vehicle : {m_a, m_b, m_c, m_d}) {
        for (int kind = 0; kind < 6; ++kind) {
            const int rows = Scalar(QStringLiteral("SELECT COUNT(*) FROM tmpossz WHERE jarmu=:j AND tipus=:t"),
                                    {{QStringLiteral("j"), vehicle}, {QStringLiteral("t"), kind}}).toInt();
            QCOMPARE(rows, expected.at(kind));
        }
        const int headingsAndTotals = Scalar(QStringLiteral(
            "SELECT COUNT(*) FROM tmpossz WHERE jarmu=:j AND tipus IN (0, 2, 3, 5) AND blokk=0"),
            {{QStringLiteral("j"), vehicle}}).toInt();
        QCOMPARE(headingsAndTotals, 4);
    }
    // Groups by the full key and counts the groups with more than one row, so 0 means no
    // duplicates. The derived table is given an alias because PostgreSQL can demand one.
    QCOMPARE(Scalar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT tipus, jarmu, blokk FROM tmpossz GROUP BY tipus, jarmu, blokk "
        "HAVING COUNT(*) > 1) AS d")).toInt(), 0);
    QCOMPARE(TotalsRows(), 4 * 16);
}

void TestTotals::figuresMatchHandComputed_data()
{
    // The vehicle is passed as a letter because Qt Test calls the _data function once, before
    // init() has run for its rows. The keys would still be 0 or belong to an earlier bed.
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("block");
    QTest::addColumn<double>("amount");

    // Blocks: 1 mandatory items, 2 service, 3 refuelling, 4 repairs, 5 motorway, 6 other.
    QTest::newRow("A year mandatory") << "a" << 1 << 1 << 40000.0;
    QTest::newRow("A year service") << "a" << 1 << 2 << 0.0;
    QTest::newRow("A year refuelling") << "a" << 1 << 3 << 30000.0;
    QTest::newRow("A year repairs") << "a" << 1 << 4 << 20000.0;
    QTest::newRow("A year motorway, 31 Dec counts") << "a" << 1 << 5 << 5000.0;
    QTest::newRow("A year other, 1 Jan counts") << "a" << 1 << 6 << 3000.0;
    // 40 000 + 0 + 30 000 + 20 000 + 5000 + 3000 = 98 000, the sum of the six year blocks above.
    QTest::newRow("A year total") << "a" << 2 << 0 << 98000.0;
    QTest::newRow("A all mandatory") << "a" << 4 << 1 << 40000.0;
    QTest::newRow("A all service") << "a" << 4 << 2 << 25000.0;
    QTest::newRow("A all refuelling") << "a" << 4 << 3 << 35000.0;
    QTest::newRow("A all repairs") << "a" << 4 << 4 << 30000.0;
    QTest::newRow("A all motorway") << "a" << 4 << 5 << 12000.0;
    QTest::newRow("A all other") << "a" << 4 << 6 << 3000.0;
    // 40 000 + 25 000 + 35 000 + 30 000 + 12 000 + 3000 = 145 000. The tests of failed rebuilds
    // use this same amount to show that the old totals are still there.
    QTest::newRow("A all total") << "a" << 5 << 0 << 145000.0;
    QTest::newRow("B year total") << "b" << 2 << 0 << 1000.0;
    QTest::newRow("B all total") << "b" << 5 << 0 << 1000.0;
    QTest::newRow("C year refuelling") << "c" << 1 << 3 << 0.0;
    QTest::newRow("C all total") << "c" << 5 << 0 << 0.0;
    QTest::newRow("D year total") << "d" << 2 << 0 << 0.0;
    QTest::newRow("D all total") << "d" << 5 << 0 << 30000.0;
}

void TestTotals::figuresMatchHandComputed()
{
    QFETCH(QString, vehicle);
    QFETCH(int, kind);
    QFETCH(int, block);
    QFETCH(double, amount);
    const QMap<QString, int> keys = {{"a", m_a}, {"b", m_b}, {"c", m_c}, {"d", m_d}};
    RebuildTotals(Database::Default(), 2024);
    const QVariant stored = TotalsAmount(keys.value(vehicle), kind, block);
    // A null QVariant converts to 0.0, so without this check the rows that expect 0, such as C's
    // refuelling, would pass even if no amount had been stored.
    QVERIFY(!stored.isNull());
    QCOMPARE(stored.toDouble(), amount);
}

void TestTotals::rebuildReplacesEarlierRows()
{
    // A row for a vehicle that does not exist. No statement would overwrite it by key, so it
    // disappears only if the rebuild clears the whole table first.
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO tmpossz (tipus, jarmu, blokk, cim, ar) VALUES (1, 999, 1, 'régi', 5)"));
    RebuildTotals(Database::Default(), 2024);
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM tmpossz WHERE jarmu=999")).toInt(), 0);
    RebuildTotals(Database::Default(), 2023);  // run again: no duplicate keys
    // With 2023 as the year, A's refuelling block holds just the 5000 of 31 December 2023, and D's
    // year total becomes 16 000 + 14 000. This shows the second run really used the new year.
    QCOMPARE(TotalsAmount(m_a, 1, 3).toDouble(), 5000.0);
    QCOMPARE(TotalsAmount(m_d, 2, 0).toDouble(), 30000.0);
}

void TestTotals::vehicleRebuildMatchesWholeRebuild_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::newRow("costs of every kind") << "a";
    QTest::newRow("one refuelling") << "b";
    QTest::newRow("no records") << "c";
    QTest::newRow("refuellings of another year") << "d";
}

// The card's rebuild gives its vehicle the rows of the whole rebuild and leaves every
// other vehicle's rows as they were, even stale ones.
void TestTotals::vehicleRebuildMatchesWholeRebuild()
{
    QFETCH(QString, vehicle);
    const int key = QMap<QString, int>{{"a", m_a}, {"b", m_b}, {"c", m_c}, {"d", m_d}}.value(vehicle);
    QSqlDatabase db = Database::Default();
    RebuildTotals(db, 2024);
    // The whole rebuild serves as the reference, so this test needs no amounts of its own.
    const QStringList whole = TotalsContent();
    QCOMPARE(RowsOf(whole, key).size(), 16);

    // The vehicle's rows gone, the others' marked, a vehicle deleted since.
    Database::Exec(db, QStringLiteral("DELETE FROM tmpossz WHERE jarmu = :j"), {{QStringLiteral("j"), key}});
    // Setting the totals to -1 makes the other vehicles' rows wrong on purpose. If the single
    // rebuild touched them, the right amounts would return and the comparison with this snapshot
    // would fail.
    Database::Exec(db, QStringLiteral("UPDATE tmpossz SET ar = -1 WHERE tipus = 5"));
    Database::Exec(db, QStringLiteral("INSERT INTO tmpossz (tipus, jarmu, blokk, cim, ar) VALUES (1, 999, 1, 'régi', 5)"));
    const QStringList others = TotalsContent();

    RebuildVehicleTotals(db, key, 2024);
    const QStringList after = TotalsContent();
    QCOMPARE(RowsOf(after, key), RowsOf(whole, key));
    // The snapshot was taken after the vehicle's own rows were deleted, so it holds nothing but
    // other vehicles' rows, 999 included, and can be compared without filtering.
    QCOMPARE(RowsOf(after, key, true), others);
    // Run again: its rows are replaced, not doubled.
    RebuildVehicleTotals(db, key, 2024);
    QCOMPARE(TotalsContent(), after);
    // The connection sees every vehicle's records again.
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM jarmu")).toInt(), 4);
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM fogyaszt")).toInt(), 6);
    // In SQLite a temporary view hides a table of the same name. One left behind would make later
    // queries on this connection see a single vehicle, which the two counts above would also
    // reveal.
    QCOMPARE(TemporaryObjects(), 0);
}

void TestTotals::editedStatementsWorkForOneVehicle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");

    // What earlier versions shipped: a whole pass over the table.
    QTest::newRow("NOT INDEXED") << "ossz10.sql"
        << "SELECT 4 AS tipus, jarmu.jarmu AS jarmu, 3 AS blokk, 'Tankolás' AS cim, COALESCE(k.ar, 0) AS ar\n"
           "FROM jarmu\nLEFT JOIN (SELECT jarmu, SUM(ar) AS ar FROM fogyaszt NOT INDEXED\n"
           "WHERE datum BETWEEN :d1 AND :d2 GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;";
    // The columns have no aliases, so they must be taken by position. The SQL comment holds a
    // colon and a lone apostrophe, which must not be read as a parameter or as the start of a
    // string.
    QTest::newRow("columns named otherwise, a comment, no semicolon") << "ossz04.sql"
        << "-- Tankolás: a user's own wording\n"
           "SELECT 1, j.jarmu, 3, 'Tankolás', (SELECT COALESCE(SUM(f.ar), 0) FROM fogyaszt f\n"
           "WHERE f.jarmu = j.jarmu AND f.datum BETWEEN :d1 AND :d2) FROM jarmu j";
    // The text starts with WITH, not SELECT, so the rebuild cannot count on the first keyword.
    QTest::newRow("WITH clause") << "ossz16.sql"
        << "WITH e AS (SELECT jarmu, SUM(ar) AS ar FROM egyeb WHERE datum BETWEEN :d1 AND :d2 GROUP BY jarmu)\n"
           "SELECT 4, jarmu.jarmu, 6, 'Egyéb költségek', COALESCE(e.ar, 0) FROM jarmu LEFT JOIN e USING (jarmu);";
    // A statement that names the file's own table still adds no other vehicle's row
    // ("<schema>" stands for the database's own schema, main on SQLite).
    QTest::newRow("main table named") << "ossz07.sql"
        << "SELECT 3, jarmu, 0, 'Összes költség', NULL FROM <schema>.jarmu;";
}

// A user's edited statement file gives one vehicle the same rows as the whole
// rebuild does, and leaves the other vehicles' rows alone.
void TestTotals::editedStatementsWorkForOneVehicle()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    if (text.contains("NOT INDEXED") && SqlDialect::EngineOf(Database::Default()) != DbEngine::SQLite)
        QSKIP("an SQLite statement");
    // The name of the schema depends on the engine and is filled in here. For the rows without the
    // placeholder this changes nothing.
    text.replace("<schema>.jarmu", Database::OwnTable(Database::Default(), "jarmu"));
    QTemporaryDir sql;
    CopyStatements(sql.path());
    const QString path = QDir(sql.path()).filePath(file);
    // Checking the removal also proves that the file name in the data row matches a copied file.
    // With a misspelt name the shipped statement would stay in use and the test would prove
    // nothing.
    QVERIFY(QFile::remove(path));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    // Closing flushes the buffered text to disk; the rebuild opens the file by its path and might
    // otherwise read it empty or cut short.
    out.close();

    QSqlDatabase db = Database::Default();
    RebuildTotals(db, 2024);
    const QStringList shipped = TotalsContent();
    RebuildTotals(db, 2024, sql.path());
    const QStringList whole = TotalsContent();
    QCOMPARE(whole, shipped);  // the edited file gives the same figures

    // Marks each row, A's included. Afterwards A must have its real amounts back and the other
    // vehicles must still show -1, so both a skipped update and one that reaches too far are
    // caught.
    Database::Exec(db, QStringLiteral("UPDATE tmpossz SET ar = -1"));
    const QStringList marked = TotalsContent();
    RebuildVehicleTotals(db, m_a, 2024, sql.path());
    const QStringList after = TotalsContent();
    QCOMPARE(RowsOf(after, m_a), RowsOf(whole, m_a));
    QCOMPARE(RowsOf(after, m_a, true), RowsOf(marked, m_a, true));
}

void TestTotals::brokenStatementsLeaveTableAsItWas_data()
{
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");  // empty: the file is removed

    // Each kind of damage is tried through both rebuild functions, which gives eight rows.
    for (const bool oneVehicle : {false, true}) {
        const char *mode = oneVehicle ? "one vehicle, " : "all vehicles, ";
        QTest::addRow("%smissing file", mode) << oneVehicle << "ossz10.sql" << QString();
        // The statement is valid SQL but names just one of the two period parameters. The rebuild
        // is expected to refuse it, not to run with half a period.
        QTest::addRow("%speriod file without d2", mode) << oneVehicle << "ossz04.sql"
            << "SELECT 1, jarmu, 3, 'x', 0 FROM jarmu WHERE :d1 IS NOT NULL;";
        QTest::addRow("%sstatement error", mode) << oneVehicle << "ossz14.sql"
            << "SELECT nothing FROM nowhere WHERE :d1 < :d2;";
        // The rows take the key (1, vehicle, 1), which belongs to the year's first cost block. The
        // failure therefore comes while rows are being stored, when part of the work may already
        // be done and has to be undone.
        QTest::addRow("%sduplicate key", mode) << oneVehicle << "ossz12.sql" << "SELECT 1, jarmu, 1, 'x', 0 FROM jarmu;";
    }
}

void TestTotals::brokenStatementsLeaveTableAsItWas()
{
    QFETCH(bool, oneVehicle);
    QFETCH(QString, file);
    QFETCH(QString, text);

    // A good rebuild first, so that there are 64 rows and known amounts to lose.
    RebuildTotals(Database::Default(), 2024);
    const int before = TotalsRows();
    QTemporaryDir sql;
    CopyStatements(sql.path());
    const QString path = QDir(sql.path()).filePath(file);
    QFile::remove(path);
    if (!text.isEmpty()) {
        // The file object lives in this block, and its destructor flushes and closes it before the
        // rebuild reads the file.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    if (oneVehicle)
        QVERIFY_THROWS_EXCEPTION(DbError, RebuildVehicleTotals(Database::Default(), m_a, 2024, sql.path()));
    else
        QVERIFY_THROWS_EXCEPTION(DbError, RebuildTotals(Database::Default(), 2024, sql.path()));
    QCOMPARE(TotalsRows(), before);
    // The row count alone would miss a table that was emptied and filled again with other amounts,
    // so a known total is checked too.
    QCOMPARE(TotalsAmount(m_a, 5, 0).toDouble(), 145000.0);
    // No restricted view is left behind.
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM jarmu")).toInt(), 4);
    QCOMPARE(TemporaryObjects(), 0);
}

void TestTotals::programFolderWithoutStatementsStopsRebuild_data()
{
    QTest::addColumn<bool>("sqlFolder");  // the folder is there, without ossz07.sql

    QTest::newRow("no SQL folder") << false;
    QTest::newRow("one file missing") << true;
}

// The statements come from ProgramFolder/SQL only: a program folder that lacks one
// stops the rebuild on every machine, the error reaches the handler and tmpossz stays.
void TestTotals::programFolderWithoutStatementsStopsRebuild()
{
    QFETCH(bool, sqlFolder);

    RebuildTotals(Database::Default(), 2024);
    const int before = TotalsRows();
    QTemporaryDir program;
    // With no SQL folder at all, the error must name ossz01.sql; in the other case it must name
    // the one file taken away.
    QString missing = QDir(program.path()).filePath(QStringLiteral("SQL/ossz01.sql"));
    if (sqlFolder) {
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("SQL")));
        // Has to come before ProgramFolder is redirected, because CopyStatements reads from the
        // folder that setting points to.
        CopyStatements(QDir(program.path()).filePath(QStringLiteral("SQL")));
        missing = QDir(program.path()).filePath(QStringLiteral("SQL/ossz07.sql"));
        QVERIFY(QFile::remove(missing));
    }
    const QString installed = G().ProgramFolder;
    G().ProgramFolder = program.path();
    // Qt's check macros return from the function on failure, so a plain assignment at the end
    // could be skipped. The guard puts the installed folder back on each way out.
    const auto restore = qScopeGuard([&] { G().ProgramFolder = installed; });

    QCOMPARE(TotalsSqlFolder(), program.path() + QStringLiteral("/SQL"));
    QStringList errors;
    SetAppErrorHandler([&errors](const QString &message) { errors.append(message); });
    TotalsTab tab(nullptr, Database::Default());
    tab.refresh(m_d);
    // Unlike RebuildTotals, which throws to its caller, the tab's refresh() passes the failure to
    // the error handler. Exactly one message is expected.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().endsWith(QStringLiteral("-Az SQL fájl nem olvasható: ")
                                      + QDir::toNativeSeparators(missing)),
             qPrintable(errors.first()));
    QCOMPARE(TotalsRows(), before);
    QCOMPARE(TotalsAmount(m_a, 5, 0).toDouble(), 145000.0);
}

void TestTotals::consumption_data()
{
    QTest::addColumn<QVariant>("opening");
    QTest::addColumn<QVariant>("closing");
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("litresPer100");
    QTest::addColumn<double>("pricePer100");

    QTest::newRow("example") << QVariant(10000) << QVariant(11000) << QVariant(75.0) << QVariant(30000.0)
                             << 1000.0 << 7.5 << 3000.0;
    // Equal readings would mean dividing by zero; the figures per 100 km must come out as 0 while
    // present stays true.
    QTest::newRow("zero distance") << QVariant(12000) << QVariant(12000) << QVariant(40.0) << QVariant(16000.0)
                                   << 0.0 << 0.0 << 0.0;
    // A missing opening reading counts as 0, so the distance is 500 - 0 = 500. The price per 100
    // km is 1000 / 500 * 100 = 200.
    QTest::newRow("blanks count as 0") << QVariant() << QVariant(500) << QVariant() << QVariant(1000.0)
                                       << 500.0 << 0.0 << 200.0;
    // 20 litres over 300 km is 6.666… per 100 km. The value keeps its full precision here;
    // rounding is left to whoever displays it.
    QTest::newRow("not rounded") << QVariant(0) << QVariant(300) << QVariant(20.0) << QVariant(1000.0)
                                 << 300.0 << 20.0 / 3.0 << 1000.0 / 3.0;
}

void TestTotals::consumption()
{
    QFETCH(QVariant, opening);
    QFETCH(QVariant, closing);
    QFETCH(QVariant, litres);
    QFETCH(QVariant, price);
    QFETCH(double, distance);
    QFETCH(double, litresPer100);
    QFETCH(double, pricePer100);
    const ConsumptionFigures figures = ComputeConsumption(opening, closing, litres, price);
    QVERIFY(figures.present);
    // QCOMPARE allows a tiny relative difference between doubles, so the order of multiplying and
    // dividing does not matter.
    QCOMPARE(figures.distance, distance);
    QCOMPARE(figures.litresPer100, litresPer100);
    QCOMPARE(figures.pricePer100, pricePer100);
}

void TestTotals::vehicleConsumptionFromRefuellings()
{
    const ConsumptionFigures d = VehicleConsumption(Database::Default(), m_d);
    QVERIFY(d.present);
    // The readings span both of D's rows, 10 000 from the first and 11 000 from the second, while
    // litres (40 + 35) and price (16 000 + 14 000) are sums.
    QCOMPARE(d.openingReading, 10000.0);
    QCOMPARE(d.closingReading, 11000.0);
    QCOMPARE(d.litres, 75.0);
    QCOMPARE(d.litresPer100, 7.5);
    QCOMPARE(d.price, 30000.0);
    QCOMPARE(d.pricePer100, 3000.0);
    // No refuellings is reported through present, which sets it apart from a distance of 0.
    QVERIFY(!VehicleConsumption(Database::Default(), m_c).present);
}

void TestTotals::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("37.5 l over 512 km") << 37.5 / 512 * 100 << 7.3;
    // Quarters are exact in binary, so these are true ties: 0.25 * 10 is exactly 2.5 and goes to
    // the even 2, 0.75 * 10 is 7.5 and goes to 8. Ordinary rounding would give 0.3, 1.3 and 2.3
    // where 0.2, 1.2 and 2.2 are expected.
    QTest::newRow("half down to even") << 0.25 << 0.2;
    QTest::newRow("half up to even") << 0.75 << 0.8;
    QTest::newRow("1.25") << 1.25 << 1.2;
    QTest::newRow("2.25") << 2.25 << 2.2;
    QTest::newRow("above half") << 7.36 << 7.4;
    QTest::newRow("whole") << 8.0 << 8.0;
}

void TestTotals::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundOneDecimalHalfEven(value), rounded);
}

void TestTotals::chartBars()
{
    const int vehicle = AddVehicle();
    AddRefuelling(vehicle, QDate(2024, 5, 20), 1000, 1512, 37.5, 0);  // entered first, later date
    AddRefuelling(vehicle, QDate(2024, 5, 10), 1512, 1512, 30, 0);     // equal readings
    AddRefuelling(vehicle, QDate(2024, 5, 1), 1512, 1912, 30, 0);
    AddRefuelling(vehicle, QDate(2024, 4, 30), 0, 100, 8, 0);          // before the period
    const QList<double> bars = ConsumptionBars(Database::Default(), vehicle, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // The bars follow the order of entry, not the dates, which would give 7.5 first. 37.5 / 512 *
    // 100 = 7.32 becomes 7.3, equal readings give 0.0 and 30 / 400 * 100 = 7.5. The row of 1 May
    // is in, so the first day of the period counts; the April row would have added 8.0.
    QCOMPARE(bars, (QList<double>{7.3, 0.0, 7.5}));
    QVERIFY(ConsumptionBars(Database::Default(), m_c, QDate(2024, 1, 1), QDate(2024, 12, 31)).isEmpty());
}

void TestTotals::chartWindow()
{
    const int vehicle = AddVehicle();
    AddRefuelling(vehicle, QDate(2024, 5, 20), 1000, 1512, 37.5, 0);
    AddRefuelling(vehicle, QDate(2024, 5, 21), 1512, 2012, 36.5, 0);  // 7.3 again: its own bar
    Tfrm_chLiter chart(vehicle, QDate(2024, 5, 1), QDate(2024, 5, 31));
    QCOMPARE(chart.objectName(), QStringLiteral("frm_chLiter"));
    QCOMPARE(chart.windowTitle(), QStringLiteral("Átlagos fogyasztás"));
    QCOMPARE(chart.values(), (QList<double>{7.3, 7.3}));
    QVERIFY(chart.findChild<QPushButton *>(QStringLiteral("btnAdatexport"))->isEnabled());
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    for (const QString &name : {QStringLiteral("chart.png"), QStringLiteral("chart.bmp")}) {
        const QString path = m_bed->filePath(name);
        QVERIFY(chart.saveImage(path));
        const QImage image(path);
        QVERIFY(!image.isNull());
        // The size in widget units times the pixel ratio is the size in real pixels, so the test
        // also holds on a scaled display.
        QCOMPARE(image.size(), chart.chartView()->size() * chart.chartView()->devicePixelRatio());
    }
    QTest::keyClick(&chart, Qt::Key_Escape);
    // Polls for a while, as the window may close only after further events have been handled.
    QTRY_VERIFY(!chart.isVisible());
}

// "Adatexport" hands the refuellings behind the bars to the export, named
// "Árbevétel.csv"; the file holds one line per bar.
void TestTotals::chartDataExport()
{
    const int vehicle = AddVehicle();
    AddRefuelling(vehicle, QDate(2024, 5, 20), 1000, 1512, 37.5, 0);
    AddRefuelling(vehicle, QDate(2024, 5, 21), 1512, 2012, 36.5, 0);
    AddRefuelling(vehicle, QDate(2024, 7, 1), 2012, 2500, 30, 0);  // outside the period
    Tfrm_chLiter chart(vehicle, QDate(2024, 5, 1), QDate(2024, 5, 31));
    SetMessageResponder([](const MessageRecord &) { return true; });
    // Removes the responder even if a check below returns early, so it does not answer messages in
    // later tests.
    const auto restore = qScopeGuard([] { SetMessageResponder({}); });
    const QString file = m_bed->filePath(QStringLiteral("bars.csv"));
    QString shownName;
    QStringList fields;
    // The click on btnAdatexport does not return while the modal dialog is open. The timer is
    // therefore set up beforehand, and its code runs inside the dialog's own event loop to fill it
    // in and close it. The locals captured by reference stay alive, since the function is still
    // waiting in that click.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("edFilenev"));
        // The suggested name is read before it is replaced by the test's own path; otherwise the
        // default could no longer be checked.
        shownName = name->text();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstMezok"));
        for (int i = 0; i < list->count(); ++i)
            fields << list->item(i)->text();
        name->setText(file);
        dialog->findChild<QPushButton *>(QStringLiteral("btnExport"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("btnBezar"))->click();
    });
    chart.findChild<QPushButton *>(QStringLiteral("btnAdatexport"))->click();
    QVERIFY2(QFileInfo(shownName).isAbsolute(), qPrintable(shownName));
    QCOMPARE(QFileInfo(shownName).fileName(), QStringLiteral("Árbevétel.csv"));
    QCOMPARE(fields, QStringList({"fogyaszt", "jarmu", "megtettkm", "liter"}));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(written.readAll()).split(QStringLiteral("\r\n"));
    // The heading, two refuellings and the empty piece after the last line break make 4. The July
    // row would make it 5.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("fogyaszt;jarmu;megtettkm;liter;"));
    // 1512 - 1000 = 512 km, with a decimal comma in the litres and a semicolon after the last
    // field too.
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(";512;37,5;")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).endsWith(QStringLiteral(";500;36,5;")), qPrintable(lines.at(2)));
}

void TestTotals::gridCellTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("amount");

    // Headings show neither block nor amount, even though the test passes values for both. Totals
    // hide the block number but keep the amount, and cost blocks show both.
    QTest::newRow("heading") << 0 << "" << "";
    QTest::newRow("cost block") << 1 << "3" << "30 000";
    QTest::newRow("total") << 2 << "" << "30 000";
    QTest::newRow("all-time heading") << 3 << "" << "";
    QTest::newRow("all-time block") << 4 << "3" << "30 000";
    QTest::newRow("all-time total") << 5 << "" << "30 000";
}

void TestTotals::gridCellTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, block);
    QFETCH(QString, amount);
    // The second argument is the column being drawn: 2 gives the block text, 3 the title
    // unchanged, 4 the amount. The 2 and 4 after it stay the same in all three calls.
    QCOMPARE(TotalsGridDelegate::CellText(kind, 2, 2, 4, 3), block);
    QCOMPARE(TotalsGridDelegate::CellText(kind, 3, 2, 4, QStringLiteral("Tankolás")), QStringLiteral("Tankolás"));
    QCOMPARE(TotalsGridDelegate::CellText(kind, 4, 2, 4, 30000.0), amount);
}

void TestTotals::totalsTab()
{
    QStringList errors;
    SetAppErrorHandler([&errors](const QString &message) { errors.append(message); });
    TotalsTab tab(nullptr, Database::Default());
    QCOMPARE(tab.objectName(), QStringLiteral("tabOsszesen"));
    tab.resize(760, 500);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.refresh(m_d);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

    DbTable *table = tab.table();
    QCOMPARE(table->recordCount(), 16);
    QCOMPARE(table->value(0, "tipus").toInt(), 0);
    QCOMPARE(table->value(1, "blokk").toInt(), 1);
    QCOMPARE(table->value(15, "tipus").toInt(), 5);
    // The row positions rely on the table being sorted by tipus and then blokk: the year's heading
    // comes first and the all-time total last.
    QCOMPARE(table->value(15, "ar").toDouble(), 30000.0);
    for (int row = 0; row < table->recordCount(); ++row)
        QCOMPARE(table->value(row, "jarmu").toInt(), m_d);

    auto text = [&tab](const char *name) {
        return tab.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(text("lblKmoraNyito"), QStringLiteral("10 000"));
    QCOMPARE(text("lblKmoraZaro"), QStringLiteral("11 000"));
    QCOMPARE(text("lblLiter"), QStringLiteral("75"));
    QCOMPARE(text("lblLiter100"), QStringLiteral("7,50"));
    QCOMPARE(text("lblAr"), QStringLiteral("30 000"));
    QCOMPARE(text("lblAr100"), QStringLiteral("3 000"));

    QTableView *grid = tab.grid();
    // Uses the tab's actual width, as the window system may not grant the size asked for. At 760
    // the room is 700, which gives columns of 105, 490 and 105.
    const int room = tab.width() - 60;
    QCOMPARE(grid->columnWidth(table->fieldPos("blokk")), qRound(room * 0.15));
    QCOMPARE(grid->columnWidth(table->fieldPos("cim")), qRound(room * 0.70));
    QCOMPARE(grid->columnWidth(table->fieldPos("ar")), qRound(room * 0.15));
    QVERIFY(grid->isColumnHidden(table->fieldPos("tipus")));

    // The HTML page is the grid as shown: no hidden columns, no field names, the
    // amounts as the grid draws them.
    const auto shown = tab.htmlDataset();
    const QStringList page =
        HtmlExport(*shown, tab.htmlColumns(), grid->width()).lines("Összesen", "ABC-123", "");
    const QString html = page.join('\n');
    // 16 data rows and one heading row.
    QCOMPARE(page.count("  <tr>"), 17);
    // The page is a list of lines: the first "  <tr>" opens the heading row, the next line is the
    // block column and the one after it the title column. A hidden column that slipped in would
    // shift this.
    const QString heading = page.at(page.indexOf("  <tr>") + 2);
    QVERIFY2(heading.contains("Megnevezés"), qPrintable(heading));
    for (const char *raw : {">tipus<", ">jarmu<", ">blokk<", ">cim<", ">ar<"})
        QVERIFY2(!html.contains(QLatin1String(raw)), raw);
    QVERIFY2(html.contains("<p align=\"right\">30 000</font>"), qPrintable(html));
    QVERIFY(!html.contains(">30000<"));

    // A new refuelling shows on the next visit; a vehicle without any shows blanks.
    AddRefuelling(m_d, QDate(2023, 6, 1), 11000, 11500, 40, 20000);
    tab.refresh(m_d);
    QCOMPARE(text("lblKmoraZaro"), QStringLiteral("11 500"));
    tab.refresh(m_c);
    // C has no refuellings, so its label is empty and does not keep D's figure from the visit
    // before. Its 16 rows of totals are there all the same.
    QCOMPARE(text("lblLiter100"), QString());
    QCOMPARE(table->recordCount(), 16);
}

// "Mibe került..." prints the figures of now, not what the last visit of a card's
// totals tab left in tmpossz.
void TestTotals::reportRebuildsTotalsFirst()
{
    QSqlDatabase db = Database::Default();
    // AddVehicle() sets no marka, so one is created here and linked to D. Looking it up by name in
    // the UPDATE saves reading its key back.
    Database::Exec(db, QStringLiteral("INSERT INTO marka (marka_nev, kep) VALUES ('Riport Teszt', 2)"));
    Database::Exec(db,
                   QStringLiteral("UPDATE jarmu SET rendszam = 'RPT-001', marka = (SELECT marka FROM marka "
                                  "WHERE marka_nev = 'Riport Teszt') WHERE jarmu = :d"),
                   {{QStringLiteral("d"), m_d}});
    // Block 9 under tipus 0 clashes with no real row, and its text would show up in the report if
    // the old contents were printed.
    Database::Exec(db,
                   QStringLiteral("INSERT INTO tmpossz (tipus, jarmu, blokk, cim, ar) VALUES (0, :d, 9, 'Elavult sor', 1)"),
                   {{QStringLiteral("d"), m_d}});
    QStringList texts;
    // Has to be registered before ShowTotalsReport(), which opens the modal preview. The handler
    // copies the texts out before closing the window, because the checks run after it is gone.
    WhenModalNamed(QStringLiteral("frm_Preview"), [&texts](QWidget *window) {
        texts = static_cast<ReportPreview *>(window)->report().texts();
        window->close();
    });
    ShowTotalsReport(m_d, false);
    QVERIFY(m_bed->errors.isEmpty());
    QVERIFY(!texts.isEmpty());
    QVERIFY(!texts.contains(QStringLiteral("Elavult sor")));
    QVERIFY(texts.contains(QStringLiteral("RPT-001")));
    // D's two refuellings of 2023, 16 000 and 14 000, in the all-time section.
    QVERIFY2(texts.contains(QStringLiteral("30 000")), qPrintable(texts.join(QLatin1Char('|'))));
    // The all-time total is checked because it does not depend on which year the report picks; the
    // call passes none.
    QCOMPARE(TotalsAmount(m_d, 5, 0).toDouble(), 30000.0);
}

void TestTotals::failedRebuildMakesNoReport()
{
    // Nothing creates this folder, so the statement files cannot be read and the rebuild must
    // fail.
    G().ProgramFolder = m_bed->filePath(QStringLiteral("nincs"));
    QObject watch;
    bool shown = false;
    // Watches for the preview and closes it if it does appear, so a regression ends in a failed
    // check and not in a test hanging on a modal window.
    WhenModalShown([](QWidget *modal) { return modal->objectName() == QStringLiteral("frm_Preview"); },
                   [&shown](QWidget *modal) {
                       shown = true;
                       modal->close();
                   },
                   &watch);
    // Here the error reaches the caller as an exception, unlike in the tab, where refresh() hands
    // it to the error handler.
    QVERIFY_THROWS_EXCEPTION(DbError, ShowTotalsReport(m_d, false));
    QVERIFY(!shown);
}

QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
