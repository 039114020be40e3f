/*
 * Edits one javit row through CostDialog, which receives the five label/field pairs below. The
 * long text appears as Részletes but is bound to leiras, so labels and fields must not be
 * interchanged.
 */
#include "costs/Tfrm_JavitSzerkeszt.h"

Tfrm_JavitSzerkeszt::Tfrm_JavitSzerkeszt(DbTable *table, int row, QWidget *parent)
    : CostDialog(QStringLiteral("frm_JavitSzerkeszt"), QStringLiteral("Javítás szerkesztés"), table, row,
                 {{QStringLiteral("Rövid"), QStringLiteral("rovid")},
                  {QStringLiteral("Szerviz"), QStringLiteral("szerviz")},
                  {QStringLiteral("Dátum"), QStringLiteral("datum")},
                  {QStringLiteral("Ár"), QStringLiteral("ar")},
                  {QStringLiteral("Részletes"), QStringLiteral("leiras")}},
                 parent)
{
}
