/*
 * Checks the refuelling report of TqrFogyaszt against a small fleet that init() writes to a fresh
 * test database. Most tests call layout(), which builds the report for a vehicle and period and
 * returns it as pages of named items; Texts() then gives the texts under one name for comparison
 * with literal strings. The consumption and city line tests call their function directly, and the
 * last two drive the modal windows. The expected totals rest on the rows added in init(), so a
 * change there has to be carried through to several tests.
 */
#include "core/Database.h"
#include "FlottixResources.h"
#include "Ini.h"
#include "ReportLayout.h"
#include "ReportParts.h"
#include "ReportPreview.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "rpt_Fogyaszt.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSqlField>
#include <QTimer>
#include <QtTest>

#include <memory>

// QtTest runs init() and cleanup() around each test slot and, where a slot has a matching _data
// slot, around each of its rows, so no row sees what another one did to the database.
class TestRptFogyaszt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void headingOwnerAndPeriod();
    void groupsDetailsAndTotals();
    void detailRows_data();
    void detailRows();
    void vehicleFilterKeepsTotalsToVehicle();
    void emptyPeriodPrintsHeaderAndZero();
    void consumption_data();
    void consumption();
    void ownerCityLine_data();
    void ownerCityLine();
    void previewShowsReportAndSavesPdf();
    void cancelledPeriodMakesNoReport();

private:
    // A vehicle of -1 takes in the whole fleet, an id just that vehicle. Both dates belong to the
    // period.
    LaidOutReport layout(int vehicle, const QDate &from, const QDate &to);

    std::unique_ptr<TestBed> m_bed;
    int m_opel = 0;
    int m_suzuki = 0;
};

void TestRptFogyaszt::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    IniWriteText("Web", "Cim", "https://teszt.example/gyarto");
    ReportTestData data(*m_bed);
    data.addFleet();
    m_opel = data.opel;
    m_suzuki = data.suzuki;
    // The fuel's own ear is 600, yet SZ-2 must print 590,50 and SZ-3 610,00: the unit price comes
    // from the refuelling row and not from the fuel.
    const int petrol = data.addNamed("benzin", "benzin_nev", "Benzin 95 Teszt", {{"ear", 600}});

    // The amount is passed in and not worked out from litres and price, so the two rows outside
    // the period can carry amounts like 99999 that would stand out in a total.
    const auto add = [&](int vehicle, const QDate &date, int from, int to, double litres, double price,
                         double amount, const QString &bill) {
        data.add("fogyaszt", {{"jarmu", vehicle}, {"datum", date}, {"kmora_nyito", from}, {"kmora_zaro", to},
                              {"benzin", petrol}, {"liter", litres}, {"ear", price}, {"ar", amount},
                              {"szlaszam", bill}});
    };
    // The vehicles are mixed here, so the entry order SZ-1, SZ-2, SZ-3, SZ-4 differs from the
    // printed SZ-1, SZ-3, SZ-4, SZ-2, which shows the grouping by vehicle.
    add(m_opel, QDate(2024, 1, 10), 10000, 10500, 40, 600, 24000, "SZ-1");
    add(m_suzuki, QDate(2024, 1, 20), 5000, 5300, 21, 590.5, 12400.5, "SZ-2");
    add(m_opel, QDate(2024, 2, 1), 10500, 10500, 12.5, 610, 7625, "SZ-3");  // equal readings
    add(m_opel, QDate(2024, 2, 10), 10500, 10600, 1, 1000, 1000, "SZ-4");   // the last day counts
    add(m_opel, QDate(2024, 2, 11), 10600, 10700, 99, 1, 99999, "KÍVÜL");  // after the period
    add(m_suzuki, QDate(2024, 1, 4), 4000, 5000, 77, 1, 77777, "ELŐTTE");  // before it
}

void TestRptFogyaszt::cleanup()
{
    // Assigning a new bed in init() would build it before the old one is destroyed; releasing it
    // here means two beds never exist at once.
    m_bed.reset();
}

LaidOutReport TestRptFogyaszt::layout(int vehicle, const QDate &from, const QDate &to)
{
    return LayOut(TqrFogyaszt(Database::Default(), vehicle, from, to).definition());
}

