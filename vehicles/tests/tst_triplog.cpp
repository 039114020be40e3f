/*
 * Drives the trip log through its free functions and two dialogs, checking results in the
 * database, the table model and the widgets. A fresh TestBed surrounds each test run, so the
 * expected vehicle, driver and trip keys depend on the insertion order in init() and the seed
 * methods. Tests of modal dialogs register a handler with WhenModalNamed first and then make the
 * call that opens the dialog, because that handler fills in the fields and closes it. Other tests
 * build the form themselves and call save() or read its widgets directly. The reading tests share
 * the chain in seedReadings(), the pick list and route tests the rows in seedRoutes(), so changing
 * a seeded value shifts expectations in several places.
 */
#include "CardContext.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "GridSearchKeys.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "triplog/Tfrm_TorzsUtvonal.h"
#include "triplog/Tfrm_Utnyilv_Szerkeszt.h"
#include "triplog/TripActions.h"
#include "triplog/TripLog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The start town is a QVariant so that a caller can store a real NULL there, while the other
// places are stored as text. All rows get the same date, since the route tests do not depend on
// it.
void addTrip(int vehicle, const QString &kihez, const QVariant &fromTown, const QString &fromAddress,
             const QString &toTown, const QString &toAddress, int km)
{
    Database::Exec(Database::Default(),
                   "INSERT INTO utnyilv (jarmu, datum, kihez, honnan_varos, honnan_cim, hova_varos, hova_cim, km) "
                   "VALUES (:jarmu, '2024-01-10', :kihez, :hv, :hc, :tv, :tc, :km);",
                   {{"jarmu", vehicle}, {"kihez", kihez}, {"hv", fromTown}, {"hc", fromAddress},
                    {"tv", toTown}, {"tc", toAddress}, {"km", km}});
}

// Every trip as "jarmu|datum|kihez|honnan_varos|honnan_cim|hova_varos|hova_cim|km|dolgozo".
QStringList trips()
{
    // Ordering by the key gives insertion order, which lets the tests compare an outward trip and
    // its return as a fixed sequence. All vehicles are read, so a row written to the wrong vehicle
    // shows up as well.
    QSqlQuery query = Database::Query(Database::Default(),
                                      "SELECT jarmu, datum, kihez, honnan_varos, honnan_cim, hova_varos, "
                                      "hova_cim, km, dolgozo FROM utnyilv ORDER BY utnyilv;");
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // The bound is the number of selected columns and must follow the SELECT list. NULL and
        // empty text both print as nothing between the bars, so this form cannot tell them apart.
        for (int i = 0; i < 9; ++i)
            values.append(query.isNull(i) ? QString() : query.value(i).toString());
        rows.append(values.join('|'));
    }
    return rows;
}

// A reading as a whole number, whatever integer type holds it; blank as null.
QVariant reading(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toLongLong());
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Fills the trip dialog's fields as a user would.
void fillTrip(QWidget *form, const QDate &date, const QStringList &places, const QString &km,
              const QString &driver)
{
    form->findChild<QDateEdit *>("dtpDatum")->setDate(date);
    // The order of the names has to match the order of the places passed in: kihez, start town,
    // start address, end town, end address. A shorter list leaves the remaining boxes empty,
    // because value(i) yields an empty string past the end.
    const QStringList names{"cbKihez", "cbHonnanVaros", "cbHonnanCim", "cbHovaVaros", "cbHovaCim"};
    for (int i = 0; i < names.size(); ++i)
        form->findChild<QComboBox *>(names[i])->setEditText(places.value(i));
    auto *kmEdit = form->findChild<QLineEdit *>("edKm");
    // A new trip starts with "0" in this box and keyClicks inserts at the cursor, so without
    // clearing, 120 would be mixed with the old digit. Real key events are used because setText()
    // does not send the textEdited signal that typing does.
    kmEdit->clear();
    QTest::keyClicks(kmEdit, km);
    auto *drivers = form->findChild<QComboBox *>("cbDolgozo");
    // An empty driver name selects the blank entry at the top of the list. A name that is not in
    // the list gives index -1, which leaves the box without a selection.
    drivers->setCurrentIndex(drivers->findText(driver));
}

}  // namespace

class TestTripLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, whereas init() and cleanup() run around every data row.
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void pickListsOfWholeLog_data();
    void pickListsOfWholeLog();
    void caseCorrected_data();
    void caseCorrected();
    void caseCorrectedOnLeavingBox();
    void newTripDefaults();
    void okStoresTrip_data();
    void okStoresTrip();
    void returnTripBothOrNone_data();
    void returnTripBothOrNone();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void routeFromList();

    void readingsCompleted_data();
    void readingsCompleted();
    void readingsChecked_data();
    void readingsChecked();
    void departureProposed_data();
    void departureProposed();
    void readingContradictions_data();
    void readingContradictions();
    void dialogFollowsReadingChain();
    void dialogRefusesDisagreeingKm_data();
    void dialogRefusesDisagreeingKm();
    void dialogShowsStoredContradictionOnOpening();
    void dialogPointsOutContradiction();

    void routeListRows();
    void routeListEmpty();
    void routeSearch_data();
    void routeSearch();
    void typeToSearch();
    void routeListActions_data();
    void routeListActions();

private:
    // Describes a card by its vehicle alone: the pointers are null and the last number is 0. That
    // is enough for NewTrip() as these tests call it.
    CardContext card(int vehicle) const { return {nullptr, vehicle, nullptr, 0}; }
    void seedRoutes();
    // Vehicle 1's trips of May 2024 with their readings and refuellings, vehicle 2's
    // one trip far ahead.
    void seedReadings();
    // The trip dialog shown and active on a new trip of vehicle 1 on date (table holds
    // vehicle 1's trips); null when it did not become active.
    std::unique_ptr<Tfrm_Utnyilv_Szerkeszt> newTripOfVehicle1(DbTable &table, const QDate &date);

    // Holds the database together with the errors and messages collected during a test. It is
    // replaced in init(), so nothing recorded by one data row can be counted in the next.
    std::unique_ptr<TestBed> m_bed;
};

