#include "FlottixApplication.h"
#include "FlottixResources.h"
#include "Folders.h"
#include "FormBehaviour.h"
#include "Tfrm_Main.h"

int main(int argc, char *argv[])
{
    FlottixApplication app(argc, argv);
    InitFlottixResources();
    ResolveFolders();
    InstallFocusColouring();

    Tfrm_Main main;
    // A failed start (no database, refused login) ends here without writing the
    // configuration.
    if (main.startFailed())
        return 1;
    main.showMain();
    return app.exec();
}
