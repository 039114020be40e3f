#pragma once

#include "MasterEditDialog.h"

// The vehicle-type edit dialog: the name of a jarmutip row. Unlike the other
// dialogs it leaves saving errors to the program-wide error handler.
class Tfrm_TorzsGkTipus_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsGkTipus_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
