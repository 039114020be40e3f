#include "Tfrm_TorzsGkTipus_Szerkeszt.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsGkTipus_Szerkeszt");
    def.caption = QStringLiteral("Jármű típus");
    def.fields = {{QStringLiteral("jarmutip_nev"), QStringLiteral("Jármű típus")}};
    // Saving errors are not this dialog's to explain: they go to the error handler.
    def.saveErrors = EditDialogDef::SaveErrors::Report;
    return def;
}

}  // namespace

Tfrm_TorzsGkTipus_Szerkeszt::Tfrm_TorzsGkTipus_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
