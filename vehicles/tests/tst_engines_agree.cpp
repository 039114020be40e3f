/*
 * Checks that the same records yield the same text lines on SQLite and on PostgreSQL. A Figures
 * row pairs a name with a function that turns an open database into lines; sameFigures_data
 * defines the rows, and sameFigures hands the row to figuresOn once per engine. figuresOn makes a
 * new TestBed, lets fillFleet enter the records and then calls the row's function, so filling has
 * to come before reading. What is compared is plain text, since the bed is gone by the time
 * figuresOn returns. Without a PostgreSQL server initTestCase skips the run.
 */
#include "core/Database.h"
#include "DelimitedExport.h"
#include "FlottixResources.h"
#include "QueryDataset.h"
#include "core/QueryResultModel.h"
#include "ReportLayout.h"
#include "ReportTestData.h"
#include "TestBed.h"
#include "list/VehicleStore.h"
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
#include "rpt_Utnyilv.h"
#include "rpt_Utnyilv2.h"
#include "rpt_Utnyilv3.h"
#include "rpt_UtnyilvHavi.h"
#include "totals/TotalsConsumption.h"
#include "totals/TotalsLogic.h"
#include "warnings/DueListModel.h"
#include "warnings/WarningLists.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

namespace {

const QDate From(2018, 1, 1);
const QDate To(2018, 12, 31);

// One kind of figure the program shows, read as text lines on the current database.
struct Figures
{
    QString name;
    std::function<QStringList(QSqlDatabase)> read;
};

// Flattens a laid-out report into the title, followed by the non-empty items in page order as page
// number, item name and text, such as "1 name: text". Coordinates are not part of the lines, so an
// item that moves to another page or changes its order shows up, but one that shifts on its page
// does not.
QStringList PageTexts(const ReportDefinition &report)
{
    const LaidOutReport laidOut = LayOut(report);
    // The title alone makes one line, so a report without any printed item fails the size check in
    // sameFigures.
    QStringList lines{laidOut.title};
    for (int page = 0; page < laidOut.pages.size(); ++page) {
        for (const PageItem &item : laidOut.pages.at(page).items) {
            // The time of printing is the clock's, not the data's.
            if (!item.text.isEmpty() && item.name != QLatin1String("printed"))
                lines.append(QStringLiteral("%1 %2: %3").arg(page + 1).arg(item.name, item.text));
        }
    }
    return lines;
}

QStringList ExportLines(ExportDataset &data)
{
    DelimitedOptions options;
    options.memoAsText = true;
    return DelimitedExport(data, options).textLines();
}

// Seventeen significant digits identify a double uniquely, so two lines agree only when the
// engines gave exactly the same values. 0.1 prints as 0.10000000000000001, and a sum that differs
// in its last bit shows.
QString ConsumptionText(const ConsumptionFigures &f)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(f.present)
        .arg(f.openingReading, 0, 'g', 17)
        .arg(f.closingReading, 0, 'g', 17)
        .arg(f.litres, 0, 'g', 17)
        .arg(f.price, 0, 'g', 17)
        .arg(f.distance, 0, 'g', 17)
        .arg(f.litresPer100, 0, 'g', 17)
        .arg(f.pricePer100, 0, 'g', 17);
}

}  // namespace

// Needed for the Figures column of the test table. It has to stand outside the unnamed namespace
// and before addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(Figures)

// The same records give the same figures on SQLite and on PostgreSQL: the cost
// summary, the consumption, every report's pages, the warnings and the exports. Each
// figure is read on a fleet entered into a new SQLite database and again into a new
// database on the PostgreSQL test server, and the texts are compared line by line.
class TestEnginesAgree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameFigures_data();
    void sameFigures();

private:
    // The figures of one kind on a fleet entered into a new database of engine.
    QStringList figuresOn(DbEngine engine, const Figures &figures);
    static void fillFleet(TestBed &bed);
};

// Runs once before the tests, and a QSKIP here skips them all. An empty text from Unavailable
// means that the server can be used; otherwise it is the reason shown.
void TestEnginesAgree::initTestCase()
{
    InitFlottixResources();
    const QString unavailable = TestBed::Unavailable(DbEngine::PostgreSQL);
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
}

