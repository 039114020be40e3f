#include "GridUtils.h"
