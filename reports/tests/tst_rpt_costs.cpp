#include "Database.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "ReportLayout.h"
#include "rpt_Autopalya.h"
#include "rpt_Egyeb.h"
#include "rpt_Javit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum Report { Repairs, OtherCosts, MotorwayFees };

QStringList NamedTexts(const ReportPage &page, const QString &name)
{
    QStringList texts;
    for (const PageItem &item : page.named(name))
        texts.append(item.text);
    return texts;
}

const QString LongDescription = QStringLiteral(
    "Első és hátsó fékbetétek cseréje, a féktárcsák mérése és tisztítása, a fékfolyadék ellenőrzése, "
    "próbaút a javítás után.\r\nA régi alkatrészeket az ügyfél elvitte.");

}  // namespace

class TestRptCosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndTotals_data();
    void headerAndTotals();
    void emptyPeriod_data();
    void emptyPeriod();
    void repairDescriptionUnderRow();
    void otherCostColumns();
    void motorwayFeeStartingBeforePeriodIsLeftOut();

private:
    ReportDefinition definition(int report, int vehicle, const QDate &from, const QDate &to) const;
    LaidOutReport layout(int report, int vehicle, const QDate &from = QDate(2024, 1, 5),
                         const QDate &to = QDate(2024, 2, 10)) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_opel = 0;
    int m_suzuki = 0;
};

void TestRptCosts::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    G().IniFileName = m_dir->filePath("Flottix.ini");
    Database::CreateNew(m_dir->path());
    QSqlDatabase db = Database::Open(m_dir->path());
    Database::Exec(db, "UPDATE tulajdonos SET tulajdonos = 'Kovács és Társa Kft.', irsz = '1111', "
                       "varos = 'Budapest', cim = 'Fő utca 1.', telefon = '06 1 234 5678';");
    Database::Exec(db, "INSERT INTO marka (marka_nev, kep) VALUES ('Opel Teszt', 3), ('Suzuki Teszt', 5);");
    Database::Exec(db, "INSERT INTO szerviz (szerviz_nev) VALUES ('Alfa Szerviz');");
    for (const char *plate : {"ABC-123", "XYZ-987"}) {
        Database::Exec(db, "INSERT INTO jarmu (marka, rendszam) SELECT marka, :r FROM marka WHERE marka_nev = :m;",
                       {{"r", plate}, {"m", QString(plate) == "ABC-123" ? "Opel Teszt" : "Suzuki Teszt"}});
    }
    QSqlQuery keys = Database::Query(db, "SELECT jarmu, rendszam FROM jarmu;");
    while (keys.next())
        (keys.value(1).toString() == "ABC-123" ? m_opel : m_suzuki) = keys.value(0).toInt();
    QVERIFY(m_opel > 0 && m_suzuki > 0);

    const char *repair = "INSERT INTO javit (jarmu, datum, rovid, szerviz, leiras, ar) VALUES "
                         "(:j, :d, :r, (SELECT szerviz FROM szerviz WHERE szerviz_nev = 'Alfa Szerviz'), :l, :a);";
    Database::Exec(db, repair, {{"j", m_opel}, {"d", QDate(2024, 1, 10)}, {"r", "Fékbetét csere"},
                                {"l", LongDescription}, {"a", 45000}});
    Database::Exec(db, repair, {{"j", m_suzuki}, {"d", QDate(2024, 1, 6)}, {"r", "Gumijavítás"}, {"l", ""},
                                {"a", 8000}});
    Database::Exec(db, repair, {{"j", m_opel}, {"d", QDate(2024, 2, 10)}, {"r", "Olajcsere"}, {"l", "Szűrővel."},
                                {"a", 12500}});
    Database::Exec(db, repair, {{"j", m_opel}, {"d", QDate(2024, 2, 11)}, {"r", "Később"}, {"l", ""},
                                {"a", 99999}});

    const char *other = "INSERT INTO egyeb (jarmu, datum, rovid, leiras, ar) VALUES (:j, :d, :r, :l, :a);";
    Database::Exec(db, other, {{"j", m_opel}, {"d", QDate(2024, 1, 15)}, {"r", "Parkolás"},
                               {"l", "Havi bérlet a Fő téren"}, {"a", 15000}});
    Database::Exec(db, other, {{"j", m_suzuki}, {"d", QDate(2024, 2, 1)}, {"r", "Mosás"}, {"l", ""}, {"a", 2500}});
    Database::Exec(db, other, {{"j", m_suzuki}, {"d", QDate(2023, 12, 31)}, {"r", "Korábban"}, {"l", ""},
                               {"a", 77777}});

    const char *fee = "INSERT INTO autopalya (jarmu, datum_tol, datum_ig, megj, ar) VALUES (:j, :f, :t, :m, :a);";
    Database::Exec(db, fee, {{"j", m_opel}, {"f", QDate(2024, 1, 5)}, {"t", QDate(2025, 1, 31)},
                             {"m", "Éves matrica"}, {"a", 57260.5}});
    Database::Exec(db, fee, {{"j", m_suzuki}, {"f", QDate(2023, 12, 20)}, {"t", QDate(2024, 1, 20)},
                             {"m", "Havi, decemberi"}, {"a", 5000.0}});
    Database::Exec(db, fee, {{"j", m_suzuki}, {"f", QDate(2024, 2, 1)}, {"t", QDate(2024, 2, 10)},
                             {"m", "Heti"}, {"a", 6400.0}});
}