void TestRptFogyaszt::headingOwnerAndPeriod()
{
    const LaidOutReport out = layout(-1, QDate(2024, 1, 5), QDate(2024, 2, 10));
    QCOMPARE(out.pages.size(), 1);
    QCOMPARE(out.title, QString("Tankolások"));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Tankolások"});
    QVERIFY(page.named("heading").first().bold);
    QCOMPARE(Texts(page, "period"), QStringList{"2024.01.05 - 2024.02.10 között"});
    QCOMPARE(Texts(page, "owner"), ReportTestData::OwnerLines());
    QVERIFY(page.named("owner").first().bold);
    QVERIFY(page.named("owner").first().align & Qt::AlignRight);
    QCOMPARE(Texts(page, "column"), (QStringList{"Dátum", "Km.órától", "Km.óráig", "Megt. km", "üzemanyag",
                                                      "Bizonylat", "Liter", "Liter/100km", "Egységár", "ár"}));
    QVERIFY(page.named("column").first().italic);
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});
    QCOMPARE(Texts(page, "identifier"), QStringList{"QrFogyaszt"});
    QCOMPARE(Texts(page, "title"), QStringList{"Tankolások"});
    QCOMPARE(Texts(page, "product"), QStringList{"Flottix"});
    QCOMPARE(Texts(page, "web"), QStringList{"https://teszt.example/gyarto/"});
}

void TestRptFogyaszt::groupsDetailsAndTotals()
{
    const LaidOutReport out = layout(-1, QDate(2024, 1, 5), QDate(2024, 2, 10));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "marka_nev"), (QStringList{"Opel Teszt", "Suzuki Teszt"}));
    QCOMPARE(Texts(page, "rendszam"), (QStringList{"ABC-123", "XYZ-987"}));
    QVERIFY(page.named("rendszam").first().bold);
    QVERIFY(page.named("rendszam").first().fontSize > page.named("liter").first().fontSize);
    const QList<PageItem> logos = page.named("logo");
    QCOMPARE(logos.size(), 2);
    for (const PageItem &logo : logos) {
        QCOMPARE(logo.kind, PageItem::Picture);
        QVERIFY(!logo.picture.isNull());
        QCOMPARE(logo.rect.size(), QSizeF(LogoSize, LogoSize));
    }
    // Rows of the period only, in the order of entry within each vehicle.
    QCOMPARE(Texts(page, "szlaszam"), (QStringList{"SZ-1", "SZ-3", "SZ-4", "SZ-2"}));
    // Opel: 40 + 12,5 + 1 litres, 24 000 + 7 625 + 1 000 Ft; Suzuki: 21 litres, 12 400,50 Ft.
    QCOMPARE(Texts(page, "group_liter"), (QStringList{"53,50", "21,00"}));
    QCOMPARE(Texts(page, "group_ar"), (QStringList{"32 625,00", "12 400,50"}));
    // The summary adds up the groups: 53,50 + 21,00 litres and 32 625,00 + 12 400,50. The 99 and
    // 77 litres outside the period must not appear in it.
    QCOMPARE(Texts(page, "summary_liter"), QStringList{"74,50"});
    QCOMPARE(Texts(page, "summary_ar"), QStringList{"45 025,50"});
    for (const char *name : {"group_liter", "group_ar", "summary_liter", "summary_ar"})
        QVERIFY(page.named(name).first().bold);
    QCOMPARE(Texts(page, "caption"), (QStringList{"Összesen", "Összesen", "Mindösszesen"}));

    // Suzuki's group header comes after Opel's totals.
    const QStringList texts = page.texts();
    QVERIFY(texts.indexOf("32 625,00") < texts.indexOf("Suzuki Teszt"));
    QVERIFY(texts.indexOf("12 400,50") < texts.indexOf("Mindösszesen"));
}

