#pragma once

#include "MasterEditDialog.h"

// The edit dialog of one month's official fuel prices (navar). A month outside 1–12
// and a month already stored are refused by name before anything is written.
class Tfrm_TorzsNavAr_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsNavAr_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);

    void accept() override;
};
