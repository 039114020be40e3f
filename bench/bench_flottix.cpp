// The program side of the benchmark: each mode runs one thing as Flottix does it, on
// the generated fleet, and prints its time. scripts/bench.sh runs each mode in a
// process of its own (so each gets its own peak memory) next to the reference
// programs and commands.
//
//   bench_flottix generate CACHE_ROOT [VEHICLES]
//                                          the database folder of the fleet of 1,000
//                                          or VEHICLES vehicles (generated once)
//   bench_flottix move FOLDER              the fleet of FOLDER moved to the database
//                                          of the Flottix.ini (an empty PostgreSQL one)
//   bench_flottix startup                  launch to the main window and vehicle list idle
//   bench_flottix list|card|totals SCRIPT  open the vehicle list, the heavy card, the totals tab
//   bench_flottix warnings SCRIPT          the expiry warnings as they open at start
//   bench_flottix overview SCRIPT          the fleet overview read again and shown
//   bench_flottix search                   the vehicle list's search: the last vehicle's
//                                          registration typed letter by letter
//   bench_flottix rebuild SCRIPT           the whole-fleet totals rebuild
//   bench_flottix report PDF TEXTS         the refuelling report of 2024 written as PDF
//   bench_flottix triplog PDF TEXTS        the trip-log report of December 2024 as PDF
//   bench_flottix csv|xlsx FILE            every refuelling exported from the SQL console
//
// Every mode but generate and move works on the database of the Flottix.ini beside the
// program, as Flottix does: the SQLite fleet, or its copy on a PostgreSQL server.
// SCRIPT receives the statements the measured step ran, for the sqlite3 shell to run
// the same; on PostgreSQL the server's own time for them is printed instead, as the
// figure "<name>-server" (ServerStatementTime). Output lines "FIGURE name
// milliseconds" and "INFO text" are read by the script.
#include "core/Database.h"
#include "jobs/DatabaseTransfer.h"
#include "core/DbError.h"
#include "DbSettings.h"
#include "DelimitedExport.h"
#include "ErrorSink.h"
#include "ExcelExport.h"
#include "FleetGenerator.h"
#include "FlottixApplication.h"
#include "FlottixResources.h"
#include "Folders.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "Idle.h"
#include "core/JobProgress.h"
#include "QueryDataset.h"
#include "core/QueryResultModel.h"
#include "ReportLayout.h"
#include "ReportRenderer.h"
#include "ServerStatementTime.h"
#include "core/SqlDialect.h"
#include "StatementTrace.h"
#include "Tfrm_Main.h"
#include "card/CardTabs.h"
#include "card/Tfrm_Jarmu.h"
#include "list/Tfrm_JarmuValaszt.h"
#include "overview/FleetOverview.h"
#include "overview/Tfrm_Attekintes.h"
#include "rpt_Fogyaszt.h"
#include "rpt_Utnyilv.h"
#include "totals/TotalsLogic.h"
#include "warnings/DueListModel.h"
#include "warnings/Tfrm_Figyelmeztet.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Runs of the short measurements; the best one is reported, the first one records
// the statements.
constexpr int Runs = 3;
// The year of the report and of the whole-fleet rebuild: the last one generated.
constexpr int MeasuredYear = 2024;

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

void Figure(const QString &name, double ms)
{
    Out() << "FIGURE " << name << ' ' << QString::number(ms, 'f', 1) << '\n';
    Out().flush();
}

void Info(const QString &text)
{
    Out() << "INFO " << text << '\n';
    Out().flush();
}

