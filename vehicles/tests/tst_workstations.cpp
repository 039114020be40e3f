// Two workstations on one database (the run's engine): the other workstation is a
// process of its own (workstation_peer) that changes the database between this one's
// reading and saving.
#include "CardTables.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "core/RowConflict.h"
#include "core/SqlDialect.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "costs/CostRecords.h"
#include "dueitems/DueItems.h"
#include "dueitems/Tfrm_KotelezoTeljesul.h"
#include "dueitems/Tfrm_MuveletTeljesul.h"
#include "refuelling/RefuellingLogic.h"
#include "refuelling/Tfrm_TankolSzerkeszt.h"
#include "triplog/Tfrm_Utnyilv_Szerkeszt.h"
#include "triplog/TripLog.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// The path is built from the test's own directory, so the working directory of the run doesn't
// matter. The directory is known only while an application object exists, which QTEST_MAIN creates
// before the test slots run.
QString PeerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/workstation_peer");
}

// Starts the other workstation on bed's database.
void StartPeer(QProcess &peer, const TestBed &bed, const QStringList &args)
{
    // The database location goes in front, so args starts with the command word, such as "refuel"
    // or "delete-vehicle". The call returns without waiting for the process; whoever needs the
    // other workstation's work done has to wait for it.
    peer.start(PeerProgram(), QStringList{bed.locationArgument()} + args);
}

// Runs the other workstation to its end; false (with its output in the log) when it failed.
bool RunPeer(const TestBed &bed, const QStringList &args)
{
    QProcess peer;
    StartPeer(peer, bed, args);
    // The wait is false when the program could not be started as well as when two minutes pass.
    // The exit status is checked before the exit code because the code means nothing after a
    // crash.
    if (!peer.waitForFinished(120000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
        qWarning() << "workstation_peer" << args << peer.readAllStandardError();
        return false;
    }
    return true;
}

// The new key is read back as the highest one, which holds only while nobody else adds vehicles.
// The tests therefore call this before they start the other workstation.
int AddVehicle(int odometer)
{
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO jarmu (rendszam, szin, tipus, kmora, benzin) "
                                  "VALUES ('ABC-123', 'fehér', 'Fabia', :kmora, 1)"),
                   {{QStringLiteral("kmora"), odometer}});
    return Scalar(QStringLiteral("SELECT MAX(jarmu) FROM jarmu")).toInt();
}

// Writes straight to the table, past the saving rules, and leaves the vehicle's odometer as it is.
// The caller has to pass readings that fit together: a vehicle at 1000 gets a last refuelling that
// closes at 1000.
int AddRefuelling(int vehicle, int opening, int closing)
{
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin) "
                                  "VALUES (:jarmu, '2024-05-14', :nyito, :zaro, 1)"),
                   {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("nyito"), opening},
                    {QStringLiteral("zaro"), closing}});
    return Scalar(QStringLiteral("SELECT MAX(fogyaszt) FROM fogyaszt")).toInt();
}

// Stores the repair with SQL, so a DbTable that should contain it has to be opened afterwards. As
// with vehicles, the key is the highest one and is right only while no other process inserts.
int AddRepair(int vehicle, double amount)
{
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO javit (jarmu, datum, ar) VALUES (:jarmu, '2024-05-14', :ar)"),
                   {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("ar"), amount}});
    return Scalar(QStringLiteral("SELECT MAX(javit) FROM javit")).toInt();
}

// Counts in the database, so a row still pending in a DbTable isn't included. The table name is
// joined into the text because a placeholder can stand for a value but not for a name.
int RowsOfVehicle(const QString &table, int vehicle)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE jarmu=:j"),
                  {{QStringLiteral("j"), vehicle}})
        .toInt();
}

// Reads one field with SQL, past the DbTable under test, so a check compares with what was really
// saved. The row is found by the first key field alone, and the table has to be one FindTable
// knows, since its result is used unchecked.
QVariant Stored(const QString &table, int key, const QString &field)
{
    return Scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                      + FindTable(table)->key.first() + QStringLiteral("=:k"),
                  {{QStringLiteral("k"), key}});
}

// The vehicle's refuellings in the order of entry form one chain of readings (each
// opens where the one before closed) and the odometer stands at the last closing.
void VerifyReadingChain(int vehicle, int expectedRows)
{
    QSqlQuery rows = Database::Query(Database::Default(),
                                     QStringLiteral("SELECT kmora_nyito, kmora_zaro FROM fogyaszt WHERE jarmu=:j "
                                                    "ORDER BY fogyaszt"),
                                     {{QStringLiteral("j"), vehicle}});
    int count = 0;
    QVariant lastClosing;
    while (rows.next()) {
        // The first row has nothing before it, so comparing starts with the second: after a row
        // that closed at 1300 the next has to open at 1300.
        if (count > 0)
            QCOMPARE(rows.value(0).toInt(), lastClosing.toInt());
        lastClosing = rows.value(1);
        ++count;
    }
    // The count keeps an empty or shortened chain from passing. A failed QCOMPARE returns from
    // this helper only: the test is marked as failed, but the calling function goes on with its
    // next line.
    QCOMPARE(count, expectedRows);
    QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")).toInt(), lastClosing.toInt());
}

// Selects the routine noOrphanRows saves with: the table's own post, SaveRefuelling, SaveTrip with
// its return, or ConfirmCompletion. A new value needs a case in that switch, or the test reaches
// its QFAIL without having saved.
enum class Save { Post, Refuelling, TripWithReturn, Completion };

}  // namespace

