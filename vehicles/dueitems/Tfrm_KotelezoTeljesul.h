#pragma once

#include "dueitems/DueItemDialog.h"

// The completion dialog of a mandatory item: edits a jarmu_kotelezo_datum row; OK
// stores it and copies it into the vehicle's current row for the item (current).
class Tfrm_KotelezoTeljesul : public DueItemDialog
{
    Q_OBJECT
public:
    Tfrm_KotelezoTeljesul(DbTable *history, int row, DbTable *current, QWidget *parent = nullptr);
};
