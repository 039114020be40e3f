/*
 * Describes the two-field form for a kotelezo row and leaves loading, editing and saving to
 * MasterEditDialog, which gets the definition and the row from the constructor.
 */
#include "Tfrm_TorzsKotelezo_Szerkeszt.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsKotelezo_Szerkeszt");
    def.caption = QStringLiteral("Kötelező tétel");
    def.fields = {{QStringLiteral("kotelezo_nev"), QStringLiteral("Kötelező tétel")},
                   {QStringLiteral("honap"), QStringLiteral("Hónap")}};
    def.picture = true;
    return def;
}

}  // namespace

Tfrm_TorzsKotelezo_Szerkeszt::Tfrm_TorzsKotelezo_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
