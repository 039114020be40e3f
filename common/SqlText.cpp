#include "SqlText.h"
