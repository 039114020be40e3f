#pragma once

// The common unit: everything every window of both programs may use.
#include "AppError.h"
#include "Conversions.h"
#include "Dates.h"
#include "Download.h"
#include "Folders.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "GridUtils.h"
#include "Ini.h"
#include "InputMasked.h"
#include "Messages.h"
#include "Placement.h"
#include "SqlText.h"
#include "TextUtils.h"
#include "Tfrm_Memo.h"
