#pragma once

#include "dueitems/DueItemDialog.h"

// The completion dialog of a service operation: edits a jarmu_muvelet_datum row; OK
// stores it and copies it into the vehicle's current row for the operation (current).
class Tfrm_MuveletTeljesul : public DueItemDialog
{
    Q_OBJECT
public:
    Tfrm_MuveletTeljesul(DbTable *history, int row, DbTable *current, QWidget *parent = nullptr);
};
