#include "Tfrm_FelhasznaloSzerkeszt.h"

#include "Database.h"
#include "DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "Messages.h"
#include "Schema.h"
#include "Users.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString Yes = QStringLiteral("I");
const QString No = QStringLiteral("N");

int FieldSize(const QString &field)
{
    const TableDef *table = FindTable(QStringLiteral("felhasznalo"));
    const FieldDef *def = table ? table->field(field) : nullptr;
    return def && def->size > 0 ? def->size : 32767;
}

}  // namespace

Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(DbTable *table, int row, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row)
{
    setObjectName(QStringLiteral("frm_FelhasznaloSzerkeszt"));
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));

    auto *layout = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    layout->addLayout(m_fields);

    m_code = addTextField(QStringLiteral("Kód"), QStringLiteral("edFelhasznalo"));
    m_code->setMaxLength(FieldSize(QStringLiteral("felhasznalo")));
    m_code->setText(m_table->value(m_row, QStringLiteral("felhasznalo")).toString());
    m_password = addTextField(QStringLiteral("Jelszó"), QStringLiteral("edJelszo"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation = addTextField(QStringLiteral("Jelszó még egyszer"), QStringLiteral("edJelszo2"));
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_name = addTextField(QStringLiteral("Felhasználó"), QStringLiteral("edFelhasznaloNev"));
    m_name->setMaxLength(FieldSize(QStringLiteral("felhasznalo_nev")));
    m_name->setText(m_table->value(m_row, QStringLiteral("felhasznalo_nev")).toString());
    m_admin = addFlag(QStringLiteral("Rendszergazda"), QStringLiteral("cbRendszergazda"),
                      QStringLiteral("rendszergazda"));
    m_masterData = addFlag(QStringLiteral("Törzsadat szerkesztés"), QStringLiteral("cbTorzsszerkeszt"),
                           QStringLiteral("torzsszerkeszt"));

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    // Fixed border: the size follows the contents (and the font size) only.
    m_code->setMinimumWidth(220);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
    InstallFocusColouring();
}

QLineEdit *Tfrm_FelhasznaloSzerkeszt::addTextField(const QString &label, const QString &name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    m_fields->addRow(label, edit);
    return edit;
}

QCheckBox *Tfrm_FelhasznaloSzerkeszt::addFlag(const QString &label, const QString &name, const QString &field)
{
    auto *box = new QCheckBox(label, this);
    box->setObjectName(name);
    box->setChecked(m_table->value(m_row, field).toString() == Yes);
    m_fields->addRow(QString(), box);
    return box;
}

QString Tfrm_FelhasznaloSzerkeszt::code() const
{
    return m_code->text();
}

void Tfrm_FelhasznaloSzerkeszt::accept()
{
    bool stored = false;
    RunGuarded([this, &stored] { stored = store(); });
    if (stored)
        QDialog::accept();
}

bool Tfrm_FelhasznaloSzerkeszt::store()
{
    const QString stored = m_table->value(m_row, QStringLiteral("jelszo")).toString();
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
        m_table->setValue(m_row, QStringLiteral("felhasznalo"), m_code->text());
        m_table->setValue(m_row, QStringLiteral("felhasznalo_nev"), m_name->text());
        m_table->setValue(m_row, QStringLiteral("rendszergazda"), m_admin->isChecked() ? Yes : No);
        m_table->setValue(m_row, QStringLiteral("torzsszerkeszt"), m_masterData->isChecked() ? Yes : No);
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
