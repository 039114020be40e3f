/*
 * Shows the fleet owner's record in an edit dialog and writes it back. The constructor builds the
 * fields through the binder, opens the owner table and loads one row. From there accept() moves
 * the texts into the record and posts it, while reject() drops the edit. Both work on the same
 * table object, so the row stays in editing for as long as the dialog is open.
 */
#include "Tfrm_Reg.h"

#include "core/DbTable.h"
#include "DialogButtons.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "Messages.h"
#include "RecordBinder.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// The binder takes the raw table pointer, so m_table has to stay declared before m_binder in the
// class.
Tfrm_Reg::Tfrm_Reg(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_table(std::make_unique<DbTable>(QStringLiteral("tulajdonos"), nullptr, db)),
      m_binder(new RecordBinder(m_table.get(), 0, this))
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

    const QList<QPair<QString, QString>> fields = {{"tulajdonos", "A szoftver felhasználója"},
                                                   {"telefon", "Telefon"},
                                                   {"mobil", "Mobil"},
                                                   {"fax", "Fax"},
                                                   {"irsz", "Irsz"},
                                                   {"varos", "Város"},
                                                   {"cim", "Cim"}};
    // Field irsz yields the name "edirsz" and gets a minimum width of 80; the others get 300.
    for (const auto &[field, label] : fields) {
        QLineEdit *edit = m_binder->addText("ed" + field, field, label, form);
        edit->setMinimumWidth(field == QLatin1String("irsz") ? 80 : 300);
    }
    m_binder
        ->addMasked(QStringLiteral("edadoszam"), QStringLiteral("adoszam"), QStringLiteral("Adószám"),
                    QString::fromLatin1(TaxNumberMask), form)
        ->setMinimumWidth(300);

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first owner row in name order goes into editing (the row whose name the
    // main caption shows); an empty table gets a new row.
    m_table->orderBy(QStringLiteral("tulajdonos"));
    m_table->open();
    // With rows present m_row keeps its initial 0, the first in the order set above.
    if (m_table->rowCount() == 0)
        m_row = m_table->insertNew();
    m_binder->setRow(m_row);
    m_binder->load();

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

// Defined here because the header only forward-declares DbTable, and unique_ptr needs the complete
// type to delete it.
Tfrm_Reg::~Tfrm_Reg() = default;

void Tfrm_Reg::accept()
{
    // On a failed save the dialog stays open with the typed texts, and ownerChanged is not
    // emitted.
    try {
        m_binder->store();
        m_table->post();
    } catch (const DbError &) {
        ShowError(QStringLiteral("Hiba az adatok mentése során"), this);
        return;
    }
    emit ownerChanged();
    QDialog::accept();
}

void Tfrm_Reg::reject()
{
    // Escape and the window's close button also arrive here through QDialog.
    m_table->cancel();
    QDialog::reject();
}