// Enters the same records whichever engine the bed runs on. The rows added here use literal dates
// and amounts, not the clock, because the two runs happen one after the other and have to end up
// with equal data.
void TestEnginesAgree::fillFleet(TestBed &bed)
{
    ReportTestData data(bed);
    data.addFleet();
    const int opel = data.opel;
    const int suzuki = data.suzuki;
    bed.clear("jarmu_kotelezo");
    bed.clear("jarmu_muvelet");
    // The reading equals the closing one of the Opel's last refuelling. The belt entered below is
    // due at 62000, which leaves 750 km.
    Database::Exec(bed.db(), "UPDATE jarmu SET kmora = 61250 WHERE jarmu = :j", {{"j", opel}});
    Database::Exec(bed.db(), "UPDATE jarmu SET kmora = 15400 WHERE jarmu = :j", {{"j", suzuki}});

    const int petrol = data.addNamed("benzin", "benzin_nev", "95 Benzin",
                                     {{"ear", 489.9}, {"kategoria", "ESZ95"}});
    const int driver = data.addNamed("dolgozo", "dolgozo_nev", "Ödön Ábel", {{"lakcim", "Győr, Fő tér 1."}});
    // Fractions that binary floating point cannot hold exactly, sums over them, an
    // amount far above the others, a blank price.
    const QList<std::tuple<int, QDate, int, int, double, QVariant>> refuellings = {
        {opel, QDate(2018, 1, 3), 60000, 60412, 31.7, 15530.1},
        {opel, QDate(2018, 2, 11), 60412, 60950, 40.05, 19620.35},
        {opel, QDate(2018, 3, 30), 60950, 61250, 0.1, 49.0},
        {suzuki, QDate(2018, 5, 14), 15000, 15000, 12.3, QVariant()},
        {suzuki, QDate(2018, 6, 1), 15000, 15400, 28.25, 1234567.5},
    };
    // The invoice number comes from month and day, so the refuelling of 2018-01-03 gets SZ-0103.
    // The Opel's readings follow on without a gap and cover 412, 538 and 300 km; the Suzuki's
    // first refuelling has equal readings, so a figure per 100 km has no distance to divide by
    // there.
    for (const auto &[vehicle, date, opening, closing, litres, price] : refuellings)
        data.add("fogyaszt", {{"jarmu", vehicle}, {"datum", date}, {"kmora_nyito", opening}, {"kmora_zaro", closing},
                              {"benzin", petrol}, {"ear", 489.9}, {"liter", litres}, {"ar", price},
                              {"szlaszam", "SZ-" + date.toString("MMdd")}});
    const int workshop = data.addNamed("szerviz", "szerviz_nev", "Ékes és Fia");
    data.add("javit", {{"jarmu", opel}, {"datum", QDate(2018, 4, 2)}, {"rovid", "Fékbetét csere"},
                       {"szerviz", workshop}, {"leiras", "Első fékbetétek\r\nés tárcsák"}, {"ar", 45000}});
    // This date lies before From but after 2017-01-01, the day with which the repairs report
    // starts.
    data.add("javit", {{"jarmu", suzuki}, {"datum", QDate(2017, 12, 30)}, {"rovid", "Olajcsere"}, {"ar", 12990}});
    data.add("autopalya", {{"jarmu", opel}, {"datum_tol", QDate(2018, 1, 5)}, {"datum_ig", QDate(2019, 1, 31)},
                           {"megj", "Éves matrica"}, {"ar", 42980}});
    data.add("egyeb", {{"jarmu", suzuki}, {"datum", QDate(2018, 7, 7)}, {"rovid", "Mosás"}, {"ar", 2500}});
    data.add("egyeb", {{"jarmu", opel}, {"datum", QDate(2016, 7, 7)}, {"rovid", "Parkolás"}, {"ar", 15000}});

    const int inspection = data.addNamed("kotelezo", "kotelezo_nev", "Műszaki vizsga");
    const int insurance = data.addNamed("kotelezo", "kotelezo_nev", "Kötelező biztosítás");
    data.add("jarmu_kotelezo", {{"jarmu", opel}, {"kotelezo", inspection}, {"datum", QDate(2016, 3, 1)},
                                {"dat_lejar", QDate(2018, 3, 1)}, {"ar", 25000.0}});
    data.add("jarmu_kotelezo", {{"jarmu", suzuki}, {"kotelezo", insurance}, {"datum", QDate(2018, 6, 15)},
                                {"dat_lejar", QDate(2019, 6, 15)}, {"ar", 38500.5}});
    data.add("jarmu_kotelezo_datum", {{"jarmu", suzuki}, {"kotelezo", insurance}, {"datum", QDate(2018, 6, 15)},
                                      {"dat_lejar", QDate(2019, 6, 15)}, {"ar", 38500.5}});

    const int belt = data.addNamed("muvelet", "muvelet_nev", "Vezérműszíj csere");
    // The due date of 2020-05-01 lies after the end of the warnings' window. What brings the belt
    // near is its 62000 km with the car at 61250: 750 km left, under the window's 1000.
    data.add("jarmu_muvelet", {{"jarmu", opel}, {"muvelet", belt}, {"datum", QDate(2015, 5, 1)},
                               {"dat_lejar", QDate(2020, 5, 1)}, {"km", 20000}, {"km_lejar", 62000},
                               {"ar", 180000.0}});
    data.add("jarmu_muvelet_datum", {{"jarmu", opel}, {"muvelet", belt}, {"datum", QDate(2018, 5, 1)},
                                     {"km", 61000}, {"ar", 180000.0}});

    // The trips are entered out of date order, so date order in a report cannot come from
    // insertion. Their km differ from one another because the updates below pick a trip by its km.
    for (const auto &[vehicle, date, to, km] :
         QList<std::tuple<int, QDate, QString, int>>{{opel, QDate(2018, 3, 2), "Szeged", 171},
                                                     {suzuki, QDate(2018, 3, 1), "Érd", 23},
                                                     {opel, QDate(2018, 2, 27), "Ózd", 240}})
        data.add("utnyilv", {{"jarmu", vehicle}, {"datum", date}, {"kihez", "Ügyfél " + to},
                             {"honnan_varos", "Budapest"}, {"honnan_cim", "Fő utca 1."}, {"hova_varos", to},
                             {"hova_cim", "Piac tér " + QString::number(km)}, {"km", km}, {"dolgozo", driver}});
    // The official price of February only: March is named as missing.
    bed.clear("navar");
    // Two trips fall in March, without a price, and the one of 27 February in the priced month, so
    // the reports with official prices meet both cases.
    data.add("navar", {{"ev", 2018}, {"honap", 2}, {"esz95", 401.3}, {"gazolaj", 412.7}});
    Database::Exec(bed.db(), "UPDATE jarmu SET fogynormal = 7.6, ktgnorma1ft = 15 WHERE jarmu = :j",
                   {{"j", opel}});
    // Purpose and readings on two of the trips, one of them private; the third has none.
    Database::Exec(
        bed.db(),
        "UPDATE utnyilv SET cel = 'Szerződéskötés', kmora_indul = 60710, kmora_erkez = 60950 WHERE km = 240");
    // The readings match the trips: 61250 - 61079 is 171 here, and 60950 - 60710 is 240 above.
    Database::Exec(
        bed.db(),
        "UPDATE utnyilv SET cel = 'Családi ügy', kmora_indul = 61079, kmora_erkez = 61250, maganut = 'I' "
        "WHERE km = 171");
}