// Creates the test bed and then the parent rows. In the fresh database Astra gets key 1 and Focus
// key 2, Nagy Bela key 1 and Kiss Anna key 2. The tests use these numbers directly, so new rows
// belong after the existing ones.
void TestTripLog::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    Database::Exec(Database::Default(), "INSERT INTO jarmu (tipus) VALUES ('Astra');");
    Database::Exec(Database::Default(), "INSERT INTO jarmu (tipus) VALUES ('Focus');");
    Database::Exec(Database::Default(), "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Nagy Bela');");
    Database::Exec(Database::Default(), "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Kiss Anna');");
}

// The forms and tables of a test are locals, already destroyed when this runs, so none of them
// outlives the database it works on.
void TestTripLog::cleanup()
{
    m_bed.reset();
}

// Six trips make five distinct routes, four rows for vehicle 1 and two for vehicle 2. The names
// mix case and accents on purpose: in plain byte order "alma utca" would come after "Cukor Kft",
// while the tests expect it right after "Alfa Bt".
void TestTripLog::seedRoutes()
{
    addTrip(1, "Cukor Kft", "Győr", "Ipar utca 2", "Budapest", "Fő utca 1", 120);
    addTrip(1, "Alfa Bt", "Budapest", "Fő utca 1", "Érd", "Rét utca 3", 25);
    addTrip(1, "Alfa Bt", "Budapest", "Fő utca 1", "Érd", "Rét utca 3", 25);  // the same route again
    addTrip(1, "alma utca", "Budapest", "Fő utca 1", "Eger", "Vár 1", 140);
    // The start town is NULL but the start address is an empty string, so the pick list tests
    // cover both kinds of blank, and both must appear as one empty entry.
    addTrip(2, "Béta Zrt", QVariant(), "", "Eger", "Vár 1", 0);
    addTrip(2, "Ügyfél Kft", "Budapest", "Fő utca 1", "Győr", "Ipar utca 2", 121);
}

// Builds a chain in which trip 2 departs at the 110120 where trip 1 arrived. The keys noted on the
// rows are used as literal numbers by the tests, and new rows are recognised by a key above 4, so
// the order and number of inserts matter.
void TestTripLog::seedReadings()
{
    const auto trip = [](int vehicle, const QString &date, const QVariant &departure, const QVariant &arrival,
                         int km) {
        Database::Exec(
            Database::Default(),
            "INSERT INTO utnyilv (jarmu, datum, kihez, cel, km, kmora_indul, kmora_erkez, maganut) "
            "VALUES (:j, :d, 'Kertészeti Szövetkezet, Szentes', 'Árajánlat átadása', :km, "
            ":dep, :arr, 'N')",
            {{"j", vehicle},
             {"d", QDate::fromString(date, Qt::ISODate)},
             {"km", km},
             {"dep", departure},
             {"arr", arrival}});
    };
    trip(1, "2024-05-06", 110000, 110120, 120);         // key 1
    trip(1, "2024-05-08", 110120, 110250, 130);         // key 2
    // A null that still carries the type int, so the statement binds NULL and not 0. A zero would
    // count as a reading and break the chain.
    const QVariant none(QMetaType::fromType<int>());
    trip(1, "2024-05-08", none, none, 15);              // key 3, no readings
    trip(2, "2024-05-01", 250000, 250400, 400);         // key 4, another vehicle
    const auto refuel = [](const QString &date, int reading) {
        Database::Exec(Database::Default(),
                       "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, liter) "
                       "VALUES (1, :d, :r, :r, 40)",
                       {{"d", QDate::fromString(date, Qt::ISODate)}, {"r", reading}});
    };
    // The first refuelling lies inside that day's trips, 110120 to 110250, and so agrees with
    // them. The second falls on a day without a trip and 650 km past the last arrival, so it stays
    // silent until a test puts a trip on that day.
    refuel("2024-05-08", 110200);
    refuel("2024-05-10", 110900);
}

