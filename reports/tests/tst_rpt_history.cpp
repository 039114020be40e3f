/*
 * Puts the mandatory item history and the service operation history through shared checks: the
 * test rows carry the kind of report as a number, and layout() builds TqrKotelezoL or TqrSzervizL
 * from it. init() fills a fresh database with rows inside and outside the period From to To, so
 * the expected texts, totals and dates follow from that function. The tests compare the items of
 * the laid out page by name, order and position. The last one goes through Run() instead,
 * answering the period dialog and closing the preview.
 */
#include "core/Database.h"
#include "Dates.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "rpt_KotelezoL.h"
#include "rpt_SzervizL.h"

#include <QDateEdit>
#include <QtTest>

#include <memory>

namespace {

enum Report { MandatoryHistory, ServiceHistory };

// Long enough to wrap, with a line break before the second sentence; remarkWrapsUnderItsRow()
// counts on both.
const QString LongRemark = QStringLiteral(
    "A biztosító a díjat negyedévente vonja le a cég számlájáról, az első részlet januárban esedékes, "
    "a kötvényszámot a titkárság őrzi.\r\nA zöldkártya a kesztyűtartóban van.");

// Both days belong to the period. init() places rows on them and one day beyond, and the expected
// period line spells them out, so the three change together.
const QDate From(2024, 1, 5);
const QDate To(2024, 2, 10);

}  // namespace

// The completion histories of the mandatory items and service operations.
class TestRptHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerGroupsAndTotals_data();
    void headerGroupsAndTotals();
    void detailRows_data();
    void detailRows();
    void emptyPeriodPrintsHeaderAndZero_data();
    void emptyPeriodPrintsHeaderAndZero();
    void remarkWrapsUnderItsRow();
    void cardPreviewAsksOneMonth_data();
    void cardPreviewAsksOneMonth();

private:
    LaidOutReport layout(int report, int vehicle, const QDate &from = From, const QDate &to = To) const;

    std::unique_ptr<TestBed> m_bed;
    int m_opel = 0;
    int m_suzuki = 0;
};

void TestRptHistory::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData data(*m_bed);
    data.addFleet();
    m_opel = data.opel;
    m_suzuki = data.suzuki;
    QSqlDatabase db = Database::Default();
    // The vehicle's present odometer reading, kept apart from the km of the history rows: 123456
    // for the Opel is above the 110000 and 120000 of its services, so a header that took its
    // reading from those rows would show.
    Database::Exec(db, "UPDATE jarmu SET kmora = 123456 WHERE jarmu = :j;", {{"j", m_opel}});
    Database::Exec(db, "UPDATE jarmu SET kmora = 5300 WHERE jarmu = :j;", {{"j", m_suzuki}});
    // The rows below state their due dates and readings outright, in step with these intervals: 24
    // months take 2024.01.05 to 2026.01.05, and 15000 km take 110000 to 125000.
    const int inspection = data.addNamed("kotelezo", "kotelezo_nev", "Műszaki Teszt", {{"honap", 24}});
    const int insurance = data.addNamed("kotelezo", "kotelezo_nev", "Biztosítás Teszt", {{"honap", 12}});
    const int oil = data.addNamed("muvelet", "muvelet_nev", "Olajcsere Teszt", {{"km", 15000}, {"ido", 12}});
    const int belt = data.addNamed("muvelet", "muvelet_nev", "Vezérlés Teszt", {{"km", 90000}, {"ido", 60}});

    const auto item = [&](int vehicle, int which, const QDate &done, const QDate &due, const QVariant &price,
                          const QString &remark) {
        data.add("jarmu_kotelezo_datum", {{"jarmu", vehicle}, {"kotelezo", which}, {"datum", done},
                                          {"dat_lejar", due}, {"ar", price}, {"megjegyzes", remark}});
    };
    item(m_opel, inspection, QDate(2024, 1, 5), QDate(2026, 1, 5), 25000.0, "Hibátlan.");  // the first day counts
    // Prices keep their fractions in the database and are rounded for print: 48500.4 gives 48 500,
    // 30000.6 gives 30 001, and the Opel's sum 55000.6 gives 55 001.
    item(m_suzuki, insurance, QDate(2024, 1, 20), QDate(2025, 1, 20), 48500.4, "");
    item(m_opel, insurance, QDate(2024, 2, 10), QDate(2025, 2, 10), 30000.6, LongRemark);  // the last day counts
    item(m_opel, inspection, QDate(2024, 2, 11), QDate(2026, 2, 11), 99999.0, "Később");  // after the period
    item(m_suzuki, inspection, QDate(2024, 1, 4), QDate(2026, 1, 4), 77777.0, "Korábban");  // before it

    const auto operation = [&](int vehicle, int which, const QDate &done, const QDate &due, int km, int dueKm,
                               const QVariant &price, const QString &remark) {
        data.add("jarmu_muvelet_datum", {{"jarmu", vehicle}, {"muvelet", which}, {"datum", done},
                                         {"dat_lejar", due}, {"km", km}, {"km_lejar", dueKm}, {"ar", price},
                                         {"megjegyzes", remark}});
    };
    // Entered before the oil change of 15 January although it is dated later, so that detailRows()
    // can tell order by completion date from order of entry.
    operation(m_opel, belt, QDate(2024, 2, 1), QDate(2029, 2, 1), 120000, 210000, 180000.0, "");
    // The blank price is printed as an empty cell and adds 0 to the vehicle's total.
    operation(m_suzuki, oil, QDate(2024, 1, 10), QDate(2025, 1, 10), 5000, 20000,
              QVariant(QMetaType(QMetaType::Double)), "Garanciális.");
    operation(m_opel, oil, QDate(2024, 1, 15), QDate(2025, 1, 15), 110000, 125000, 32500.0, "Szűrővel együtt.");
    operation(m_suzuki, oil, QDate(2023, 12, 31), QDate(2024, 12, 31), 4000, 19000, 11111.0, "Korábban");
}