// Lets the test data carry a Save value through QVariant, as addColumn and QFETCH do. The macro
// specializes a Qt template, so it has to stand outside the unnamed namespace although the type is
// inside it.
Q_DECLARE_METATYPE(Save)

class TestWorkstations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init and cleanup around each data row, not just once for each test function, so
    // every row starts with a TestBed of its own.
    void init();
    void cleanup();

    void noOrphanRows_data();
    void noOrphanRows();
    void noStaleReadings_data();
    void noStaleReadings();
    void twoWorkstationsEnterRefuellingsAtOnce();
    void importBesideHandEntry();
    void noSilentOverwrite_data();
    void noSilentOverwrite();
    void heldDatabase_data();
    void heldDatabase();
    void refuellingDialogShowsTheStoredOpeningReading();
    void completedOnBothWorkstations_data();
    void completedOnBothWorkstations();
    void sameRefuellingOnBothWorkstations_data();
    void sameRefuellingOnBothWorkstations();
    void tripDialogFollowsItsRow();
    void pendingRowFollowsItsIdentity_data();
    void pendingRowFollowsItsIdentity();

private:
    // Held from init to cleanup. The tests compare the number of messages with small fixed values,
    // which works because the bed is replaced before each row and its lists start empty.
    std::unique_ptr<TestBed> m_bed;
};

void TestWorkstations::initTestCase()
{
    InitFlottixResources();
    // When this fails, Qt Test runs none of the test functions, so a missing program shows up as
    // one clear failure instead of one in each test that starts it.
    QVERIFY2(QFileInfo::exists(PeerProgram()), "workstation_peer is built beside the test");
}

void TestWorkstations::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
}

void TestWorkstations::cleanup()
{
    // Runs also after a test that returned early at a failed check. By then the test's local
    // tables and dialogs are gone, so the bed is released after the objects that worked on its
    // database.
    m_bed.reset();
}

void TestWorkstations::noOrphanRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("values");  // besides jarmu
    QTest::addColumn<Save>("save");

    const QDate day(2024, 5, 14);
    // No values are given because StartRefuelling fills in the new row itself; the test adds only
    // the closing reading.
    QTest::newRow("refuelling") << "fogyaszt" << QVariantMap{} << Save::Refuelling;
    // The vehicle number 0 is a placeholder. The vehicle doesn't exist yet when the data rows are
    // built, so the test puts its real key under jarmu before it inserts the row.
    QTest::newRow("repair") << "javit" << NewRepairValues(0, day) << Save::Post;
    QTest::newRow("motorway fee") << "autopalya" << NewMotorwayFeeValues(0, day) << Save::Post;
    QTest::newRow("other cost") << "egyeb" << NewOtherCostValues(0, day) << Save::Post;
    QTest::newRow("trip with its return") << "utnyilv"
                                          << QVariantMap{{"datum", day}, {"honnan_varos", "Győr"},
                                                         {"hova_varos", "Pápa"}, {"km", 45}}
                                          << Save::TripWithReturn;
    QTest::newRow("mandatory item") << "jarmu_kotelezo" << QVariantMap{{"kotelezo", 1}, {"datum", day}}
                                    << Save::Post;
    QTest::newRow("mandatory item completed") << "jarmu_kotelezo_datum"
                                              << QVariantMap{{"kotelezo", 1}, {"datum", day}} << Save::Completion;
    QTest::newRow("service operation completed") << "jarmu_muvelet_datum"
                                                 << QVariantMap{{"muvelet", 1}, {"datum", day}, {"km", 1000}}
                                                 << Save::Completion;
}

// A card whose vehicle another workstation deleted stores none of its new rows.
void TestWorkstations::noOrphanRows()
{
    QFETCH(QString, table);
    QFETCH(QVariantMap, values);
    QFETCH(Save, save);

    const int vehicle = AddVehicle(1000);
    CardTables card(vehicle, table);
    DbTable &records = *card.records;
    int row = -1;
    // A refuelling is started through the card's context, which supplies its opening values, and
    // needs a closing reading: 1200 on a vehicle that stands at 1000. The other tables take their
    // values straight from the data row.
    if (save == Save::Refuelling) {
        row = StartRefuelling(card.context, records, QDate(2024, 5, 14));
        records.setValue(row, QStringLiteral("kmora_zaro"), 1200);
    } else {
        // Inserting under a key that is already in the map replaces its value, so the placeholder
        // 0 from the New...Values functions gives way to the real vehicle.
        values.insert(QStringLiteral("jarmu"), vehicle);
        row = records.insertNew(values);
    }
    // The vehicle is deleted only after the card was read and the new row filled in. Earlier, the
    // card would have had no vehicle to open on; later, the save would simply go through.
    QVERIFY(RunPeer(*m_bed, {QStringLiteral("delete-vehicle"), QString::number(vehicle)}));

    try {
        switch (save) {
        case Save::Post:
            records.post();
            break;
        case Save::Refuelling:
            SaveRefuelling(card.context, records, row);
            break;
        case Save::TripWithReturn:
            // The last argument asks for the return trip as well, so one call is to store two
            // rows. The count of 0 further down shows that neither of them was left behind.
            SaveTrip(&records, row, true);
            break;
        case Save::Completion:
            // The kind has to match the history table of the data row. No table of current rows is
            // passed here, so the refusal has to come without one being open.
            ConfirmCompletion(table == QLatin1String("jarmu_kotelezo_datum") ? MandatoryKind() : ServiceKind(),
                              &records, row, nullptr);
            break;
        }
        // QFAIL records the failure and returns; it doesn't throw. The checks after the try block
        // are therefore reached only when the save was refused with a DbError.
        QFAIL("the save went through");
    } catch (const DbError &error) {
        QCOMPARE(error.kind(), DbError::Kind::Conflict);
        QCOMPARE(error.message(), VehicleDeletedMessage());
        QVERIFY(error.showsAsMessage());
    }
    QCOMPARE(RowsOfVehicle(table, vehicle), 0);
    // What was typed is still there to copy.
    QVERIFY(records.isDirty());
}

