#pragma once

#include "MasterEditDialog.h"

// The fuel edit dialog: a benzin row with its name and unit price.
class Tfrm_TorzsUzemanyag_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsUzemanyag_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