void TestRptHistory::cleanup()
{
    m_bed.reset();
}

LaidOutReport TestRptHistory::layout(int report, int vehicle, const QDate &from, const QDate &to) const
{
    QSqlDatabase db = Database::Default();
    // Any number but MandatoryHistory selects the service report. The chosen report object is a
    // temporary that lives until the return expression is complete, so it is still there while
    // LayOut() runs.
    return LayOut(report == MandatoryHistory ? TqrKotelezoL(db, vehicle, from, to).definition()
                                             : TqrSzervizL(db, vehicle, from, to).definition());
}

void TestRptHistory::headerGroupsAndTotals_data()
{
    QTest::addColumn<int>("report");
    // A flag and not an id: QtTest calls the _data slot ahead of init(), when the ids of the
    // coming run do not exist yet. headerGroupsAndTotals() turns it into a vehicle.
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QString>("heading");
    // Separate from the heading because the service report spells them differently, Szerviz in the
    // heading and Szervíz in the title.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("plates");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QStringList>("groupTotals");
    QTest::addColumn<QString>("summary");

    const QStringList mandatoryColumns{"Kötelező tétel", "Legutóbb", "Esedékes", "Ár"};
    const QStringList serviceColumns{"Szervíz tétel", "Legutóbb", "Esedékes", "Km.óra legutóbb", "Km.óra esedékes",
                                     "ár"};
    // Opel: 25 000 + 30 000,60; Suzuki: 48 500,40; together 103 501.
    QTest::newRow("mandatory items") << int(MandatoryHistory) << false << "Kötelező tételek" << "Kötelező tételek"
                                     << "QrKotelezoL" << mandatoryColumns << QStringList{"ABC-123", "XYZ-987"}
                                     << QStringList{"123 456", "5 300"} << QStringList{"55 001", "48 500"}
                                     << "103 501";
    QTest::newRow("mandatory items of one vehicle")
        << int(MandatoryHistory) << true << "Kötelező tételek" << "Kötelező tételek" << "QrKotelezoL"
        << mandatoryColumns << QStringList{"XYZ-987"} << QStringList{"5 300"} << QStringList{"48 500"} << "48 500";
    // Opel: 180 000 + 32 500; Suzuki: a blank price counts as 0.
    QTest::newRow("service operations") << int(ServiceHistory) << false << "Szerviz műveletek"
                                        << "Szervíz műveletek" << "QrSzervizL" << serviceColumns
                                        << QStringList{"ABC-123", "XYZ-987"} << QStringList{"123 456", "5 300"}
                                        << QStringList{"212 500", "0"} << "212 500";
    // This is the Opel. The summary matches that of the whole fleet, as the Suzuki's blank price
    // adds nothing there.
    QTest::newRow("service operations of one vehicle")
        << int(ServiceHistory) << true << "Szerviz műveletek" << "Szervíz műveletek" << "QrSzervizL"
        << serviceColumns << QStringList{"ABC-123"} << QStringList{"123 456"} << QStringList{"212 500"}
        << "212 500";
}