// The process's peak resident memory so far, in MB.
long PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double Elapsed(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool OnServer(QSqlDatabase db)
{
    return SqlDialect::EngineOf(db) == DbEngine::PostgreSQL;
}

// Runs step Runs times and reports the best time. On SQLite the first run's
// statements go to script for the shell; on PostgreSQL the server's time of each run
// is taken and its best reported as "<name>-server".
void Measure(const QString &name, QSqlDatabase db, const QString &script, const std::function<void()> &before,
             const std::function<void()> &step, const std::function<void()> &after)
{
    double best = -1;
    double bestServer = -1;
    for (int run = 0; run < Runs; ++run) {
        before();
        std::unique_ptr<StatementTrace> trace;
        std::unique_ptr<ServerStatementTime> server;
        if (OnServer(db))
            server = std::make_unique<ServerStatementTime>(db);
        else if (run == 0)
            trace = std::make_unique<StatementTrace>(db);
        QElapsedTimer timer;
        timer.start();
        step();
        const double ms = Elapsed(timer);
        if (trace) {
            trace->stop();
            const int collated = trace->writeShellScript(script);
            Info(QStringLiteral("%1: %2 statements, %3 of them name HU_NOCASE")
                     .arg(name).arg(trace->statements().size()).arg(collated));
        }
        if (server) {
            const double serverMs = server->milliseconds();
            if (run == 0)
                Info(QStringLiteral("%1: %2 statements on the server").arg(name).arg(server->statements()));
            if (bestServer < 0 || serverMs < bestServer)
                bestServer = serverMs;
        }
        after();
        if (best < 0 || ms < best)
            best = ms;
    }
    Figure(name, best);
    if (bestServer >= 0)
        Figure(name + QStringLiteral("-server"), bestServer);
}

// Flottix's own start: the same steps as its entry point, on the database folder of
// the Flottix.ini beside this program. An error that reaches the program-wide handler
// ends the benchmark instead of waiting for a message box.
std::unique_ptr<Tfrm_Main> StartMain()
{
    InitFlottixResources();
    ResolveFolders();
    InstallFocusColouring();
    auto main = std::make_unique<Tfrm_Main>();
    if (main->startFailed())
        return nullptr;
    SetAppErrorHandler([](const QString &message) {
        QTextStream(stderr) << "Error: " << message << '\n';
        std::exit(2);
    });
    main->showMain();
    return main;
}

std::unique_ptr<Tfrm_JarmuValaszt> ShowVehicleList(QWidget *parent)
{
    auto list = std::make_unique<Tfrm_JarmuValaszt>(parent);
    list->openList();
    list->show();
    return list;
}

int Startup()
{
    // Timed from the process launch when the script tells it, else from here.
    const qint64 launched = qEnvironmentVariableIsSet("BENCH_LAUNCH_US")
                                ? qEnvironmentVariable("BENCH_LAUNCH_US").remove(QLatin1Char('.')).toLongLong()
                                : WallClockMicroseconds();
    const qint64 entered = WallClockMicroseconds();
    const auto main = StartMain();
    if (!main)
        return 1;
    const qint64 shown = WallClockMicroseconds();
    WaitUntilIdle();
    const qint64 mainIdle = WallClockMicroseconds();
    const auto list = ShowVehicleList(main.get());
    WaitUntilIdle();
    const auto since = [launched](qint64 when) { return QString::number(double(when - launched) / 1000, 'f', 1); };
    Info(QStringLiteral("startup: application object ready after %1 ms, main window built and shown %2 ms, idle %3 ms")
             .arg(since(entered), since(shown), since(mainIdle)));
    Figure(QStringLiteral("startup"), double(WallClockMicroseconds() - launched) / 1000);
    return 0;
}

// A window's first opening, step by step: built, filled by fill (what names it),
// shown and idle.
template<typename Window>
void FirstOpening(const QString &name, const QString &what, QWidget *parent, void (Window::*fill)())
{
    QElapsedTimer timer;
    timer.start();
    Window window(parent);
    const double built = Elapsed(timer);
    (window.*fill)();
    const double filled = Elapsed(timer);
    window.show();
    WaitUntilIdle();
    Info(QStringLiteral("%1: window built %2 ms, %3 %4 ms, shown and idle %5 ms (first run)")
             .arg(name)
             .arg(built, 0, 'f', 1)
             .arg(what)
             .arg(filled - built, 0, 'f', 1)
             .arg(Elapsed(timer) - filled, 0, 'f', 1));
}

int VehicleList(const QString &script)
{
    const auto main = StartMain();
    if (!main)
        return 1;
    WaitUntilIdle();
    // Where the time goes: the list query alone, then the window around it.
    FirstOpening<Tfrm_JarmuValaszt>(QStringLiteral("list"), QStringLiteral("list query"), main.get(),
                                    &Tfrm_JarmuValaszt::openList);
    WaitUntilIdle();
    std::unique_ptr<Tfrm_JarmuValaszt> list;
    Measure(QStringLiteral("list"), Database::Default(), script, [] {},
            [&] {
                list = ShowVehicleList(main.get());
                WaitUntilIdle();
            },
            [&] {
                list.reset();
                WaitUntilIdle();
            });
    return 0;
}

// The vehicle list open, the registration of its last row (the first row of the list
// whose registration starts with it is the last one when the fleet holds no
// duplicates) typed into the search box letter by letter: the slowest letter, each
// timed until the window is idle.
int Search()
{
    const auto main = StartMain();
    if (!main)
        return 1;
    WaitUntilIdle();
    const auto list = ShowVehicleList(main.get());
    WaitUntilIdle();
    QSqlQueryModel *model = list->model();
    const QString target = model->index(model->rowCount() - 1, 0).data().toString();
    const QVariant targetVehicle = model->record(model->rowCount() - 1).value(QStringLiteral("jarmu"));
    QLineEdit *box = list->searchBox();
    double best = -1;
    for (int run = 0; run < Runs; ++run) {
        box->clear();
        WaitUntilIdle();
        double slowest = 0;
        for (int typed = 1; typed <= target.size(); ++typed) {
            QElapsedTimer timer;
            timer.start();
            box->setText(target.left(typed));
            WaitUntilIdle();
            slowest = qMax(slowest, Elapsed(timer));
        }
        if (best < 0 || slowest < best)
            best = slowest;
    }
    const int row = list->currentRow();
    if (model->record(row).value(QStringLiteral("jarmu")) != targetVehicle) {
        Info(QStringLiteral("search: \"%1\" did not reach the last row").arg(target));
        return 1;
    }
    Info(QStringLiteral("search: \"%1\" typed into the list of %2 vehicles; row %3 found")
             .arg(target)
             .arg(model->rowCount())
             .arg(row + 1));
    Figure(QStringLiteral("search"), best);
    return 0;
}

// The expiry warnings as the start opens them when something is due: read for today
// plus a month, shown and idle.
int Warnings(const QString &script)
{
    const auto main = StartMain();
    if (!main)
        return 1;
    WaitUntilIdle();
    // Where the time goes: the window, the lists read, then shown.
    FirstOpening<Tfrm_Figyelmeztet>(QStringLiteral("warnings"), QStringLiteral("lists read"), main.get(),
                                    &Tfrm_Figyelmeztet::refresh);
    WaitUntilIdle();
    std::unique_ptr<Tfrm_Figyelmeztet> warnings;
    int rows = 0;
    Measure(
        QStringLiteral("warnings"), Database::Default(), script, [] {},
        [&] {
            warnings = std::make_unique<Tfrm_Figyelmeztet>(main.get());
            warnings->refresh();
            warnings->show();
            WaitUntilIdle();
        },
        [&] {
            rows = warnings->mandatoryModel()->rowCount() + warnings->serviceModel()->rowCount();
            warnings.reset();
            WaitUntilIdle();
        });
    Info(QStringLiteral("warnings: %1 rows listed").arg(rows));
    return 0;
}

// The fleet overview of the work area read again, as after a card's save: computed,
// its lists and chart filled, shown and idle.
int Overview(const QString &script)
{
    const auto main = StartMain();
    if (!main)
        return 1;
    WaitUntilIdle();
    auto *overview = main->findChild<Tfrm_Attekintes *>();
    if (!overview || overview->overview().vehicles.isEmpty()) {
        Info(QStringLiteral("overview: not shown (turned off in the INI?)"));
        return 1;
    }
    // Where the time goes: the overview computed alone, the rest is the window's.
    const QDate today = QDate::currentDate();
    double computed = -1;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        BuildFleetOverview(Database::Default(), today, DefaultDueWindow(today), ReadFlagSettings());
        computed = computed < 0 ? Elapsed(timer) : std::min(computed, Elapsed(timer));
    }
    Measure(
        QStringLiteral("overview"), Database::Default(), script, [] {},
        [&] {
            overview->refresh();
            WaitUntilIdle();
        },
        [] {});
    const FleetOverview &shown = overview->overview();
    Info(QStringLiteral("overview: computed in %1 ms (best of %2); %3 vehicles, %4 due items, %5 flags")
             .arg(computed, 0, 'f', 1)
             .arg(Runs)
             .arg(shown.vehicles.size())
             .arg(shown.due.size())
             .arg(shown.flags.size()));
    return 0;
}