// The form works on the table passed in, so the caller must declare the table before the returned
// pointer; locals are destroyed in reverse order and the form then goes first. Waiting for
// activation matters because the callers move and check keyboard focus, which needs an active
// window.
std::unique_ptr<Tfrm_Utnyilv_Szerkeszt> TestTripLog::newTripOfVehicle1(DbTable &table, const QDate &date)
{
    table.setVehicleFilter(1);
    table.open();
    auto form = std::make_unique<Tfrm_Utnyilv_Szerkeszt>(&table, table.insertNew(NewTripValues(1, date)));
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Any one of the three values can be worked out from the other two, with a km of 0 standing for
// not given. The numbers form one sum: 118766 + 1234 = 120000.
void TestTripLog::readingsCompleted_data()
{
    QTest::addColumn<QVariant>("departure");
    QTest::addColumn<QVariant>("arrival");
    QTest::addColumn<int>("km");
    QTest::addColumn<QVariant>("doneDeparture");
    QTest::addColumn<QVariant>("doneArrival");
    QTest::addColumn<int>("doneKm");
    const QVariant blank;
    QTest::newRow("arrival from km") << QVariant(118766) << blank << 1234 << QVariant(118766)
                                     << QVariant(120000) << 1234;
    QTest::newRow("km from readings")
        << QVariant(118766) << QVariant(120000) << 0 << QVariant(118766) << QVariant(120000) << 1234;
    QTest::newRow("departure from arrival")
        << blank << QVariant(120000) << 1234 << QVariant(118766) << QVariant(120000) << 1234;
    // Completion fills gaps and does not overwrite: 300 - 100 is 200, yet the entered 150 stays.
    // Judging the disagreement is left to CheckReadings().
    QTest::newRow("all three kept, even disagreeing")
        << QVariant(100) << QVariant(300) << 150 << QVariant(100) << QVariant(300) << 150;
    QTest::newRow("no readings") << blank << blank << 120 << blank << blank << 120;
    // With one reading and no distance there is nothing to derive from, so the arrival stays blank
    // and is not set equal to the departure.
    QTest::newRow("departure only, no km") << QVariant(5000) << blank << 0 << QVariant(5000) << blank << 0;
}

void TestTripLog::readingsCompleted()
{
    QFETCH(QVariant, departure);
    QFETCH(QVariant, arrival);
    QFETCH(int, km);
    QFETCH(QVariant, doneDeparture);
    QFETCH(QVariant, doneArrival);
    QFETCH(int, doneKm);
    const TripReadings done = CompletedReadings({departure, arrival, km});
    // Both sides go through reading(), because a calculated value may be held in a different
    // integer type from the literal in the table, and a blank must equal a blank whatever its
    // type.
    QCOMPARE(reading(done.departure), reading(doneDeparture));
    QCOMPARE(reading(done.arrival), reading(doneArrival));
    QCOMPARE(done.km, doneKm);
}

// An empty field name means the readings agree. Otherwise it names the column to correct, and the
// message carries the figures. The check needs both readings, so a trip lacking one passes with
// any distance, even a negative one.
void TestTripLog::readingsChecked_data()
{
    QTest::addColumn<QVariant>("departure");
    QTest::addColumn<QVariant>("arrival");
    QTest::addColumn<int>("km");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("agree") << QVariant(118766) << QVariant(120000) << 1234 << ""
                           << "";
    QTest::newRow("no arrival") << QVariant(118766) << QVariant() << 99 << ""
                                << "";
    QTest::newRow("no readings, negative km") << QVariant() << QVariant() << -5 << ""
                                              << "";
    QTest::newRow("standing still") << QVariant(5000) << QVariant(5000) << 0 << ""
                                    << "";
    // The message offers both ways out. Either the distance becomes 120000 - 118766 = 1234, or the
    // arrival becomes 118766 + 1200 = 119966.
    QTest::newRow("km too low")
        << QVariant(118766) << QVariant(120000) << 1200 << "km"
        << "A Km (1 200) nem egyezik a km.óra állások különbségével (1 234): javítsa a Km mezőt 1 234-re, "
           "vagy a Km.óra érkezés mezőt 119 966-re.";
    // The distance does not fit here either, but the arrival is what gets reported: with a
    // negative difference there is no sensible km to suggest.
    QTest::newRow("arrival below departure") << QVariant(120000) << QVariant(118766) << 1234 << "kmora_erkez"
                                             << "A Km.óra érkezés (118 766) kisebb, mint a Km.óra indulás "
                                                "(120 000): javítsa a Km.óra érkezés mezőt.";
}

void TestTripLog::readingsChecked()
{
    QFETCH(QVariant, departure);
    QFETCH(QVariant, arrival);
    QFETCH(int, km);
    QFETCH(QString, field);
    QFETCH(QString, message);
    const ReadingMismatch mismatch = CheckReadings({departure, arrival, km});
    QCOMPARE(mismatch.field, field);
    QCOMPARE(mismatch.message, message);
}

// The proposal is the arrival of the vehicle's latest trip on or before the date, passing over
// trips without an arrival reading. The date itself counts, so 6 May already gives 110120, the
// arrival of the trip made that day.
void TestTripLog::departureProposed_data()
{
    QTest::addColumn<int>("vehicle");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("before the first trip") << 1 << QDate(2024, 5, 5) << QVariant();
    QTest::newRow("the first trip's day") << 1 << QDate(2024, 5, 6) << QVariant(110120);
    QTest::newRow("between trips") << 1 << QDate(2024, 5, 7) << QVariant(110120);
    QTest::newRow("latest with a reading, not the blank one after it")
        << 1 << QDate(2024, 5, 8) << QVariant(110250);
    QTest::newRow("later days") << 1 << QDate(2024, 6, 30) << QVariant(110250);
    QTest::newRow("another vehicle's own") << 2 << QDate(2024, 5, 20) << QVariant(250400);
    // No such vehicle is stored. The lookup has to answer with null, just as it does for a date
    // before the first trip.
    QTest::newRow("a vehicle without trips") << 3 << QDate(2024, 5, 20) << QVariant();
}

void TestTripLog::departureProposed()
{
    QFETCH(int, vehicle);
    QFETCH(QDate, date);
    QFETCH(QVariant, expected);
    seedReadings();
    const QVariant proposed = ProposedDeparture(Database::Default(), vehicle, date);
    // Nullness is compared first because toLongLong() turns a null into 0, and a wrong proposal of
    // 0 would then pass for no proposal.
    QCOMPARE(proposed.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(proposed.toLongLong(), expected.toLongLong());
}

// Each case places one trip of vehicle 1 into the seeded chain and lists the messages it must
// cause. A trip is held against the arrival before it, the departure after it and the refuellings
// of its own day. A gap is no contradiction, only an overlap or a refuelling outside the day's
// range is.
void TestTripLog::readingContradictions_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QVariant>("trip");  // the stored row edited; null for a new trip
    QTest::addColumn<QVariant>("departure");
    QTest::addColumn<QVariant>("arrival");
    QTest::addColumn<QStringList>("expected");
    const QVariant blank;
    QTest::newRow("continues the chain")
        << QDate(2024, 5, 9) << blank << QVariant(110250) << QVariant(110300) << QStringList();
    QTest::newRow("no readings") << QDate(2024, 5, 10) << blank << blank << blank << QStringList();
    QTest::newRow("starts below the previous arrival")
        << QDate(2024, 5, 7) << blank << QVariant(110100) << QVariant(110110)
        << QStringList{
               "Az előző út (2024.05.06) érkezési km.óra állása (110 120) nagyobb, mint ennek az útnak "
               "az indulási állása (110 100)."};
    QTest::newRow("arrives above the next departure")
        << QDate(2024, 5, 7) << blank << QVariant(110120) << QVariant(110130)
        << QStringList{
               "A következő út (2024.05.08) indulási km.óra állása (110 120) kisebb, mint ennek az útnak "
               "az érkezési állása (110 130)."};
    // Trip 2 is given its own stored values. If the stored row were not left out, its arrival of
    // 110250 would count as a previous one above the departure of 110120 and the trip would
    // contradict itself.
    QTest::newRow("a stored trip compared without itself")
        << QDate(2024, 5, 8) << QVariant(2) << QVariant(110120) << QVariant(110250) << QStringList();
    // The edited readings replace the stored ones when the day's range is formed. It becomes
    // 110210 to 110340, which no longer covers the refuelling at 110200, although the stored
    // 110120 to 110250 still would.
    QTest::newRow("the day's refuelling left below the trips")
        << QDate(2024, 5, 8) << QVariant(2) << QVariant(110210) << QVariant(110340)
        << QStringList{
               "A 2024.05.08-i tankolás km.óra állása (110 200) nem esik a nap útjainak km.óra állásai "
               "(110 210 – 110 340) közé."};
    QTest::newRow("refuelling far ahead of the day's trip")
        << QDate(2024, 5, 10) << blank << QVariant(110250) << QVariant(110300)
        << QStringList{
               "A 2024.05.10-i tankolás km.óra állása (110 900) nem esik a nap útjainak km.óra állásai "
               "(110 250 – 110 300) közé."};
    // The refuelling at 110900 lies between 110850 and 110950. The 600 km missing since the last
    // arrival of 110250 is accepted without a message.
    QTest::newRow("refuelling during the day's trip")
        << QDate(2024, 5, 10) << blank << QVariant(110850) << QVariant(110950) << QStringList();
    // The day's range spans all its trips, from 110100 here to the 110250 of trip 2, so the
    // refuelling at 110200 lies inside. No trip follows, which leaves the previous arrival as the
    // one message.
    QTest::newRow("both neighbours and the refuelling")
        << QDate(2024, 5, 8) << QVariant(3) << QVariant(110100) << QVariant(110130)
        << QStringList{
               "Az előző út (2024.05.08) érkezési km.óra állása (110 250) nagyobb, mint ennek az útnak "
               "az indulási állása (110 100)."};
}

void TestTripLog::readingContradictions()
{
    QFETCH(QDate, date);
    QFETCH(QVariant, trip);
    QFETCH(QVariant, departure);
    QFETCH(QVariant, arrival);
    QFETCH(QStringList, expected);
    seedReadings();
    // The km is passed as 0 because the comparison concerns the two readings and their neighbours,
    // not the distance.
    QCOMPARE(ReadingContradictions(Database::Default(), 1, date, trip, {departure, arrival, 0}), expected);
}

// Follows a departure through the dialog: it is proposed on opening, proposed again whenever the
// date changes, and finally stored along with the arrival worked out from it. Today's date lies
// after all seeded trips, hence the first proposal of 110250.
void TestTripLog::dialogFollowsReadingChain()
{
    seedReadings();
    DbTable table("utnyilv");
    table.setVehicleFilter(1);
    table.open();
    // The handler has to be registered before NewTrip(), which does not return until the dialog is
    // closed. A failed check inside it leaves the lambda and not the test function, so the stored
    // rows are checked again afterwards.
    WhenModalNamed("frm_Utnyilv_Szerkeszt", [&](QWidget *form) {
        auto *departure = form->findChild<QLineEdit *>("edKmoraIndul");
        QCOMPARE(departure->text(), QString("110 250"));  // today follows the last arrival
        auto *date = form->findChild<QDateEdit *>("dtpDatum");
        date->setDate(QDate(2024, 5, 7));
        QCOMPARE(departure->text(), QString("110 120"));  // the proposal follows the date
        date->setDate(QDate(2024, 5, 9));
        QCOMPARE(departure->text(), QString("110 250"));
        fillTrip(form, QDate(2024, 5, 9),
                 {"Kertészeti Szövetkezet", "Budapest", "Fő utca 1", "Győr", "Ipar utca 2"}, "130",
                 "Kiss Anna");
        form->findChild<QLineEdit *>("edCel")->setText("Éves karbantartási szerződés aláírása");
        form->findChild<QCheckBox *>("chkRetur")->setChecked(true);
        Click(form, "btnOK");
    });
    NewTrip(card(1), &table);
    QVERIFY(m_bed->errors.isEmpty());
    // Keys 1 to 4 belong to the seeded trips, so this reads just the rows the dialog wrote.
    QSqlQuery query = Database::Query(
        Database::Default(), "SELECT honnan_varos, cel, km, kmora_indul, kmora_erkez, maganut FROM utnyilv "
                             "WHERE utnyilv > 4 ORDER BY utnyilv");
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 6; ++i)
            values << query.value(i).toString();
        rows << values.join('|');
    }
    // The return trip continues the chain where the outward one ended: 110250 + 130 = 110380, and
    // 110380 + 130 = 110510. The purpose and the distance are carried over, the towns are swapped.
    QCOMPARE(rows, (QStringList{"Budapest|Éves karbantartási szerződés aláírása|130|110250|110380|N",
                                "Győr|Éves karbantartási szerződés aláírása|130|110380|110510|N"}));
}

