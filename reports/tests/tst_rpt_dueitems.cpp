#include "Database.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "ReportLayout.h"
#include "rpt_Kotelezo.h"
#include "rpt_Szerviz.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QStringList NamedTexts(const ReportPage &page, const QString &name)
{
    QStringList texts;
    for (const PageItem &item : page.named(name))
        texts.append(item.text);
    return texts;
}

}  // namespace

class TestRptDueItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headers_data();
    void headers();
    void mandatoryItems_data();
    void mandatoryItems();
    void serviceOperations();
    void serviceOfOneVehicle();

private:
    LaidOutReport layout(bool service, int vehicle) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_opel = 0;
    int m_suzuki = 0;
};

void TestRptDueItems::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    G().IniFileName = m_dir->filePath("Flottix.ini");
    Database::CreateNew(m_dir->path());
    QSqlDatabase db = Database::Open(m_dir->path());
    Database::Exec(db, "UPDATE tulajdonos SET tulajdonos = 'Kovács és Társa Kft.', irsz = '1111', "
                       "varos = 'Budapest', cim = 'Fő utca 1.', telefon = '06 1 234 5678';");
    Database::Exec(db, "INSERT INTO marka (marka_nev, kep) VALUES ('Opel Teszt', 3), ('Suzuki Teszt', 5);");
    Database::Exec(db, "INSERT INTO kotelezo (kotelezo_nev, honap) VALUES ('Műszaki Teszt', 24), "
                       "('Biztosítás Teszt', 12);");
    Database::Exec(db, "INSERT INTO muvelet (muvelet_nev, km, ido) VALUES ('Olajcsere Teszt', 15000, 12), "
                       "('Vezérlés Teszt', 90000, 60);");
    const auto vehicle = [&](const QString &plate, const QString &brand, int km) {
        Database::Exec(db, "INSERT INTO jarmu (marka, rendszam, kmora) SELECT marka, :r, :k FROM marka "
                           "WHERE marka_nev = :m;",
                       {{"r", plate}, {"k", km}, {"m", brand}});
    };
    vehicle("ABC-123", "Opel Teszt", 123456);
    vehicle("XYZ-987", "Suzuki Teszt", 5300);
    vehicle("NINCS-1", "Opel Teszt", 10);  // no items: not in the reports
    QSqlQuery keys = Database::Query(db, "SELECT jarmu, rendszam FROM jarmu;");
    while (keys.next()) {
        if (keys.value(1).toString() == "ABC-123")
            m_opel = keys.value(0).toInt();
        else if (keys.value(1).toString() == "XYZ-987")
            m_suzuki = keys.value(0).toInt();
    }
    QVERIFY(m_opel > 0 && m_suzuki > 0);
    Database::Exec(db, "DELETE FROM jarmu_kotelezo;");
    Database::Exec(db, "DELETE FROM jarmu_muvelet;");

    const char *item = "INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar, ar) VALUES (:j, "
                       "(SELECT kotelezo FROM kotelezo WHERE kotelezo_nev = :k), :d, :l, :a);";
    Database::Exec(db, item, {{"j", m_suzuki}, {"k", "Műszaki Teszt"}, {"d", QDate(2023, 1, 10)},
                              {"l", QDate(2025, 1, 10)}, {"a", 21000.0}});
    Database::Exec(db, item, {{"j", m_opel}, {"k", "Biztosítás Teszt"}, {"d", QDate(2023, 6, 15)},
                              {"l", QDate(2024, 6, 15)}, {"a", 48500.4}});
    Database::Exec(db, item, {{"j", m_opel}, {"k", "Műszaki Teszt"}, {"d", QDate(2022, 3, 1)},
                              {"l", QDate(2024, 3, 1)}, {"a", 25000.0}});

    const char *operation = "INSERT INTO jarmu_muvelet (jarmu, muvelet, datum, dat_lejar, km, km_lejar, ar) VALUES "
                            "(:j, (SELECT muvelet FROM muvelet WHERE muvelet_nev = :m), :d, :l, :k, :kl, :a);";
    Database::Exec(db, operation, {{"j", m_opel}, {"m", "Vezérlés Teszt"}, {"d", QDate(2020, 5, 1)},
                                   {"l", QDate(2025, 5, 1)}, {"k", 40000}, {"kl", 130000}, {"a", 180000.0}});
    Database::Exec(db, operation, {{"j", m_opel}, {"m", "Olajcsere Teszt"}, {"d", QDate(2023, 9, 1)},
                                   {"l", QDate(2024, 9, 1)}, {"k", 110000}, {"kl", 125000}, {"a", 32500.0}});
    Database::Exec(db, operation, {{"j", m_suzuki}, {"m", "Olajcsere Teszt"}, {"d", QDate(2023, 2, 1)},
                                   {"l", QDate(2024, 2, 1)}, {"k", 1000}, {"kl", 16000},
                                   {"a", QVariant(QMetaType(QMetaType::Double))}});
}

void TestRptDueItems::cleanup()
{
    Database::Close();
    m_dir.reset();
}

LaidOutReport TestRptDueItems::layout(bool service, int vehicle) const
{
    const ReportDefinition def = service ? TqrSzerviz(Database::Default(), vehicle).definition()
                                         : TqrKotelezo(Database::Default(), vehicle).definition();
    return LayoutReport(def, ReadReportRows(def, Database::Default()));
}

