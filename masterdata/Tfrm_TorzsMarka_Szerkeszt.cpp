/*
 * Builds the brand dialog from a one-field definition and adds a logo picker under the name. The
 * picker starts on the row's kep, and writeExtraFields() reads it back, so the logo travels
 * outside the definition's field list.
 */
#include "Tfrm_TorzsMarka_Szerkeszt.h"

#include "core/DbTable.h"
#include "LogoPicker.h"

#include <QFormLayout>

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsMarka_Szerkeszt");
    def.caption = QStringLiteral("Márka szerkesztés");
    def.fields = {{QStringLiteral("marka_nev"), QStringLiteral("Márka")}};
    return def;
}

}  // namespace

Tfrm_TorzsMarka_Szerkeszt::Tfrm_TorzsMarka_Szerkeszt(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
    // Made after the buttons, so it follows "Mégsem" in the tab order.
    m_picker = new LogoPicker(this);
    m_picker->setObjectName(QStringLiteral("cbKep"));
    m_picker->selectLogo(table->value(row, QStringLiteral("kep")));
    fieldForm()->addRow(QString(), m_picker);
}

// Puts the picker's choice into the row; kep is not among Def()'s fields, so nothing else here
// would store it.
void Tfrm_TorzsMarka_Szerkeszt::writeExtraFields()
{
    table()->setValue(row(), QStringLiteral("kep"), m_picker->selectedLogo());
}