// The departure is the proposed 110250 in both rows. An arrival of 110400 gives a difference of
// 150 against the entered 130, and the alternative arrival in the message is 110250 + 130 =
// 110380.
void TestTripLog::dialogRefusesDisagreeingKm_data()
{
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("focused");  // the box to correct
    QTest::addColumn<QString>("message");
    QTest::newRow("km differs")
        << "110400"
        << "130"
        << "edKm"
        << "A Km (130) nem egyezik a km.óra állások különbségével (150): javítsa a Km mezőt "
           "150-re, vagy a Km.óra érkezés mezőt 110 380-re.";
    QTest::newRow("arrival below departure") << "110000"
                                             << "130"
                                             << "edKmoraErkez"
                                             << "A Km.óra érkezés (110 000) kisebb, mint a Km.óra indulás "
                                                "(110 250): javítsa a Km.óra érkezés mezőt.";
}

// A refused save must leave the database as it was, keep the row open for editing and put the
// focus on the box to correct. The form is shown without its own modal loop, so save() can be
// called directly and its result checked.
void TestTripLog::dialogRefusesDisagreeingKm()
{
    QFETCH(QString, arrival);
    QFETCH(QString, km);
    QFETCH(QString, focused);
    QFETCH(QString, message);
    seedReadings();
    DbTable table("utnyilv");
    const auto shown = newTripOfVehicle1(table, QDate(2024, 5, 9));
    QVERIFY(shown);
    Tfrm_Utnyilv_Szerkeszt &form = *shown;
    form.findChild<QLineEdit *>("edKmoraErkez")->setText(arrival);
    form.findChild<QLineEdit *>("edKm")->setText(km);
    QVERIFY(!form.save());
    QCOMPARE(m_bed->messages.texts(), QStringList{message});
    // Polls instead of comparing once, since a focus change may need the event loop to run before
    // it takes effect.
    QTRY_COMPARE(QApplication::focusWidget(), form.findChild<QWidget *>(focused));
    // Counts the trips of both vehicles in the database, whereas the table row count below covers
    // vehicle 1 alone and includes the unsaved row. That the two are equal here is a coincidence
    // of the seed data.
    QCOMPARE(trips().size(), 4);    // nothing written
    QCOMPARE(table.rowCount(), 4);  // three stored, the new one still being edited

    // Corrected as told, it is saved.
    form.findChild<QLineEdit *>("edKm")->setText("0");
    form.findChild<QLineEdit *>("edKmoraErkez")->setText("110380");
    QVERIFY(form.save());
    // A km of 0 counts as not given, so saving derives it from the readings: 110380 - 110250 =
    // 130.
    QCOMPARE(table.value(table.lastInsertRow(), "km").toInt(), 130);
}

