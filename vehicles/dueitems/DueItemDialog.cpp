/*
 * Ties a form to one table row through RecordBinder. A derived constructor calls addField for its
 * fields and then finish, which adds the buttons and loads the values, so a field added afterwards
 * would miss the loading. accept writes the controls back and saves, closing only on success;
 * reject writes back leniently and closes in either case.
 */
#include "dueitems/DueItemDialog.h"

#include "core/DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "RecordBinder.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

DueItemDialog::DueItemDialog(const QString &objectName, const QString &caption, DbTable *table,
                             int row, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row), m_binder(new RecordBinder(table, row, this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

void DueItemDialog::addField(const QString &objectName, const QString &label, const QString &field)
{
    // Taken before the new control is added, so that last() is its predecessor in the tab chain.
    const QList<QWidget *> before = m_binder->controls();
    QWidget *widget = m_binder->add(objectName, field, label, m_form);
    if (!before.isEmpty())
        setTabOrder(before.last(), widget);
    m_captions.append({field, label});
}

void DueItemDialog::nameFieldsIn(DbTable *other) const
{
    if (!other)
        return;
    for (const auto &[field, caption] : m_captions)
        other->setCaption(field, caption);
}

void DueItemDialog::finish()
{
    // The cast relies on the constructor having installed a QVBoxLayout.
    const OkCancelButtons buttons = AddOkCancelRow(this, static_cast<QVBoxLayout *>(layout()));
    const QList<QWidget *> controls = m_binder->controls();
    if (!controls.isEmpty()) {
        setTabOrder(controls.last(), buttons.ok);
        setTabOrder(buttons.ok, buttons.cancel);
        controls.first()->setFocus();
    }
    m_binder->load();
}

void DueItemDialog::accept()
{
    const bool saved = RunGuarded([this] {
        m_binder->store();
        if (m_saver)
            m_saver(m_row);
        else
            m_table->post();
    });
    // Done after a failure too: the saver gets m_row by reference and may have moved it, and the
    // next OK must store into the right row.
    m_binder->setRow(m_row);
    if (saved)
        QDialog::accept();
}

void DueItemDialog::reject()
{
    RunGuarded([this] { m_binder->store(RecordBinder::Store::Lenient); });
    QDialog::reject();
}