void TestWorkstations::noStaleReadings_data()
{
    QTest::addColumn<QStringList>("peer");  // what the other workstation does; %V the vehicle, %R its refuelling
    QTest::addColumn<QString>("message");   // part of the message; empty when the save goes through
    QTest::addColumn<int>("openingAfter");  // the new row's opening reading after the first save

    QTest::newRow("nothing meanwhile") << QStringList{} << QString() << 1000;
    // The other workstation drives 300 km on from the stored 1000, so it closes at 1300, and that
    // is where this workstation's refuelling has to open.
    QTest::newRow("a refuelling entered")
        << QStringList{"refuel", "%V", "300"} << "A nyitó km. óra állás most: 1 300." << 1300;
    QTest::newRow("the last closing reading corrected")
        << QStringList{"set", "fogyaszt", "%R", "kmora_zaro", "1050"} << "A nyitó km. óra állás most: 1 050." << 1050;
    // The opening reading is the vehicle's odometer again, which still says 1 000.
    QTest::newRow("the last refuelling deleted") << QStringList{"delete", "fogyaszt", "%R"} << QString() << 1000;
    // The opening reading stays 1000 although the odometer says 5000: it follows the closing
    // reading of the last refuelling, which nobody changed. The message is therefore about the
    // odometer and not about the opening reading.
    QTest::newRow("the odometer changed on the general tab")
        << QStringList{"set", "jarmu", "%V", "kmora", "5000"} << "A km. óra állás most: 5 000." << 1000;
}

// A refuelling saves only on the readings stored now: another workstation's refuelling
// or odometer change in between refuses the save and shows the stored reading.
void TestWorkstations::noStaleReadings()
{
    QFETCH(QStringList, peer);
    QFETCH(QString, message);
    QFETCH(int, openingAfter);

    const int vehicle = AddVehicle(1000);
    // Closes at 1000, just where the odometer stands, so the vehicle starts out consistent and a
    // refusal can come only from what the other workstation does.
    const int last = AddRefuelling(vehicle, 900, 1000);
    CardTables card(vehicle);
    int row = StartRefuelling(card.context, *card.records, QDate(2024, 6, 1));
    QCOMPARE(card.records->value(row, "kmora_nyito").toInt(), 1000);
    card.records->setValue(row, QStringLiteral("kmora_zaro"), 1100);
    // The data rows can't know the keys, so the placeholders are filled in here, once the vehicle
    // and its refuelling exist.
    peer.replaceInStrings(QStringLiteral("%V"), QString::number(vehicle));
    peer.replaceInStrings(QStringLiteral("%R"), QString::number(last));
    if (!peer.isEmpty())
        QVERIFY(RunPeer(*m_bed, peer));
    // Taken after the other workstation finished and before this one saves. Its own new, changed
    // or deleted row is thus already counted, and a difference later can come only from the save
    // that should have been refused.
    const int rowsBefore = RowsOfVehicle(QStringLiteral("fogyaszt"), vehicle);
    const QVariant odometerBefore = Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora"));

    QString refused;
    try {
        SaveRefuelling(card.context, *card.records, row);
    } catch (const DbError &error) {
        QCOMPARE(error.kind(), DbError::Kind::Conflict);
        refused = error.message();
    }
    // With no message expected, the save has to go through at the first try and move the odometer
    // to the typed 1100. This also holds where the last refuelling was deleted, since the odometer
    // still says 1000.
    if (message.isEmpty()) {
        QCOMPARE(refused, QString());
        QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")).toInt(), 1100);
        return;
    }
    QVERIFY2(refused.contains(message), qPrintable(refused));
    QCOMPARE(RowsOfVehicle(QStringLiteral("fogyaszt"), vehicle), rowsBefore);
    QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")), odometerBefore);
    // The row and the card know the stored readings now; the typed closing stays.
    QCOMPARE(card.records->value(row, "kmora_nyito").toInt(), openingAfter);
    QCOMPARE(card.records->value(row, "kmora_zaro").toInt(), 1100);
    // The refusal has to refresh the card's vehicle row too, not just the refuelling. Otherwise
    // the next save would be compared with the old odometer and be refused again.
    QCOMPARE(card.vehicles->value(card.context.vehicleRow, "kmora"), odometerBefore);

    // Saved again after the user looked: it goes through and opens where the last closed.
    card.records->setValue(row, QStringLiteral("kmora_zaro"), openingAfter + 100);
    // Stands outside a try block, so a second refusal would fail the test. The closing reading was
    // raised first because the typed 1100 can lie below the new opening: with an opening of 1300
    // it becomes 1400.
    SaveRefuelling(card.context, *card.records, row);
    QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")).toInt(), openingAfter + 100);
    // Taking the first element is fine here: the data row with an empty command list expects no
    // message and has already returned.
    if (peer.first() != QLatin1String("set") || peer.at(1) != QLatin1String("jarmu"))
        VerifyReadingChain(vehicle, rowsBefore + 1);
}

