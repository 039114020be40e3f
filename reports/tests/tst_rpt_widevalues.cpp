/*
 * Lays out reports over a fleet of extreme values, one row of a shared table at a time, and checks
 * them in two ways. AddReports fills that table for both tests with a function that builds the
 * report, one formatted text that must be printed, and a reference file name. Around every row
 * init opens a new test bed with the wide fleet and cleanup drops it, so no row sees what another
 * did to the data. The reports are built inside the test functions because the table is filled
 * while no bed exists yet.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "ReportLayout.h"
#include "ReportRenderer.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "rpt_Autopalya.h"
#include "rpt_Egyeb.h"
#include "rpt_Flottix.h"
#include "rpt_Fogyaszt.h"
#include "rpt_Javit.h"
#include "rpt_Kotelezo.h"
#include "rpt_KotelezoL.h"
#include "rpt_KotelezoLejar.h"
#include "rpt_Osszes.h"
#include "rpt_Szerviz.h"
#include "rpt_SzervizL.h"
#include "rpt_SzervizLejar.h"
#include "rpt_Utnyilv.h"
#include "rpt_Utnyilv2.h"
#include "rpt_Utnyilv3.h"
#include "rpt_UtnyilvHavi.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using MakeReport = std::function<ReportDefinition(QSqlDatabase db)>;
// addColumn and QFETCH pass their values through Qt's meta-type system, so the function type has
// to be known to it.
Q_DECLARE_METATYPE(MakeReport)

// Every report over a fleet of the widest values it meets: no text over another, each
// inside its column and the page (LayOut checks every page). With FLOTTIX_REPORT_PDF
// naming a folder, the PDFs are left there to be looked at. The texts of every page
// are compared line by line with the report's reference file in tests/ref;
// FLOTTIX_WRITE_REFERENCES=1 writes the files anew when a report changes on purpose.
class TestRptWideValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup() { m_bed.reset(); }

    void nothingOverlaps_data() { AddReports(); }
    void nothingOverlaps();
    void pagesAsInReference_data() { AddReports(); }
    void pagesAsInReference();

private:
    static void AddReports();

    // Null while the _data functions run, because cleanup has already destroyed the last row's
    // bed; nothing in AddReports may touch the database directly.
    std::unique_ptr<TestBed> m_bed;
};

// QtTest calls this before each data row, not once per test function. When the bed is invalid,
// QVERIFY leaves init before the fleet is written, and the row's test is not run.
void TestRptWideValues::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    ReportTestData(*m_bed).addWideFleet();
}

void TestRptWideValues::AddReports()
{
    QTest::addColumn<MakeReport>("make");
    QTest::addColumn<QString>("text");  // a wide value the report must print whole
    QTest::addColumn<QString>("reference");  // the reference file's name in tests/ref
    const QDate from(2026, 1, 1);
    const QDate to(2026, 12, 31);
    // The name serves three times: as the row's tag, as the PDF's file name and, folded to plain
    // letters, as the reference file's name. Names that differ only in accents, digits or case
    // would share one reference file.
    const auto add = [](const char *name, const MakeReport &make, const QString &text) {
        // "Kötelező tételek lista" is kept as kotelezo_tetelek_lista.txt.
        QString file = QString::fromUtf8(name).toLower().normalized(QString::NormalizationForm_D);
        // Decomposing has split "ű" into "u" and a combining mark, so only the mark is removed
        // here; without it "jármű" would shrink to "jrm" instead of "jarmu". Lower case must come
        // first too, since the pattern drops capitals: "Elszámolás NAV áron" gives
        // elszamolas_nav_aron.txt.
        file.remove(QRegularExpression(QStringLiteral("[^a-z ]")))
            .replace(QLatin1Char(' '), QLatin1Char('_'));
        QTest::newRow(name) << make << text << file + QStringLiteral(".txt");
    };
    add(
        "Jármű adatlap", [](QSqlDatabase db) { return TqrFlottix(db, -1).definition(); }, "2 147 483 647");
    // The dates are captured by value because the function is called long after AddReports has
    // returned.
    add(
        "Tankolások", [=](QSqlDatabase db) { return TqrFogyaszt(db, -1, from, to).definition(); },
        "8 788 089 241,60");
    add(
        "Javítások", [=](QSqlDatabase db) { return TqrJavit(db, -1, from, to).definition(); },
        "8 589 934 588");
    add(
        "Autópálya matricák", [=](QSqlDatabase db) { return TqrAutopalya(db, -1, from, to).definition(); },
        "8 788 089 242");
    add(
        "Egyéb költségek", [=](QSqlDatabase db) { return TqrEgyeb(db, -1, from, to).definition(); },
        "8 589 934 588");
    add(
        "Mibe került", [](QSqlDatabase db) { return TqrOsszes(db, -1).definition(); }, "2 197 022 310");
    add(
        "Kiküldetési rendelvény", [=](QSqlDatabase db) { return TqrUtnyilv(db, -1, from, to).definition(); },
        "199 998");
    add(
        "Elszámolás", [=](QSqlDatabase db) { return TqrUtnyilv2(db, -1, from, to).definition(); }, "199 998");
    // The same class as in the "Kiküldetési rendelvény" row, with the pricing given explicitly;
    // the expected text changes with it, from 199 998 to 17 240 468.
    add(
        "Kiküldetési rendelvény NAV áron",
        [=](QSqlDatabase db) { return TqrUtnyilv(db, -1, from, to, FuelPricing::Official).definition(); },
        "17 240 468");
    add(
        "Elszámolás NAV áron",
        [=](QSqlDatabase db) { return TqrUtnyilv2(db, -1, from, to, FuelPricing::Official).definition(); },
        "17 240 468");
    add(
        "Útnyilvántartás dolgozónként",
        [=](QSqlDatabase db) { return TqrUtnyilv3(db, -1, from, to).definition(); }, "399 996");
    add(
        "Útnyilvántartás havi",
        [=](QSqlDatabase db) { return TqrUtnyilvHavi(db, -1, from, to).definition(); }, "1 534 564");
    add(
        "Kötelező tételek", [](QSqlDatabase db) { return TqrKotelezo(db, -1).definition(); },
        "2 197 022 310");
    add(
        "Szerviz", [](QSqlDatabase db) { return TqrSzerviz(db, -1).definition(); }, "1 354 567");
    add(
        "Kötelező tételek lista",
        [=](QSqlDatabase db) { return TqrKotelezoL(db, -1, from, to).definition(); }, "8 788 089 242");
    add(
        "Szerviz műveletek", [=](QSqlDatabase db) { return TqrSzervizL(db, -1, from, to).definition(); },
        "4 394 044 621");
    add(
        "Kötelező tételek lejárata", [](QSqlDatabase db) { return TqrKotelezoLejar(db).definition(); },
        "2 197 022 310");
    add(
        "Szerviz lejáratok", [](QSqlDatabase db) { return TqrSzervizLejar(db).definition(); }, "1 354 567");
}

void TestRptWideValues::nothingOverlaps()
{
    QFETCH(MakeReport, make);
    QFETCH(QString, text);
    const ReportDefinition report = make(Database::Default());
    const LaidOutReport out = LayOut(report);
    QVERIFY(!out.pages.isEmpty());
    // The list's contains compares whole entries, so the value must be printed as a text of its
    // own; "1 354 567 Ft" would not satisfy "1 354 567". On failure every text of the report is
    // shown.
    QVERIFY2(out.texts().contains(text), qPrintable(out.texts().join(" | ")));
    // An unset variable and an empty one both mean that no PDF is wanted. A row that failed above
    // has already returned and leaves none.
    const QString folder = qEnvironmentVariable("FLOTTIX_REPORT_PDF");
    if (!folder.isEmpty())
        SaveReportPdf(out, QDir(folder).filePath(QString::fromUtf8(QTest::currentDataTag()) + ".pdf"));
}

void TestRptWideValues::pagesAsInReference()
{
    QFETCH(MakeReport, make);
    QFETCH(QString, reference);
    ReportDefinition report = make(Database::Default());
    // Printed at a fixed time, so that the footers do not change by the day.
    report.printTime = QDateTime(QDate(2026, 12, 31), QTime(12, 0));
    const LaidOutReport out = LayOut(report);
    // An empty difference counts as a match; otherwise its text becomes the failure message.
    const QString difference = ReferenceDifference(out, QDir(REPORT_REFERENCES).filePath(reference));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestRptWideValues)
#include "tst_rpt_widevalues.moc"
