#include "Database.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "ReportLayout.h"
#include "rpt_Flottix.h"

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

const PageItem *Labelled(const ReportPage &page, const QString &label, int occurrence = 0)
{
    for (const PageItem &item : page.items) {
        if (item.name == "label" && item.text == label && occurrence-- == 0)
            return &item;
    }
    return nullptr;
}

}  // namespace

class TestRptFlottix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndVehicleOrder();
    void vehicleBlock();
    void mandatoryItemRows();
    void oneVehicleByKey();
    void longRemarkGrowsTheBlock();

private:
    LaidOutReport layout(int vehicle) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_opel = 0;
    int m_audi = 0;
};

void TestRptFlottix::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    G().IniFileName = m_dir->filePath("Flottix.ini");
    Database::CreateNew(m_dir->path());
    QSqlDatabase db = Database::Open(m_dir->path());
    Database::Exec(db, "UPDATE tulajdonos SET tulajdonos = 'Kovács és Társa Kft.', irsz = '1111', "
                       "varos = 'Budapest', cim = 'Fő utca 1.', telefon = '06 1 234 5678';");
    Database::Exec(db, "INSERT INTO marka (marka_nev, kep) VALUES ('Opel Teszt', 3), ('Ábel Teszt', 5);");
    Database::Exec(db, "INSERT INTO dolgozo (dolgozo_nev) VALUES ('Kiss Zoltán');");
    Database::Exec(db, "INSERT INTO kotelezo (kotelezo_nev, honap) VALUES ('Műszaki Teszt', 24), "
                       "('Biztosítás Teszt', 12);");
    Database::Exec(db, "INSERT INTO jarmu (marka, rendszam, tipus, kmora, kmora_alap, ar, fogynormal, evjarat, cm3, "
                       "dat_indul, dolgozo, tartozek, megjegyzes) SELECT marka, 'ABC-123', 'Astra', 123456, 1000, "
                       "4500000, 6.5, 2018, 1398, '2018-05-14', (SELECT dolgozo FROM dolgozo), 'Mentőláda', "
                       "'Jó állapot' FROM marka WHERE marka_nev = 'Opel Teszt';");
    Database::Exec(db, "INSERT INTO jarmu (marka, rendszam) SELECT marka, 'ZZZ-999' FROM marka "
                       "WHERE marka_nev = 'Ábel Teszt';");
    QSqlQuery keys = Database::Query(db, "SELECT jarmu, rendszam FROM jarmu;");
    while (keys.next())
        (keys.value(1).toString() == "ABC-123" ? m_opel : m_audi) = keys.value(0).toInt();
    QVERIFY(m_opel > 0 && m_audi > 0);
    Database::Exec(db, "DELETE FROM jarmu_kotelezo;");
    const char *item = "INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar) VALUES (:j, "
                       "(SELECT kotelezo FROM kotelezo WHERE kotelezo_nev = :k), :d, :l);";
    Database::Exec(db, item, {{"j", m_opel}, {"k", "Műszaki Teszt"}, {"d", QDate(2022, 3, 1)},
                              {"l", QDate(2024, 3, 1)}});
    Database::Exec(db, item, {{"j", m_opel}, {"k", "Biztosítás Teszt"}, {"d", QDate(2023, 6, 15)},
                              {"l", QDate(2024, 6, 15)}});
}

void TestRptFlottix::cleanup()
{
    Database::Close();
    m_dir.reset();
}

LaidOutReport TestRptFlottix::layout(int vehicle) const
{
    const TqrFlottix report(Database::Default(), vehicle);
    return LayoutReport(report.definition(), ReadReportRows(report.definition(), Database::Default()));
}

