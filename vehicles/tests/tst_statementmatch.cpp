// The vehicles and fuels of fuel-card statement lines, found in a real database (and
// again on PostgreSQL as tst_statementmatch_pg).
#include "core/Database.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "statement/StatementLine.h"
#include "statement/StatementMatcher.h"

#include <QtTest>

#include <memory>

namespace {

// The time of 07:42 makes the tests of a card's first and last day meaningful: a period ending on
// the 14th must still cover a line from the morning of that day.
StatementLine Line(const QString &registration, const QString &card, const QDate &day = QDate(2026, 11, 3))
{
    StatementLine line;
    line.registration = registration;
    line.cardNumber = card;
    line.when = QDateTime(day, QTime(7, 42));
    return line;
}

}  // namespace

// The tests ask StatementMatcher for the vehicle or the fuel of a line. For that init() builds a
// small fleet whose plates and card periods include the awkward cases: plates that are the same
// once compared, a card that changed hands, one held by two vehicles at once, and one that has run
// out.
class TestStatementMatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void vehicles_data();
    void vehicles();
    void fuels();

private:
    int addVehicle(const QString &plate);
    void addCard(const QString &number, int vehicle, const QVariant &from, const QVariant &to);
    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
    // The key of each vehicle by its plate exactly as inserted, so the data rows can name a
    // vehicle whose key is known only at run time.
    QHash<QString, int> m_vehicles;
};

void TestStatementMatch::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    m_db = m_bed->db();
    m_vehicles.clear();
    // "RST-111" and "rst111" are different texts but the same registration once case and hyphens
    // are ignored, which gives the case of two vehicles for one plate.
    for (const QString plate : {"ABC-123", "XYZ-987", "KLM 456", "RST-111", "rst111"})
        m_vehicles.insert(plate, addVehicle(plate));
    // One card changed hands on 15 November; another one was given twice by mistake.
    addCard("7081 2345 6789 0001", m_vehicles.value("XYZ-987"), QDate(2026, 1, 1), QDate(2026, 11, 14));
    // The same card as above in another spelling, so both periods have to be found together. The
    // null date means that the period has no end.
    addCard("7081-2345-6789-0001", m_vehicles.value("KLM 456"), QDate(2026, 11, 15),
            QVariant(QMetaType(QMetaType::QDate)));
    addCard("7081 2345 6789 0002", m_vehicles.value("ABC-123"), QVariant(QMetaType(QMetaType::QDate)),
            QVariant(QMetaType(QMetaType::QDate)));
    // ABC-123 holds this card without limits, so from 1 June 2026 it has two holders and before
    // that day only one.
    addCard("7081 2345 6789 0002", m_vehicles.value("XYZ-987"), QDate(2026, 6, 1),
            QVariant(QMetaType(QMetaType::QDate)));
    // This period ended before the statement's days, so the card is known but belongs to nobody in
    // November 2026.
    addCard("7081 2345 6789 0003", m_vehicles.value("ABC-123"), QVariant(QMetaType(QMetaType::QDate)),
            QDate(2025, 12, 31));
}

void TestStatementMatch::cleanup()
{
    // The handle is released before the bed that owns the database.
    m_db = QSqlDatabase();
    m_bed.reset();
}

int TestStatementMatch::addVehicle(const QString &plate)
{
    Database::Exec(m_db, "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES (:r, 1000, 3)", {{"r", plate}});
    // The newest vehicle has the largest key, as keys grow and nothing else inserts vehicles
    // during a test.
    return Scalar("SELECT MAX(jarmu) FROM jarmu").toInt();
}

void TestStatementMatch::addCard(const QString &number, int vehicle, const QVariant &from, const QVariant &to)
{
    // A null date is stored as NULL, which leaves that end of the period open.
    Database::Exec(
        m_db,
        "INSERT INTO tankolokartya (kartyaszam, jarmu, ervenyes_tol, ervenyes_ig) VALUES (:k, :j, :t, :i)",
        {{"k", number}, {"j", vehicle}, {"t", from}, {"i", to}});
}

