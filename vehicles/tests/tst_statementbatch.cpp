// Storing a fuel-card statement as one batch and removing it again, against a real
// database (and again on PostgreSQL as tst_statementbatch_pg).
#include "CardTables.h"
#include "core/Database.h"
#include "core/DbError.h"
#include "StatementLines.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "refuelling/RefuellingLogic.h"
#include "statement/StatementBatch.h"
#include "statement/StatementMatcher.h"
#include "statement/StatementPreview.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

using S = StatementPreview;

// The odometer and invoice defaults are a null QVariant and a null QString, so a call that omits
// them describes a statement line on which neither was given.
StatementLine Line(int number, const QString &plate, const QDateTime &when, const QString &product,
                   double litres, double unitPrice, const QVariant &odometer = QVariant(),
                   const QString &invoice = QString())
{
    return MakeStatementLine(number, plate, when, product, litres, unitPrice, odometer, invoice);
}

// The hour matters where one vehicle has two lines on the same day: Day(12, 7) and Day(12, 18)
// differ in nothing but the time. The card test expects Day(22) to be stored as 2026-11-22.
QDateTime Day(int day, int hour = 8)
{
    return StatementDay(day, hour);
}

// Every row of a table in key order, each as text "field=value|…", leaving out the
// fields named.
QStringList Rows(QSqlDatabase db, const QString &table, const QStringList &fields)
{
    // Only the columns listed in fields are selected. Sorting by the table's own name works
    // because the key column of fogyaszt, jarmu and benzin has the same name as its table, so a
    // new table passed here needs a column named like itself. The names go into the SQL as plain
    // text and have to be identifiers written in the code.
    QSqlQuery query = Database::Query(db, "SELECT " + fields.join(", ") + " FROM " + table + " ORDER BY "
                                              + table);
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        // The field name stands before its value, so a failed comparison shows which column
        // differs. A blank value becomes ∅, which lets a blank odometer before an import be
        // compared with one restored later.
        for (int i = 0; i < fields.size(); ++i)
            cells << fields.at(i) + "="
                         + (IsBlank(query.value(i)) ? QString("∅") : query.value(i).toString());
        rows << cells.join('|');
    }
    return rows;
}

// The key fogyaszt is included, so two databases compare equal only if their rows were also
// inserted in the same order. The column tankimport is left out, because imported rows carry the
// batch number there while hand-typed ones have NULL; with it the comparison with manual entry
// could not succeed.
const QStringList RefuellingFields = {"fogyaszt", "jarmu", "datum", "kmora_nyito", "kmora_zaro",
                                      "benzin",   "ear",   "ar",    "szlaszam",    "liter"};

}  // namespace

// The tests work on a fleet with known starting values. The lines from statement() pass through
// the matcher and the preview as an import would, store() writes them as one batch, and state()
// gives a text snapshot of the refuellings, odometers and prices a batch changes. Comparing
// snapshots shows that a failed import changed nothing and that a removal put everything back.
class TestStatementBatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chainEqualsManualEntry();
    void failureStoresNothing_data();
    void failureStoresNothing();
    void removalRestoresEveryValue();
    void newerRefuellingKeepsWhatItBuildsOn();
    void rowsDeletedByHandKeepTheirValues();
    void sameFileRecognised();
    void handedOverCardKeepsItsDays();

private:
    // Two vehicles (one with a blank odometer, one with a later stored refuelling) and
    // the fuels' prices; the statement's importable lines as the preview gives them.
    void addFleet();
    QList<S::Line> statement();
    QStringList state();
    int store(const QList<S::Line> &lines);

    // Owns the database that m_db refers to, so m_db has to be set after it and cleared before it.
    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
    // The keys of the two vehicles and the fuels, valid for the current database; addFleet() fills
    // them again whenever a new one is made.
    StatementFleet m_fleet;
};

// Qt Test calls this before each test function and each data row, so no test sees the rows of
// another one. chainEqualsManualEntry() also calls it directly to start over in the middle of a
// test.
void TestStatementBatch::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    m_db = m_bed->db();
    addFleet();
}

void TestStatementBatch::cleanup()
{
    // The handle is dropped before the bed goes: a QSqlDatabase is a shared reference to its
    // connection, and Qt complains when a connection is removed while a copy of it is still held.
    m_db = QSqlDatabase();
    m_bed.reset();
}

