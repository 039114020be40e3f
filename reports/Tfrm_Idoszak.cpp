/*
 * Asks the user for a period, with the fuel pricing as an optional extra question. The constructor
 * lays out two date pickers and a column of quick buttons that write into those pickers, so the
 * pickers hold the answer however it was chosen. The AskPeriod functions run the dialog on the
 * stack and copy its values out after an OK; on cancel they return before touching the caller's
 * variables. The pricing group is built by askFuelPricing, which therefore has to run before exec.
 */
#include "Tfrm_Idoszak.h"

#include "DateEdit.h"
#include "DialogButtons.h"
#include "FormBehaviour.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QDateEdit *AddDatePicker(QWidget *parent, const QString &name, const QDate &date)
{
    QDateEdit *picker = NewDatePicker(date, parent);
    picker->setObjectName(name);
    return picker;
}

// One row of the table that the constructor turns into buttons. The caption is read as UTF-8 for
// its accented letters, the object name as Latin-1, so names should stay plain ASCII.
struct QuickButton
{
    const char *name;
    const char *caption;
    QuickPeriod period;
};

// The order here is the order on screen; a new row gets its button and its connection from the
// loop in the constructor.
constexpr QuickButton QuickButtons[] = {
    {"btnEzAHet", "Ez a hét", QuickPeriod::ThisWeek},
    {"btnEzAHonap", "Ez a hónap", QuickPeriod::ThisMonth},
    {"btnMultHonap", "Múlt hónap", QuickPeriod::LastMonth},
    {"btnIden", "Idén", QuickPeriod::ThisYear},
    {"btnMaiNap", "Csak a mai nap", QuickPeriod::Today},
};

}  // namespace

Tfrm_Idoszak::Tfrm_Idoszak(const QDate &from, const QDate &to, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Idoszak"));
    setWindowTitle(QStringLiteral("Időszak megadása"));

    auto *layout = new QVBoxLayout(this);
    // Kept for askFuelPricing, which inserts its group at index 2. That index counts on the period
    // group and the quick group being added first, as items 0 and 1.
    m_layout = layout;

    auto *periodGroup = new QGroupBox(QStringLiteral("Időszak"), this);
    periodGroup->setObjectName(QStringLiteral("grpIdoszak"));
    auto *periodRow = new QHBoxLayout(periodGroup);
    m_from = AddDatePicker(periodGroup, QStringLiteral("eAlso"), from);
    m_to = AddDatePicker(periodGroup, QStringLiteral("eFelso"), to);
    periodRow->addWidget(m_from);
    periodRow->addWidget(new QLabel(QStringLiteral("-"), periodGroup));
    periodRow->addWidget(m_to);
    layout->addWidget(periodGroup);

    auto *quickGroup = new QGroupBox(QStringLiteral("Intervallum"), this);
    quickGroup->setObjectName(QStringLiteral("grpIntervallum"));
    auto *quickColumn = new QVBoxLayout(quickGroup);
    for (const QuickButton &quick : QuickButtons) {
        auto *button = new QPushButton(QString::fromUtf8(quick.caption), quickGroup);
        button->setObjectName(QLatin1String(quick.name));
        // Push buttons in a dialog are auto-default, so Enter on a focused quick button would
        // press it instead of the dialog's default button.
        button->setAutoDefault(false);
        const QuickPeriod period = quick.period;
        // The call leaves out today, so the current date is taken at each click and not when the
        // dialog was built.
        connect(button, &QPushButton::clicked, this, [this, period] { applyQuickPeriod(period); });
        quickColumn->addWidget(button);
    }
    layout->addWidget(quickGroup);

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    // Qt tells the main Return key from the Enter key of the numeric pad, so each needs its own
    // shortcut.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return),
                                     QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QDialog::accept);
    }

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
    m_from->setFocus();
}

QDate Tfrm_Idoszak::from() const
{
    return m_from->date();
}

QDate Tfrm_Idoszak::to() const
{
    return m_to->date();
}

// The first call builds the group and a later one just moves the choice: m_officialPrice doubles
// as the sign that the group exists.
void Tfrm_Idoszak::askFuelPricing(FuelPricing pricing)
{
    if (!m_officialPrice) {
        auto *group = new QGroupBox(QStringLiteral("Üzemanyagár"), this);
        group->setObjectName(QStringLiteral("grpUzemanyagar"));
        auto *column = new QVBoxLayout(group);
        auto *current = new QRadioButton(QStringLiteral("A tüzelőanyag jelenlegi egységára"), group);
        current->setObjectName(QStringLiteral("rbJelenlegiAr"));
        m_officialPrice = new QRadioButton(QStringLiteral("Az út hónapjának NAV üzemanyagára"), group);
        m_officialPrice->setObjectName(QStringLiteral("rbNavAr"));
        column->addWidget(current);
        column->addWidget(m_officialPrice);
        // Under the quick buttons, above OK and Mégsem.
        m_layout->insertWidget(2, group);
        current->setChecked(true);
    }
    // Each button is checked when "is the official one" equals "official is wanted": for Current,
    // the first gives false == false, so checked, and the official one true == false, so
    // unchecked. Checking one radio button unchecks its sibling, so the order of the loop does not
    // matter.
    const auto buttons = m_officialPrice->parentWidget()->findChildren<QRadioButton *>();
    for (QRadioButton *button : buttons)
        button->setChecked((button == m_officialPrice) == (pricing == FuelPricing::Official));
}

// Without askFuelPricing there is no button to read and the answer is Current.
FuelPricing Tfrm_Idoszak::fuelPricing() const
{
    return m_officialPrice && m_officialPrice->isChecked() ? FuelPricing::Official : FuelPricing::Current;
}

void Tfrm_Idoszak::applyQuickPeriod(QuickPeriod period, const QDate &today)
{
    const auto [from, to] = QuickPeriodRange(period, today);
    m_from->setDate(from);
    m_to->setDate(to);
}

bool AskPeriod(QDate &from, QDate &to, QWidget *parent)
{
    Tfrm_Idoszak dialog(from, to, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = dialog.from();
    to = dialog.to();
    return true;
}

bool AskPeriod(QDate &from, QDate &to, FuelPricing &pricing, QWidget *parent)
{
    Tfrm_Idoszak dialog(from, to, parent);
    dialog.askFuelPricing(pricing);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = dialog.from();
    to = dialog.to();
    pricing = dialog.fuelPricing();
    return true;
}
