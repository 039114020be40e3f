#include "Download.h"
