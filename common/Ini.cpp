#include "Ini.h"
