/*
 * Asks the user for one date in a small modal dialog; AskDate() wraps creating it, running it and
 * reading the choice, so that callers need not handle the dialog themselves.
 */
#include "warnings/Tfrm_Datumbe.h"

#include "DateEdit.h"
#include "DialogButtons.h"
#include "FormBehaviour.h"

#include <QDateEdit>
#include <QVBoxLayout>

Tfrm_Datumbe::Tfrm_Datumbe(const QDate &date, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Datumbe"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Dátum megadása") : caption);

    auto *layout = new QVBoxLayout(this);
    m_picker = NewDatePicker(date, this);
    m_picker->setObjectName(QStringLiteral("dtDatum"));
    layout->addWidget(m_picker);
    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    // Enter in the picker confirms the dialog: there is no other field to move to.
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position, false);
    // The picker takes the focus so that the date can be typed at once.
    m_picker->setFocus();
}

QDate Tfrm_Datumbe::date() const
{
    return m_picker->date();
}

bool AskDate(QDate &date, const QString &caption, QWidget *parent)
{
    // The caller's date is the starting value and is overwritten after OK, which is why a
    // cancelled dialog leaves it as it was.
    Tfrm_Datumbe dialog(date, caption, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    date = dialog.date();
    return true;
}
