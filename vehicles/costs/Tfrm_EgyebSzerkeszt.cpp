/*
 * Edits one egyeb row through CostDialog. In each pair the first string is the label, the second
 * the table field, so labels can change without touching storage.
 */
#include "costs/Tfrm_EgyebSzerkeszt.h"

Tfrm_EgyebSzerkeszt::Tfrm_EgyebSzerkeszt(DbTable *table, int row, QWidget *parent)
    : CostDialog(QStringLiteral("frm_EgyebSzerkeszt"), QStringLiteral("Egyéb költségek"), table, row,
                 {{QStringLiteral("Dátum"), QStringLiteral("datum")},
                  {QStringLiteral("Ár"), QStringLiteral("ar")},
                  {QStringLiteral("Rövid leírás"), QStringLiteral("rovid")},
                  {QStringLiteral("Leiras"), QStringLiteral("leiras")}},
                 parent)
{
}
