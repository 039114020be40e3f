/*
 * Supplies the field definition of the consumption-norm dialog and leaves showing, checking and
 * saving to the base class.
 */
#include "Tfrm_TorzsNavNorma_Szerkeszt.h"

#include "OfficialPrices.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsNavNorma_Szerkeszt");
    def.caption = QStringLiteral("NAV fogyasztási norma");
    // The third value of a field is a section title, left empty here so that the choices can be
    // given as the fourth.
    def.fields = {
        {QStringLiteral("kategoria"), QStringLiteral("Kategória"), QString(), FuelCategoryChoices()},
        {QStringLiteral("cm3_ig"), QStringLiteral("Motortérfogat cm³-ig")},
        {QStringLiteral("norma"), QStringLiteral("Norma l/100 km")}};
    return def;
}

}  // namespace

Tfrm_TorzsNavNorma_Szerkeszt::Tfrm_TorzsNavNorma_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{}
