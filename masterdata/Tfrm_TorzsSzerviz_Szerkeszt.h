#pragma once

#include "MasterEditDialog.h"

// The workshop edit dialog: a szerviz row with name, telephones and address.
class Tfrm_TorzsSzerviz_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsSzerviz_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
