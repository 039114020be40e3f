#include "DbTable.h"
