#include "Tfrm_TorzsDolgozo_Szerkeszt.h"

namespace {

EditDialogSpec Spec()
{
    EditDialogSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsDolgozo_Szerkeszt");
    spec.caption = QStringLiteral("Dolgozó szerkesztés");
    spec.fields = {{QStringLiteral("dolgozo_nev"), QStringLiteral("Dolgozó")},
                   {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                   {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                   {QStringLiteral("lakcim"), QStringLiteral("Lakcím")},
                   {QStringLiteral("szulhely"), QStringLiteral("Szülhely, idő")},
                   {QStringLiteral("anya"), QStringLiteral("Anyja neve")},
                   {QStringLiteral("adoazon"), QStringLiteral("Adóazonosító")}};
    spec.picture = true;
    return spec;
}

}  // namespace

Tfrm_TorzsDolgozo_Szerkeszt::Tfrm_TorzsDolgozo_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Spec(), table, row, parent)
{
}
