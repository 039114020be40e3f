/*
 * Runs the modal login dialog and the password change offered in it. OK and the "Új jelszó" button
 * both go through checkTyped(), which tests the typed pair and keeps the failure count and the
 * waiting time for both paths. When it returns true, accept() closes the dialog, while
 * changePassword() asks for a new password and leaves the dialog open. RunLogin() turns the
 * dialog's result into a bool.
 */
#include "Tfrm_Login.h"

#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "InputMasked.h"
#include "Messages.h"
#include "Users.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Login::Tfrm_Login(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("Belépés azonosítás"));

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("edFelhasznalo"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edJelszo"));
    m_password->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Felhasználó"), m_user);
    fields->addRow(QStringLiteral("Jelszó"), m_password);
    layout->addLayout(fields);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    m_ok = buttons.ok;
    auto *newPassword = new QPushButton(QStringLiteral("Új jelszó"), this);
    newPassword->setObjectName(QStringLiteral("btnUjJelszo"));
    // "Új jelszó" stands between OK and Mégsem in the button row.
    auto *row = qobject_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout());
    // Relies on the button row being the last item of the layout, so this must run before anything
    // else is added below it.
    row->insertWidget(row->indexOf(buttons.cancel), newPassword);
    connect(newPassword, &QPushButton::clicked, this, [this] { RunGuarded([this] { changePassword(); }); });

    setTabOrder(m_user, m_password);
    setTabOrder(m_password, buttons.ok);
    setTabOrder(buttons.ok, newPassword);
    setTabOrder(newPassword, buttons.cancel);

    // Fixed border: the size follows the contents (and the font size) only.
    m_user->setMinimumWidth(220);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormBehaviour::Attach(this, FormBehaviour::Placement::None);
    InstallFocusColouring();
}

void Tfrm_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the desktop, whatever the parent.
    if (const QScreen *desktop = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // Works on the whole frame, title bar included: a 300 by 160 frame in a 1920 by 1040 work
        // area lands at about (810, 440).
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool Tfrm_Login::checkTyped()
{
    // After repeated failures a new try waits (Enter too, not only the button).
    if (!m_pauseEnds.hasExpired())
        return false;
    // A valid pair resets the count, so the pauses depend on failures in a row only.
    if (CheckCredentials(m_db, m_user->text(), m_password->text())) {
        m_failures = 0;
        return true;
    }
    const int pause = LoginPauseSeconds(++m_failures);
    QString text = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");
    if (pause > 0) {
        m_pauseEnds = QDeadlineTimer(std::chrono::seconds(pause));
        m_ok->setEnabled(false);
        // The button is the timer's context object, so closing the dialog during the pause drops
        // the callback instead of reaching a deleted button.
        QTimer::singleShot(std::chrono::seconds(pause), m_ok, [this] { m_ok->setEnabled(true); });
        text += QStringLiteral("\r\nÚjabb belépés %1 másodperc múlva próbálható.").arg(pause);
    }
    ShowError(text, this);
    return false;
}

void Tfrm_Login::accept()
{
    // Starts as false, so a check that ends in an error leaves the dialog open.
    bool valid = false;
    RunGuarded([this, &valid] { valid = checkTyped(); });
    if (valid)
        QDialog::accept();
}

void Tfrm_Login::changePassword()
{
    if (!checkTyped())
        return;
    QString first;
    if (!InputMasked(QStringLiteral("Jelszó megadása"), QStringLiteral("Add meg az új jelszót"), QString(), first))
        return;
    QString second;
    if (!InputMasked(QStringLiteral("Megerősítés"), QStringLiteral("Add újra az új jelszót"), QString(), second))
        return;
    // Two empty entries are equal and pass this test, which is why emptiness is tested separately
    // below.
    if (first != second) {
        ShowError(QStringLiteral("A megadott jelszavak nem egyezőek"), this);
        return;
    }
    if (first.isEmpty()) {
        // An empty password matches nothing: storing it would lock the user out.
        ShowError(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    StorePassword(m_db, m_user->text(), first);
    ShowInfo(QStringLiteral("Jelszó változtatás kész."), this);
}

bool RunLogin(QSqlDatabase db, QWidget *parent)
{
    Tfrm_Login dialog(db, parent);
    return dialog.exec() == QDialog::Accepted;
}
