#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"

namespace {

EditDialogSpec Spec()
{
    EditDialogSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsUzemanyag_Szerkeszt");
    spec.caption = QStringLiteral("Üzemanyag szerkesztés");
    spec.fields = {{QStringLiteral("benzin_nev"), QStringLiteral("üzemanyag")},
                   {QStringLiteral("ear"), QStringLiteral("ár")}};
    return spec;
}

}  // namespace

Tfrm_TorzsUzemanyag_Szerkeszt::Tfrm_TorzsUzemanyag_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Spec(), table, row, parent)
{
}