void TestRptDueItems::headers_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("mandatory items") << false << "Kötelező tételek" << "Kötelező tételek" << "QrJavit"
                                     << QStringList{"Kötelező tétel", "Legutóbb", "Esedékes", "Várható ár"};
    QTest::newRow("service operations") << true << "Szerviz" << "Szervíz" << "QrSzervíz"
                                        << QStringList{"Szervíz tétel", "Legutóbb", "Esedékes", "Km.óra legutóbb",
                                                       "Km.óra esedékes", "Várható ár"};
}

void TestRptDueItems::headers()
{
    QFETCH(bool, service);
    QFETCH(QString, heading);
    QFETCH(QString, title);
    QFETCH(QString, identifier);
    QFETCH(QStringList, columns);
    const LaidOutReport out = layout(service, -1);
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(NamedTexts(page, "heading"), QStringList{heading});
    QCOMPARE(NamedTexts(page, "title"), QStringList{title});
    QCOMPARE(NamedTexts(page, "identifier"), QStringList{identifier});
    QCOMPARE(NamedTexts(page, "owner"),
             (QStringList{"Kovács és Társa Kft.", "1111, Budapest", "Fő utca 1.", "06 1 234 5678"}));
    QCOMPARE(NamedTexts(page, "period"), QStringList{});
    QCOMPARE(NamedTexts(page, "column"), columns);
    // A vehicle without items is left out; no totals.
    QCOMPARE(NamedTexts(page, "rendszam"), (QStringList{"ABC-123", "XYZ-987"}));
    QCOMPARE(page.named("logo").size(), 2);
    QCOMPARE(page.named("caption").size(), 0);
}

void TestRptDueItems::mandatoryItems_data()
{
    QTest::addColumn<bool>("oneVehicle");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("due");
    QTest::addColumn<QStringList>("prices");
    QTest::newRow("all vehicles, each by due date")
        << false << QStringList{"Műszaki Teszt", "Biztosítás Teszt", "Műszaki Teszt"}
        << QStringList{"2022.03.01", "2023.06.15", "2023.01.10"}
        << QStringList{"2024.03.01", "2024.06.15", "2025.01.10"} << QStringList{"25 000", "48 500", "21 000"};
    QTest::newRow("one vehicle") << true << QStringList{"Műszaki Teszt"} << QStringList{"2023.01.10"}
                                 << QStringList{"2025.01.10"} << QStringList{"21 000"};
}

void TestRptDueItems::mandatoryItems()
{
    QFETCH(bool, oneVehicle);
    QFETCH(QStringList, items);
    QFETCH(QStringList, done);
    QFETCH(QStringList, due);
    QFETCH(QStringList, prices);
    const ReportPage page = layout(false, oneVehicle ? m_suzuki : -1).pages.first();
    QCOMPARE(NamedTexts(page, "kotelezo_nev"), items);
    QCOMPARE(NamedTexts(page, "datum"), done);
    QCOMPARE(NamedTexts(page, "dat_lejar"), due);
    QCOMPARE(NamedTexts(page, "ar"), prices);
    for (const PageItem &item : page.named("dat_lejar"))
        QVERIFY(item.bold);
    for (const PageItem &item : page.named("ar"))
        QVERIFY(!item.bold && (item.align & Qt::AlignRight));
}

void TestRptDueItems::serviceOperations()
{
    const ReportPage page = layout(true, -1).pages.first();
    QCOMPARE(NamedTexts(page, "kmoraLabel"), (QStringList{"Kilométeróra állás jelenleg", "Kilométeróra állás jelenleg"}));
    QVERIFY(page.named("kmoraLabel").first().italic);
    QCOMPARE(NamedTexts(page, "kmora"), (QStringList{"123 456", "5 300"}));
    QVERIFY(page.named("kmora").first().bold);
    QCOMPARE(NamedTexts(page, "muvelet_nev"), (QStringList{"Olajcsere Teszt", "Vezérlés Teszt", "Olajcsere Teszt"}));
    QCOMPARE(NamedTexts(page, "dat_lejar"), (QStringList{"2024.09.01", "2025.05.01", "2024.02.01"}));
    QCOMPARE(NamedTexts(page, "km"), (QStringList{"110 000", "40 000", "1 000"}));
    QCOMPARE(NamedTexts(page, "km_lejar"), (QStringList{"125 000", "130 000", "16 000"}));
    QCOMPARE(NamedTexts(page, "ar"), (QStringList{"32 500", "180 000", ""}));
    QVERIFY(page.named("km_lejar").first().bold);
    QVERIFY(!page.named("km").first().bold);
    // The vehicle's reading stands in its group header, above its operations.
    QVERIFY(page.find("5 300")->rect.top() < page.find("16 000")->rect.top());
    QVERIFY(page.find("5 300")->rect.top() > page.find("130 000")->rect.top());
}

void TestRptDueItems::serviceOfOneVehicle()
{
    const ReportPage page = layout(true, m_opel).pages.first();
    QCOMPARE(NamedTexts(page, "rendszam"), QStringList{"ABC-123"});
    QCOMPARE(NamedTexts(page, "km_lejar"), (QStringList{"125 000", "130 000"}));
}

QTEST_MAIN(TestRptDueItems)
#include "tst_rpt_dueitems.moc"