void TestStatementBatch::addFleet()
{
    // The null QVariant is the starting odometer of XYZ-987, which removal later has to give back
    // as blank rather than 0. ABC-123 starts at 184 000, diesel at 598,50 and LPG at 309,90, the
    // values removalRestoresEveryValue() expects back.
    m_fleet = AddStatementFleet(m_db, QVariant());
}

QList<S::Line> TestStatementBatch::statement()
{
    // The lines are out of time order on purpose. For XYZ-987 the file gives 12 November 18:00,
    // then 3 November, then 12 November 07:00, so storing them in file order would chain the
    // odometer wrongly. The plates are also written in several ways, such as "abc123" for ABC-123.
    const QList<StatementLine> lines = {
        Line(2, "XYZ 987", Day(12, 18), "LPG", 38.25, 312.9, 20480, "OMV-HU-2026/11/0000004711"),
        Line(3, "abc123", Day(24, 7), "Gázolaj", 52.61, 612.9, 184655, "MOL-2026/0000000003"),
        Line(4, "XYZ-987", Day(3, 9), "LPG", 40.0, 305.5, 20012),
        Line(5, "ABC-123", Day(10), "Gázolaj", 45.52, 605.0),  // older than the 20th, no odometer
        Line(6, "ABC-123", Day(28, 21), "Gázolaj", 48.1, 619.9, 185310, "MOL-2026/0000000004"),
        Line(7, "XYZ-987", Day(12, 7), "LPG", 12.0, 310.0, 20300),
    };
    StatementMatcher matcher(m_db);
    // The stored fuel is called "LPG/Autógáz", so the product name "LPG" has to be taught to the
    // matcher first. This must come before the preview, which takes its vehicles and fuels from
    // the matcher.
    matcher.rememberFuel("LPG", m_fleet.lpg);
    const StatementPreview preview(m_db, matcher, lines);
    QList<S::Line> accepted;
    for (const S::Line &line : preview.lines()) {
        if (line.status == S::New || line.status == S::Older)
            accepted << line;
    }
    return accepted;
}

QStringList TestStatementBatch::state()
{
    // These three tables hold what a batch changes in the fleet's data. The batch record in
    // tankimport and the cards in tankolokartya are not covered, so tests that depend on them
    // query them separately.
    return Rows(m_db, "fogyaszt", RefuellingFields) + Rows(m_db, "jarmu", {"jarmu", "kmora"})
           + Rows(m_db, "benzin", {"benzin", "ear"});
}

int TestStatementBatch::store(const QList<S::Line> &lines)
{
    // The 64 letters stand in the place of a SHA-256 in hex, 6 is the number of lines in the file,
    // and the empty list means that no card was assigned to a vehicle.
    return StoreStatement(
        m_db, {"MOL Flotta 2026-11 kimutatás.csv", QString(64, 'a'), "adminisztrator", 6, {}}, lines);
}

void TestStatementBatch::chainEqualsManualEntry()
{
    const QList<S::Line> lines = statement();
    QCOMPARE(lines.size(), 6);
    const int batch = store(lines);
    // Taken now because the database is thrown away before the manual entry begins.
    const QStringList imported = state();
    // Six rows carry the batch number and one row does not: the refuelling that the fleet had
    // before the import.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM fogyaszt WHERE tankimport = :b", {{"b", batch}}).toInt(), 6);
    QCOMPARE(Scalar("SELECT COUNT(*) FROM fogyaszt WHERE tankimport IS NULL").toInt(), 1);

    // The same rows typed one by one through the refuelling save, on a new database.
    cleanup();
    // The lines still hold vehicle and fuel keys from the first database. They fit the second one
    // because the same fleet is added in the same order to an empty database and so gets the same
    // keys.
    init();
    QList<S::Line> ordered = lines;
    // By hand, the rows must be entered in the order of the chain: by vehicle, then by time.
    // XYZ-987 gets 20012, 20300 and 20480 in turn, though the file lists 20480 first. The order
    // also decides the keys, which the snapshot compares.
    std::stable_sort(ordered.begin(), ordered.end(), [](const S::Line &a, const S::Line &b) {
        return a.vehicle != b.vehicle ? a.vehicle < b.vehicle : a.line.when < b.line.when;
    });
    for (const S::Line &line : ordered) {
        CardTables card(line.vehicle);
        // Only the date is passed on, so the two refuellings of 12 November are told apart by the
        // order in which they are saved.
        int row = StartRefuelling(card.context, *card.records, line.line.when.date());
        card.records->setValue(row, "benzin", line.fuel);
        card.records->setValue(row, "liter", line.line.litres);
        card.records->setValue(row, "ear", line.line.unitPrice);
        card.records->setValue(row, "ar", line.line.gross);
        card.records->setValue(row, "szlaszam", line.line.invoice);
        // Without a reading on the line, the closing value is left as StartRefuelling() set it,
        // instead of being overwritten with null.
        if (!line.line.odometer.isNull())
            card.records->setValue(row, "kmora_zaro", line.line.odometer);
        SaveRefuelling(card.context, *card.records, row);
    }
    QCOMPARE(imported, state());

    // The chain itself: each opening reading is the previous closing one, the older
    // line keeps the odometer, the latest price of each fuel stays.
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.abc}}).toInt(), 185310);
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.xyz}}).toInt(), 20480);
    QCOMPARE(Scalar("SELECT kmora_nyito FROM fogyaszt WHERE szlaszam = 'MOL-2026/0000000004'").toInt(),
             184655);
    // Same day, the later time second though the file gives it first.
    QCOMPARE(Scalar("SELECT kmora_nyito FROM fogyaszt WHERE szlaszam = 'OMV-HU-2026/11/0000004711'").toInt(),
             20300);
    // The price that stays is the one of 12 November 18:00, although the file gives 305,5 and
    // 310,0 on later lines. What counts is the time of the refuelling, not the position in the
    // file.
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.lpg}}).toDouble(), 312.9);
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.diesel}}).toDouble(), 619.9);
}

