#include "FormBehaviour.h"
