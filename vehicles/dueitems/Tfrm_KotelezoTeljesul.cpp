#include "Tfrm_KotelezoTeljesul.h"

#include "DueItems.h"

Tfrm_KotelezoTeljesul::Tfrm_KotelezoTeljesul(DbTable *history, int row, DbTable *current,
                                             QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_KotelezoTeljesul"), QStringLiteral("Kötelező teljesül"),
                    history, row, parent)
{
    addDate(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addDate(QStringLiteral("dtpLejar"), QStringLiteral("Érvényes"), QStringLiteral("dat_lejar"));
    addItemChoice(QStringLiteral("cmbKotelezo"), QStringLiteral("Kötelező tétel"), MandatoryKind());
    addNumber(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    addMemo(QStringLiteral("memMegjegyzes"), QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"));
    setSaver([history, row, current] { ConfirmCompletion(MandatoryKind(), history, row, current); });
    finish();
}
