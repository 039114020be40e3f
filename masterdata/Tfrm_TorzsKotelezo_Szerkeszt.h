#pragma once

#include "MasterEditDialog.h"

// The mandatory-item edit dialog: a kotelezo row with its name and validity in
// months.
class Tfrm_TorzsKotelezo_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsKotelezo_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
