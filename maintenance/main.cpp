#include "FlottixResources.h"
#include "Folders.h"
#include "Upd_Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The application title; the window's caption carries the version.
    QApplication::setApplicationName(QStringLiteral("Flottix - adatbázis karbantartás"));
    // The installed menu entry: desktops match the window to its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("example.flottix.FlottixUpd"));
    InitFlottixResources();
    ResolveFolders();

    Tfrm_UpdMain window;
    window.show();
    return app.exec();
}
