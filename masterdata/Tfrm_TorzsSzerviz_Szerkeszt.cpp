/*
 * Describes the form for a szerviz row and passes it with the table and row to MasterEditDialog.
 */
#include "Tfrm_TorzsSzerviz_Szerkeszt.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsSzerviz_Szerkeszt");
    def.caption = QStringLiteral("Szerviz szerkesztés");
    // The address is kept in three columns: postcode, town and street. These and fax can be edited
    // here although the browser's grid shows only the name and the two telephones.
    def.fields = {{QStringLiteral("szerviz_nev"), QStringLiteral("Szerviz")},
                   {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                   {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                   {QStringLiteral("fax"), QStringLiteral("Fax")},
                   {QStringLiteral("cim_irsz"), QStringLiteral("Irsz")},
                   {QStringLiteral("cim_varos"), QStringLiteral("Város")},
                   {QStringLiteral("cim_cim"), QStringLiteral("Cím")}};
    def.picture = true;
    return def;
}

}  // namespace

Tfrm_TorzsSzerviz_Szerkeszt::Tfrm_TorzsSzerviz_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