// Opens a trip that is already stored, after moving its departure 20 km below the arrival before
// it. The dialog must show the stored 110100, because a proposal in its place would hide the very
// contradiction to be shown.
void TestTripLog::dialogShowsStoredContradictionOnOpening()
{
    seedReadings();
    Database::Exec(Database::Default(), "UPDATE utnyilv SET kmora_indul = 110100 WHERE utnyilv = 2");
    DbTable table("utnyilv");
    table.setVehicleFilter(1);
    table.open();
    Tfrm_Utnyilv_Szerkeszt form(&table, table.locate("utnyilv", 2, DbTable::Match::Exact));
    QCOMPARE(form.findChild<QLineEdit *>("edKmoraIndul")->text(), QString("110 100"));  // no proposal for it
    QCOMPARE(
        form.contradictions(),
        QString("Az előző út (2024.05.06) érkezési km.óra állása (110 120) nagyobb, mint ennek az útnak az "
                "indulási állása (110 100)."));
}

// Separates a warning from a refusal. The readings agree with the distance, so the trip may be
// saved, while the refuelling outside its range is shown in the label without a message box.
void TestTripLog::dialogPointsOutContradiction()
{
    seedReadings();
    DbTable table("utnyilv");
    const auto shown = newTripOfVehicle1(table, QDate(2024, 5, 10));
    QVERIFY(shown);
    Tfrm_Utnyilv_Szerkeszt &form = *shown;
    auto *km = form.findChild<QLineEdit *>("edKm");
    km->setFocus();
    QTRY_VERIFY(km->hasFocus());
    // Selecting the text makes the typed digits replace the initial 0. On leaving the box the
    // arrival is filled as 110250 + 50 = 110300.
    km->selectAll();
    QTest::keyClicks(km, "50");
    form.findChild<QLineEdit *>("edKmoraErkez")->setFocus();  // leaving Km fills the arrival
    QTRY_COMPARE(form.findChild<QLineEdit *>("edKmoraErkez")->text(), QString("110 300"));
    auto *label = form.findChild<QLabel *>("lblEllentmondas");
    QVERIFY(label->isVisible());
    QVERIFY(form.height() >= form.layout()->totalHeightForWidth(form.width()));  // every line shows
    QCOMPARE(form.contradictions(),
             QString("A 2024.05.10-i tankolás km.óra állása (110 900) nem esik a nap útjainak km.óra állásai "
                     "(110 250 – 110 300) közé."));
    // Pointed out, not refused.
    QVERIFY(form.save());
    QCOMPARE(table.value(table.lastInsertRow(), "kmora_erkez").toInt(), 110300);
    QVERIFY(m_bed->messages.texts().isEmpty());
}

// The lists are free of duplicates, cover all vehicles and are sorted the Hungarian way regardless
// of case, so "Érd" comes after "Eger" and before "Győr". Blank values collapse into a single
// empty entry at the front.
void TestTripLog::pickListsOfWholeLog_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("kihez") << "kihez" << "cbKihez"
                           << QStringList{"Alfa Bt", "alma utca", "Béta Zrt", "Cukor Kft", "Ügyfél Kft"};
    QTest::newRow("honnan_varos, null first") << "honnan_varos" << "cbHonnanVaros"
                                              << QStringList{"", "Budapest", "Győr"};
    QTest::newRow("honnan_cim") << "honnan_cim" << "cbHonnanCim" << QStringList{"", "Fő utca 1", "Ipar utca 2"};
    QTest::newRow("hova_varos, Hungarian order") << "hova_varos" << "cbHovaVaros"
                                                 << QStringList{"Budapest", "Eger", "Érd", "Győr"};
    QTest::newRow("hova_cim") << "hova_cim" << "cbHovaCim"
                              << QStringList{"Fő utca 1", "Ipar utca 2", "Rét utca 3", "Vár 1"};
}

void TestTripLog::pickListsOfWholeLog()
{
    QFETCH(QString, field);
    QFETCH(QString, box);
    QFETCH(QStringList, expected);

    seedRoutes();
    QCOMPARE(TripPickList(Database::Default(), field), expected);

    // A trip of vehicle 2 is offered the values of vehicle 1 too.
    DbTable table("utnyilv");
    table.setVehicleFilter(2);
    table.open();
    // The form edits an existing row of the table, so an unsaved row is inserted first and its
    // index handed over.
    const int row = table.insertNew(NewTripValues(2, QDate::currentDate()));
    Tfrm_Utnyilv_Szerkeszt form(&table, row);
    auto *combo = form.findChild<QComboBox *>(box);
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QCOMPARE(items(combo), expected);
    // Filling a combo box normally selects its first item. The new trip has no value yet, so the
    // box must stay empty and not show the first town or name of the list.
    QCOMPARE(combo->currentText(), QString());
    form.reject();
}

