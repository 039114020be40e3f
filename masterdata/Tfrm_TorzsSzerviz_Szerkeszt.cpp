#include "Tfrm_TorzsSzerviz_Szerkeszt.h"

namespace {

EditDialogSpec Spec()
{
    EditDialogSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsSzerviz_Szerkeszt");
    spec.caption = QStringLiteral("Szerviz szerkesztés");
    spec.fields = {{QStringLiteral("szerviz_nev"), QStringLiteral("Szerviz")},
                   {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                   {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                   {QStringLiteral("fax"), QStringLiteral("Fax")},
                   {QStringLiteral("cim_irsz"), QStringLiteral("Irsz")},
                   {QStringLiteral("cim_varos"), QStringLiteral("Város")},
                   {QStringLiteral("cim_cim"), QStringLiteral("Cím")}};
    spec.picture = true;
    return spec;
}

}  // namespace

Tfrm_TorzsSzerviz_Szerkeszt::Tfrm_TorzsSzerviz_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Spec(), table, row, parent)
{
}
