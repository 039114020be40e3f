#include "InputMasked.h"
