/*
 * Sets up the editor of one mandatory-item record: each date or number control is tied to a table
 * field, while the item choice takes its kind from MandatoryKind(), and finish() closes the setup.
 */
#include "Tfrm_KotelezoSzerkeszt.h"

#include "DueItems.h"

Tfrm_KotelezoSzerkeszt::Tfrm_KotelezoSzerkeszt(DbTable *table, int row, QWidget *parent)
    : DueItemDialog(QStringLiteral("frm_KotelezoSzerkeszt"), QStringLiteral("Kötelező..."), table,
                    row, parent)
{
    addDate(QStringLiteral("dtpDatum"), QStringLiteral("Dátum"), QStringLiteral("datum"));
    addDate(QStringLiteral("dtpLejar"), QStringLiteral("Érvényes"), QStringLiteral("dat_lejar"));
    addItemChoice(QStringLiteral("cmbKotelezo"), QStringLiteral("Kötelező tétel"), MandatoryKind());
    addNumber(QStringLiteral("edtAr"), QStringLiteral("Ár"), QStringLiteral("ar"));
    finish();
}