// The spelling is taken from the list only when the whole text matches apart from case. A prefix
// or an unknown town stays as typed, which lets new places be entered freely.
void TestTripLog::caseCorrected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upper and lower mixed") << "bUDAPEST" << "Budapest";
    QTest::newRow("Hungarian capitals") << "ÉRD" << "Érd";
    QTest::newRow("double acute") << "GYŐR" << "Győr";
    QTest::newRow("exact") << "Eger" << "Eger";
    QTest::newRow("not in the list") << "pécs" << "pécs";
    QTest::newRow("prefix only") << "buda" << "buda";
}

void TestTripLog::caseCorrected()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CaseCorrected(text, {"Budapest", "Eger", "Érd", "Győr"}), expected);
}

// Shows that the correction happens as the box loses focus, before saving, and that the corrected
// text is what gets stored. Focus has to be real for this, so the window is shown and activated
// first.
void TestTripLog::caseCorrectedOnLeavingBox()
{
    seedRoutes();
    DbTable table("utnyilv");
    table.setVehicleFilter(1);
    table.open();
    const int row = table.insertNew(NewTripValues(1, QDate::currentDate()));
    Tfrm_Utnyilv_Szerkeszt form(&table, row);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QComboBox *from = form.pickBox("honnan_varos");
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    from->lineEdit()->selectAll();
    QTest::keyClicks(from->lineEdit(), "bUDAPEST");
    form.findChild<QLineEdit *>("edKm")->setFocus();
    QTRY_VERIFY(!from->hasFocus());
    QCOMPARE(from->currentText(), QString("Budapest"));
    QVERIFY(form.save());
    QCOMPARE(table.value(table.lastInsertRow(), "honnan_varos").toString(), QString("Budapest"));
}

// Presses OK on an untouched dialog. The trip is stored with just its vehicle, today's date and a
// distance of 0, so none of the other fields may be treated as required.
void TestTripLog::newTripDefaults()
{
    DbTable table("utnyilv");
    table.setVehicleFilter(2);
    table.open();
    bool shown = false;
    WhenModalNamed("frm_Utnyilv_Szerkeszt", [&](QWidget *form) {
        shown = true;
        QCOMPARE(form->windowTitle(), QString("Frm_Utnyilv_Szerkeszt"));
        QCOMPARE(form->findChild<QDateEdit *>("dtpDatum")->date(), QDate::currentDate());
        QCOMPARE(form->findChild<QLineEdit *>("edKm")->text(), QString("0"));
        QVERIFY(form->findChild<QLineEdit *>("edKm")->font().bold());
        QVERIFY(!form->findChild<QCheckBox *>("chkRetur")->isChecked());
        QCOMPARE(items(form->findChild<QComboBox *>("cbDolgozo")),
                 (QStringList{"", "Nagy Bela", "Kiss Anna"}));  // in key order
        Click(form, "btnOK");
    });
    NewTrip(card(2), &table);
    // Without this flag a dialog that did not open would leave the checks in the handler
    // unexecuted and unnoticed.
    QVERIFY(shown);
    QCOMPARE(trips(), QStringList{"2|" + QDate::currentDate().toString(Qt::ISODate) + "||||||0|"});
}

// The return row swaps the towns and addresses as pairs and keeps the date, partner, distance and
// driver. The last number is the key of Kiss Anna, inserted second.
void TestTripLog::okStoresTrip_data()
{
    QTest::addColumn<bool>("withReturn");
    QTest::addColumn<QStringList>("expected");

    const QString there = "1|2024-05-06|Cukor Kft|Budapest|Fő utca 1|Győr|Ipar utca 2|120|2";
    const QString back = "1|2024-05-06|Cukor Kft|Győr|Ipar utca 2|Budapest|Fő utca 1|120|2";
    QTest::newRow("one way") << false << QStringList{there};
    QTest::newRow("with return trip") << true << QStringList{there, back};
}

void TestTripLog::okStoresTrip()
{
    QFETCH(bool, withReturn);
    QFETCH(QStringList, expected);

    DbTable table("utnyilv");
    table.setVehicleFilter(1);
    table.open();
    WhenModalNamed("frm_Utnyilv_Szerkeszt", [&](QWidget *form) {
        fillTrip(form, QDate(2024, 5, 6), {"Cukor Kft", "Budapest", "Fő utca 1", "Győr", "Ipar utca 2"}, "120",
                 "Kiss Anna");
        form->findChild<QCheckBox *>("chkRetur")->setChecked(withReturn);
        Click(form, "btnOK");
    });
    NewTrip(card(1), &table);
    // The collected errors are printed on failure, which tells a refused write apart from wrongly
    // stored values.
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join(" | ")));
    QCOMPARE(trips(), expected);
    QCOMPARE(table.rowCount(), expected.size());
}

// The outward trip starts in Budapest and the return in Győr, so the start town chooses which of
// the two inserts is refused.
void TestTripLog::returnTripBothOrNone_data()
{
    QTest::addColumn<QString>("town");  // rows that start in this town are refused

    QTest::newRow("return row refused") << "Győr";
    QTest::newRow("first row refused") << "Budapest";
}