// Each row picks a refuelling by its bill number and lists its ten cells in column order;
// detailRows() reads them by index, so a shorter list would run out of range. SZ-1 went from 10
// 000 to 10 500, so 40 litres over 500 km make 40 / 500 * 100 = 8,00.
void TestRptFogyaszt::detailRows_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QStringList>("cells");
    // Date, readings, km, fuel, bill, litres, litres per 100 km, unit price, amount.
    QTest::newRow("40 litres over 500 km")
        << "SZ-1"
        << QStringList{"2024.01.10", "10 000", "10 500", "500", "Benzin 95 Teszt", "SZ-1", "40,00", "8,00", "600,00",
                       "24 000,00"};
    // With no distance there is nothing to divide by, so the consumption cell repeats the 12,50
    // litres.
    QTest::newRow("equal readings print the litres")
        << "SZ-3"
        << QStringList{"2024.02.01", "10 500", "10 500", "0", "Benzin 95 Teszt", "SZ-3", "12,50", "12,50", "610,00",
                       "7 625,00"};
    QTest::newRow("decimals of price and amount")
        << "SZ-2"
        << QStringList{"2024.01.20", "5 000", "5 300", "300", "Benzin 95 Teszt", "SZ-2", "21,00", "7,00", "590,50",
                       "12 400,50"};
}

void TestRptFogyaszt::detailRows()
{
    QFETCH(QString, bill);
    QFETCH(QStringList, cells);
    const LaidOutReport out = layout(-1, QDate(2024, 1, 5), QDate(2024, 2, 10));
    const ReportPage &page = out.pages.first();
    const PageItem *billItem = page.find(bill);
    QVERIFY(billItem);
    const QStringList leftAligned = {"datum", "benzin_nev", "szlaszam"};
    const QStringList fields = {"datum", "kmora_nyito", "kmora_zaro", "megtettkm", "benzin_nev",
                                "szlaszam", "liter", "fogyasztas", "ear", "ar"};
    for (int i = 0; i < fields.size(); ++i) {
        bool found = false;
        for (const PageItem &item : page.named(fields.at(i))) {
            // Items of one field share a name across the rows, so the cell of this row is the one
            // level with the bill. The small tolerance absorbs rounding in the coordinates.
            if (qAbs(item.rect.top() - billItem->rect.top()) < 0.01) {
                QCOMPARE(item.text, cells.at(i));
                QCOMPARE(item.bold, fields.at(i) == "ar");
                QCOMPARE(bool(item.align & Qt::AlignRight), !leftAligned.contains(fields.at(i)));
                found = true;
            }
        }
        // Without this a cell that was not printed would go unnoticed, because the checks in the
        // loop would never run.
        QVERIFY2(found, qPrintable(fields.at(i)));
    }
}

void TestRptFogyaszt::vehicleFilterKeepsTotalsToVehicle()
{
    const LaidOutReport out = layout(m_suzuki, QDate(2024, 1, 5), QDate(2024, 2, 10));
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "rendszam"), QStringList{"XYZ-987"});
    QCOMPARE(Texts(page, "szlaszam"), QStringList{"SZ-2"});
    QCOMPARE(Texts(page, "summary_liter"), QStringList{"21,00"});
    QCOMPARE(Texts(page, "summary_ar"), QStringList{"12 400,50"});
}

void TestRptFogyaszt::emptyPeriodPrintsHeaderAndZero()
{
    const LaidOutReport out = layout(m_opel, QDate(2025, 1, 1), QDate(2025, 1, 31));
    QCOMPARE(out.pages.size(), 1);
    const ReportPage &page = out.pages.first();
    QCOMPARE(Texts(page, "heading"), QStringList{"Tankolások"});
    QCOMPARE(Texts(page, "period"), QStringList{"2025.01.01 - 2025.01.31 között"});
    QCOMPARE(Texts(page, "owner").first(), QString("Kovács és Társa Kft."));
    QCOMPARE(Texts(page, "rendszam"), QStringList{});
    QCOMPARE(Texts(page, "summary_liter"), QStringList{"0,00"});
    QCOMPARE(Texts(page, "summary_ar"), QStringList{"0,00"});
    QCOMPARE(Texts(page, "page"), QStringList{"oldal: 1"});

    // A from date after the to date gives a report without rows.
    const LaidOutReport reversed = layout(-1, QDate(2024, 2, 10), QDate(2024, 1, 5));
    QCOMPARE(Texts(reversed.pages.first(), "szlaszam"), QStringList{});
}

