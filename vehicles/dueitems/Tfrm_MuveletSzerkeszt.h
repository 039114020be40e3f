#pragma once

#include "dueitems/DueItemDialog.h"

// The item dialog of a vehicle's current service operation (jarmu_muvelet row).
class Tfrm_MuveletSzerkeszt : public DueItemDialog
{
    Q_OBJECT
public:
    Tfrm_MuveletSzerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