void TestRptHistory::headerGroupsAndTotals()
{
    QFETCH(int, report);
    QFETCH(bool, oneVehicle);
    QFETCH(QString, heading);
    QFETCH(QString, title);
    QFETCH(QString, identifier);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, plates);
    QFETCH(QStringList, readings);
    QFETCH(QStringList, groupTotals);
    QFETCH(QString, summary);
    // The single vehicle differs by report, the Suzuki for mandatory items and the Opel for
    // services, and has to match the plates and readings in the data rows.
    const int vehicle = !oneVehicle ? -1 : report == MandatoryHistory ? m_suzuki : m_opel;
    const LaidOutReport out = layout(report, vehicle);
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, title);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{heading});
    QVERIFY(page.named("heading").first().bold);
    QCOMPARE(Texts(page, "period"), QStringList{"2024.01.05 - 2024.02.10 között"});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    QCOMPARE(Texts(page, "column"), columns);
    QCOMPARE(Texts(page, "title"), QStringList{title});
    QCOMPARE(Texts(page, "identifier"), QStringList{identifier});
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});

    // Per vehicle the logo, brand, plate and the odometer reading now.
    QCOMPARE(Texts(page, "rendszam"), plates);
    QCOMPARE(page.named("logo").size(), plates.size());
    QCOMPARE(Texts(page, "kmora"), readings);
    QCOMPARE(Texts(page, "kmoraLabel"), QStringList(plates.size(), "Kilométeróra állás jelenleg"));
    QVERIFY(page.named("kmoraLabel").first().italic);
    QVERIFY(page.named("kmora").first().bold);

    QCOMPARE(Texts(page, "group_ar"), groupTotals);
    QCOMPARE(Texts(page, "summary_ar"), QStringList{summary});
    QCOMPARE(Texts(page, "caption"), QStringList(plates.size(), "Összesen") + QStringList{"Mindösszesen"});
    for (const char *name : {"group_ar", "summary_ar"})
        QVERIFY(page.named(name).first().bold);
    // The next vehicle's header follows the totals of the one before.
    if (plates.size() == 2) {
        // A text can occur twice, as 212 500 does for the service report: the Opel's total and the
        // summary. indexOf() takes the first, which is the total.
        const QStringList texts = page.texts();
        QVERIFY(texts.indexOf(groupTotals.first()) < texts.indexOf(plates.last()));
    }
}

void TestRptHistory::detailRows_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("due");
    QTest::addColumn<QStringList>("prices");
    // Left empty for mandatory items, whose page must have no km or km_lejar items.
    QTest::addColumn<QStringList>("readings");     // km.óra legutóbb of the service rows
    QTest::addColumn<QStringList>("dueReadings");  // km.óra esedékes
    // Per vehicle, each in the order of its completion dates; rows of the period only.
    QTest::newRow("mandatory items") << int(MandatoryHistory) << "kotelezo_nev"
                                     << QStringList{"Műszaki Teszt", "Biztosítás Teszt", "Biztosítás Teszt"}
                                     << QStringList{"2024.01.05", "2024.02.10", "2024.01.20"}
                                     << QStringList{"2026.01.05", "2025.02.10", "2025.01.20"}
                                     << QStringList{"25 000", "30 001", "48 500"} << QStringList{}
                                     << QStringList{};
    // The empty price keeps its place in the list, so the third entry in each list still belongs
    // to the Suzuki's oil change.
    QTest::newRow("service operations") << int(ServiceHistory) << "muvelet_nev"
                                        << QStringList{"Olajcsere Teszt", "Vezérlés Teszt", "Olajcsere Teszt"}
                                        << QStringList{"2024.01.15", "2024.02.01", "2024.01.10"}
                                        << QStringList{"2025.01.15", "2029.02.01", "2025.01.10"}
                                        << QStringList{"32 500", "180 000", ""}
                                        << QStringList{"110 000", "120 000", "5 000"}
                                        << QStringList{"125 000", "210 000", "20 000"};
}

void TestRptHistory::detailRows()
{
    QFETCH(int, report);
    QFETCH(QString, nameField);
    QFETCH(QStringList, names);
    QFETCH(QStringList, done);
    QFETCH(QStringList, due);
    QFETCH(QStringList, prices);
    QFETCH(QStringList, readings);
    QFETCH(QStringList, dueReadings);
    // A copy, because the report returned by layout() is gone after this statement and a reference
    // into it would dangle.
    const ReportPage page = layout(report, -1).pages.first();
    QCOMPARE(Texts(page, nameField), names);
    QCOMPARE(Texts(page, "datum"), done);
    QCOMPARE(Texts(page, "dat_lejar"), due);
    QCOMPARE(Texts(page, "ar"), prices);
    QCOMPARE(Texts(page, "km"), readings);
    QCOMPARE(Texts(page, "km_lejar"), dueReadings);
    for (const PageItem &item : page.named("ar"))
        QVERIFY(item.bold && (item.align & Qt::AlignRight));
    for (const char *name : {"datum", "dat_lejar", "km", "km_lejar"}) {
        for (const PageItem &item : page.named(name))
            QVERIFY2(!item.bold, name);
    }
    for (const PageItem &item : page.named("km_lejar"))
        QVERIFY(item.align & Qt::AlignRight);
}