void CloseCards(Tfrm_Main &main)
{
    main.mdiArea()->closeAllSubWindows();
    WaitUntilIdle();
}

int Card(const QString &script)
{
    const auto main = StartMain();
    if (!main)
        return 1;
    WaitUntilIdle();
    Measure(QStringLiteral("card"), Database::Default(), script, [] {},
            [&] {
                main->OpenVehicleCard(FleetGenerator::HeavyVehicle);
                WaitUntilIdle();
            },
            [&] { CloseCards(*main); });
    return 0;
}

int Totals(const QString &script)
{
    const auto main = StartMain();
    if (!main)
        return 1;
    main->OpenVehicleCard(FleetGenerator::HeavyVehicle);
    WaitUntilIdle();
    const QList<QMdiSubWindow *> cards = main->mdiArea()->subWindowList();
    auto *card = cards.isEmpty() ? nullptr : qobject_cast<Tfrm_Jarmu *>(cards.first()->widget());
    if (!card) {
        Info(QStringLiteral("totals: the card did not open"));
        return 1;
    }
    Measure(QStringLiteral("totals"), Database::Default(), script,
            [&] {
                card->tabs()->setCurrentIndex(0);
                WaitUntilIdle();
            },
            [&] {
                card->tabs()->setCurrentIndex(SummaryTab);
                WaitUntilIdle();
            },
            [] {});
    return 0;
}

