#pragma once

#include "Ini.h"

#include <QString>

// The program's identity towards the maker's web server.
inline constexpr int MakerProgramNumber = 22;
inline constexpr const char *ProgramVersion = "22.0.0.177";

// The maker's mail address (INI "Web"/"Email").
QString MakerMailAddress();