void TestStatementBatch::failureStoresNothing_data()
{
    QTest::addColumn<int>("broken");  // 0: the vehicle deleted since, 1: no price, 2: no fuel
    QTest::addColumn<QString>("message");
    // Just the start of the message is given here; its ending is checked separately in the test.
    QTest::newRow("vehicle deleted") << 0 << "7. sor: ";
    QTest::newRow("no price") << 1 << "7. sor: nincs egységára, ezért semmi sem lett rögzítve.";
    QTest::newRow("no fuel") << 2 << "7. sor: nincs meg az üzemanyaga, ezért semmi sem lett rögzítve.";
}

void TestStatementBatch::failureStoresNothing()
{
    QFETCH(int, broken);
    QFETCH(QString, message);
    QList<S::Line> lines = statement();
    const QStringList before = state();
    // The fault is put into the last line of the list, so five good lines stand before it. If the
    // store kept rows written before the failure, the comparison of the states would show them.
    S::Line &last = lines[lines.size() - 1];
    QCOMPARE(last.line.line, 7);
    if (broken == 0)
        last.vehicle = 999999;
    else if (broken == 1)
        last.line.unitPrice = QVariant();
    else
        last.fuel = 0;
    try {
        store(lines);
        // QFAIL leaves the test function, so the checks after the block are reached only when an
        // AppError was thrown.
        QFAIL("stored");
    } catch (const AppError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        if (broken == 0)
            QVERIFY(error.message().contains("Semmi sem lett rögzítve."));
    }
    QCOMPARE(state(), before);
    // state() does not read tankimport, so an empty batch record left behind by the failure would
    // go unnoticed without this check.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM tankimport").toInt(), 0);
}

void TestStatementBatch::removalRestoresEveryValue()
{
    const QStringList before = state();
    const int batch = store(statement());
    // Makes sure the batch changed something; otherwise the equality after the removal would prove
    // nothing.
    QVERIFY(state() != before);
    const BatchRemoval removal = RemoveStatementBatch(m_db, batch);
    QCOMPARE(removal.refuellings, 6);
    QCOMPARE(state(), before);
    QCOMPARE(removal.kept, QStringList());
    // The values are those from before the whole batch, not from before its last line: ABC-123
    // goes back to 184 000 and not to 184 655. Vehicles are listed before fuels, and a blank
    // odometer is shown as "(üres)".
    QCOMPARE(removal.restored,
             QStringList({"ABC-123 km. óra állása: 184 000", "XYZ-987 km. óra állása: (üres)",
                          "Gázolaj egységára: 598,50", "LPG/Autógáz egységára: 309,90"}));
    QVERIFY(removal.message().startsWith("Az importálás törölve, 6 tankolással.\r\nVisszaállítva:"));
    QCOMPARE(Scalar("SELECT COUNT(*) FROM tankimport").toInt(), 0);
    // Removed by another workstation meanwhile.
    QVERIFY_THROWS_EXCEPTION(DbError, RemoveStatementBatch(m_db, batch));
}