// Either both rows are stored or none is. When one insert fails the dialog stays open, no trip
// remains in the database and the table is back to its one unsaved row. Pressing OK again after
// the refusal is lifted must give exactly two rows, with nothing left over from the first attempt.
void TestTripLog::returnTripBothOrNone()
{
    QFETCH(QString, town);

    RefuseWrites("utnyilv", "INSERT", "refused", "NEW.honnan_varos = '" + town + "'");
    DbTable table("utnyilv");
    table.setVehicleFilter(1);
    table.open();
    // The failed and the repeated attempt both happen inside one handler, because the dialog stays
    // open between them and NewTrip() returns only after the second.
    WhenModalNamed("frm_Utnyilv_Szerkeszt", [&](QWidget *form) {
        fillTrip(form, QDate(2024, 5, 6), {"Cukor Kft", "Budapest", "Fő utca 1", "Győr", "Ipar utca 2"}, "120",
                 "Nagy Bela");
        form->findChild<QCheckBox *>("chkRetur")->setChecked(true);
        Click(form, "btnOK");
        QVERIFY(form->isVisible());
        QCOMPARE(m_bed->errors.size(), 1);
        QCOMPARE(trips(), QStringList());
        QCOMPARE(table.rowCount(), 1);  // the new row, still being edited

        AllowWrites("utnyilv", "INSERT");
        Click(form, "btnOK");
        QVERIFY(!form->isVisible());
    });
    NewTrip(card(1), &table);
    QCOMPARE(trips(), (QStringList{"1|2024-05-06|Cukor Kft|Budapest|Fő utca 1|Győr|Ipar utca 2|120|1",
                                   "1|2024-05-06|Cukor Kft|Győr|Ipar utca 2|Budapest|Fő utca 1|120|1"}));
    QCOMPARE(table.rowCount(), 2);
}

void TestTripLog::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("withReturn");
    QTest::addColumn<bool>("escape");

    QTest::newRow("Mégsem") << false << false;
    QTest::newRow("Mégsem with return trip") << true << false;
    QTest::newRow("Esc with return trip") << true << true;
}

// Cancelling must remove the row that was inserted for editing, also when the return box is
// ticked. The row count and the dirty flag are checked besides the database, as a leftover row
// could otherwise be written by a later save.
void TestTripLog::cancelLeavesNothing()
{
    QFETCH(bool, withReturn);
    QFETCH(bool, escape);

    DbTable table("utnyilv");
    table.setVehicleFilter(1);
    table.open();
    WhenModalNamed("frm_Utnyilv_Szerkeszt", [&](QWidget *form) {
        fillTrip(form, QDate(2024, 5, 6), {"Cukor Kft", "Budapest", "", "Győr", ""}, "50", "");
        form->findChild<QCheckBox *>("chkRetur")->setChecked(withReturn);
        if (escape)
            QTest::keyClick(form, Qt::Key_Escape);
        else
            Click(form, "btnMegsem");
    });
    NewTrip(card(1), &table);
    QCOMPARE(trips(), QStringList());
    QCOMPARE(table.rowCount(), 0);
    QVERIFY(!table.isDirty());
}

// A trip of vehicle 2 takes over a route driven by vehicle 1, so the route list is not limited to
// the current vehicle. Picking fills the five places and the distance, while the vehicle and the
// date stay those of the new trip.
void TestTripLog::routeFromList()
{
    seedRoutes();
    DbTable table("utnyilv");
    table.setVehicleFilter(2);
    table.open();
    bool listShown = false;
    WhenModalNamed("frm_Utnyilv_Szerkeszt", [&](QWidget *form) {
        // The inner handler is registered before the click, as the click opens a second modal
        // dialog on top of the first and comes back once that one is closed.
        WhenModalNamed("frm_TorzsUtvonal", [&](QWidget *list) {
            listShown = true;
            QTest::keyClicks(list->findChild<QLineEdit *>("edKereses"), "cuk");
            list->findChild<QAction *>("aElfogad")->trigger();
        });
        Click(form, "btnListabol");
        QVERIFY(listShown);
        QCOMPARE(form->findChild<QComboBox *>("cbKihez")->currentText(), QString("Cukor Kft"));
        QCOMPARE(form->findChild<QComboBox *>("cbHonnanVaros")->currentText(), QString("Győr"));
        QCOMPARE(form->findChild<QComboBox *>("cbHonnanCim")->currentText(), QString("Ipar utca 2"));
        QCOMPARE(form->findChild<QComboBox *>("cbHovaVaros")->currentText(), QString("Budapest"));
        QCOMPARE(form->findChild<QComboBox *>("cbHovaCim")->currentText(), QString("Fő utca 1"));
        QCOMPARE(form->findChild<QLineEdit *>("edKm")->text(), QString("120"));
        form->findChild<QDateEdit *>("dtpDatum")->setDate(QDate(2024, 2, 3));
        Click(form, "btnOK");
    });
    NewTrip(card(2), &table);
    QVERIFY(trips().contains("2|2024-02-03|Cukor Kft|Győr|Ipar utca 2|Budapest|Fő utca 1|120|"));
    // Vehicle 2 has two seeded trips and the new one.
    QCOMPARE(table.rowCount(), 3);
}

// The position label reads as the number of routes followed by the current row counted from 1, so
// model row 2 shows as "5: 3". The rows are expected in the same order as the kihez pick list.
void TestTripLog::routeListRows()
{
    seedRoutes();
    Tfrm_TorzsUtvonal list(Database::Default());
    QCOMPARE(list.windowTitle(), QString("Útvonalak"));
    QAbstractItemModel *model = list.grid()->model();
    QCOMPARE(model->rowCount(), 5);  // the repeated route once
    QCOMPARE(model->columnCount(), 6);
    QStringList titles;
    for (int column = 0; column < 6; ++column)
        titles.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(titles, (QStringList{"kihez", "Honnan", "Cím", "Hová", "Cím", "km"}));
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    QCOMPARE(names, (QStringList{"Alfa Bt", "alma utca", "Béta Zrt", "Cukor Kft", "Ügyfél Kft"}));
    QCOMPARE(list.findChild<QLabel *>("lblPozicio")->text(), QString("5: 1"));

    // A null town comes back empty; the route of "Béta Zrt" has no start town.
    list.grid()->setCurrentIndex(model->index(2, 0));
    const TripRoute route = list.currentRoute();
    QCOMPARE(route.kihez, QString("Béta Zrt"));
    QCOMPARE(route.honnanVaros, QString());
    QCOMPARE(route.hovaVaros, QString("Eger"));
    QCOMPARE(route.km, 0);
    QCOMPARE(list.findChild<QLabel *>("lblPozicio")->text(), QString("5: 3"));

    // A title click only moves the focus to the search box.
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // Sends the header's own signal in place of a mouse click, which avoids depending on pixel
    // positions. The first row is compared afterwards to show that the click did not re-sort the
    // list.
    emit list.grid()->horizontalHeader()->sectionClicked(3);
    QTRY_VERIFY(list.searchBox()->hasFocus());
    QCOMPARE(model->index(0, 0).data().toString(), QString("Alfa Bt"));
}