void TestRptFlottix::headerAndVehicleOrder()
{
    const LaidOutReport out = layout(-1);
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(NamedTexts(page, "heading"), QStringList{"Jármű adatlap"});
    QCOMPARE(NamedTexts(page, "title"), QStringList{"Jármű adatlap"});
    QCOMPARE(NamedTexts(page, "identifier"), QStringList{"QrFlottix"});
    QCOMPARE(NamedTexts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(NamedTexts(page, "period"), QStringList{});
    // Brands in Hungarian order: Á comes before O.
    QCOMPARE(NamedTexts(page, "marka_nev"), (QStringList{"Ábel Teszt", "Opel Teszt"}));
    QCOMPARE(NamedTexts(page, "rendszam"), (QStringList{"ZZZ-999", "ABC-123"}));
}

void TestRptFlottix::vehicleBlock()
{
    const ReportPage page = layout(m_opel).pages.first();
    const QList<QPair<QString, QString>> pairs = {
        {"Használatban", "Kiss Zoltán"}, {"Típus", "Astra"}, {"Használatba vétel", "2018.05.14"},
        {"évjárat", "2018"}, {"Km.óra induláskor", "1 000"}, {"Motortérfogat", "1398"},
        {"Km.óra most", "123 456"}, {"Beszerzési ár", "4 500 000"}, {"Fogyasztási norma", "6,50"},
        {"Megjegyzés", "Jó állapot"}, {"Tartozékok", "Mentőláda"}};
    for (const auto &[label, value] : pairs) {
        const PageItem *labelItem = Labelled(page, label);
        QVERIFY2(labelItem, qPrintable(label));
        QVERIFY(labelItem->italic);
        // The value stands right of its label on the same line.
        bool found = false;
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Text && item.text == value && qAbs(item.rect.top() - labelItem->rect.top()) < 0.01
                && item.rect.left() > labelItem->rect.left())
                found = true;
        }
        QVERIFY2(found, qPrintable(label + ": " + value));
    }
}

void TestRptFlottix::mandatoryItemRows()
{
    const ReportPage page = layout(-1).pages.first();
    // The vehicle without items prints one row with the label alone.
    QCOMPARE(NamedTexts(page, "kotelezo_nev"), (QStringList{"", "Biztosítás Teszt", "Műszaki Teszt"}));
    QCOMPARE(NamedTexts(page, "datum"), (QStringList{"", "2023.06.15", "2022.03.01"}));
    QCOMPARE(NamedTexts(page, "dat_lejar"), (QStringList{"", "2024.06.15", "2024.03.01"}));
    QVERIFY(Labelled(page, "Kötelező tétel / utoljára / lejárat", 2));
    QVERIFY(!Labelled(page, "Kötelező tétel / utoljára / lejárat", 3));
}

void TestRptFlottix::oneVehicleByKey()
{
    const ReportPage page = layout(m_audi).pages.first();
    QCOMPARE(NamedTexts(page, "rendszam"), QStringList{"ZZZ-999"});
    QCOMPARE(NamedTexts(page, "kotelezo_nev"), QStringList{""});
}

void TestRptFlottix::longRemarkGrowsTheBlock()
{
    const double before = Labelled(layout(m_opel).pages.first(), "Tartozékok")->rect.top();
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words.append(QStringLiteral("megjegyzés%1").arg(i));
    Database::Exec(Database::Default(), "UPDATE jarmu SET megjegyzes = :m WHERE jarmu = :j;",
                   {{"m", words.join(' ')}, {"j", m_opel}});
    const ReportPage page = layout(m_opel).pages.first();
    const QList<PageItem> lines = page.named("megjegyzes");
    QVERIFY(lines.size() > 2);
    const PageItem *accessories = Labelled(page, "Tartozékok");
    QVERIFY(accessories->rect.top() >= lines.last().rect.bottom() - 0.01);
    QVERIFY(accessories->rect.top() > before);
    QVERIFY(page.find("Kötelező tétel / utoljára / lejárat")->rect.top() > accessories->rect.bottom());
}

QTEST_MAIN(TestRptFlottix)
#include "tst_rpt_flottix.moc"
