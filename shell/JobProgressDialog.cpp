#include "JobProgressDialog.h"

#include "FormBehaviour.h"
#include "Globals.h"
#include "Messages.h"

JobProgressDialog::JobProgressDialog(const QString &title, QWidget *parent)
    : m_dialog(parent)
{
    m_dialog.setObjectName(QStringLiteral("frm_Folyamat"));
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setCancelButton(nullptr);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setMinimumDuration(500);
    m_dialog.setMinimumWidth(420);
    ApplyFontSize(&m_dialog, G().FontSize);
    // A new dialog shows itself after its minimum duration even when nothing moves.
    m_dialog.reset();
}

void JobProgressDialog::start(int maximum)
{
    // The bar's minimum is 1, as in the maintenance tool.
    m_dialog.setRange(1, maximum);
    m_dialog.setValue(1);
}

void JobProgressDialog::advance(int steps)
{
    // A window-modal box lets the pending paint events through on every change.
    m_dialog.setValue(qMin(m_dialog.value() + steps, m_dialog.maximum()));
}

void JobProgressDialog::status(const QString &text)
{
    m_dialog.setLabelText(text);
}

void JobProgressDialog::error(const QString &text)
{
    ShowError(text, m_dialog.parentWidget());
}

void JobProgressDialog::info(const QString &text)
{
    ShowInfo(text, m_dialog.parentWidget());
}
