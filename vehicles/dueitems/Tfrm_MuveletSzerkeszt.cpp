#include "Tfrm_MuveletSzerkeszt.h"

#include "DbTable.h"
#include "DueItems.h"

Tfrm_MuveletSzerkeszt::Tfrm_MuveletSzerkeszt(DbTable *table, int row, QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_MuveletSzerkeszt"), QStringLiteral("Szervíz művelet"),
                    table, row, parent)
{
    addItemChoice(QStringLiteral("cmbMuvelet"), QStringLiteral("Művelet"), ServiceKind());
    addDate(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addDate(QStringLiteral("dtpLejar"), QStringLiteral("Legközelebb esedékes"),
            QStringLiteral("dat_lejar"));
    addNumber(QStringLiteral("edtKm"), QStringLiteral("Km. óra most"), QStringLiteral("km"));
    addNumber(QStringLiteral("edtKmLejar"), QStringLiteral("Km.óránál esedékes"),
              QStringLiteral("km_lejar"));
    addNumber(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    // A new row comes with the item picked for it (the pick refuses one the vehicle
    // has); changing the item here is checked again on OK.
    const QVariant originalItem = table->value(row, ServiceKind().itemField);
    setSaver([table, row, originalItem] { SaveCurrentItem(ServiceKind(), table, row, originalItem); });
    finish();
}
