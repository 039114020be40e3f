/*
 * Builds a form from a list of fields and lets a RecordBinder carry the values between its
 * controls and one table row. The constructor creates and names the controls, then loads them.
 * Accepting goes through save(), which stores and posts, while rejecting cancels the pending row.
 * The table is borrowed from the caller and must outlive the dialog.
 */
#include "costs/CostDialog.h"

#include "core/DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "RecordBinder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// "edRovid", "dtpDatum_tol", ...
QString ControlName(const QWidget *control, const QString &field)
{
    const QString name = field.left(1).toUpper() + field.mid(1);
    // The control's class decides the prefix, not the field's type: a date shown in a text box
    // falls through to "ed", so datum_ig becomes "edDatum_ig".
    if (qobject_cast<const QDateEdit *>(control))
        return QStringLiteral("dtp") + name;
    if (qobject_cast<const QPlainTextEdit *>(control))
        return QStringLiteral("mm") + name;
    if (qobject_cast<const QComboBox *>(control))
        return QStringLiteral("cb") + name;
    return QStringLiteral("ed") + name;
}

}  // namespace

CostDialog::CostDialog(const QString &windowName, const QString &caption, DbTable *table, int row,
                       const QList<Field> &fields, QWidget *parent)
    : QDialog(parent), m_table(table), m_binder(new RecordBinder(table, row, this))
{
    setObjectName(windowName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *form = new QFormLayout;
    for (const Field &f : fields) {
        QWidget *control = f.blankDate ? m_binder->addDateText(QString(), f.field, f.label, form)
                                       : m_binder->add(QString(), f.field, f.label, form);
        control->setObjectName(ControlName(control, f.field));
        if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    // Loading waits until every field has its control, so one call fills the whole form.
    m_binder->load();
    // first() must not be called on an empty list, which a dialog without fields would have.
    if (!m_binder->controls().isEmpty())
        m_binder->controls().first()->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

QWidget *CostDialog::control(const QString &field) const
{
    return m_binder->control(field);
}

bool CostDialog::save()
{
    // The order matters: post() sends what store() has put into the row. If store() throws, post()
    // is skipped.
    return RunGuarded([this] {
        m_binder->store();
        m_table->post();
    });
}

void CostDialog::accept()
{
    if (save())
        QDialog::accept();
}

void CostDialog::reject()
{
    // The row is cancelled before the dialog ends, so a modal caller does not get control back
    // with the edit still pending.
    m_table->cancel();
    QDialog::reject();
}
