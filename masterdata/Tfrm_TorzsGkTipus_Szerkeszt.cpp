#include "Tfrm_TorzsGkTipus_Szerkeszt.h"

namespace {

EditDialogSpec Spec()
{
    EditDialogSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsGkTipus_Szerkeszt");
    spec.caption = QStringLiteral("Jármű típus");
    spec.fields = {{QStringLiteral("jarmutip_nev"), QStringLiteral("Jármű típus")}};
    // Saving errors are not this dialog's to explain: they go to the error handler.
    spec.saveErrors = EditDialogSpec::SaveErrors::Report;
    return spec;
}

}  // namespace

Tfrm_TorzsGkTipus_Szerkeszt::Tfrm_TorzsGkTipus_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Spec(), table, row, parent)
{
}
