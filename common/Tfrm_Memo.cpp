#include "Tfrm_Memo.h"
