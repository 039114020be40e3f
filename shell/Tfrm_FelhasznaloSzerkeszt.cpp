/*
 * Edits one user row of a table that the caller owns. The code, name and rights pass through
 * m_binder, while the two password boxes stand outside it, because the table holds only the result
 * of HashPassword. OK runs store, which checks the password, fills the row and posts it; the
 * dialog closes only when that succeeded. Nothing is undone here on Cancel, so the caller has to
 * cancel the table's edit when exec does not return Accepted.
 */
#include "Tfrm_FelhasznaloSzerkeszt.h"

#include "core/Database.h"
#include "core/DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "Messages.h"
#include "RecordBinder.h"
#include "Users.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// The table must outlive the dialog, and row must keep meaning the same record until store has
// posted it.
Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(DbTable *table, int row, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row), m_binder(new RecordBinder(table, row, this))
{
    setObjectName(QStringLiteral("frm_FelhasznaloSzerkeszt"));
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));

    auto *layout = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    layout->addLayout(m_fields);

    m_code = m_binder->addText(QStringLiteral("edFelhasznalo"), QStringLiteral("felhasznalo"),
                               QStringLiteral("Kód"), m_fields);
    m_password = addPasswordField(QStringLiteral("Jelszó"), QStringLiteral("edJelszo"));
    m_confirmation = addPasswordField(QStringLiteral("Jelszó még egyszer"), QStringLiteral("edJelszo2"));
    m_name = m_binder->addText(QStringLiteral("edFelhasznaloNev"), QStringLiteral("felhasznalo_nev"),
                               QStringLiteral("Felhasználó"), m_fields);
    m_admin = m_binder->addCheck(QStringLiteral("cbRendszergazda"), QStringLiteral("rendszergazda"),
                                 QStringLiteral("Rendszergazda"), m_fields);
    m_masterData = m_binder->addCheck(QStringLiteral("cbTorzsszerkeszt"), QStringLiteral("torzsszerkeszt"),
                                      QStringLiteral("Törzsadat szerkesztés"), m_fields);
    // Comes after the fields have been added, so that they all get their values from the row.
    m_binder->load();

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    // Fixed border: the size follows the contents (and the font size) only.
    m_code->setMinimumWidth(220);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
    InstallFocusColouring();
}

// The box is not known to the binder: it starts empty even for a user who has a password, and what
// is typed reaches the row only through store.
QLineEdit *Tfrm_FelhasznaloSzerkeszt::addPasswordField(const QString &label, const QString &name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    FormPlace(m_fields).put(label, edit);
    return edit;
}

// Reads the box, not the table, so the caller can find the row again by its key after the post.
QString Tfrm_FelhasznaloSzerkeszt::code() const
{
    return m_code->text();
}

void Tfrm_FelhasznaloSzerkeszt::accept()
{
    bool stored = false;
    // stored starts as false, so an exception that leaves store also keeps the dialog open.
    RunGuarded([this, &stored] { stored = store(); });
    if (stored)
        QDialog::accept();
}

bool Tfrm_FelhasznaloSzerkeszt::store()
{
    const QString stored = m_table->value(m_row, QStringLiteral("jelszo")).toString();
    // Checked before the binder writes, so a refused password leaves the row untouched.
    const NewPassword check = CheckNewPassword(stored, m_password->text(), m_confirmation->text());
    if (check == NewPassword::Missing) {
        ShowError(QStringLiteral("Hiányos adat megadás"), this);
        return false;
    }
    if (check == NewPassword::Mismatch) {
        ShowError(QStringLiteral("Hibás jelszó megadás"), this);
        return false;
    }
    try {
        m_binder->store();
        // Other accepted results leave jelszo as it was. The hash is set before the post, so it is
        // saved together with the other fields.
        if (check == NewPassword::Store)
            m_table->setValue(m_row, QStringLiteral("jelszo"), HashPassword(m_password->text()));
        m_table->post();
    } catch (const DbError &error) {
        // A lost database is the program's to tell and to connect again; what was typed
        // stays in the dialog either way.
        if (Database::MainConnectionLost())
            ReportAppError(error);
        // A refused row (an empty or already used "Kód") stays in the dialog.
        else
            ShowError(QStringLiteral("Hiányos adat megadás"), this);
        return false;
    }
    return true;
}
