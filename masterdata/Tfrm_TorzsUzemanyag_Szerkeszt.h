#pragma once

#include "MasterEditDialog.h"

// The fuel edit dialog: a benzin row with its name, unit price and the category of
// the official monthly price list.
class Tfrm_TorzsUzemanyag_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsUzemanyag_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
