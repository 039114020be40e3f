/*
 * Builds the dialog that records a mandatory item as completed: the constructor adds the fields,
 * sets what OK runs and then finishes the form.
 */
#include "dueitems/Tfrm_KotelezoTeljesul.h"

#include "dueitems/DueItems.h"

Tfrm_KotelezoTeljesul::Tfrm_KotelezoTeljesul(DbTable *history, int row, DbTable *current,
                                             QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_KotelezoTeljesul"), QStringLiteral("Kötelező teljesül"),
                    history, row, parent)
{
    addField(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addField(QStringLiteral("dtpLejar"), QStringLiteral("Érvényes"), QStringLiteral("dat_lejar"));
    addField(QStringLiteral("cmbKotelezo"), QStringLiteral("Kötelező tétel"), MandatoryKind().itemField);
    addField(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    addField(QStringLiteral("memMegjegyzes"), QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"));
    // The lambda keeps both table pointers, so history and current must live as long as OK can be
    // pressed.
    setSaver([history, current](int &row) { ConfirmCompletion(MandatoryKind(), history, row, current); });
    nameFieldsIn(current);
    finish();
}
