#include "FlottixApplication.h"

#include "ErrorSink.h"

#include <QKeyEvent>
#include <QWheelEvent>

FlottixApplication::FlottixApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Flottix"));
    setApplicationDisplayName(QStringLiteral("Flottix"));
}

int FlottixApplication::WheelKey(int angleDeltaY)
{
    return angleDeltaY > 0 ? Qt::Key_Up : Qt::Key_Down;
}

bool FlottixApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (event->type() == QEvent::Wheel && receiver->isWidgetType()) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            QKeyEvent key(QEvent::KeyPress, WheelKey(wheel->angleDelta().y()), Qt::NoModifier);
            QApplication::notify(receiver, &key);
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportAppError(error);
    } catch (...) {
        ReportAppErrorText(QStringLiteral("Ismeretlen hiba"));
    }
    return false;
}