void TestRptCosts::cleanup()
{
    Database::Close();
    m_dir.reset();
}

ReportDefinition TestRptCosts::definition(int report, int vehicle, const QDate &from, const QDate &to) const
{
    QSqlDatabase db = Database::Default();
    switch (report) {
    case Repairs:
        return TqrJavit(db, vehicle, from, to).definition();
    case OtherCosts:
        return TqrEgyeb(db, vehicle, from, to).definition();
    default:
        return TqrAutopalya(db, vehicle, from, to).definition();
    }
}

LaidOutReport TestRptCosts::layout(int report, int vehicle, const QDate &from, const QDate &to) const
{
    const ReportDefinition def = definition(report, vehicle, from, to);
    return LayoutReport(def, ReadReportRows(def, Database::Default()));
}

void TestRptCosts::headerAndTotals_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("plates");
    QTest::addColumn<QStringList>("groupTotals");
    QTest::addColumn<QString>("summary");

    const QStringList repairColumns{"Dátum", "Szervíz", "Rövid", "ár"};
    const QStringList otherColumns{"Dátum", "Rövid leírás", "ár", "Leírás"};
    const QStringList feeColumns{"Dátum-tól", "Dátum-ig", "Megjegyzés", "ár"};
    QTest::newRow("repairs") << int(Repairs) << false << "Javítások" << "QrJavit" << repairColumns
                             << QStringList{"ABC-123", "XYZ-987"} << QStringList{"57 500", "8 000"} << "65 500";
    QTest::newRow("repairs of one vehicle") << int(Repairs) << true << "Javítások" << "QrJavit" << repairColumns
                                            << QStringList{"XYZ-987"} << QStringList{"8 000"} << "8 000";
    QTest::newRow("other costs") << int(OtherCosts) << false << "Egyéb költségek" << "QrEgyeb" << otherColumns
                                 << QStringList{"ABC-123", "XYZ-987"} << QStringList{"15 000", "2 500"} << "17 500";
    QTest::newRow("other costs of one vehicle") << int(OtherCosts) << true << "Egyéb költségek" << "QrEgyeb"
                                                << otherColumns << QStringList{"XYZ-987"} << QStringList{"2 500"}
                                                << "2 500";
    // 57 260,50 rounds to 57 261 in the whole-number pattern.
    QTest::newRow("motorway fees") << int(MotorwayFees) << false << "Autópálya matricák" << "QrAutopalya"
                                   << feeColumns << QStringList{"ABC-123", "XYZ-987"}
                                   << QStringList{"57 261", "6 400"} << "63 661";
}

void TestRptCosts::headerAndTotals()
{
    QFETCH(int, report);
    QFETCH(bool, oneVehicle);
    QFETCH(QString, heading);
    QFETCH(QString, identifier);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, plates);
    QFETCH(QStringList, groupTotals);
    QFETCH(QString, summary);
    const LaidOutReport out = layout(report, oneVehicle ? m_suzuki : -1);
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, heading);
    const ReportPage &page = out.pages.first();
    QCOMPARE(NamedTexts(page, "heading"), QStringList{heading});
    QCOMPARE(NamedTexts(page, "period"), QStringList{"2024.01.05 - 2024.02.10 között"});
    QCOMPARE(NamedTexts(page, "owner"),
             (QStringList{"Kovács és Társa Kft.", "1111, Budapest", "Fő utca 1.", "06 1 234 5678"}));
    QCOMPARE(NamedTexts(page, "column"), columns);
    QCOMPARE(NamedTexts(page, "rendszam"), plates);
    QCOMPARE(page.named("logo").size(), plates.size());
    QCOMPARE(NamedTexts(page, "group_ar"), groupTotals);
    QCOMPARE(NamedTexts(page, "summary_ar"), QStringList{summary});
    QCOMPARE(NamedTexts(page, "caption").count("Összesen"), plates.size());
    QCOMPARE(NamedTexts(page, "caption").last(), QString("Mindösszesen"));
    QCOMPARE(NamedTexts(page, "identifier"), QStringList{identifier});
    QCOMPARE(NamedTexts(page, "title"), QStringList{heading});
    for (const PageItem &item : page.named("ar"))
        QVERIFY(item.bold);
}

