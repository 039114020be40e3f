// Registers the pictures compiled into the static `resources` library
// (":/icons/<name>.svg", ":/logos/logoNN.svg", ":/splash.svg", ":/about.svg",
// ":/dialog.svg", ":/flottix.svg"). A static library's resource initialiser is
// not linked in by itself, so every program and test that shows pictures calls
// InitFlottixResources() once, early in main(). Calling it again is harmless:
// Qt registers the same resource data only once.
#pragma once

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares an extern function where it is used, so it has to be
// expanded in the global namespace: this function lives there, and callers in
// any namespace simply call ::InitFlottixResources().
inline void InitFlottixResources()
{
    Q_INIT_RESOURCE(resources);
}
