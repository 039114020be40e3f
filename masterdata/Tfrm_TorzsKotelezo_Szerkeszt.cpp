#include "Tfrm_TorzsKotelezo_Szerkeszt.h"

namespace {

EditDialogSpec Spec()
{
    EditDialogSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsKotelezo_Szerkeszt");
    spec.caption = QStringLiteral("Kötelező tétel");
    spec.fields = {{QStringLiteral("kotelezo_nev"), QStringLiteral("Kötelező tétel")},
                   {QStringLiteral("honap"), QStringLiteral("Hónap")}};
    spec.picture = true;
    return spec;
}

}  // namespace

Tfrm_TorzsKotelezo_Szerkeszt::Tfrm_TorzsKotelezo_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Spec(), table, row, parent)
{
}
