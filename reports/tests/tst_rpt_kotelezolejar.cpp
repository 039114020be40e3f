#include "Database.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "ReportLayout.h"
#include "rpt_KotelezoLejar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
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

class TestRptKotelezoLejar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headerAndFooter();
    void rows_data();
    void rows();
    void detailFormats();
    void previewFromWarningDate();

private:
    LaidOutReport layout(const QDate &cutOff);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRptKotelezoLejar::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    G().IniFileName = m_dir->filePath("Flottix.ini");
    Database::CreateNew(m_dir->path());
    QSqlDatabase db = Database::Open(m_dir->path());
    Database::Exec(db, "UPDATE tulajdonos SET tulajdonos = 'Őszi Fuvar Bt.', irsz = '9021', varos = 'Győr', "
                       "cim = 'Űrhajós utca 2.', telefon = '06 96 111 222';");
    Database::Exec(db, "DELETE FROM jarmu_kotelezo;");
    Database::Exec(db, "INSERT INTO marka (marka_nev, kep) VALUES ('Opel Teszt', 3), ('Suzuki Teszt', 5);");
    Database::Exec(db, "INSERT INTO kotelezo (kotelezo_nev, honap) VALUES ('Műszaki Teszt', 24), "
                       "('Biztosítás Teszt', 12), ('Zöldkártya Teszt', 12);");
    Database::Exec(db, "INSERT INTO jarmu (marka, rendszam) SELECT marka, 'ABC-123' FROM marka "
                       "WHERE marka_nev = 'Opel Teszt';");
    Database::Exec(db, "INSERT INTO jarmu (marka, rendszam) SELECT marka, 'XYZ-987' FROM marka "
                       "WHERE marka_nev = 'Suzuki Teszt';");
    const char *insert =
        "INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar, ar) VALUES ("
        "(SELECT jarmu FROM jarmu WHERE rendszam = :r), (SELECT kotelezo FROM kotelezo WHERE kotelezo_nev = :k), "
        ":d, :l, :a);";
    const auto add = [&](const QString &plate, const QString &item, const QDate &done, const QDate &due,
                         const QVariant &price) {
        Database::Exec(db, insert, {{"r", plate}, {"k", item}, {"d", done}, {"l", due}, {"a", price}});
    };
    add("ABC-123", "Műszaki Teszt", QDate(2022, 3, 1), QDate(2024, 3, 1), 25000.0);
    add("ABC-123", "Biztosítás Teszt", QDate(2023, 6, 15), QDate(2024, 6, 15), 48500.4);
    add("XYZ-987", "Műszaki Teszt", QDate(2023, 1, 10), QDate(2025, 1, 10), QVariant(QMetaType(QMetaType::Double)));
    add("XYZ-987", "Zöldkártya Teszt", QDate(2022, 12, 31), QDate(2023, 12, 31), 0.0);
}

void TestRptKotelezoLejar::cleanup()
{
    Database::Close();
    m_dir.reset();
}

LaidOutReport TestRptKotelezoLejar::layout(const QDate &cutOff)
{
    const TqrKotelezoLejar report(Database::Default(), cutOff);
    return LayoutReport(report.definition(), ReadReportRows(report.definition(), Database::Default()));
}

void TestRptKotelezoLejar::headerAndFooter()
{
    const LaidOutReport out = layout(QDate());
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, QString("Kötelező tételek"));
    const ReportPage &page = out.pages.first();
    QCOMPARE(NamedTexts(page, "heading"), QStringList{"Kötelező tételek lejárata"});
    QCOMPARE(NamedTexts(page, "owner"), (QStringList{"Őszi Fuvar Bt.", "9021, Győr", "Űrhajós utca 2.", "06 96 111 222"}));
    QCOMPARE(NamedTexts(page, "period"), QStringList{});
    QCOMPARE(NamedTexts(page, "column"),
             (QStringList{"Márka", "Rendszám", "Kötelező tétel", "Legutóbb", "Esedékes", "Várható ár"}));
    QCOMPARE(NamedTexts(page, "title"), QStringList{"Kötelező tételek"});
    QCOMPARE(NamedTexts(page, "identifier"), QStringList{"QrJavit"});
    QCOMPARE(NamedTexts(page, "page"), QStringList{"oldal: 1"});
    // One list across all vehicles: no group header, no totals.
    QCOMPARE(page.named("logo").size(), 0);
    QCOMPARE(page.named("caption").size(), 0);
}

void TestRptKotelezoLejar::rows_data()
{
    QTest::addColumn<QDate>("cutOff");
    QTest::addColumn<QStringList>("due");
    QTest::addColumn<QStringList>("plates");
    QTest::newRow("all, earliest first") << QDate()
                                         << QStringList{"2023.12.31", "2024.03.01", "2024.06.15", "2025.01.10"}
                                         << QStringList{"XYZ-987", "ABC-123", "ABC-123", "XYZ-987"};
    QTest::newRow("due on the warning date and expired") << QDate(2024, 3, 1)
                                                         << QStringList{"2023.12.31", "2024.03.01"}
                                                         << QStringList{"XYZ-987", "ABC-123"};
    QTest::newRow("a day before the first due date") << QDate(2023, 12, 30) << QStringList{} << QStringList{};
}

void TestRptKotelezoLejar::rows()
{
    QFETCH(QDate, cutOff);
    QFETCH(QStringList, due);
    QFETCH(QStringList, plates);
    const LaidOutReport out = layout(cutOff);
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(NamedTexts(out.pages.first(), "dat_lejar"), due);
    QCOMPARE(NamedTexts(out.pages.first(), "rendszam"), plates);
    QCOMPARE(NamedTexts(out.pages.first(), "heading"), QStringList{"Kötelező tételek lejárata"});
}

void TestRptKotelezoLejar::detailFormats()
{
    const ReportPage page = layout(QDate()).pages.first();
    QCOMPARE(NamedTexts(page, "marka_nev"), (QStringList{"Suzuki Teszt", "Opel Teszt", "Opel Teszt", "Suzuki Teszt"}));
    QCOMPARE(NamedTexts(page, "kotelezo_nev"),
             (QStringList{"Zöldkártya Teszt", "Műszaki Teszt", "Biztosítás Teszt", "Műszaki Teszt"}));
    QCOMPARE(NamedTexts(page, "datum"), (QStringList{"2022.12.31", "2022.03.01", "2023.06.15", "2023.01.10"}));
    QCOMPARE(NamedTexts(page, "ar"), (QStringList{"0", "25 000", "48 500", ""}));
    for (const PageItem &item : page.named("dat_lejar"))
        QVERIFY(item.bold);
    for (const PageItem &item : page.named("datum"))
        QVERIFY(!item.bold);
    for (const PageItem &item : page.named("ar"))
        QVERIFY(item.align & Qt::AlignRight);
}

void TestRptKotelezoLejar::previewFromWarningDate()
{
    bool shown = false;
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [&shown, timer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "frm_Preview")
            return;
        timer->stop();
        shown = modal->windowTitle() == "Kötelező tételek";
        modal->close();
    });
    timer->start();
    TqrKotelezoLejar::ShowReport(false, QDate(2024, 3, 1));
    delete timer;
    QVERIFY(shown);
}

QTEST_MAIN(TestRptKotelezoLejar)
#include "tst_rpt_kotelezolejar.moc"
