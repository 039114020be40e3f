#pragma once

#include "MasterEditDialog.h"

// The edit dialog of one consumption norm: the fuel category, the engine size it
// holds up to (blank: every size above the category's other bounds), the norm.
class Tfrm_TorzsNavNorma_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsNavNorma_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
