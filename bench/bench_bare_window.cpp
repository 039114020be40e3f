// Reference for the start-up: a bare Qt Widgets program that shows a main window with
// a menu bar and waits until its event loop is idle. Timed from the process launch
// (BENCH_LAUNCH_US, microseconds since the epoch) like bench_flottix startup.
#include "Idle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const qint64 launched = qEnvironmentVariableIsSet("BENCH_LAUNCH_US")
                                ? qEnvironmentVariable("BENCH_LAUNCH_US").remove(QLatin1Char('.')).toLongLong()
                                : WallClockMicroseconds();
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(640, 400);
    window.show();
    WaitUntilIdle();
    QTextStream(stdout) << "FIGURE startup " << QString::number(double(WallClockMicroseconds() - launched) / 1000, 'f', 1)
                        << '\n';
    return 0;
}
