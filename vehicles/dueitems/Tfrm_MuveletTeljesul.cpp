/*
 * Builds the dialog that records a service operation as completed, with a limit by date and one by
 * odometer reading. The constructor adds the fields, sets what OK runs and then finishes the form.
 */
#include "dueitems/Tfrm_MuveletTeljesul.h"

#include "dueitems/DueItems.h"

Tfrm_MuveletTeljesul::Tfrm_MuveletTeljesul(DbTable *history, int row, DbTable *current,
                                           QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_MuveletTeljesul"), QStringLiteral("Szervíz művelet"),
                    history, row, parent)
{
    addField(QStringLiteral("cmbMuvelet"), QStringLiteral("Művelet"), ServiceKind().itemField);
    addField(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addField(QStringLiteral("dtpLejar"), QStringLiteral("Érvényes"), QStringLiteral("dat_lejar"));
    addField(QStringLiteral("edtKm"), QStringLiteral("Km.óra jelenleg"), QStringLiteral("km"));
    addField(QStringLiteral("edtKmLejar"), QStringLiteral("Km.óra állásnál esedékes"),
             QStringLiteral("km_lejar"));
    addField(QStringLiteral("memMegjegyzes"), QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"));
    addField(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    // Only the pointers are captured: both tables must outlive the dialog. The row is passed by
    // reference, so ConfirmCompletion works on the saver's own row variable.
    setSaver([history, current](int &row) { ConfirmCompletion(ServiceKind(), history, row, current); });
    nameFieldsIn(current);
    finish();
}