// Two workstations entering refuellings of one vehicle at the same time, each entering
// again what was refused, leave one chain of readings and the odometer at its end.
void TestWorkstations::twoWorkstationsEnterRefuellingsAtOnce()
{
    const int vehicle = AddVehicle(1000);
    const int perWorkstation = 120;
    QProcess first;
    QProcess second;
    // Both processes are started before either is waited for. Starting and waiting in one loop
    // would run them one after the other, and they would never compete for the vehicle.
    for (QProcess *peer : {&first, &second}) {
        StartPeer(*peer, *m_bed,
                  {QStringLiteral("refuel"), QString::number(vehicle), QStringLiteral("10"),
                   QString::number(perWorkstation)});
    }
    // Waiting in turn loses nothing: when the second workstation finishes first, its exit code and
    // output stay with its QProcess until they are read.
    for (QProcess *peer : {&first, &second}) {
        QVERIFY(peer->waitForFinished(240000));
        QVERIFY2(peer->exitCode() == 0, peer->readAllStandardError().constData());
        qInfo() << "refused and entered again:" << peer->readAllStandardOutput().trimmed();
    }
    VerifyReadingChain(vehicle, 2 * perWorkstation);
    // Each of the 240 refuellings covers 10 km, so the odometer ends at 1000 + 2 * 120 * 10 =
    // 3400. A distance stored twice or lost would show here even if the readings still joined up.
    QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")).toInt(), 1000 + 2 * perWorkstation * 10);
}

// One workstation imports statements of a vehicle while another enters its
// refuellings by hand: every refuelling is there, in one chain of readings, and every
// batch holds its lines.
void TestWorkstations::importBesideHandEntry()
{
    const int vehicle = AddVehicle(1000);
    // AddVehicle gives the vehicle fuel 1; this changes it to the fuel named 'Gázolaj' before the
    // import starts. It is looked up by name so that the test doesn't depend on that fuel's key.
    Database::Exec(Database::Default(),
                   QStringLiteral("UPDATE jarmu SET benzin = (SELECT benzin FROM benzin "
                                  "WHERE benzin_nev = 'Gázolaj') WHERE jarmu = :j"),
                   {{QStringLiteral("j"), vehicle}});
    const int batches = 20;
    const int lines = 5;
    const int byHand = 60;
    QProcess importing;
    QProcess typing;
    StartPeer(importing, *m_bed,
              {QStringLiteral("import"), QString::number(vehicle), QString::number(lines),
               QString::number(batches)});
    StartPeer(
        typing, *m_bed,
        {QStringLiteral("refuel"), QString::number(vehicle), QStringLiteral("10"), QString::number(byHand)});
    for (QProcess *peer : {&importing, &typing}) {
        QVERIFY(peer->waitForFinished(240000));
        QVERIFY2(peer->exitCode() == 0, peer->readAllStandardError().constData());
        qInfo() << "refused and done again:" << peer->readAllStandardOutput().trimmed()
                << peer->readAllStandardError().trimmed();
    }
    // Imported and typed refuellings share one chain: 20 * 5 + 60 = 160 rows, each opening where
    // the one before it closed, whichever workstation stored it.
    VerifyReadingChain(vehicle, batches * lines + byHand);
    // Counts the whole table, not just this vehicle's batches, so a batch left over from a refused
    // and repeated import would be noticed, even an empty one.
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM tankimport")).toInt(), batches);
    // The tankimport field tells the imported refuellings from those entered by hand, which leave
    // it empty: 100 of the 160 rows have to carry it.
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM fogyaszt WHERE tankimport IS NOT NULL")).toInt(),
             batches * lines);
    // Only the 60 typed refuellings add distance, 1000 + 60 * 10 = 1600. The 100 imported lines
    // take their place in the chain without moving the final reading.
    QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")).toInt(), 1000 + byHand * 10);
}

void TestWorkstations::noSilentOverwrite_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("peer");   // %K the row's key, %V its vehicle
    QTest::addColumn<QString>("myField");
    QTest::addColumn<QVariant>("myValue");
    QTest::addColumn<QString>("message");    // empty: saved at once
    QTest::addColumn<QString>("peerField");  // what the other workstation's save left, kept
    QTest::addColumn<QVariant>("peerValue");

    QTest::newRow("nothing meanwhile") << "jarmu" << QStringList{} << "szin" << QVariant("kék") << QString()
                                       << QString() << QVariant();
    QTest::newRow("vehicle: the same field")
        << "jarmu" << QStringList{"set", "jarmu", "%K", "szin", "piros"} << "szin" << QVariant("kék")
        << "Szín: piros (az Ön értéke: kék)" << "szin" << QVariant("piros");
    // The expected text has its line break right after the value. This proves that no "az Ön
    // értéke" part follows, which belongs only to a field both workstations changed.
    QTest::newRow("vehicle: another field")
        << "jarmu" << QStringList{"set", "jarmu", "%K", "tipus", "Octavia"} << "szin" << QVariant("kék")
        << "Típus: Octavia\r\n" << "tipus" << QVariant("Octavia");
    // The command stores key 2, while the message has to show the brand's name. %M stands for that
    // name and is looked up in the test; the last column still compares the stored key.
    QTest::newRow("vehicle: the brand, read by its name")
        << "jarmu" << QStringList{"set", "jarmu", "%K", "marka", "2"} << "szin" << QVariant("kék")
        << "Márka: %M\r\n" << "marka" << QVariant(2);
    QTest::newRow("repair: the same amount")
        << "javit" << QStringList{"set", "javit", "%K", "ar", "15000"} << "ar" << QVariant(12000.0)
        << "Ár: 15 000 (az Ön értéke: 12 000)" << "ar" << QVariant(15000.0);
    // Deletions leave the last two columns empty. The test stops after checking the message then,
    // because there is no stored row to take values from or to save over.
    QTest::newRow("vehicle deleted") << "jarmu" << QStringList{"delete-vehicle", "%V"} << "szin" << QVariant("kék")
                                     << DeletedMessage() << QString() << QVariant();
    QTest::newRow("repair deleted") << "javit" << QStringList{"delete", "javit", "%K"} << "ar" << QVariant(12000.0)
                                    << DeletedMessage() << QString() << QVariant();
}