void TestStatementMatch::vehicles_data()
{
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("vehicle");  // the plate of the vehicle found, empty for none
    QTest::addColumn<QString>("reason");
    const QDate day(2026, 11, 3);
    QTest::newRow("registration as stored") << "ABC-123"
                                            << "" << day << "ABC-123"
                                            << "";
    QTest::newRow("small letters and a blank") << "abc 123"
                                               << "" << day << "ABC-123"
                                               << "";
    QTest::newRow("without the hyphen") << "ABC123"
                                        << "" << day << "ABC-123"
                                        << "";
    QTest::newRow("stored with a blank, written with a hyphen") << "klm-456"
                                                                << "" << day << "KLM 456"
                                                                << "";
    // The card is one that has run out, yet no reason is reported: once the plate gives a vehicle,
    // the card has no say.
    QTest::newRow("registration wins over the card") << "XYZ 987"
                                                     << "7081 2345 6789 0003" << day << "XYZ-987"
                                                     << "";
    // The first and last days of a period both belong to it. The 14th is still XYZ-987's and the
    // 15th already KLM 456's, with no gap or overlap between them.
    QTest::newRow("card before it changed hands") << ""
                                                  << "7081234567890001" << QDate(2026, 11, 14) << "XYZ-987"
                                                  << "";
    QTest::newRow("card after it changed hands") << ""
                                                 << "7081 2345 6789 0001" << QDate(2026, 11, 15) << "KLM 456"
                                                 << "";
    // The card is used when the plate is unknown. As a vehicle is found in the end, the unknown
    // plate is not mentioned.
    QTest::newRow("unknown registration, known card") << "ABC-124"
                                                      << "7081 2345 6789 0001" << day << "XYZ-987"
                                                      << "";
    QTest::newRow("unknown registration") << "ABC-124"
                                          << "" << day << ""
                                          << "ismeretlen rendszám: ABC-124";
    // With two candidates no vehicle is chosen, so that a refuelling is not booked to the wrong
    // one. The reason repeats the plate as the statement wrote it.
    QTest::newRow("two vehicles of one registration") << "RST 111"
                                                      << "" << day << ""
                                                      << "a(z) RST 111 rendszám több járműé is";
    QTest::newRow("unknown card") << ""
                                  << "7081 0000 0000 0009" << day << ""
                                  << "ismeretlen kártyaszám: 7081 0000 0000 0009";
    // A known card with no holder on that day gets a different reason from an unknown card, and
    // the day is named because the answer depends on it.
    QTest::newRow("card no longer valid")
        << ""
        << "7081 2345 6789 0003" << day << ""
        << "a(z) 7081 2345 6789 0003 kártya 2026.11.03 napon nincs járműhöz rendelve";
    QTest::newRow("card given twice")
        << ""
        << "7081 2345 6789 0002" << day << ""
        << "a(z) 7081 2345 6789 0002 kártya 2026.11.03 napon több járműhöz is tartozik";
    // The day before the second period begins, when ABC-123 is still the single holder.
    QTest::newRow("card given twice, but not yet then")
        << ""
        << "7081 2345 6789 0002" << QDate(2026, 5, 31) << "ABC-123"
        << "";
    // When neither the plate nor the card leads anywhere, both reasons are given, joined with a
    // semicolon.
    QTest::newRow("unknown both")
        << "ABC-124"
        << "7081 0000 0000 0009" << day << ""
        << "ismeretlen rendszám: ABC-124; ismeretlen kártyaszám: 7081 0000 0000 0009";
    QTest::newRow("neither") << ""
                             << "" << day << ""
                             << "sem rendszám, sem kártyaszám nincs megadva";
}

void TestStatementMatch::vehicles()
{
    QFETCH(QString, registration);
    QFETCH(QString, card);
    QFETCH(QDate, day);
    QFETCH(QString, vehicle);
    QFETCH(QString, reason);
    const StatementMatcher matcher(m_db);
    QString why;
    // Zero stands for no vehicle. The reason is written through the optional second argument and
    // stays empty when a vehicle is found.
    QCOMPARE(matcher.vehicleOf(Line(registration, card, day), &why),
             vehicle.isEmpty() ? 0 : m_vehicles.value(vehicle));
    QCOMPARE(why, reason);
}

// A product of a fuel's name is that fuel; another one is unknown until the user
// chooses, and the choice (a fuel or no fuel) is remembered for every later matcher.
void TestStatementMatch::fuels()
{
    StatementMatcher matcher(m_db);
    const int diesel = Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'Gázolaj'").toInt();
    const int petrol = Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'Benzin 95'").toInt();
    // Case does not matter when names are compared, nor does a hyphen in place of a blank, as the
    // next check shows.
    QCOMPARE(matcher.fuelOf("GÁZOLAJ"), diesel);
    QCOMPARE(matcher.fuelOf("benzin-95"), petrol);
    // A similar meaning is not enough: "Diesel Prémium" is not taken for Gázolaj until the user
    // says so.
    QCOMPARE(matcher.fuelOf("Diesel Prémium"), StatementMatcher::UnknownFuel);
    QCOMPARE(matcher.fuelOf("Autómosó prémium"), StatementMatcher::UnknownFuel);
    matcher.rememberFuel("Diesel Prémium", diesel);
    // "Not a fuel" is remembered as an answer of its own, so a car wash is not asked about again
    // as an unknown product would be.
    matcher.rememberFuel("Autómosó prémium", StatementMatcher::NotFuel);

    // Made after the choices and given nothing but the database, so its answers show that they
    // outlive the matcher in which they were made. The product names are compared without regard
    // to case and accents.
    const StatementMatcher later(m_db);
    QCOMPARE(later.fuelOf("diesel premium"), diesel);
    QCOMPARE(later.fuelOf("AUTÓMOSÓ PRÉMIUM"), StatementMatcher::NotFuel);
    // A remembered fuel that was deleted since is unknown again.
    Database::Exec(m_db, "DELETE FROM benzin WHERE benzin = :b", {{"b", diesel}});
    // Asked through a new matcher, created after the deletion. The remembered key no longer
    // belongs to a fuel, so the user has to choose again instead of getting a key that points to
    // nothing.
    QCOMPARE(StatementMatcher(m_db).fuelOf("Diesel Prémium"), StatementMatcher::UnknownFuel);
}

QTEST_MAIN(TestStatementMatch)
#include "tst_statementmatch.moc"
