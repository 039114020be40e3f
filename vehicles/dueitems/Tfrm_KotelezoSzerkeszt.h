#pragma once

#include "dueitems/DueItemDialog.h"

// The item dialog of a vehicle's current mandatory item (jarmu_kotelezo row).
class Tfrm_KotelezoSzerkeszt : public DueItemDialog
{
    Q_OBJECT
public:
    Tfrm_KotelezoSzerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
