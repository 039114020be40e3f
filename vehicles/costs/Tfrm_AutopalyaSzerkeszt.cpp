#include "Tfrm_AutopalyaSzerkeszt.h"

Tfrm_AutopalyaSzerkeszt::Tfrm_AutopalyaSzerkeszt(DbTable *table, int row, QWidget *parent)
    : CostDialog(QStringLiteral("frm_AutopalyaSzerkeszt"), QStringLiteral("Autópálya"), table, row,
                 {{QStringLiteral("Tól"), QStringLiteral("datum_tol"), Kind::Date},
                  {QStringLiteral("Ig"), QStringLiteral("datum_ig"), Kind::Date},
                  {QStringLiteral("Megjegyzés"), QStringLiteral("megj"), Kind::Text},
                  {QStringLiteral("Ár"), QStringLiteral("ar"), Kind::Number}},
                 parent)
{
}
