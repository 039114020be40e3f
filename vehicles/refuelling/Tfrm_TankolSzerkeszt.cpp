#include "Tfrm_TankolSzerkeszt.h"

#include "Database.h"
#include "DbTable.h"
#include "NumericEdit.h"
#include "RecordFields.h"
#include "RefuellingLogic.h"
#include "Seged.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

Tfrm_TankolSzerkeszt::Tfrm_TankolSzerkeszt(const CardContext &card, DbTable *refuellings, int row,
                                           QWidget *parent)
    : QDialog(parent), m_card(card), m_table(refuellings), m_row(row)
{
    setObjectName(QStringLiteral("frm_TankolSzerkeszt"));
    setWindowTitle(QStringLiteral("Tankolás"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("eDatum"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    form->addRow(QStringLiteral("Dátum"), m_date);

    m_fuel = new QComboBox(this);
    m_fuel->setObjectName(QStringLiteral("cbBenzin"));
    QSqlQuery fuels = Database::Query(m_table->database(),
                                      QStringLiteral("SELECT benzin, benzin_nev FROM benzin ORDER BY benzin"));
    while (fuels.next())
        m_fuel->addItem(fuels.value(1).toString(), fuels.value(0));
    form->addRow(QStringLiteral("Benzin"), m_fuel);

    m_opening = addNumberEdit(QStringLiteral("eKmoraNyito"), QStringLiteral("kmora_nyito"),
                              QStringLiteral("Km. óra nyitó"));
    m_opening->setReadOnly(true);
    form->addRow(m_opening->caption(), m_opening);
    m_closing = addNumberEdit(QStringLiteral("eKmoraZaro"), QStringLiteral("kmora_zaro"),
                              QStringLiteral("Km. óra jelenleg"));
    form->addRow(m_closing->caption(), m_closing);
    m_litres = addNumberEdit(QStringLiteral("eLiter"), QStringLiteral("liter"), QStringLiteral("Liter"));
    form->addRow(m_litres->caption(), m_litres);

    auto *priceRow = new QHBoxLayout;
    m_unitPrice = addNumberEdit(QStringLiteral("eEar"), QStringLiteral("ear"), QStringLiteral("Egységár/liter"));
    m_totalButton = new QPushButton(QStringLiteral("="), this);
    m_totalButton->setObjectName(QStringLiteral("btnAr"));
    m_totalButton->setToolTip(QStringLiteral("Teljes ár számítása"));
    m_totalButton->setFixedWidth(m_totalButton->sizeHint().height());
    priceRow->addWidget(m_unitPrice);
    priceRow->addWidget(m_totalButton);
    form->addRow(m_unitPrice->caption(), priceRow);

    m_total = addNumberEdit(QStringLiteral("eAr"), QStringLiteral("ar"), QStringLiteral("Teljes ár"));
    form->addRow(m_total->caption(), m_total);

    m_invoice = new QLineEdit(this);
    m_invoice->setObjectName(QStringLiteral("eSzlaszam"));
    m_invoice->setMaxLength(25);
    form->addRow(QStringLiteral("Számlaszám"), m_invoice);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    QWidget *order[] = {m_date, m_fuel, m_opening, m_closing, m_litres, m_unitPrice,
                        m_totalButton, m_total, m_invoice, buttons.ok, buttons.cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    loadRow();

    connect(m_fuel, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_table->setValue(m_row, QStringLiteral("benzin"), m_fuel->itemData(index));
    });
    connect(m_invoice, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_table->setValue(m_row, QStringLiteral("szlaszam"), text);
    });
    connect(m_totalButton, &QPushButton::clicked, this, &Tfrm_TankolSzerkeszt::computeTotal);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
    m_date->setFocus();
}

NumericEdit *Tfrm_TankolSzerkeszt::addNumberEdit(const QString &name, const QString &field,
                                                 const QString &caption)
{
    auto *edit = new NumericEdit(RecordField(m_table, field), caption, this);
    edit->setObjectName(name);
    edit->setProperty("field", field);
    edit->setValue(m_table->value(m_row, field));
    // The row follows the typing (read-only fields never change); a text that is not
    // yet a number ("-") counts as empty until the dialog is saved.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field] {
        const QVariant value = edit->value();
        m_table->setValue(m_row, field, value.isValid() ? value : QVariant());
    });
    return edit;
}

void Tfrm_TankolSzerkeszt::loadRow()
{
    // An empty date shows today.
    const QDate date = m_table->dateValue(m_row, QStringLiteral("datum"));
    m_date->setDate(date.isValid() ? date : QDate::currentDate());
    m_fuel->setCurrentIndex(m_fuel->findData(m_table->value(m_row, QStringLiteral("benzin"))));
    m_invoice->setText(NullToStr(m_table->value(m_row, QStringLiteral("szlaszam"))));
}

void Tfrm_TankolSzerkeszt::computeTotal()
{
    const double total = TotalPrice(m_table->value(m_row, QStringLiteral("liter")),
                                    m_table->value(m_row, QStringLiteral("ear")));
    m_table->setValue(m_row, QStringLiteral("ar"), total);
    m_total->setValue(total);
    m_invoice->setFocus();
}

void Tfrm_TankolSzerkeszt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The total stands out: larger and bold, after the window got its font size.
    QFont big = font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_total->setFont(big);
}

void Tfrm_TankolSzerkeszt::done(int result)
{
    const bool ok = RunGuarded([&] {
        m_table->setValue(m_row, QStringLiteral("datum"), m_date->date());
        if (result == QDialog::Accepted) {
            // A number that is still no number is refused before anything is saved.
            for (NumericEdit *edit : {m_closing, m_litres, m_unitPrice, m_total})
                m_table->setValue(m_row, edit->property("field").toString(), edit->checkedValue());
            SaveRefuelling(m_card, *m_table, m_row);
        }
        else
            m_table->cancel();
    });
    if (!ok && result == QDialog::Accepted)
        return;
    QDialog::done(result);
}