void TestStatementBatch::newerRefuellingKeepsWhatItBuildsOn()
{
    const int batch = store(statement());
    // A diesel refuelling of ABC-123 typed after the import, and XYZ-987's odometer
    // corrected by hand.
    CardTables card(m_fleet.abc);
    // The first of December is later than the last statement line, 28 November, so this refuelling
    // opens at 185 310, the reading the batch left. The fuel is not set here; the diesel price of
    // 624 checked below shows that it was diesel.
    int row = StartRefuelling(card.context, *card.records, QDate(2026, 12, 1));
    card.records->setValue(row, "liter", 30.0);
    card.records->setValue(row, "ear", 624.0);
    card.records->setValue(row, "kmora_zaro", 185900);
    SaveRefuelling(card.context, *card.records, row);
    // Changed directly in the table, with no refuelling behind it. The odometer is then 20600
    // instead of the 20480 left by the batch, which gives a different reason for keeping it than a
    // newer refuelling does.
    Database::Exec(m_db, "UPDATE jarmu SET kmora = 20600 WHERE jarmu = :j", {{"j", m_fleet.xyz}});

    const BatchRemoval removal = RemoveStatementBatch(m_db, batch);
    QCOMPARE(removal.kept, QStringList({"ABC-123 km. óra állása: azóta újabb tankolás épül rá.",
                                        "XYZ-987 km. óra állása: azóta módosították.",
                                        "Gázolaj egységára: azóta újabb tankolás épül rá."}));
    // No later refuelling used LPG and nobody changed its price, so it is restored although other
    // values of the same batch are kept. The decision is made value by value.
    QCOMPARE(removal.restored, QStringList({"LPG/Autógáz egységára: 309,90"}));
    QVERIFY(removal.message().contains("\r\nNem lett visszaállítva:\r\nABC-123 km. óra állása: azóta újabb"));
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.abc}}).toInt(), 185900);
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.xyz}}).toInt(), 20600);
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.diesel}}).toDouble(), 624.0);
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.lpg}}).toDouble(), 309.9);
    // The batch's rows are gone, the hand-typed ones stay.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM fogyaszt").toInt(), 2);
}

void TestStatementBatch::rowsDeletedByHandKeepTheirValues()
{
    const int batch = store(statement());
    // XYZ-987's refuellings (the only LPG ones) deleted one by one: nothing tells any
    // more what came after them.
    Database::Exec(m_db, "DELETE FROM fogyaszt WHERE jarmu = :j", {{"j", m_fleet.xyz}});
    const BatchRemoval removal = RemoveStatementBatch(m_db, batch);
    // Three of the six rows were already deleted, so the removal counts the ABC-123 rows it still
    // found.
    QCOMPARE(removal.refuellings, 3);
    QCOMPARE(removal.restored, QStringList({"ABC-123 km. óra állása: 184 000", "Gázolaj egységára: 598,50"}));
    QCOMPARE(removal.kept, QStringList({"XYZ-987 km. óra állása: a tankolásai már nincsenek meg.",
                                        "LPG/Autógáz egységára: a tankolásai már nincsenek meg."}));
    // Deleting the rows with plain SQL left the odometer and the LPG price as the batch had set
    // them, and the removal leaves them so too.
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.xyz}}).toInt(), 20480);
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.lpg}}).toDouble(), 312.9);
}