// A row another workstation changed or deleted since this one read it is not
// overwritten: nothing is stored, the message lists the stored values, the fields the
// user left alone take them, and saving again stores the user's values.
void TestWorkstations::noSilentOverwrite()
{
    QFETCH(QString, table);
    QFETCH(QStringList, peer);
    QFETCH(QString, myField);
    QFETCH(QVariant, myValue);
    QFETCH(QString, message);
    QFETCH(QString, peerField);
    QFETCH(QVariant, peerValue);

    const int vehicle = AddVehicle(1000);
    const int key = table == QLatin1String("jarmu") ? vehicle : AddRepair(vehicle, 10000);
    DbTable records(table);
    // The table is read before the other workstation runs. These values, now about to go out of
    // date, are what the later save has to be checked against.
    records.open();
    // The captions come from the form that shows the row.
    records.setCaption(QStringLiteral("szin"), QStringLiteral("Szín"));
    records.setCaption(QStringLiteral("tipus"), QStringLiteral("Típus"));
    records.setCaption(QStringLiteral("ar"), QStringLiteral("Ár"));
    records.setCaption(QStringLiteral("marka"), QStringLiteral("Márka"));
    message.replace(QStringLiteral("%M"), Scalar(QStringLiteral("SELECT marka_nev FROM marka WHERE marka=2")).toString());
    const int row = records.locate(FindTable(table)->key.first(), key, DbTable::Match::Exact);
    QVERIFY(row >= 0);
    // Has to be in place before the save, since a spy records only the signals sent after it was
    // made.
    QSignalSpy takenOver(&records, &DbTable::takenOver);

    records.setValue(row, myField, myValue);
    peer.replaceInStrings(QStringLiteral("%K"), QString::number(key));
    peer.replaceInStrings(QStringLiteral("%V"), QString::number(vehicle));
    if (!peer.isEmpty())
        QVERIFY(RunPeer(*m_bed, peer));

    // Through the program's error path: a Hungarian message, no error report.
    const bool saved = RunGuarded([&] { records.post(); });
    // Checked for saved and refused rows alike: a conflict is something the user is told about in
    // a message, and it must not end up among the program errors.
    QVERIFY(m_bed->errors.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(saved);
        QVERIFY(m_bed->messages.records.isEmpty());
        QVERIFY(SameFieldValue(Stored(table, key, myField), myValue));
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(m_bed->messages.records.size(), 1);
    const QString shown = m_bed->messages.records.first().text;
    QVERIFY2(shown.contains(message), qPrintable(shown));
    if (peerField.isEmpty())
        return;  // deleted: nothing left to save

    // The refused save took the stored values into the table and announced it once. The database
    // still holds the other workstation's value, while this table keeps the user's own edit as
    // pending.
    QCOMPARE(takenOver.size(), 1);
    QVERIFY(SameFieldValue(Stored(table, key, peerField), peerValue));
    QVERIFY(SameFieldValue(records.value(row, myField), myValue));
    // Skipped when both changed the same field: the table then shows the user's value, such as
    // "kék", while "piros" is stored, so the two can't be equal.
    if (peerField != myField)
        QVERIFY(SameFieldValue(records.value(row, peerField), peerValue));

    // Nothing changed in the database since the refusal, so this post goes through without a
    // guard. With different fields both edits survive: the colour is "kék" and the type "Octavia".
    records.post();
    QVERIFY(SameFieldValue(Stored(table, key, myField), myValue));
    if (peerField != myField)
        QVERIFY(SameFieldValue(Stored(table, key, peerField), peerValue));
}

void TestWorkstations::heldDatabase_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("waits");

    // The lock is gone after 0.3 s and the save may wait 10 s. In the next row it lasts 4 s
    // against a wait of 0.2 s. The wide gaps keep both outcomes steady on a slow machine.
    QTest::newRow("held shortly: the save waits") << 300 << 10000 << true;
    QTest::newRow("held longer than the time-out") << 4000 << 200 << false;
}

// A database another workstation holds is waited for; held longer, the save stores
// nothing and the user reads the Hungarian "try again" message, not the engine's text.
void TestWorkstations::heldDatabase()
{
    QFETCH(int, holdMs);
    QFETCH(int, timeoutMs);
    QFETCH(bool, waits);

    const int vehicle = AddVehicle(1000);
    CardTables card(vehicle, QStringLiteral("javit"));
    card.records->insertNew(NewRepairValues(vehicle, QDate(2024, 5, 14)));
    // Sets how long this workstation's connection waits for a lock. The statement depends on the
    // engine, and it has to run before the other workstation takes hold of the database.
    Database::Exec(Database::Default(), SqlDialect::LockWait(m_bed->location().engine, timeoutMs));

    QProcess holder;
    StartPeer(holder, *m_bed, {QStringLiteral("hold"), QString::number(holdMs)});
    // The save may start only when the other workstation reports that it holds the database.
    // Without this wait the post could be through before the lock exists, and the test would prove
    // nothing.
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    const bool saved = RunGuarded([&] { card.records->post(); });
    QCOMPARE(saved, waits);
    QVERIFY(m_bed->errors.isEmpty());
    if (!waits) {
        QCOMPARE(m_bed->messages.records.size(), 1);
        QCOMPARE(m_bed->messages.records.first().text, DbError::busyMessage());
        QCOMPARE(RowsOfVehicle(QStringLiteral("javit"), vehicle), 0);
    }
    // The holder has to be gone before the next try, or that post would run into the same lock.
    // The refused row is still pending, so posting again stores it, and both data rows end with
    // one repair.
    QVERIFY(holder.waitForFinished(20000));
    if (!waits)
        card.records->post();  // tried again once the other workstation let go
    QCOMPARE(RowsOfVehicle(QStringLiteral("javit"), vehicle), 1);
}

