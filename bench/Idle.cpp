#include "Idle.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

void WaitUntilIdle()
{
    QEventLoop loop;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // The dispatcher announces that it is about to block only when no event is
    // pending any more; the zero-time timer makes sure the loop runs at least once.
    const QMetaObject::Connection idle =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &loop, [] {});
    loop.exec();
    QObject::disconnect(idle);
}

qint64 WallClockMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