// Accepting an empty list still counts as accepted and yields an empty route. The position is then
// "0: 0".
void TestTripLog::routeListEmpty()
{
    TripRoute route;
    // Values are put in beforehand so that the test can tell a route that was cleared from one
    // that was not touched.
    route.kihez = "left over";
    route.km = 9;
    WhenModalNamed("frm_TorzsUtvonal", [](QWidget *list) {
        QCOMPARE(qobject_cast<Tfrm_TorzsUtvonal *>(list)->grid()->model()->rowCount(), 0);
        QCOMPARE(list->findChild<QLabel *>("lblPozicio")->text(), QString("0: 0"));
        list->findChild<QAction *>("aElfogad")->trigger();
    });
    QVERIFY(PickRoute(Database::Default(), route));
    QCOMPARE(route.kihez, QString());
    QCOMPARE(route.hovaCim, QString());
    QCOMPARE(route.km, 0);
}

// The search runs after every keystroke and moves to the first row starting with the text. With
// "cx" the "c" moves to row 4, then no row matches and the selection stays there.
void TestTripLog::routeSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("position");

    QTest::newRow("first of two") << "al" << "Alfa Bt" << "5: 1";
    QTest::newRow("second of two") << "alm" << "alma utca" << "5: 2";
    QTest::newRow("ignoring case") << "ALM" << "alma utca" << "5: 2";
    QTest::newRow("one letter") << "c" << "Cukor Kft" << "5: 4";
    QTest::newRow("no match stays") << "cx" << "Cukor Kft" << "5: 4";
}

void TestTripLog::routeSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QString, position);

    seedRoutes();
    Tfrm_TorzsUtvonal list(Database::Default());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QTest::keyClicks(list.searchBox(), typed);
    QCOMPARE(list.currentRoute().kihez, found);
    QCOMPARE(list.findChild<QLabel *>("lblPozicio")->text(), position);
    // Hungarian letters too.
    list.searchBox()->setText("üGY");
    QCOMPARE(list.currentRoute().kihez, QString("Ügyfél Kft"));
    // The function answers with a model row counted from 0, unlike the label, and with -1 when
    // nothing starts with the text.
    QCOMPARE(FindRouteRow(list.grid()->model(), 0, "bé"), 2);
    QCOMPARE(FindRouteRow(list.grid()->model(), 0, "x"), -1);
}

// A letter typed in the grid moves the focus to the search box and starts the search with that
// letter in lower case. Other characters leave both the focus and the text alone.
void TestTripLog::typeToSearch()
{
    seedRoutes();
    Tfrm_TorzsUtvonal list(Database::Default());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.grid()->setFocus();
    QTRY_VERIFY(list.grid()->hasFocus());

    QTest::keyClicks(list.grid(), "-");  // not a search character
    QVERIFY(list.grid()->hasFocus());
    QCOMPARE(list.searchBox()->text(), QString());

    QTest::keyClicks(list.grid(), "A");
    QTRY_VERIFY(list.searchBox()->hasFocus());
    QCOMPARE(list.searchBox()->text(), QString("a"));
    // The cursor must stand behind the first letter with nothing selected. Otherwise the following
    // "lm" would be put in front of it or replace it, and "alm" would not come about.
    QCOMPARE(list.searchBox()->cursorPosition(), 1);
    QTest::keyClicks(list.searchBox(), "lm");
    QCOMPARE(list.searchBox()->text(), QString("alm"));
    QCOMPARE(list.currentRoute().kihez, QString("alma utca"));

    // Down moves to the grid without moving the row.
    QTest::keyClick(list.searchBox(), Qt::Key_Down);
    QTRY_VERIFY(list.grid()->hasFocus());
    QCOMPARE(list.currentRoute().kihez, QString("alma utca"));

    // Digits and Hungarian letters can start a search, and capitals are lowered. Letters outside
    // that alphabet, such as "ä", and the space give a null character.
    QCOMPARE(SearchStartChar("Ő"), QChar(u'ő'));
    QCOMPARE(SearchStartChar("7"), QChar('7'));
    QVERIFY(SearchStartChar("ä").isNull());
    QVERIFY(SearchStartChar(" ").isNull());
}

void TestTripLog::routeListActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Elfogad") << "aElfogad" << true;
    QTest::newRow("Bezár") << "aBezar" << false;
}

// Runs the find action first, then a search, then the action under test. Accepting returns the
// found route, while closing returns false and leaves the caller's route as it was.
void TestTripLog::routeListActions()
{
    QFETCH(QString, action);
    QFETCH(bool, accepted);

    seedRoutes();
    TripRoute route;
    WhenModalNamed("frm_TorzsUtvonal", [&](QWidget *list) {
        QAction *find = list->findChild<QAction *>("aKeres");
        QCOMPARE(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        find->trigger();
        // An action records its form and its own name joined by a dot. The value is checked here
        // because the closing action overwrites it before PickRoute() returns.
        QCOMPARE(G().LastAction, QString("frm_TorzsUtvonal.aKeres"));
        QTRY_VERIFY(list->findChild<QLineEdit *>("edKereses")->hasFocus());
        QTest::keyClicks(list->findChild<QLineEdit *>("edKereses"), "b");
        list->findChild<QAction *>(action)->trigger();
    });
    QCOMPARE(PickRoute(Database::Default(), route), accepted);
    QCOMPARE(G().LastAction, "frm_TorzsUtvonal." + action);
    QCOMPARE(route.kihez, accepted ? QString("Béta Zrt") : QString());
}

// QTEST_MAIN supplies a QApplication, which the widgets need. As the Q_OBJECT class is declared in
// a source file and not in a header, its generated moc code has to be included after it.
QTEST_MAIN(TestTripLog)
#include "tst_triplog.moc"