QString IniBesideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Flottix.ini");
}

// The database of the Flottix.ini beside the program.
DbLocation FleetLocation()
{
    return ReadDbLocationFrom(IniBesideProgram());
}

// The fleet's database, the program's folder and INI file set as the program sets them.
QSqlDatabase OpenFleet()
{
    G().ProgramFolder = QCoreApplication::applicationDirPath();
    G().IniFileName = IniBesideProgram();
    return Database::Open(FleetLocation());
}

int Rebuild(const QString &script)
{
    QSqlDatabase db = OpenFleet();
    Measure(QStringLiteral("rebuild"), db, script, [] {}, [&] { RebuildTotals(db, MeasuredYear); }, [] {});
    return 0;
}

// The report's text lines page by page, a form feed line after each page, for the
// reference program that writes the same lines.
void WriteTexts(const ReportDefinition &report, QSqlDatabase db, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw AppError(QStringLiteral("Cannot write ") + fileName);
    QTextStream out(&file);
    LayoutReportPages(report, db, [&out](ReportPage &&page) {
        for (QString text : page.texts())
            out << text.replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
        out << "\f\n";
    });
}

// A report printed at once: laid out page by page while its rows are read, each
// page drawn as it is done (into a PDF here, onto the printer in the program).
int Report(const QString &name, QSqlDatabase db, const ReportDefinition &report, const QString &pdf,
           const QString &texts)
{
    QElapsedTimer timer;
    timer.start();
    const int rows = CountReportRows(report, db);
    const double counted = Elapsed(timer);
    SaveReportPdf(report, db, pdf);
    const double written = Elapsed(timer);
    Info(QStringLiteral("%1: %2 rows counted in %3 ms (for the progress bar), laid out and written as PDF "
                        "in %4 ms")
             .arg(name)
             .arg(rows)
             .arg(counted, 0, 'f', 0)
             .arg(written - counted, 0, 'f', 0));
    Figure(name, written);
    WriteTexts(report, db, texts);
    return 0;
}

// The refuelling report of the whole fleet for the measured year.
int RefuellingReport(const QString &pdf, const QString &texts)
{
    QSqlDatabase db = OpenFleet();
    const TqrFogyaszt report(db, -1, QDate(MeasuredYear, 1, 1), QDate(MeasuredYear, 12, 31));
    return Report(QStringLiteral("report"), db, report.definition(), pdf, texts);
}

// The trip log of the whole fleet for the last month of the measured year.
int TripLogReport(const QString &pdf, const QString &texts)
{
    QSqlDatabase db = OpenFleet();
    const TqrUtnyilv report(db, -1, QDate(MeasuredYear, 12, 1), QDate(MeasuredYear, 12, 31));
    return Report(QStringLiteral("triplog"), db, report.definition(), pdf, texts);
}

