/*
 * Describes the form for a benzin row, its name and unit price, and hands it to MasterEditDialog
 * together with the table and row to edit.
 */
#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsUzemanyag_Szerkeszt");
    def.caption = QStringLiteral("Üzemanyag szerkesztés");
    def.fields = {{QStringLiteral("benzin_nev"), QStringLiteral("üzemanyag")},
                   {QStringLiteral("ear"), QStringLiteral("ár")}};
    return def;
}

}  // namespace

Tfrm_TorzsUzemanyag_Szerkeszt::Tfrm_TorzsUzemanyag_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
