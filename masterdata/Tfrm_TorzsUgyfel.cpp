/*
 * Builds the operator dialog from a field definition and adds two helpers to it: a town lookup
 * when the postcode is left, and a mail button. Both read what stands in the boxes at that moment,
 * so they work on values not saved yet.
 */
#include "Tfrm_TorzsUgyfel.h"

#include "core/DbTable.h"
#include "PostcodeLookup.h"
#include "ShellOpen.h"
#include "SvgIconEngine.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

namespace {

EditDialogDef Def()
{
    EditDialogDef def;
    def.objectName = QStringLiteral("frm_TorzsUgyfel");
    def.caption = QStringLiteral("Üzembentartó adatok szerkesztése");
    def.pageTitle = QStringLiteral("Üzembentartó adatok");
    def.fields = {{QStringLiteral("ugyfel_nev"), QStringLiteral("Üzembentartó")},
                   {QStringLiteral("kapcsolat"), QStringLiteral("Kapcsolattartó")},
                   {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                   {QStringLiteral("fax"), QStringLiteral("Fax")},
                   {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                   {QStringLiteral("cim_irsz"), QStringLiteral("Irsz"), QStringLiteral("Cím adatok")},
                   {QStringLiteral("cim_varos"), QStringLiteral("Város")},
                   {QStringLiteral("cim_cim"), QStringLiteral("Cím")},
                   {QStringLiteral("emil"), QStringLiteral("Emil")}};
    return def;
}

}  // namespace

Tfrm_TorzsUgyfel::Tfrm_TorzsUgyfel(DbTable *table, int row, QWidget *parent)
    : MasterEditDialog(Def(), table, row, parent)
{
    QLineEdit *emil = fieldEdit(QStringLiteral("emil"));
    m_mail = new QToolButton(emil->parentWidget());
    m_mail->setObjectName(QStringLiteral("btnEmil"));
    m_mail->setIcon(SvgIcon(QStringLiteral(":/icons/email.svg")));
    m_mail->setAutoRaise(true);
    // A picture button beside the field, outside the tab order.
    m_mail->setFocusPolicy(Qt::NoFocus);
    // Position 1 is the second place in the row's layout, right after its first item.
    fieldRow(QStringLiteral("emil"))->insertWidget(1, m_mail);
    connect(m_mail, &QToolButton::clicked, this, &Tfrm_TorzsUgyfel::sendMail);
}

// Gets the name of the field just left and acts only on the postcode. With an empty town, 9021
// gives "Győr"; a postcode without a town leaves the box empty.
void Tfrm_TorzsUgyfel::fieldLeft(const QString &field)
{
    if (field != QLatin1String("cim_irsz"))
        return;
    // A town already filled in is kept.
    QLineEdit *town = fieldEdit(QStringLiteral("cim_varos"));
    if (!town->text().isEmpty())
        return;
    // The field is cim_irsz from here on, so this reads the postcode box. The town found goes into
    // its box, where the user can still change it.
    const QString found = LookupTown(table()->database(), fieldEdit(field)->text());
    if (!found.isEmpty())
        town->setText(found);
}

// Uses the address as typed, before any saving; an empty box opens nothing.
void Tfrm_TorzsUgyfel::sendMail()
{
    const QString address = fieldEdit(QStringLiteral("emil"))->text();
    if (!address.isEmpty())
        ShellOpen(QStringLiteral("mailto:") + address);
}
