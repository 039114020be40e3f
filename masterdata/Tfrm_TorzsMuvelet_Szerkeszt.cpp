/*
 * Describes the form for a muvelet row. The labels carry the meaning of the two numbers: km counts
 * a distance and ido a number of months.
 */
#include "Tfrm_TorzsMuvelet_Szerkeszt.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsMuvelet_Szerkeszt");
    def.caption = QStringLiteral("Művelet szerkesztés");
    def.fields = {{QStringLiteral("muvelet_nev"), QStringLiteral("Művelet")},
                   {QStringLiteral("km"), QStringLiteral("Km után")},
                   {QStringLiteral("ido"), QStringLiteral("Idő múlva (hónap)")}};
    def.picture = true;
    return def;
}

}  // namespace

Tfrm_TorzsMuvelet_Szerkeszt::Tfrm_TorzsMuvelet_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