void TestRptFogyaszt::consumption_data()
{
    QTest::addColumn<QVariant>("litres");
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<double>("expected");
    // Built from a type alone, a QVariant is null yet typed, which is how Qt SQL hands over a NULL
    // column.
    const QVariant null(QMetaType(QMetaType::Double));
    QTest::newRow("40 l over 500 km") << QVariant(40.0) << QVariant(500) << 8.0;
    QTest::newRow("no distance") << QVariant(12.5) << QVariant(0) << 12.5;
    QTest::newRow("blank distance") << QVariant(12.5) << null << 12.5;
    QTest::newRow("blank litres") << null << QVariant(300) << 0.0;
    // A negative distance gets no special treatment: 10 / -200 * 100 = -5.
    QTest::newRow("readings backwards") << QVariant(10.0) << QVariant(-200) << -5.0;
}

void TestRptFogyaszt::consumption()
{
    QFETCH(QVariant, litres);
    QFETCH(QVariant, km);
    QFETCH(double, expected);
    QCOMPARE(TqrFogyaszt::Consumption(litres, km), expected);
}

void TestRptFogyaszt::ownerCityLine_data()
{
    QTest::addColumn<QVariant>("postcode");
    QTest::addColumn<QVariant>("town");
    QTest::addColumn<QString>("expected");
    const QVariant null(QMetaType(QMetaType::QString));
    QTest::newRow("both") << QVariant("1111") << QVariant("Budapest") << "1111, Budapest";
    // The comma and space are printed even when a part is blank.
    QTest::newRow("both empty") << null << null << ", ";
    QTest::newRow("town only") << null << QVariant("Győr") << ", Győr";
}

void TestRptFogyaszt::ownerCityLine()
{
    QFETCH(QVariant, postcode);
    QFETCH(QVariant, town);
    QFETCH(QString, expected);
    // The record is made by hand, so the database is not read. Fields must be appended first:
    // setValue() ignores a name the record lacks.
    QSqlRecord owner;
    owner.append(QSqlField("irsz", QMetaType(QMetaType::QString)));
    owner.append(QSqlField("varos", QMetaType(QMetaType::QString)));
    owner.setValue("irsz", postcode);
    owner.setValue("varos", town);
    QCOMPARE(OwnerCityLine(owner), expected);
}

void TestRptFogyaszt::previewShowsReportAndSavesPdf()
{
    const QString pdf = m_bed->filePath("tankolasok.pdf");
    bool shown = false;
    // Set up before ShowReport(), which blocks in the modal window until this handler closes it.
    // The captured locals are still alive then.
    WhenModalNamed("frm_Preview", [&](QWidget *window) {
        shown = true;
        QCOMPARE(window->windowTitle(), QString("Tankolások"));
        QAction *save = window->findChild<QAction *>("aPdfMentes");
        QVERIFY(save);
        QCOMPARE(save->text(), QString("PDF mentés"));
        static_cast<ReportPreview *>(window)->savePdf(pdf);
        window->close();
    });
    TqrFogyaszt::ShowReport(m_opel, false, QDate(2024, 1, 5), QDate(2024, 2, 10));
    // Proves the handler ran; otherwise the checks inside it would have been passed over silently.
    QVERIFY(shown);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

void TestRptFogyaszt::cancelledPeriodMakesNoReport()
{
    bool preview = false;
    WhenModalNamed("frm_Idoszak", [](QWidget *window) { window->close(); });
    // Looks every 10 ms for a preview opened after the cancelled dialog. Run() would block in such
    // a window, so the timer closes it and leaves a mark, and the test fails instead of hanging.
    auto *watch = new QTimer(qApp);
    watch->setInterval(10);
    connect(watch, &QTimer::timeout, this, [&preview] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->objectName() == "frm_Preview") {
            preview = true;
            modal->close();
        }
    });
    watch->start();
    TqrFogyaszt::Run(-1, false);
    // The timer belongs to qApp and its handler refers to a local, so it has to go before the
    // function returns.
    delete watch;
    QVERIFY(!preview);
}

// The moc file is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestRptFogyaszt)
#include "tst_rpt_fogyaszt.moc"
