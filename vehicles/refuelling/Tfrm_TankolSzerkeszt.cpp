/*
 * Builds the refuelling form around a RecordBinder that loads the pending row into the controls
 * and then writes each edit back to it. The row is therefore the current state: the total is
 * computed from it, and saving works on it. Every way out of the dialog ends in done(), which
 * saves or cancels the row. A save may change m_row, and the binder is then pointed at the new
 * place.
 */
#include "refuelling/Tfrm_TankolSzerkeszt.h"

#include "core/DbTable.h"
#include "FormPlace.h"
#include "LookupCombo.h"
#include "NumericEdit.h"
#include "RecordBinder.h"
#include "Seged.h"
#include "refuelling/RefuellingLogic.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The table is kept as a bare pointer and used until done() has run, so it has to outlive the
// dialog.
Tfrm_TankolSzerkeszt::Tfrm_TankolSzerkeszt(const CardContext &card, DbTable *refuellings, int row,
                                           QWidget *parent)
    : QDialog(parent), m_card(card), m_table(refuellings), m_row(row)
{
    setObjectName(QStringLiteral("frm_TankolSzerkeszt"));
    setWindowTitle(QStringLiteral("Tankolás"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_binder = new RecordBinder(m_table, m_row, this);
    m_date = m_binder->addDate(QStringLiteral("eDatum"), QStringLiteral("datum"), QStringLiteral("Dátum"),
                               form);
    m_fuel = m_binder->addLookup(QStringLiteral("cbBenzin"), QStringLiteral("benzin"),
                                 QStringLiteral("Benzin"), form);
    m_opening = m_binder->addNumber(QStringLiteral("eKmoraNyito"), QStringLiteral("kmora_nyito"),
                                    QStringLiteral("Km. óra nyitó"), form);
    // A save compares a new row's opening reading with the stored one and would refuse a typed
    // change as a conflict.
    m_opening->setReadOnly(true);
    m_closing = m_binder->addNumber(QStringLiteral("eKmoraZaro"), QStringLiteral("kmora_zaro"),
                                    QStringLiteral("Km. óra jelenleg"), form);
    m_litres = m_binder->addNumber(QStringLiteral("eLiter"), QStringLiteral("liter"), QStringLiteral("Liter"),
                                   form);

    auto *priceRow = new QHBoxLayout;
    m_unitPrice = m_binder->addNumber(QStringLiteral("eEar"), QStringLiteral("ear"),
                                      QStringLiteral("Egységár/liter"), FormPlace(form).inRow(priceRow));
    m_totalButton = new QPushButton(QStringLiteral("="), this);
    m_totalButton->setObjectName(QStringLiteral("btnAr"));
    m_totalButton->setToolTip(QStringLiteral("Teljes ár számítása"));
    // As wide as its preferred height, which makes the button about square.
    m_totalButton->setFixedWidth(m_totalButton->sizeHint().height());
    priceRow->addWidget(m_totalButton);

    m_total = m_binder->addNumber(QStringLiteral("eAr"), QStringLiteral("ar"), QStringLiteral("Teljes ár"),
                                  form);

    m_invoice = m_binder->addText(QStringLiteral("eSzlaszam"), QStringLiteral("szlaszam"),
                                  QStringLiteral("Számlaszám"), form);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    // Needs all the controls to exist already. The total's button sits between unit price and
    // total, so tabbing follows the order of the calculation.
    QWidget *order[] = {m_date, m_fuel, m_opening, m_closing, m_litres, m_unitPrice,
                        m_totalButton, m_total, m_invoice, buttons.ok, buttons.cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The row follows the typing (read-only fields never change); a number that is
    // not yet one counts as empty until the dialog is saved.
    m_binder->load();
    m_binder->writeOnEdit();
    connect(m_totalButton, &QPushButton::clicked, this, &Tfrm_TankolSzerkeszt::computeTotal);

    emphasiseTotal();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
    m_date->setFocus();
}

void Tfrm_TankolSzerkeszt::computeTotal()
{
    // Read from the row, which follows the typing; a litre or price field that holds no number yet
    // counts as 0. Example: 40 litres at 600 give 24000.
    const double total = TotalPrice(m_table->value(m_row, QStringLiteral("liter")),
                                    m_table->value(m_row, QStringLiteral("ear")));
    // The row gets the value that will be saved, the control the one that is shown. The focus then
    // skips the total and goes on to the invoice number.
    m_table->setValue(m_row, QStringLiteral("ar"), total);
    m_total->setValue(total);
    m_invoice->setFocus();
}

// Setting the total's own font does not come back here, because that change is reported to the
// total's control and not to the dialog.
void Tfrm_TankolSzerkeszt::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The window got its font size (on showing, before it is placed by its size).
    if (event->type() == QEvent::FontChange)
        emphasiseTotal();
}

void Tfrm_TankolSzerkeszt::emphasiseTotal()
{
    // The total stands out: bold, and larger than the window's font.
    QFont big = font();
    // Starts from the window's font and not from the total's, so repeated calls do not add up: a
    // 10 point window gives 13 points each time.
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_total->setFont(big);
}

// accept() and reject() both end here, so OK, Mégsem and Esc share this path. RunGuarded reports
// an error and returns false instead of letting it out.
void Tfrm_TankolSzerkeszt::done(int result)
{
    const bool ok = RunGuarded([&] {
        if (result == QDialog::Accepted) {
            // A number that is still no number is refused before anything is saved.
            m_binder->store();
            // Not reached when store() throws, so the database is untouched then. m_row is passed
            // by reference and may come back changed, even from a failed save.
            SaveRefuelling(m_card, *m_table, m_row);
        }
        else
            m_table->cancel();
    });
    // A save that read the table again moved the row: the controls follow it.
    m_binder->setRow(m_row);
    // Only a failed OK keeps the dialog open; after a failed cancel it still closes, so the user
    // is not shut in.
    if (!ok && result == QDialog::Accepted)
        return;
    QDialog::done(result);
}
