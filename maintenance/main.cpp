#include "FlottixResources.h"
#include "Folders.h"
#include "Upd_Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Flottix_Upd"));
    QApplication::setApplicationDisplayName(QStringLiteral("Flottix - adatbázis karbantartás"));
    InitFlottixResources();
    ResolveFolders();

    Tfrm_UpdMain window;
    window.show();
    return app.exec();
}
