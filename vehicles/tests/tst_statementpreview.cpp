// The preview of a fuel-card statement: each line's status and reason against a real
// database with stored refuellings (and again on PostgreSQL as tst_statementpreview_pg).
#include "core/Database.h"
#include "StatementLines.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "statement/StatementMatcher.h"
#include "statement/StatementPreview.h"

#include <QtTest>

#include <memory>

namespace {

using S = StatementPreview;

// Builds one readable line with a line number of its own. The counter is static and raised before
// use, so the first line made is number 2, as if a header stood above it, and the numbers run on
// from test to test instead of starting again. A braced list is evaluated left to right, so the
// lines of one list get rising numbers.
StatementLine Line(const QString &plate, const QDateTime &when, const QString &product, double litres,
                   double unitPrice, const QVariant &odometer = QVariant(),
                   const QString &invoice = QString())
{
    static int number = 1;
    return MakeStatementLine(++number, plate, when, product, litres, unitPrice, odometer, invoice);
}

QDateTime Day(int day, int hour = 8)
{
    return StatementDay(day, hour);
}

}  // namespace

class TestStatementPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStatus();
    void priceJudgedPerFuel();
    void tankSize_data();
    void tankSize();
    void otherCostsStoredOnce();

private:
    int addVehicle(const QString &plate, int odometer);
    void addRefuelling(int vehicle, const QDate &day, int closing, int fuel, double litres, double unitPrice,
                       const QString &invoice = QString());
    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
    int m_diesel = 0;
    int m_lpg = 0;
};

// Runs before each test and each data row, which therefore get a new TestBed. The fuels' keys are
// looked up by name, so the tests depend on the names in the table and not on fixed keys; a name
// that is not found would leave 0 here.
void TestStatementPreview::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    m_db = m_bed->db();
    m_diesel = Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'Gázolaj'").toInt();
    m_lpg = Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'LPG/Autógáz'").toInt();
}

void TestStatementPreview::cleanup()
{
    // The member is a handle sharing the bed's connection, so it is let go first; destroying the
    // bed while a copy is still held would leave the connection in use.
    m_db = QSqlDatabase();
    m_bed.reset();
}

int TestStatementPreview::addVehicle(const QString &plate, int odometer)
{
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES (:r, :k, :b)",
                   {{"r", plate}, {"k", odometer}, {"b", m_diesel}});
    // The row just inserted is taken to have the highest key, which holds as long as nothing else
    // adds vehicles in between.
    return Scalar("SELECT MAX(jarmu) FROM jarmu").toInt();
}

// Stores a refuelling as if typed by hand, without naming an import. The opening odometer is put
// 500 km below the closing one, and the amount is rounded to two decimals, since duplicates are
// recognised by it: 40 litres at 600 give 24 000. The vehicle's own odometer is not touched, so
// the caller gives addVehicle a fitting one.
void TestStatementPreview::addRefuelling(int vehicle, const QDate &day, int closing, int fuel, double litres,
                                         double unitPrice, const QString &invoice)
{
    Database::Exec(
        m_db,
        "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, ear, ar, szlaszam, liter) "
        "VALUES (:j, :d, :n, :z, :b, :e, :a, :s, :l)",
        {{"j", vehicle},
         {"d", day},
         {"n", closing - 500},
         {"z", closing},
         {"b", fuel},
         {"e", unitPrice},
         {"a", std::round(litres * unitPrice * 100.0) / 100.0},
         {"s", invoice.isEmpty() ? QVariant() : invoice},
         {"l", litres}});
}

