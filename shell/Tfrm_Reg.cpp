/*
 * Edits one row of the table tulajdonos. The constructor makes a line edit for each listed column,
 * settles on a row and loads it; accept() writes the texts back to that row and reject() gives it
 * up. m_fields pairs column names with their edits and drives both loading and saving, so a column
 * added to the list takes part in both.
 */
#include "Tfrm_Reg.h"

#include "DbTable.h"
#include "DialogButtons.h"
#include "FormBehaviour.h"
#include "InputMasked.h"
#include "Messages.h"
#include "Schema.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

Tfrm_Reg::Tfrm_Reg(QSqlDatabase db, QWidget *parent)
    : QDialog(parent)
    , m_table(std::make_unique<DbTable>(QStringLiteral("tulajdonos"), nullptr, db))
{
    setObjectName(QStringLiteral("frm_Reg"));
    setWindowTitle(QStringLiteral("Felhasználói adatok"));

    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(tabs);
    auto *form = new QFormLayout(page);
    tabs->addTab(page, QStringLiteral("Felhasználói adatok"));
    layout->addWidget(tabs);

    const TableDef *table = FindTable(QStringLiteral("tulajdonos"));
    const QList<QPair<QString, QString>> fields = {
        {"tulajdonos", "A szoftver felhasználója"}, {"telefon", "Telefon"}, {"mobil", "Mobil"},
        {"fax", "Fax"}, {"irsz", "Irsz"}, {"varos", "Város"}, {"cim", "Cim"}, {"adoszam", "Adószám"}};
    for (const auto &[field, label] : fields) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName("ed" + field);
        // The mask already fixes the length of the tax number; the other columns take their limit
        // from the schema.
        if (field == QLatin1String("adoszam"))
            edit->setInputMask(ToQtInputMask(QString::fromLatin1(TaxNumberMask)));
        else
            edit->setMaxLength(table->field(field)->size);
        edit->setMinimumWidth(field == QLatin1String("irsz") ? 80 : 300);
        form->addRow(label, edit);
        m_fields.append({field, edit});
    }

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first owner row in name order goes into editing (the row whose name the
    // main caption shows); an empty table gets a new row.
    m_table->orderBy(QStringLiteral("tulajdonos"));
    m_table->open();
    // With rows present m_row keeps its initial 0, the first row in the order set above.
    if (m_table->rowCount() == 0)
        m_row = m_table->insertNew();
    for (const auto &[field, edit] : std::as_const(m_fields))
        edit->setText(m_table->value(m_row, field).toString());

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

// Defined here because the header just forward-declares DbTable, and unique_ptr needs the complete
// type to delete it.
Tfrm_Reg::~Tfrm_Reg() = default;

QString Tfrm_Reg::TaxNumberToStore(const QString &displayText)
{
    // The mask keeps its hyphens out of the stored text; the display text has one
    // character per mask position, so blanks and hyphens fall where the mask says.
    return MaskedText(QString::fromLatin1(TaxNumberMask), displayText);
}

// The values are set first and posted once. On a DbError the dialog stays open with the typed
// texts, and ownerChanged() goes out after a successful post, so listeners read the saved row.
void Tfrm_Reg::accept()
{
    try {
        for (const auto &[field, edit] : std::as_const(m_fields)) {
            QString text = edit->text();
            if (field == QLatin1String("adoszam"))
                text = TaxNumberToStore(edit->displayText());
            // An emptied field is handed over as an invalid QVariant, not as an empty string.
            m_table->setValue(m_row, field, text.isEmpty() ? QVariant() : QVariant(text));
        }
        m_table->post();
    } catch (const DbError &) {
        ShowError(QStringLiteral("Hiba az adatok mentése során"), this);
        return;
    }
    emit ownerChanged();
    QDialog::accept();
}

// Escape and the window's close button also end here, so the pending edit is cancelled on those
// ways out too.
void Tfrm_Reg::reject()
{
    m_table->cancel();
    QDialog::reject();
}