// Every refuelling, as the SQL console exports the result of "SELECT * FROM fogyaszt
// ORDER BY fogyaszt": the only window that holds a million rows (a card's lists hold
// one vehicle's rows).
int Export(const QString &fileName, bool excel)
{
    QSqlDatabase db = OpenFleet();
    QElapsedTimer timer;
    timer.start();
    QueryResultModel result;
    if (!result.setQuery(QStringLiteral("SELECT * FROM fogyaszt ORDER BY fogyaszt"), db))
        throw DbError::fromSql(result.lastError());
    const double read = Elapsed(timer);
    const long readPeak = PeakMb();
    QueryDataset data(&result);
    int records = 0;
    if (excel) {
        ExcelExport(data, {}).write(fileName);
        records = data.recordCount();
    } else {
        records = DelimitedExport(data, DelimitedOptions()).writeFile(fileName).records;
    }
    const QString name = excel ? QStringLiteral("xlsx") : QStringLiteral("csv");
    Info(QStringLiteral("%1: %2 records; result read in %3 ms (peak %4 MB there)")
             .arg(name)
             .arg(records)
             .arg(read, 0, 'f', 0)
             .arg(readPeak));
    Figure(name, Elapsed(timer));
    return 0;
}

int Generate(const QString &cacheRoot, int vehicles)
{
    const QString folder = FleetGenerator::EnsureFleet(cacheRoot, vehicles, Out());
    Out() << "FLEET " << folder << '\n';
    return 0;
}

// The moving job's progress as lines on the output.
class PrintedProgress : public JobProgress
{
public:
    void start(int) override {}
    void advance(int) override {}
    void status(const QString &text) override
    {
        if (text != m_last)
            Out() << "  " << text << '\n';
        m_last = text;
        Out().flush();
    }
    void error(const QString &text) override { Out() << "  error: " << text << '\n'; }
    void info(const QString &text) override { Out() << "  " << text << '\n'; }

private:
    QString m_last;
};

// The fleet copied as Flottix_Upd moves a database, then the server's statistics
// gathered, as its maintenance does after a load.
int Move(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    PrintedProgress progress;
    const QList<TransferredTable> tables = TransferDatabase(DbLocation::SQLiteFolder(folder), FleetLocation(),
                                                            progress);
    for (const TransferredTable &table : tables) {
        if (!table.equal())
            throw AppError(table.table + QStringLiteral(": the copy differs"));
    }
    Database::Exec(OpenFleet(), QStringLiteral("ANALYZE"));
    Out() << "  moved and analysed in " << timer.elapsed() << " ms\n";
    return 0;
}

int Usage()
{
    QTextStream(stderr)
        << "usage: bench_flottix "
           "generate|move|startup|list|card|totals|warnings|overview|search|rebuild|report|triplog|csv|"
           "xlsx ...\n";
    return 64;
}

}  // namespace

int main(int argc, char *argv[])
{
    FlottixApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    const auto arg = [&args](int i) { return args.value(i); };
    try {
        if (mode == QLatin1String("generate") && args.size() == 3)
            return Generate(arg(2), FleetGenerator::Vehicles);
        if (mode == QLatin1String("generate") && args.size() == 4 && arg(3).toInt() > 0)
            return Generate(arg(2), arg(3).toInt());
        if (mode == QLatin1String("move") && args.size() == 3)
            return Move(arg(2));
        if (mode == QLatin1String("startup") && args.size() == 2)
            return Startup();
        if (mode == QLatin1String("list") && args.size() == 3)
            return VehicleList(arg(2));
        if (mode == QLatin1String("card") && args.size() == 3)
            return Card(arg(2));
        if (mode == QLatin1String("totals") && args.size() == 3)
            return Totals(arg(2));
        if (mode == QLatin1String("rebuild") && args.size() == 3)
            return Rebuild(arg(2));
        if (mode == QLatin1String("warnings") && args.size() == 3)
            return Warnings(arg(2));
        if (mode == QLatin1String("overview") && args.size() == 3)
            return Overview(arg(2));
        if (mode == QLatin1String("search") && args.size() == 2)
            return Search();
        if (mode == QLatin1String("report") && args.size() == 4)
            return RefuellingReport(arg(2), arg(3));
        if (mode == QLatin1String("triplog") && args.size() == 4)
            return TripLogReport(arg(2), arg(3));
        if ((mode == QLatin1String("csv") || mode == QLatin1String("xlsx")) && args.size() == 3)
            return Export(arg(2), mode == QLatin1String("xlsx"));
    } catch (const AppError &error) {
        QTextStream(stderr) << "Error: " << error.message() << '\n';
        return 1;
    }
    return Usage();
}