void TestStatementPreview::everyStatus()
{
    // Both odometers equal the closing value of the vehicle's latest stored refuelling, so the
    // stored state is consistent before the lines are judged.
    const int abc = addVehicle("ABC-123", 184000);
    const int xyz = addVehicle("XYZ-987", 52000);
    addRefuelling(abc, QDate(2026, 11, 1), 184000, m_diesel, 40, 600, "MOL-2026/0000000001");
    addRefuelling(xyz, QDate(2026, 11, 20), 52000, m_diesel, 35.5, 620);
    addRefuelling(xyz, QDate(2026, 10, 20), 51500, m_diesel, 30, 1500);  // another month
    StatementMatcher matcher(m_db);
    // Without this the car wash would be an unknown product, as the windscreen fluid below is. The
    // product has to be known before the preview is built from the matcher.
    matcher.rememberFuel("Autómosó", StatementMatcher::NotFuel);

    // A line that could not be read carries only its number and its error; the preview is expected
    // to pass that text on as the reason.
    StatementLine unreadable;
    unreadable.line = 99;
    unreadable.error = "99. sor, Dátum: hiányzik";
    // The order matters, because lines are also judged against earlier ones of the list. The first
    // line brings ABC-123 to 184 512, and that value, not the stored 184 000, is what the 150 000
    // is compared with. The second matches the stored refuelling although it has an hour and the
    // stored one only a day; the third matches by invoice number alone, as its day, litres and
    // price all differ. The 51 800 of XYZ-987 is below the vehicle's 52 000, yet the line is
    // merely older.
    const QList<StatementLine> lines = {
        Line("abc 123", Day(3), "Gázolaj", 45.52, 612.9, 184512),
        Line("ABC123", Day(1, 17), "gázolaj", 40, 600),  // stored on that day
        Line("ABC-123", Day(2), "Gázolaj", 12, 605, QVariant(), "MOL-2026/0000000001"),
        Line("ABC-123", Day(3), "Gázolaj", 45.52, 612.9, 184512),  // line 1 again
        Line("QQQ-000", Day(4), "Gázolaj", 30, 610),
        Line("ABC-123", Day(4), "Szélvédőmosó folyadék", 2, 1990),
        Line("ABC-123", Day(4, 9), "Autómosó", 1, 4990),
        Line("ABC-123", Day(5), "Gázolaj", 20, 611, 150000),   // odometer went back
        Line("ABC-123", Day(6), "Gázolaj", 20, 1200, 185100),  // price far off
        Line("XYZ-987", Day(10), "Gázolaj", 33, 615, 51800),   // before the stored 20th
        Line("XYZ-987", Day(25), "Gázolaj", 33, 615, 52600, "MOL-2026/0000000002"),
        unreadable,
    };
    const StatementPreview preview(m_db, matcher, lines);
    QStringList got;
    for (const S::Line &line : preview.lines())
        got << S::Caption(line.status) + ": " + line.reason;
    // One text for each line, in the order given. A line that can go in without remark has an
    // empty reason, so its text ends after the colon and the space. Numbers are expected with a
    // space between thousands and a decimal comma.
    const QStringList expected = {
        "új: ",
        "már rögzítve: már rögzítve (azonos jármű, nap, mennyiség és összeg)",
        "már rögzítve: már rögzítve (azonos számlaszám: MOL-2026/0000000001)",
        "ismétlődik a fájlban: a fájlban korábban már szerepel",
        "ismeretlen jármű: ismeretlen rendszám: QQQ-000",
        "ismeretlen termék: ismeretlen termék: Szélvédőmosó folyadék",
        "nem üzemanyag: nem üzemanyag: Autómosó",
        "valószínűtlen: a km-óra (150 000) kevesebb a jármű utolsó állásánál (184 512)",
        "valószínűtlen: az egységár (1 200,00) messze esik az üzemanyag havi medián árától (615,00)",
        "új, régebbi: régebbi a jármű utolsó rögzített tankolásánál (2026.11.20)",
        "új: ",
        "hibás sor: 99. sor, Dátum: hiányzik",
    };
    QCOMPARE(got, expected);
    QCOMPARE(preview.lines().at(0).vehicle, abc);
    QCOMPARE(preview.lines().at(0).fuel, m_diesel);
    // The counts stand in the order of the Status values, so a change to that enumeration has to
    // be followed here. They add up to 12, the number of lines: each line has exactly one status.
    const QList<int> counts = {2, 1, 2, 1, 1, 1, 1, 2, 1};
    for (int s = 0; s < S::StatusCount; ++s)
        QVERIFY2(preview.count(S::Status(s)) == counts.at(s), qPrintable(S::Caption(S::Status(s))));
}

// LPG costs half of what diesel does: each fuel has its own median.
void TestStatementPreview::priceJudgedPerFuel()
{
    // The LPG refuellings are of October and close at 183 001 to 183 003, so the November lines
    // are newer and none of them is older or a duplicate. A single median over the five lines
    // would be 612, and LPG at 330 would lie far from it; per fuel the medians are 615 and 330.5.
    // The vehicle's own fuel is diesel, so the fuel has to come from the product.
    const int abc = addVehicle("ABC-123", 184000);
    for (int day = 1; day <= 3; ++day)
        addRefuelling(abc, QDate(2026, 10, day), 183000 + day, m_lpg, 30, 320 + day);
    StatementMatcher matcher(m_db);
    const QList<StatementLine> lines = {
        Line("ABC-123", Day(3), "Gázolaj", 45, 612),     Line("ABC-123", Day(4), "Gázolaj", 45, 615),
        Line("ABC-123", Day(5), "LPG/Autógáz", 40, 330), Line("ABC-123", Day(6), "Gázolaj", 45, 618),
        Line("ABC-123", Day(7), "LPG/Autógáz", 40, 331),
    };
    const StatementPreview preview(m_db, matcher, lines);
    QCOMPARE(preview.count(S::New), 5);
}

