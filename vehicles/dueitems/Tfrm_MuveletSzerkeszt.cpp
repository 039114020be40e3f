#include "dueitems/Tfrm_MuveletSzerkeszt.h"

#include "core/DbTable.h"
#include "dueitems/DueItems.h"

Tfrm_MuveletSzerkeszt::Tfrm_MuveletSzerkeszt(DbTable *table, int row, QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_MuveletSzerkeszt"), QStringLiteral("Szervíz művelet"),
                    table, row, parent)
{
    addField(QStringLiteral("cmbMuvelet"), QStringLiteral("Művelet"), ServiceKind().itemField);
    addField(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addField(QStringLiteral("dtpLejar"), QStringLiteral("Legközelebb esedékes"),
            QStringLiteral("dat_lejar"));
    addField(QStringLiteral("edtKm"), QStringLiteral("Km. óra most"), QStringLiteral("km"));
    addField(QStringLiteral("edtKmLejar"), QStringLiteral("Km.óránál esedékes"),
             QStringLiteral("km_lejar"));
    addField(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    // A new row comes with the item picked for it (the pick refuses one the vehicle
    // has); changing the item here is checked again on OK.
    const QVariant originalItem = table->value(row, ServiceKind().itemField);
    setSaver([table, originalItem](int &row) { SaveCurrentItem(ServiceKind(), table, row, originalItem); });
    finish();
}
