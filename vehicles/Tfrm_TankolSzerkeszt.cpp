/*
 * Edits one refuelling row in a dialog that writes typed and chosen values into the table row at
 * once, but saves the row only on acceptance. The date is the exception: it reaches the row in
 * done(), which then saves or cancels. The total price is computed on request, from the litres and
 * unit price held in the row, and can also be typed in by hand.
 */
#include "Tfrm_TankolSzerkeszt.h"

#include "Database.h"
#include "DbTable.h"
#include "RefuellingLogic.h"
#include "Seged.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Both patterns also match unfinished input such as an empty text or a lone minus; nine digits
// keep whole numbers within a 32-bit int.
const QRegularExpression IntegerPattern(QStringLiteral("-?\\d{0,9}"));
const QRegularExpression DecimalPattern(QStringLiteral("-?\\d{0,12}([.,]\\d*)?"));

// The value of a numeric edit: null when empty or not yet a number ("-").
QVariant NumberOf(const QString &text, bool integer)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    if (integer) {
        const qlonglong value = plain.toLongLong(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    const double value = plain.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

QString TextOf(const QVariant &value, bool integer)
{
    if (value.isNull())
        return QString();
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3.
    return integer ? QString::number(value.toLongLong()) : QString::number(value.toDouble(), 'g', 15);
}

}  // namespace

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

    m_opening = addNumberEdit(QStringLiteral("eKmoraNyito"), QStringLiteral("kmora_nyito"), true);
    m_opening->setReadOnly(true);
    form->addRow(QStringLiteral("Km. óra nyitó"), m_opening);
    m_closing = addNumberEdit(QStringLiteral("eKmoraZaro"), QStringLiteral("kmora_zaro"), true);
    form->addRow(QStringLiteral("Km. óra jelenleg"), m_closing);
    m_litres = addNumberEdit(QStringLiteral("eLiter"), QStringLiteral("liter"), false);
    form->addRow(QStringLiteral("Liter"), m_litres);

    auto *priceRow = new QHBoxLayout;
    m_unitPrice = addNumberEdit(QStringLiteral("eEar"), QStringLiteral("ear"), false);
    m_totalButton = new QPushButton(QStringLiteral("="), this);
    m_totalButton->setObjectName(QStringLiteral("btnAr"));
    m_totalButton->setToolTip(QStringLiteral("Teljes ár számítása"));
    m_totalButton->setFixedWidth(m_totalButton->sizeHint().height());
    priceRow->addWidget(m_unitPrice);
    priceRow->addWidget(m_totalButton);
    form->addRow(QStringLiteral("Egységár/liter"), priceRow);

    m_total = addNumberEdit(QStringLiteral("eAr"), QStringLiteral("ar"), false);
    form->addRow(QStringLiteral("Teljes ár"), m_total);

    m_invoice = new QLineEdit(this);
    m_invoice->setObjectName(QStringLiteral("eSzlaszam"));
    m_invoice->setMaxLength(25);
    form->addRow(QStringLiteral("Számlaszám"), m_invoice);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    // Each neighbouring pair is linked, so the array order is the tab order; a new control has to
    // be added here too.
    QWidget *order[] = {m_date, m_fuel, m_opening, m_closing, m_litres, m_unitPrice,
                        m_totalButton, m_total, m_invoice, buttons.ok, buttons.cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The row is loaded before the handlers below exist; otherwise setting the fuel and the
    // invoice number would write them straight back into the table.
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

QLineEdit *Tfrm_TankolSzerkeszt::addNumberEdit(const QString &name, const QString &field, bool integer)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(integer ? IntegerPattern : DecimalPattern, edit));
    edit->setProperty("field", field);
    // The text is set before the connection is made, and textEdited fires only for typing, so
    // neither this call nor a later setText() reaches the row.
    edit->setText(TextOf(m_table->value(m_row, field), integer));
    // The row follows the typing (read-only fields never change).
    connect(edit, &QLineEdit::textEdited, this, [this, field, integer](const QString &text) {
        m_table->setValue(m_row, field, NumberOf(text, integer));
    });
    return edit;
}

void Tfrm_TankolSzerkeszt::loadRow()
{
    // An empty date shows today.
    const QDate date = m_table->dateValue(m_row, QStringLiteral("datum"));
    m_date->setDate(date.isValid() ? date : QDate::currentDate());
    // A fuel key that is not in the list gives index -1, which leaves the combo without a
    // selection.
    m_fuel->setCurrentIndex(m_fuel->findData(m_table->value(m_row, QStringLiteral("benzin"))));
    m_invoice->setText(NullToStr(m_table->value(m_row, QStringLiteral("szlaszam"))));
}

void Tfrm_TankolSzerkeszt::computeTotal()
{
    const double total = TotalPrice(m_table->value(m_row, QStringLiteral("liter")),
                                    m_table->value(m_row, QStringLiteral("ear")));
    // Setting the text below does not fire textEdited, so the total has to be put into the row
    // here as well.
    m_table->setValue(m_row, QStringLiteral("ar"), total);
    m_total->setText(TextOf(total, false));
    m_invoice->setFocus();
}

void Tfrm_TankolSzerkeszt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The total stands out: larger and bold, after the window got its font size.
    QFont big = font();
    big.setBold(true);
    // The size starts from the dialog's font, not the field's own, so showing the window again
    // does not add another 3 points.
    big.setPointSize(big.pointSize() + 3);
    m_total->setFont(big);
}

// accept() and reject() both arrive here. The shown date is stored first, so a row without a date
// is saved with today's unless another was picked.
void Tfrm_TankolSzerkeszt::done(int result)
{
    const bool ok = RunGuarded([&] {
        m_table->setValue(m_row, QStringLiteral("datum"), m_date->date());
        if (result == QDialog::Accepted)
            SaveRefuelling(m_card, *m_table, m_row);
        else
            m_table->cancel();
    });
    // A failed save keeps the dialog open with the entered values; a failed cancel still closes
    // it.
    if (!ok && result == QDialog::Accepted)
        return;
    QDialog::done(result);
}