// The refuelling dialog stays open after a refused save, shows the stored opening
// reading and keeps what was typed; OK once more saves.
void TestWorkstations::refuellingDialogShowsTheStoredOpeningReading()
{
    const int vehicle = AddVehicle(1000);
    CardTables card(vehicle);
    const int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
    Tfrm_TankolSzerkeszt dialog(card.context, card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *opening = dialog.findChild<QLineEdit *>(QStringLiteral("eKmoraNyito"));
    auto *closing = dialog.findChild<QLineEdit *>(QStringLiteral("eKmoraZaro"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK"));
    QVERIFY(opening && closing && ok);
    // The field shows the reading with its thousands separated, so the checks compare "1 000" and
    // not "1000". The closing reading is typed in the same form.
    QCOMPARE(opening->text(), QStringLiteral("1 000"));
    closing->selectAll();
    QTest::keyClicks(closing, QStringLiteral("1 450"));

    QVERIFY(RunPeer(*m_bed, {QStringLiteral("refuel"), QString::number(vehicle), QStringLiteral("300")}));
    // The click runs the whole refused save before it returns, so the dialog, the message and the
    // fields can be checked straight away.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records.first().text.contains(QStringLiteral("A nyitó km. óra állás most: 1 300.")));
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(opening->text(), QStringLiteral("1 300"));
    QCOMPARE(closing->text(), QStringLiteral("1 450"));

    // Saves without typing again: the closing 1 450 still lies above the new opening 1 300. The
    // vehicle then has two refuellings, 1000 to 1300 and 1300 to 1450.
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!dialog.isVisible());
    VerifyReadingChain(vehicle, 2);
    QCOMPARE(Stored(QStringLiteral("jarmu"), vehicle, QStringLiteral("kmora")).toInt(), 1450);
}

void TestWorkstations::completedOnBothWorkstations_data()
{
    QTest::addColumn<bool>("service");
    QTest::newRow("mandatory item") << false;
    QTest::newRow("service operation") << true;
}

// Both workstations complete the same item: the second is refused (the current row
// changed), confirms again, and both completions stay, each with its own price.
void TestWorkstations::completedOnBothWorkstations()
{
    QFETCH(bool, service);
    const DueKind &kind = service ? ServiceKind() : MandatoryKind();
    const int vehicle = AddVehicle(87510);
    Database::Exec(
        Database::Default(),
        QStringLiteral("INSERT INTO ") + kind.currentTable + QStringLiteral(" (jarmu, ") + kind.itemField
            + QStringLiteral(", datum, dat_lejar, ar) VALUES (:j, 1, '2025-03-01', '2026-03-01', 86400)"),
        {{QStringLiteral("j"), vehicle}});
    // An earlier completion of the vehicle: the pending row is not the first one.
    Database::Exec(
        Database::Default(),
        QStringLiteral("INSERT INTO ") + kind.historyTable + QStringLiteral(" (jarmu, ") + kind.itemField
            + QStringLiteral(", datum, dat_lejar, ar) VALUES (:j, 1, '2025-03-01', '2026-03-01', 86400)"),
        {{QStringLiteral("j"), vehicle}});
    // Both tables are read before the other workstation completes the item, so the current row is
    // known here with the price 86400. That outdated copy is what makes the first OK a conflict.
    CardTables current(vehicle, kind.currentTable);
    CardTables history(vehicle, kind.historyTable);
    const int item = 1;
    // The new completion starts with the earlier price 86400, today's date and the vehicle's
    // odometer; the price is then typed over in the dialog.
    const int row = history.records->insertNew(
        CompletionValues(kind, vehicle, item, LookupIntervals(Database::Default(), kind, item), 86400,
                         VehicleOdometer(Database::Default(), vehicle), QDate::currentDate()));
    // One pointer serves both dialog classes. It is declared after the tables, so the dialog is
    // destroyed before the DbTables whose plain pointers it was given.
    std::unique_ptr<QDialog> dialog;
    if (service)
        dialog = std::make_unique<Tfrm_MuveletTeljesul>(history.records.get(), row, current.records.get());
    else
        dialog = std::make_unique<Tfrm_KotelezoTeljesul>(history.records.get(), row, current.records.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *price = dialog->findChild<QLineEdit *>(QStringLiteral("edtAr"));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOK"));
    QVERIFY(price && ok);
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("55000"));

    QVERIFY(RunPeer(*m_bed, {QStringLiteral("complete"), QString::number(vehicle),
                             service ? QStringLiteral("service") : QStringLiteral("mandatory"),
                             QString::number(item), QStringLiteral("60000")}));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_bed->messages.records.size(), 1);
    // The current row's fields are named by the dialog's captions.
    const QString refusal = m_bed->messages.records.first().text;
    // The line breaks around the text make sure it is a whole line of the list: the stored price
    // first, then the one typed here.
    QVERIFY2(refusal.contains(QStringLiteral("\r\n  Ár: 60 000 (az Ön értéke: 55 000)\r\n")),
             qPrintable(refusal));
    // Only the caption is checked and not the date after it. The check below makes sure that the
    // field's raw name doesn't reach the user.
    QVERIFY2(refusal.contains(QStringLiteral("\r\n  Érvényes: ")), qPrintable(refusal));
    QVERIFY2(!refusal.contains(QStringLiteral("dat_lejar")), qPrintable(refusal));
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(price->text(), QStringLiteral("55000"));

    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    QSqlQuery prices = Database::Query(Database::Default(),
                                       QStringLiteral("SELECT ar FROM ") + kind.historyTable
                                           + QStringLiteral(" WHERE jarmu=:j ORDER BY az"),
                                       {{QStringLiteral("j"), vehicle}});
    QList<int> stored;
    while (prices.next())
        stored.append(prices.value(0).toInt());
    // In the order of their keys: the earlier completion, the other workstation's and then this
    // one's. The refused first OK left no row, and the second didn't replace the 60000.
    QCOMPARE(stored, (QList<int>{86400, 60000, 55000}));
    QCOMPARE(Scalar(QStringLiteral("SELECT ar FROM ") + kind.currentTable + QStringLiteral(" WHERE jarmu=:j"),
                    {{QStringLiteral("j"), vehicle}})
                 .toInt(),
             55000);
}

void TestWorkstations::sameRefuellingOnBothWorkstations_data()
{
    QTest::addColumn<QString>("peerField");  // what the other workstation corrects in the latest refuelling
    QTest::addColumn<QString>("peerValue");
    QTest::addColumn<QStringList>("named");  // in the one refusal

    // Raising the closing reading of the latest refuelling from 87510 to 87600 moves the odometer
    // too. One edit thus changes two rows, and a single message has to name both.
    QTest::newRow("its reading: the row and the odometer")
        << "kmora_zaro"
        << "87600"
        << QStringList{"Km. óra jelenleg: 87 600", "km. óra állása is megváltozott, most: 87 600."};
    QTest::newRow("its invoice number: the row")
        << "szlaszam"
        << "MOL/2024/BP-XIII/0001876" << QStringList{"Számlaszám: MOL/2024/BP-XIII/0001876"};
}

// The same refuelling saved on both workstations is refused once, naming all that the
// other workstation changed (the row and the odometer it moved); saving again stores it.
void TestWorkstations::sameRefuellingOnBothWorkstations()
{
    QFETCH(QString, peerField);
    QFETCH(QString, peerValue);
    QFETCH(QStringList, named);

    const int vehicle = AddVehicle(87510);
    // The two refuellings form a chain, 85000 to 85620 to 87510, that ends at the vehicle's
    // odometer, so the first save has no conflict of its own making.
    AddRefuelling(vehicle, 85000, 85620);
    const int latest = AddRefuelling(vehicle, 85620, 87510);
    CardTables card(vehicle);
    // No form is open here to supply the captions, and the expected message names the fields by
    // them, so the test sets them itself.
    card.records->setCaption(QStringLiteral("kmora_zaro"), QStringLiteral("Km. óra jelenleg"));
    card.records->setCaption(QStringLiteral("szlaszam"), QStringLiteral("Számlaszám"));
    int row = card.records->locate(QStringLiteral("fogyaszt"), latest, DbTable::Match::Exact);
    // The other workstation never touches the litres. That way the test can tell whether both
    // edits survive in the end.
    card.records->setValue(row, QStringLiteral("liter"), 41.5);
    QVERIFY(RunPeer(*m_bed, {QStringLiteral("edit-refuelling"), QString::number(vehicle),
                             QString::number(latest), peerField, peerValue}));

    const bool saved = RunGuarded([&] { SaveRefuelling(card.context, *card.records, row); });
    QVERIFY(!saved);
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(m_bed->messages.records.size(), 1);
    const QString refusal = m_bed->messages.records.first().text;
    for (const QString &part : std::as_const(named))
        QVERIFY2(refusal.contains(part), qPrintable(refusal));
    QVERIFY(SameFieldValue(card.records->value(row, peerField), peerValue));

    QVERIFY(RunGuarded([&] { SaveRefuelling(card.context, *card.records, row); }));
    // Still the one message from the first save: the second was not refused for the odometer after
    // the first had named only the row.
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(Stored(QStringLiteral("fogyaszt"), latest, QStringLiteral("liter")).toDouble(), 41.5);
    QVERIFY(SameFieldValue(Stored(QStringLiteral("fogyaszt"), latest, peerField), peerValue));
}

// A trip whose save failed after the table was read again stands elsewhere: the dialog
// follows it, so the next OK saves what it shows instead of writing into a row that
// is gone (the vehicle's other trips went with the vehicle here).
void TestWorkstations::tripDialogFollowsItsRow()
{
    const int vehicle = AddVehicle(1000);
    // Two stored trips put the new one at position 2. Once they are deleted with the vehicle, a
    // fresh read leaves just the pending trip, at position 0.
    for (int km : {45, 120})
        Database::Exec(
            Database::Default(),
            QStringLiteral(
                "INSERT INTO utnyilv (jarmu, datum, hova_varos, km) VALUES (:j, '2024-05-14', 'Győr', :km)"),
            {{QStringLiteral("j"), vehicle}, {QStringLiteral("km"), km}});
    CardTables card(vehicle, QStringLiteral("utnyilv"));
    const int row = card.records->insertNew(NewTripValues(vehicle, QDate(2024, 6, 3)));
    QCOMPARE(row, 2);
    Tfrm_Utnyilv_Szerkeszt dialog(card.records.get(), row);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *km = dialog.findChild<QLineEdit *>(QStringLiteral("edKm"));
    QVERIFY(km);
    km->selectAll();
    QTest::keyClicks(km, QStringLiteral("236"));
    QVERIFY(RunPeer(*m_bed, {QStringLiteral("delete-vehicle"), QString::number(vehicle)}));

    // The first refused save moves the row from position 2 to 0. The second try shows that the
    // dialog now uses the new position; with the old one it would address a row that no longer
    // exists. One more message is expected each time.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QVERIFY(!dialog.save());
        QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join(QLatin1Char('\n'))));
        QCOMPARE(m_bed->messages.records.size(), attempt);
        QCOMPARE(m_bed->messages.records.last().text, VehicleDeletedMessage());
        QCOMPARE(card.records->recordCount(), 1);
        QCOMPARE(card.records->value(0, QStringLiteral("km")).toInt(), 236);
        QCOMPARE(km->text(), QStringLiteral("236"));
    }
    QCOMPARE(RowsOfVehicle(QStringLiteral("utnyilv"), vehicle), 0);
}

