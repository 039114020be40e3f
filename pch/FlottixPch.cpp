// The translation unit of the flottix_pch target: CMake compiles FlottixPch.h into the
// precompiled header of this target, which the libraries and programs then reuse.
#include "FlottixPch.h"
