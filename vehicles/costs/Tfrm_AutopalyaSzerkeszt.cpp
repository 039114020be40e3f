/*
 * Edits one autopalya row: the constructor hands CostDialog the caption, the row and four
 * label/field pairs, so the form's content is decided by this list alone.
 */
#include "costs/Tfrm_AutopalyaSzerkeszt.h"

Tfrm_AutopalyaSzerkeszt::Tfrm_AutopalyaSzerkeszt(DbTable *table, int row, QWidget *parent)
    : CostDialog(QStringLiteral("frm_AutopalyaSzerkeszt"), QStringLiteral("Autópálya"), table, row,
                 {{QStringLiteral("Tól"), QStringLiteral("datum_tol")},
                  {QStringLiteral("Ig"), QStringLiteral("datum_ig")},
                  {QStringLiteral("Megjegyzés"), QStringLiteral("megj")},
                  {QStringLiteral("Ár"), QStringLiteral("ar")}},
                 parent)
{
}