void TestRptCosts::emptyPeriod_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("repairs") << int(Repairs);
    QTest::newRow("other costs") << int(OtherCosts);
    QTest::newRow("motorway fees") << int(MotorwayFees);
}

void TestRptCosts::emptyPeriod()
{
    QFETCH(int, report);
    const LaidOutReport out = layout(report, m_opel, QDate(2022, 1, 1), QDate(2022, 12, 31));
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(NamedTexts(page, "period"), QStringList{"2022.01.01 - 2022.12.31 között"});
    QCOMPARE(NamedTexts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(NamedTexts(page, "rendszam"), QStringList{});
    QCOMPARE(NamedTexts(page, "summary_ar"), QStringList{"0"});
}

void TestRptCosts::repairDescriptionUnderRow()
{
    const ReportPage page = layout(Repairs, m_opel).pages.first();
    QCOMPARE(NamedTexts(page, "datum"), (QStringList{"2024.01.10", "2024.02.10"}));
    QCOMPARE(NamedTexts(page, "rovid"), (QStringList{"Fékbetét csere", "Olajcsere"}));
    QCOMPARE(NamedTexts(page, "szerviz_nev"), (QStringList{"Alfa Szerviz", "Alfa Szerviz"}));
    QCOMPARE(NamedTexts(page, "ar"), (QStringList{"45 000", "12 500"}));

    const QList<PageItem> lines = page.named("leiras");
    const PageItem *first = page.find("Fékbetét csere");
    const PageItem *second = page.find("Olajcsere");
    QVERIFY(first && second);
    QStringList firstLines;
    for (const PageItem &line : lines) {
        if (line.rect.top() < second->rect.top()) {
            QVERIFY(line.rect.top() >= first->rect.bottom() - 0.001);
            firstLines.append(line.text);
        }
    }
    // The description wraps within its width; its own line break starts a new line.
    QVERIFY2(firstLines.size() >= 3, qPrintable(firstLines.join('|')));
    QCOMPARE(firstLines.last(), QString("A régi alkatrészeket az ügyfél elvitte."));
    QString joined = firstLines.join(' ');
    QString expected = LongDescription;
    QCOMPARE(joined, expected.replace("\r\n", " "));
    QCOMPARE(NamedTexts(page, "leiras").last(), QString("Szűrővel."));
}

void TestRptCosts::otherCostColumns()
{
    const ReportPage page = layout(OtherCosts, -1).pages.first();
    QCOMPARE(NamedTexts(page, "datum"), (QStringList{"2024.01.15", "2024.02.01"}));
    QCOMPARE(NamedTexts(page, "rovid"), (QStringList{"Parkolás", "Mosás"}));
    QCOMPARE(NamedTexts(page, "ar"), (QStringList{"15 000", "2 500"}));
    QCOMPARE(NamedTexts(page, "leiras"), (QStringList{"Havi bérlet a Fő téren", ""}));
}

void TestRptCosts::motorwayFeeStartingBeforePeriodIsLeftOut()
{
    const ReportPage page = layout(MotorwayFees, -1).pages.first();
    QCOMPARE(NamedTexts(page, "megj"), (QStringList{"Éves matrica", "Heti"}));
    QCOMPARE(NamedTexts(page, "datum_tol"), (QStringList{"2024.01.05", "2024.02.01"}));
    QCOMPARE(NamedTexts(page, "datum_ig"), (QStringList{"2025.01.31", "2024.02.10"}));
    // No pattern: the amount as the data layer shows it.
    QCOMPARE(NamedTexts(page, "ar"), (QStringList{"57260,5", "6400"}));
}

QTEST_MAIN(TestRptCosts)
#include "tst_rpt_costs.moc"
