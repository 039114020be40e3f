#pragma once

#include "MasterEditDialog.h"

// The employee edit dialog: one row of the dolgozo table.
class Tfrm_TorzsDolgozo_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsDolgozo_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