QStringList TestEnginesAgree::figuresOn(DbEngine engine, const Figures &figures)
{
    // A bed per call keeps an earlier row or the other engine from leaving records behind. A bed
    // that fails ends the run through qFatal, because QVERIFY expands to a bare return, which does
    // not compile in a function that returns a list.
    TestBed bed(TestBed::Start::WithDatabase, engine);
    if (!bed.isValid())
        qFatal("test bed: %s", qPrintable(bed.problem()));
    fillFleet(bed);
    return figures.read(bed.db());
}

void TestEnginesAgree::sameFigures_data()
{
    QTest::addColumn<Figures>("figures");
    // Turns a function that makes a report definition into a table row. make is captured by value
    // because the row is read after sameFigures_data has returned.
    const auto report = [](const char *name, std::function<ReportDefinition(QSqlDatabase)> make) {
        QTest::newRow(name) << Figures{QString::fromLatin1(name), [make](QSqlDatabase db) {
                                           return PageTexts(make(db));
                                       }};
    };

    // tmpossz is read right after RebuildTotals, which has to run first on the new database.
    // Sorting by four columns fixes the order of the lines, which SQL otherwise leaves open.
    QTest::newRow("cost summary") << Figures{"cost summary", [](QSqlDatabase db) {
        RebuildTotals(db, 2018);
        QStringList lines;
        QSqlQuery query = Database::Query(db, "SELECT jarmu, tipus, blokk, cim, ar FROM tmpossz "
                                              "ORDER BY jarmu, tipus, blokk, cim");
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < 5; ++i)
                values.append(query.isNull(i) ? "NULL" : QString::number(query.value(i).toDouble(), 'g', 17));
            values[3] = query.value(3).toString();
            lines.append(values.join(" | "));
        }
        return lines;
    }};
    // Gives three parts per vehicle: the summary line, the bars at full precision and the rows as
    // exported. The outer query sorts by key so that the vehicles come in the same order on both
    // engines.
    QTest::newRow("consumption") << Figures{"consumption", [](QSqlDatabase db) {
        QStringList lines;
        QSqlQuery vehicles = Database::Query(db, "SELECT jarmu FROM jarmu ORDER BY jarmu");
        while (vehicles.next()) {
            const int vehicle = vehicles.value(0).toInt();
            lines.append(ConsumptionText(VehicleConsumption(db, vehicle)));
            for (const double bar : ConsumptionBars(db, vehicle, From, To))
                lines.append(QString::number(bar, 'g', 17));
            lines += ExportLines(*ConsumptionRows(db, vehicle, From, To));
        }
        return lines;
    }};
    QTest::newRow("warnings") << Figures{"warnings", [](QSqlDatabase db) {
        // A fixed window, in place of one around the current date, keeps the two lists the same on
        // whatever day the test runs.
        const DueWindow window{QDate(2018, 2, 20), QDate(2019, 7, 1), 1000};
        DueListModel mandatory(MandatoryWarningColumns());
        mandatory.setRows(ReadMandatoryWarnings(db, MandatoryWarningSql(), window.until, window));
        DueListModel services(ServiceWarningColumns());
        services.setRows(ReadServiceWarnings(db, window));
        return ExportLines(*DueListDataset(mandatory)) + ExportLines(*DueListDataset(services));
    }};
    QTest::newRow("vehicle list export") << Figures{"vehicle list export", [](QSqlDatabase db) {
                                                        QueryResultModel model;
                                                        // A failed query throws; otherwise the model would
                                                        // stay empty and the engines could agree on nothing.
                                                        if (!model.setQuery(VehicleListSql().join('\n'), db))
                                                            throw DbError::fromSql(model.lastError());
                                                        QueryDataset data(&model);
                                                        return ExportLines(data);
                                                    }};

    report("rpt Osszes", [](QSqlDatabase db) {
        RebuildTotals(db, 2018);
        return TqrOsszes(db, -1).definition();
    });
    report("rpt Fogyaszt", [](QSqlDatabase db) { return TqrFogyaszt(db, -1, From, To).definition(); });
    report("rpt Javit", [](QSqlDatabase db) { return TqrJavit(db, -1, QDate(2017, 1, 1), To).definition(); });
    report("rpt Autopalya", [](QSqlDatabase db) { return TqrAutopalya(db, -1, From, To).definition(); });
    report("rpt Egyeb", [](QSqlDatabase db) { return TqrEgyeb(db, -1, QDate(2016, 1, 1), To).definition(); });
    report("rpt Flottix", [](QSqlDatabase db) { return TqrFlottix(db, -1).definition(); });
    report("rpt Kotelezo", [](QSqlDatabase db) { return TqrKotelezo(db, -1).definition(); });
    report("rpt KotelezoL", [](QSqlDatabase db) { return TqrKotelezoL(db, -1, From, To).definition(); });
    report("rpt KotelezoLejar",
           [](QSqlDatabase db) { return TqrKotelezoLejar(db, QDate(2019, 12, 31)).definition(); });
    report("rpt Szerviz", [](QSqlDatabase db) { return TqrSzerviz(db, -1).definition(); });
    report("rpt SzervizL", [](QSqlDatabase db) { return TqrSzervizL(db, -1, From, To).definition(); });
    report("rpt Utnyilv", [](QSqlDatabase db) { return TqrUtnyilv(db, -1, From, To).definition(); });
    report("rpt Utnyilv2", [](QSqlDatabase db) { return TqrUtnyilv2(db, -1, From, To).definition(); });
    report("rpt Utnyilv3", [](QSqlDatabase db) { return TqrUtnyilv3(db, -1, From, To).definition(); });
    report("rpt Utnyilv official prices",
           [](QSqlDatabase db) { return TqrUtnyilv(db, -1, From, To, FuelPricing::Official).definition(); });
    report("rpt Utnyilv2 official prices",
           [](QSqlDatabase db) { return TqrUtnyilv2(db, -1, From, To, FuelPricing::Official).definition(); });
    report("rpt UtnyilvHavi", [](QSqlDatabase db) { return TqrUtnyilvHavi(db, -1, From, To).definition(); });
}

void TestEnginesAgree::sameFigures()
{
    QFETCH(Figures, figures);
    const QStringList onSQLite = figuresOn(DbEngine::SQLite, figures);
    const QStringList onPostgreSQL = figuresOn(DbEngine::PostgreSQL, figures);
    // Figures from an empty result would agree trivially.
    QVERIFY2(onSQLite.size() > 1, qPrintable(onSQLite.join('\n')));
    // Runs to the end of the longer list and compares a missing line as "(no line)", so with 12
    // lines against 11 the twelfth fails instead of being passed over. The first difference ends
    // the test.
    for (int i = 0; i < qMax(onSQLite.size(), onPostgreSQL.size()); ++i)
        QCOMPARE(onPostgreSQL.value(i, "(no line)"), onSQLite.value(i, "(no line)"));
}


QTEST_MAIN(TestEnginesAgree)
#include "tst_engines_agree.moc"
