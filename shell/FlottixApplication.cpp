#include "FlottixApplication.h"

#include "ErrorSink.h"

#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QWheelEvent>

FlottixApplication::FlottixApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // No display name: under X11 Qt would append it to every window's caption.
    setApplicationName(QStringLiteral("Flottix"));
    // The installed menu entry: desktops match the windows to its name and icon.
    setDesktopFileName(QStringLiteral("example.flottix.Flottix"));
    // Qt's own dialogs and buttons (file and folder pickers, print dialogs) speak
    // Hungarian like the rest of the program.
    if (m_qtTranslator.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qt"),
                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTranslator);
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
