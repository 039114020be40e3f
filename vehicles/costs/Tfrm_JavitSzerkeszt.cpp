#include "Tfrm_JavitSzerkeszt.h"

Tfrm_JavitSzerkeszt::Tfrm_JavitSzerkeszt(DbTable *table, int row, QWidget *parent)
    : CostDialog(QStringLiteral("frm_JavitSzerkeszt"), QStringLiteral("Javítás szerkesztés"), table, row,
                 {{QStringLiteral("Rövid"), QStringLiteral("rovid"), Kind::Text},
                  {QStringLiteral("Szerviz"), QStringLiteral("szerviz"), Kind::Workshop},
                  {QStringLiteral("Dátum"), QStringLiteral("datum"), Kind::Date},
                  {QStringLiteral("Ár"), QStringLiteral("ar"), Kind::Number},
                  {QStringLiteral("Részletes"), QStringLiteral("leiras"), Kind::Memo}},
                 parent)
{
}
