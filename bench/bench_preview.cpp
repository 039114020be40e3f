// The preview of the refuelling report of 2024 on the benchmark fleet, as the main
// menu's "Tankolások" opens it: the rows counted, laid out while they are read, the
// preview shown and its first page drawn. Prints "FIGURE preview milliseconds" (from
// the command to the first page on the screen) and the memory held while the preview
// is open and after it closed. scripts/bench.sh runs it in a process of its own for
// its peak memory.
#include "Database.h"
#include "DbSettings.h"
#include "FlottixApplication.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "rpt_Fogyaszt.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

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
    timer.start();
    double shown = 0;
    int pages = 0;
    long open = 0;
    {
        const TqrFogyaszt report(db, -1, QDate(2024, 1, 1), QDate(2024, 12, 31));
        const LaidOutReport laidOut = LayoutForPreview(report.definition(), db);
        const double laid = double(timer.nsecsElapsed()) / 1e6;
        ReportPreview preview(laidOut);
        preview.show();
        // The first page as the screen gets it.
        preview.findChild<QWidget *>(QStringLiteral("sheet"))->grab();
        shown = double(timer.nsecsElapsed()) / 1e6;
        pages = int(laidOut.pages.size());
        open = ResidentMb();
        out << "INFO preview: " << pages << " pages laid out in " << qRound(laid)
            << " ms, first page drawn at " << qRound(shown) << " ms, " << open << " MB resident while open\n";
    }
    GiveMemoryBack();
    out << "INFO preview closed: " << ResidentMb() << " MB resident (" << open << " MB while open)\n";
    out << "FIGURE preview " << QString::number(shown, 'f', 1) << '\n';
    return 0;
}
