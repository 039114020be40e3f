/*
 * Supplies the field definition of the fuel dialog and leaves showing, checking and saving to the
 * base class.
 */
#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"

#include "OfficialPrices.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsUzemanyag_Szerkeszt");
    def.caption = QStringLiteral("Üzemanyag szerkesztés");
    // The category takes its values from a list of choices; the empty third value means that no
    // section title precedes it.
    def.fields = {
        {QStringLiteral("benzin_nev"), QStringLiteral("üzemanyag")},
        {QStringLiteral("ear"), QStringLiteral("ár")},
        {QStringLiteral("kategoria"), QStringLiteral("NAV kategória"), QString(), FuelCategoryChoices()}};
    return def;
}

}  // namespace

Tfrm_TorzsUzemanyag_Szerkeszt::Tfrm_TorzsUzemanyag_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
