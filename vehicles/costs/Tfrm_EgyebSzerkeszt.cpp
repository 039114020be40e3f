#include "Tfrm_EgyebSzerkeszt.h"

Tfrm_EgyebSzerkeszt::Tfrm_EgyebSzerkeszt(DbTable *table, int row, QWidget *parent)
    : CostDialog(QStringLiteral("frm_EgyebSzerkeszt"), QStringLiteral("Egyéb költségek"), table, row,
                 {{QStringLiteral("Dátum"), QStringLiteral("datum"), Kind::Date},
                  {QStringLiteral("Ár"), QStringLiteral("ar"), Kind::Number},
                  {QStringLiteral("Rövid leírás"), QStringLiteral("rovid"), Kind::Text},
                  {QStringLiteral("Leiras"), QStringLiteral("leiras"), Kind::Memo}},
                 parent)
{
}
