#include "Tfrm_MuveletTeljesul.h"

#include "DueItems.h"

Tfrm_MuveletTeljesul::Tfrm_MuveletTeljesul(DbTable *history, int row, DbTable *current,
                                           QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_MuveletTeljesul"), QStringLiteral("Szervíz művelet"),
                    history, row, parent)
{
    addItemChoice(QStringLiteral("cmbMuvelet"), QStringLiteral("Művelet"), ServiceKind());
    addDate(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addDate(QStringLiteral("dtpLejar"), QStringLiteral("Érvényes"), QStringLiteral("dat_lejar"));
    addNumber(QStringLiteral("edtKm"), QStringLiteral("Km.óra jelenleg"), QStringLiteral("km"));
    addNumber(QStringLiteral("edtKmLejar"), QStringLiteral("Km.óra állásnál esedékes"),
              QStringLiteral("km_lejar"));
    addMemo(QStringLiteral("memMegjegyzes"), QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"));
    addNumber(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    setSaver([history, row, current] { ConfirmCompletion(ServiceKind(), history, row, current); });
    finish();
}
