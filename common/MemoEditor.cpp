#include "MemoEditor.h"
