#pragma once

#include "costs/CostDialog.h"

// The motorway-fee editor (table autopalya).
class Tfrm_AutopalyaSzerkeszt : public CostDialog
{
    Q_OBJECT
public:
    Tfrm_AutopalyaSzerkeszt(DbTable *table, int row, QWidget *parent = nullptr);
};