void TestStatementBatch::sameFileRecognised()
{
    const QString path = m_bed->filePath("MOL Flotta 2026-11 kimutatás.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray content = "Dátum;Rendszám;Termék;Mennyiség\n2026.11.03;ABC-123;Gázolaj;45,52\n";
    file.write(content);
    // Closing writes out what is still buffered; before that FileSha256() could read an incomplete
    // file.
    file.close();
    const QString sha = FileSha256(path);
    // toHex() gives small letters, so this also fixes the form in which FileSha256() returns the
    // hash.
    QCOMPARE(sha, QString(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    QVERIFY_THROWS_EXCEPTION(AppError, FileSha256(m_bed->filePath("nincs ilyen.csv")));

    QVERIFY(!FindStatementBatch(m_db, sha));
    // The hash is stored in capitals and looked up in small letters, so recognising a file must
    // not depend on the case. The file is said to have 9 lines while six are passed on, which
    // gives the 3 skipped lines expected below.
    const int batch = StoreStatement(
        m_db, {"MOL Flotta 2026-11 kimutatás.csv", sha.toUpper(), "Kovács-Szentgyörgyi", 9, {}}, statement());
    const std::optional<StatementBatch> found = FindStatementBatch(m_db, sha);
    QVERIFY(found);
    QCOMPARE(found->batch, batch);
    QCOMPARE(found->fileName, QString("MOL Flotta 2026-11 kimutatás.csv"));
    QCOMPARE(found->user, QString("Kovács-Szentgyörgyi"));
    QCOMPARE(found->lines, 9);
    QCOMPARE(found->stored, 6);
    QCOMPARE(found->skipped, 3);
    QVERIFY(QDateTime::fromString(found->when, "yyyy-MM-dd HH:mm:ss").isValid());
    QVERIFY(!FindStatementBatch(m_db, QString(64, 'b')));
    QCOMPARE(StatementBatches(m_db).size(), 1);
    RemoveStatementBatch(m_db, batch);
    // Once its batch is removed, the file counts as not yet imported and can be imported again.
    QVERIFY(!FindStatementBatch(m_db, sha));
}

// A card handed over from ABC-123 to XYZ-987 on the 16th: giving the card's later lines
// to XYZ-987 leaves its earlier days ABC-123's, in this statement and the next one.
void TestStatementBatch::handedOverCardKeepsItsDays()
{
    const QString number = "7081 2345 6789 0012";
    Database::Exec(m_db,
                   "INSERT INTO tankolokartya (kartyaszam, jarmu, ervenyes_tol, ervenyes_ig) "
                   "VALUES (:n, :j, '2026-11-01', '2026-11-15')",
                   {{"n", number}, {"j", m_fleet.abc}});
    // The plates are blank, so the vehicle can be found by the card alone. The 10th falls within
    // ABC-123's period, while the 22nd and the 25th come after its end on the 15th.
    QList<StatementLine> lines = {Line(2, "", Day(10), "Gázolaj", 40, 605.0),
                                  Line(3, "", Day(22), "Gázolaj", 35, 611.0),
                                  Line(4, "", Day(25), "Gázolaj", 30, 612.0)};
    // Written with other separators than the stored number, to show that blanks and hyphens do not
    // matter when cards are compared.
    for (StatementLine &line : lines)
        line.cardNumber = "708123456789-0012";
    const auto vehiclesOf = [&](const StatementMatcher &matcher) {
        QList<int> vehicles;
        for (const StatementLine &line : lines)
            vehicles << matcher.vehicleOf(line);
        return vehicles;
    };

    StatementMatcher matcher(m_db);
    // Zero means no vehicle: after the 15th nobody holds the card, and the earlier holder is not
    // assumed to keep it.
    QCOMPARE(vehiclesOf(matcher), (QList<int>{m_fleet.abc, 0, 0}));
    // The assignment names no dates. It fills the days on which the card has no holder, and the
    // line of the 10th stays with ABC-123.
    matcher.assignCard(lines.at(1).cardNumber, m_fleet.xyz);
    QCOMPARE(vehiclesOf(matcher), (QList<int>{m_fleet.abc, m_fleet.xyz, m_fleet.xyz}));

    const StatementPreview preview(m_db, matcher, lines);
    QList<S::Line> accepted;
    for (const S::Line &line : preview.lines()) {
        if (line.status == S::New || line.status == S::Older)
            accepted << line;
    }
    QCOMPARE(accepted.size(), 3);
    // The assignment has to be passed along with the lines, because storing the batch is what
    // writes it to tankolokartya.
    StoreStatement(m_db,
                   {"kartya.csv", QString(64, 'c'), "adminisztrator", 3, {{lines.at(1).cardNumber, m_fleet.xyz}}},
                   accepted);
    // The new period runs from the 22nd to the 25th, the first and last day of the lines given to
    // XYZ-987. It neither reaches back to the 16th nor stays open at the end, and the old period
    // is unchanged.
    QCOMPARE(Rows(m_db, "tankolokartya", {"jarmu", "ervenyes_tol", "ervenyes_ig"}),
             (QStringList{QString("jarmu=%1|ervenyes_tol=2026-11-01|ervenyes_ig=2026-11-15").arg(m_fleet.abc),
                          QString("jarmu=%1|ervenyes_tol=2026-11-22|ervenyes_ig=2026-11-25").arg(m_fleet.xyz)}));
    // A new matcher knows nothing of assignCard() above, so the same result here comes from the
    // stored periods.
    QCOMPARE(vehiclesOf(StatementMatcher(m_db)), (QList<int>{m_fleet.abc, m_fleet.xyz, m_fleet.xyz}));
}

// The .moc file has to be included after the class, because a Q_OBJECT class defined in a source
// file has no header from which its meta-object code could be built separately.
QTEST_MAIN(TestStatementBatch)
#include "tst_statementbatch.moc"