void TestWorkstations::pendingRowFollowsItsIdentity_data()
{
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<QStringList>("peer");  // %V the vehicle, %R the edited refuelling
    QTest::addColumn<bool>("comesBackNew");
    QTest::addColumn<QString>("peerField");  // left alone here, the stored value shows
    QTest::addColumn<QVariant>("peerValue");

    QTest::newRow("new row, another's row came in")
        << true << QStringList{"refuel", "%V", "300"} << true << QString() << QVariant();
    QTest::newRow("stored row, another field changed")
        << false << QStringList{"set", "fogyaszt", "%R", "liter", "41.5"} << false << "liter"
        << QVariant(41.5);
    // A deleted row can't be found by its key any more, so it is expected back as a new row that
    // gets stored afresh when it is posted.
    QTest::newRow("stored row deleted")
        << false << QStringList{"delete", "fogyaszt", "%R"} << true << QString() << QVariant();
}

// A row kept pending across a re-read (a save rolled back) is found again by its key,
// or added at the end again, never taken by its old position: the rows other
// workstations stored meanwhile stay as they are.
void TestWorkstations::pendingRowFollowsItsIdentity()
{
    QFETCH(bool, newRow);
    QFETCH(QStringList, peer);
    QFETCH(bool, comesBackNew);
    QFETCH(QString, peerField);
    QFETCH(QVariant, peerValue);

    const int vehicle = AddVehicle(1000);
    AddRefuelling(vehicle, 800, 900);
    const int edited = AddRefuelling(vehicle, 900, 1000);
    CardTables card(vehicle);
    DbTable &records = *card.records;
    int row = newRow ? records.insertNew(
                  {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("kmora_nyito"), 1000}})
                     : records.locate(QStringLiteral("fogyaszt"), edited, DbTable::Match::Exact);
    records.setValue(row, QStringLiteral("kmora_zaro"), 1480);
    records.setValue(row, QStringLiteral("szlaszam"), QStringLiteral("MOL-2024/000123456789"));
    // Taken after the edits and before the other workstation's change, so it holds what the user
    // typed and the identity of the row at that time.
    const DbTable::PendingRow pending = records.pendingRow(row);
    peer.replaceInStrings(QStringLiteral("%V"), QString::number(vehicle));
    peer.replaceInStrings(QStringLiteral("%R"), QString::number(edited));
    QVERIFY(RunPeer(*m_bed, peer));
    const int storedRows = RowsOfVehicle(QStringLiteral("fogyaszt"), vehicle);

    row = records.restorePending(pending);
    // With the other workstation's refuelling there are 3 stored rows and the pending one makes 4.
    // With the edited row deleted it is 1 and 2. With only a field changed the row is found again
    // and the count stays at 2.
    QCOMPARE(records.recordCount(), storedRows + (comesBackNew ? 1 : 0));
    QCOMPARE(row, comesBackNew ? records.recordCount() - 1
                               : records.locate(QStringLiteral("fogyaszt"), edited, DbTable::Match::Exact));
    // A row without a key is one the database doesn't know yet. Had the deleted row kept its old
    // key, the save would have tried to change a row that isn't there.
    QCOMPARE(records.value(row, QStringLiteral("fogyaszt")).isNull(), comesBackNew);
    QCOMPARE(records.value(row, QStringLiteral("kmora_zaro")).toInt(), 1480);
    QCOMPARE(records.value(row, QStringLiteral("szlaszam")).toString(),
             QStringLiteral("MOL-2024/000123456789"));
    if (!peerField.isEmpty())
        QVERIFY(SameFieldValue(records.value(row, peerField), peerValue));
    // Every other row shows what is stored.
    for (int other = 0; other < records.recordCount(); ++other) {
        if (other == row)
            continue;
        const int key = records.value(other, QStringLiteral("fogyaszt")).toInt();
        QVERIFY(SameFieldValue(records.value(other, QStringLiteral("kmora_zaro")),
                               Stored(QStringLiteral("fogyaszt"), key, QStringLiteral("kmora_zaro"))));
    }
    records.post();
    // Posting adds a row only where the pending one came back as new. A found row is updated in
    // place, so the number of stored rows doesn't change.
    QCOMPARE(RowsOfVehicle(QStringLiteral("fogyaszt"), vehicle), storedRows + (comesBackNew ? 1 : 0));
}

// Creates the application object and runs the private slots as tests. The class is declared in
// this source file, so its generated moc code has to be included below.
QTEST_MAIN(TestWorkstations)
#include "tst_workstations.moc"
