#pragma once

#include "costs/CostDialog.h"

// The repair editor (table javit).
class Tfrm_JavitSzerkeszt : public CostDialog
{
    Q_OBJECT
public:
    Tfrm_JavitSzerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