void TestRptHistory::emptyPeriodPrintsHeaderAndZero_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("mandatory items") << int(MandatoryHistory);
    QTest::newRow("service operations") << int(ServiceHistory);
}

void TestRptHistory::emptyPeriodPrintsHeaderAndZero()
{
    QFETCH(int, report);
    const LaidOutReport out = layout(report, m_opel, QDate(2022, 1, 1), QDate(2022, 12, 31));
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "period"), QStringList{"2022.01.01 - 2022.12.31 között"});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    QVERIFY(!Texts(page, "heading").isEmpty());
    QCOMPARE(Texts(page, "rendszam"), QStringList{});
    // Without rows there is no group and so no group total, yet the summary still prints 0.
    QCOMPARE(Texts(page, "group_ar"), QStringList{});
    QCOMPARE(Texts(page, "summary_ar"), QStringList{"0"});
}

void TestRptHistory::remarkWrapsUnderItsRow()
{
    // Limited to the Opel, which has two rows in the period, so every remark belongs to one of two
    // known rows.
    const ReportPage page = layout(MandatoryHistory, m_opel).pages.first();
    const PageItem *first = page.find("2024.01.05");
    const PageItem *second = page.find("2024.02.10");
    QVERIFY(first && second);
    QStringList firstLines;
    QStringList secondLines;
    // Each printed line of a wrapped remark is an item of its own. Its top edge tells which row it
    // belongs to: above the second row it is part of the first remark, otherwise of the second.
    for (const PageItem &line : page.named("megjegyzes")) {
        // Each remark stands under its own row, before the next row.
        if (line.rect.top() < second->rect.top()) {
            QVERIFY(line.rect.top() >= first->rect.bottom() - 0.001);
            firstLines.append(line.text);
        } else {
            QVERIFY(line.rect.top() >= second->rect.bottom() - 0.001);
            secondLines.append(line.text);
        }
    }
    QCOMPARE(firstLines, QStringList{"Hibátlan."});
    // The first sentence needs at least two lines and the line break starts another, which makes
    // three. On failure the lines are shown joined with a bar.
    QVERIFY2(secondLines.size() >= 3, qPrintable(secondLines.join('|')));
    QCOMPARE(secondLines.last(), QString("A zöldkártya a kesztyűtartóban van."));
    // replace() works in place, so it needs a copy of the constant. Wrapping drops the space at
    // each break; joining with spaces restores the text, apart from the line break, which is
    // turned into a space here.
    QString expected = LongRemark;
    QCOMPARE(secondLines.join(' '), expected.replace("\r\n", " "));
    // The vehicle's total comes under the last remark.
    QVERIFY(page.named("group_ar").first().rect.top() >= page.named("megjegyzes").last().rect.bottom() - 0.001);
}

void TestRptHistory::cardPreviewAsksOneMonth_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("title");
    QTest::newRow("mandatory items") << int(MandatoryHistory) << "Kötelező tételek";
    QTest::newRow("service operations") << int(ServiceHistory) << "Szervíz műveletek";
}

void TestRptHistory::cardPreviewAsksOneMonth()
{
    QFETCH(int, report);
    QFETCH(QString, title);
    QDate from;
    QDate to;
    QString shown;
    // Both handlers are set up before Run(), which blocks first in the period dialog and then in
    // the preview.
    WhenModalNamed("frm_Idoszak", [&](QWidget *dialog) {
        from = dialog->findChild<QDateEdit *>("eAlso")->date();
        to = dialog->findChild<QDateEdit *>("eFelso")->date();
        Click(dialog, "btnOK");
    });
    WhenModalNamed("frm_Preview", [&](QWidget *preview) {
        shown = preview->windowTitle();
        preview->close();
    });
    if (report == MandatoryHistory)
        TqrKotelezoL::Run(m_opel, false);
    else
        TqrSzervizL::Run(m_opel, false);
    // The dialog proposes the month up to today, on 15 March for example 15 February to 15 March.
    // Both dates start out invalid, so these checks also fail if the dialog never opened.
    QCOMPARE(to, QDate::currentDate());
    QCOMPARE(from, AddMonths(QDate::currentDate(), -1));
    QCOMPARE(shown, title);
    QVERIFY(m_bed->errors.isEmpty());
}

QTEST_MAIN(TestRptHistory)
#include "tst_rpt_history.moc"
