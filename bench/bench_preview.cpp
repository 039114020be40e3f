// The preview of the refuelling report of 2024 on the benchmark fleet, as the main
// menu's "Tankolások" opens it (RunReport). Prints "FIGURE preview milliseconds", from
// the command to the first page on the screen, the time until the last page is laid
// out, and the memory held with all pages and after the preview closed. scripts/bench.sh runs it in a process
// of its own for its peak memory.
#include "core/Database.h"
#include "DbSettings.h"
#include "FlottixApplication.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "rpt_Fogyaszt.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

namespace {

// The resident memory of the process now, in MB.
long ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    FlottixApplication app(argc, argv);
    InitFlottixResources();
    // The database of the Flottix.ini beside the program, as Flottix finds it.
    G().ProgramFolder = QCoreApplication::applicationDirPath();
    G().IniFileName = G().ProgramFolder + QStringLiteral("/Flottix.ini");
    QSqlDatabase db = Database::Open(ReadDbLocationFrom(G().IniFileName));
    QTextStream out(stdout);

    QElapsedTimer timer;
    const auto now = [&timer] { return double(timer.nsecsElapsed()) / 1e6; };
    double firstPage = -1;
    double complete = -1;
    int pages = 0;
    long open = 0;
    // Watches the preview as a user would: its first page on the screen, then the
    // last page laid out; then closes it.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        if (firstPage < 0) {
            preview->findChild<QWidget *>(QStringLiteral("sheet"))->grab();
            firstPage = now();
        }
        if (preview->isComplete()) {
            complete = now();
            pages = preview->report().pageCount();
            open = ResidentMb();
            watch.stop();
            preview->close();
        }
    });
    watch.start();
    timer.start();
    {
        const TqrFogyaszt report(db, -1, QDate(2024, 1, 1), QDate(2024, 12, 31));
        RunReport(report.definition(), db, false);
    }
    out << "INFO preview: first page on the screen at " << qRound(firstPage) << " ms, " << pages
        << " pages laid out at " << qRound(complete) << " ms, " << open << " MB resident with all pages\n";
    out << "INFO preview closed: " << ResidentMb() << " MB resident\n";
    out << "FIGURE preview " << QString::number(firstPage, 'f', 1) << '\n';
    return 0;
}
