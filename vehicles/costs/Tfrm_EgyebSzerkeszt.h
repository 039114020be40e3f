#pragma once

#include "costs/CostDialog.h"

// The other-cost editor (table egyeb).
class Tfrm_EgyebSzerkeszt : public CostDialog
{
    Q_OBJECT
public:
    Tfrm_EgyebSzerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
