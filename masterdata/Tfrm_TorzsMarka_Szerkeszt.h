#pragma once

#include "MasterEditDialog.h"

class LogoPicker;

// The brand edit dialog: a marka row's name and its logo (kep, a number of the
// brand-logo set), chosen in the logo picker.
class Tfrm_TorzsMarka_Szerkeszt : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsMarka_Szerkeszt(DbTable *table, int row, QWidget *parent = nullptr);

    LogoPicker *logoPicker() const { return m_picker; }

protected:
    void writeExtraFields() override;

private:
    LogoPicker *m_picker;
};
