/*
 * Checks a typed user name and password against the database handed to the dialog, and ends with
 * Accepted only for an administrator. accept() holds every decision: it passes both fields to
 * VerifyCredentials, and each refusal shows a message and returns before QDialog::accept(), so the
 * dialog stays open for another try. The caller's connection must stay open as long as the dialog
 * does, because the check runs on it.
 */
#include "Upd_Belepes.h"

#include "AppError.h"
#include "DialogButtons.h"
#include "Messages.h"
#include "core/UserLogin.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tfrm_UpdBelepes::Tfrm_UpdBelepes(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db), m_user(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_UpdBelepes"));
    setWindowTitle(QStringLiteral("Rendszergazda belépés"));

    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Ehhez a művelethez rendszergazdaként kell belépnie."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *fields = new QFormLayout;
    m_user->setObjectName(QStringLiteral("edFelhasznalo"));
    m_password->setObjectName(QStringLiteral("edJelszo"));
    m_password->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Felhasználó"), m_user);
    fields->addRow(QStringLiteral("Jelszó"), m_password);
    layout->addLayout(fields);
    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    m_user->setMinimumWidth(220);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrm_UpdBelepes::accept()
{
    std::optional<UserRights> rights;
    try {
        rights = VerifyCredentials(m_db, m_user->text(), m_password->text());
    } catch (const AppError &e) {
        // The check itself failed, so both fields keep their text and the same pair can be tried
        // again.
        ShowError(e.message(), this);
        return;
    }
    if (!rights) {
        ShowError(QStringLiteral("Érvénytelen felhasználó, vagy jelszó"), this);
        m_password->clear();
        m_password->setFocus();
        return;
    }
    if (!rights->admin) {
        ShowError(QStringLiteral("Ezt a műveletet csak rendszergazda végezheti el: a(z) „%1” felhasználó nem "
                                 "rendszergazda.")
                      .arg(m_user->text()),
                  this);
        // The pair was valid but another account is needed, so the focus goes to the selected user
        // name, not the password.
        m_password->clear();
        m_user->setFocus();
        m_user->selectAll();
        return;
    }
    QDialog::accept();
}