// More litres than the vehicle's tank holds is implausible, an older line too; a blank
// or zero tank size judges nothing.
void TestStatementPreview::tankSize_data()
{
    // The size is a QVariant so that a row can hold a blank one as well as a number.
    QTest::addColumn<QVariant>("tank");
    QTest::addColumn<double>("litres");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");

    // Day 3 is after the refuelling stored on the 2nd and day 1 before it. The older row has 60
    // litres for a tank of 45.5, and must be reported as implausible rather than older. There is
    // no tolerance: 50.00 fits a tank of 50, 50.01 does not.
    const QString over = "valószínűtlen: a mennyiség (%1 l) több a jármű tankjának méreténél (%2 l)";
    QTest::newRow("a full tank") << QVariant(50.0) << 50.0 << 3 << "új: ";
    QTest::newRow("a hundredth over") << QVariant(50.0) << 50.01 << 3 << over.arg("50,01", "50,00");
    QTest::newRow("a truck's tank") << QVariant(1200.0) << 1180.5 << 3 << "új: ";
    QTest::newRow("over, older than the stored") << QVariant(45.5) << 60.0 << 1
                                                 << over.arg("60,00", "45,50");
    QTest::newRow("blank size") << QVariant() << 300.0 << 3 << "új: ";
    QTest::newRow("size 0") << QVariant(0.0) << 300.0 << 3 << "új: ";
}

void TestStatementPreview::tankSize()
{
    QFETCH(QVariant, tank);
    QFETCH(double, litres);
    QFETCH(int, day);
    QFETCH(QString, expected);

    const int abc = addVehicle("ABC-123", 184000);
    Database::Exec(m_db, "UPDATE jarmu SET tartaly = :t WHERE jarmu = :j", {{"t", tank}, {"j", abc}});
    // The price of 600 is near the line's 605 and its 40 litres occur in no data row, so neither
    // the price check nor the duplicate check decides the result.
    addRefuelling(abc, QDate(2026, 11, 2), 184000, m_diesel, 40, 600);
    StatementMatcher matcher(m_db);
    const StatementPreview preview(m_db, matcher, {Line("ABC-123", Day(day), "Gázolaj", litres, 605)});
    const S::Line &line = preview.lines().at(0);
    QCOMPARE(S::Caption(line.status) + ": " + line.reason, expected);
}

// A car wash stored as another cost by an earlier import is not stored again; nor is
// its exact repetition in the file, while a second wash with its own invoice is.
void TestStatementPreview::otherCostsStoredOnce()
{
    const int abc = addVehicle("ABC-123", 184000);
    // The description holds the station and the invoice number joined by a comma, the form in
    // which the preview is expected to recognise a cost stored earlier.
    Database::Exec(m_db,
                   "INSERT INTO egyeb (jarmu, datum, rovid, leiras, ar) "
                   "VALUES (:j, '2026-11-05', 'Autómosó', 'MOL Budaörs, MOL-2026/0000000103', 4990)",
                   {{"j", abc}});
    StatementMatcher matcher(m_db);
    matcher.rememberFuel("Autómosó", StatementMatcher::NotFuel);
    // The second and third lines agree in everything but their line number, so the third is a
    // repetition. The fourth has the same day and amount but another hour and invoice, and stays a
    // wash of its own.
    QList<StatementLine> lines = {Line("ABC-123", Day(5), "Autómosó", 1, 4990, {}, "MOL-2026/0000000103"),
                                  Line("ABC-123", Day(6), "Autómosó", 1, 4990, {}, "MOL-2026/0000000104"),
                                  Line("ABC-123", Day(6), "Autómosó", 1, 4990, {}, "MOL-2026/0000000104"),
                                  Line("ABC-123", Day(6, 15), "Autómosó", 1, 4990, {}, "MOL-2026/0000000105")};
    // Line() takes no station, so it is set afterwards, before the preview is built.
    for (StatementLine &line : lines)
        line.station = "MOL Budaörs";
    const StatementPreview preview(m_db, matcher, lines);
    QStringList got;
    for (const S::Line &line : preview.lines())
        got << S::Caption(line.status) + ": " + line.reason;
    QCOMPARE(got, (QStringList{"már rögzítve: már rögzítve egyéb költségként",
                               "nem üzemanyag: nem üzemanyag: Autómosó",
                               "ismétlődik a fájlban: a fájlban korábban már szerepel",
                               "nem üzemanyag: nem üzemanyag: Autómosó"}));
}

// The class is declared in this source file, so the moc output has to be included after it;
// without that the slots would not be linked in.
QTEST_MAIN(TestStatementPreview)
#include "tst_statementpreview.moc"
