#include "dueitems/Tfrm_KotelezoSzerkeszt.h"

#include "core/DbTable.h"
#include "dueitems/DueItems.h"

Tfrm_KotelezoSzerkeszt::Tfrm_KotelezoSzerkeszt(DbTable *table, int row, QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_KotelezoSzerkeszt"), QStringLiteral("Kötelező..."), table,
                    row, parent)
{
    addField(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addField(QStringLiteral("dtpLejar"), QStringLiteral("Érvényes"), QStringLiteral("dat_lejar"));
    addField(QStringLiteral("cmbKotelezo"), QStringLiteral("Kötelező tétel"), MandatoryKind().itemField);
    addField(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    // A new row comes with the item picked for it (the pick refuses one the vehicle
    // has); changing the item here is checked again on OK.
    const QVariant originalItem = table->value(row, MandatoryKind().itemField);
    setSaver([table, originalItem](int &row) { SaveCurrentItem(MandatoryKind(), table, row, originalItem); });
    finish();
}
