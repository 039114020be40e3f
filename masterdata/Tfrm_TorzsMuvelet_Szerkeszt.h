#pragma once

#include "MasterEditDialog.h"

// The service-operation edit dialog: a muvelet row with its name and the distance
// (km) and time (months) after which the operation falls due again.
class Tfrm_TorzsMuvelet_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsMuvelet_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
