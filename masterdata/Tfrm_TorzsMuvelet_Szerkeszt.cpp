#include "Tfrm_TorzsMuvelet_Szerkeszt.h"

namespace {

EditDialogSpec Spec()
{
    EditDialogSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsMuvelet_Szerkeszt");
    spec.caption = QStringLiteral("Művelet szerkesztés");
    spec.fields = {{QStringLiteral("muvelet_nev"), QStringLiteral("Művelet")},
                   {QStringLiteral("km"), QStringLiteral("Km után")},
                   {QStringLiteral("ido"), QStringLiteral("Idő múlva (hónap)")}};
    spec.picture = true;
    return spec;
}

}  // namespace

Tfrm_TorzsMuvelet_Szerkeszt::Tfrm_TorzsMuvelet_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Spec(), table, row, parent)
{
}
