/*
 * Sets up the form for editing one dolgozo row; the definition built by Def() is all that this
 * dialog adds to MasterEditDialog.
 */
#include "Tfrm_TorzsDolgozo_Szerkeszt.h"

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsDolgozo_Szerkeszt");
    def.caption = QStringLiteral("Dolgozó szerkesztés");
    // Each entry pairs a column of dolgozo with its label. The columns anya and adoazon are
    // offered here although the grid of the browser leaves them out.
    def.fields = {{QStringLiteral("dolgozo_nev"), QStringLiteral("Dolgozó")},
                   {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                   {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                   {QStringLiteral("lakcim"), QStringLiteral("Lakcím")},
                   {QStringLiteral("szulhely"), QStringLiteral("Szülhely, idő")},
                   {QStringLiteral("anya"), QStringLiteral("Anyja neve")},
                   {QStringLiteral("adoazon"), QStringLiteral("Adóazonosító")}};
    def.picture = true;
    return def;
}

}  // namespace

Tfrm_TorzsDolgozo_Szerkeszt::Tfrm_TorzsDolgozo_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
}
