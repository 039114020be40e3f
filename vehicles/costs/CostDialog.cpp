#include "CostDialog.h"

#include "DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "NumericEdit.h"
#include "RecordFields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// "edRovid", "dtpDatum_tol", ...
QString ControlName(CostDialog::Kind kind, const QString &field)
{
    const QString name = field.left(1).toUpper() + field.mid(1);
    switch (kind) {
    case CostDialog::Kind::Date: return QStringLiteral("dtp") + name;
    case CostDialog::Kind::Memo: return QStringLiteral("mm") + name;
    case CostDialog::Kind::Workshop: return QStringLiteral("cb") + name;
    case CostDialog::Kind::Text:
    case CostDialog::Kind::Number: break;
    }
    return QStringLiteral("ed") + name;
}

}  // namespace

CostDialog::CostDialog(const QString &windowName, const QString &caption, DbTable *table, int row,
                       const QList<Field> &fields, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row), m_fields(fields)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *form = new QFormLayout;
    for (const Field &f : m_fields) {
        QWidget *control = nullptr;
        switch (f.kind) {
        case Kind::Text:
            control = NewTextEdit(RecordField(m_table, f.field), this);
            break;
        case Kind::Number:
            control = new NumericEdit(RecordField(m_table, f.field), f.label, this);
            break;
        case Kind::Date:
            control = NewDatePicker(QDate(), this);
            break;
        case Kind::Memo: {
            auto *memo = new QPlainTextEdit(this);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setTabChangesFocus(true);
            control = memo;
            break;
        }
        case Kind::Workshop:
            control = new QComboBox(this);
            break;
        }
        control->setObjectName(ControlName(f.kind, f.field));
        form->addRow(f.label, control);
        m_controls.append(control);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    load();
    if (!m_controls.isEmpty())
        m_controls.first()->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

QWidget *CostDialog::control(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].field == field)
            return m_controls[i];
    }
    return nullptr;
}

void CostDialog::load()
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields[i];
        QWidget *control = m_controls[i];
        switch (f.kind) {
        case Kind::Text:
            static_cast<QLineEdit *>(control)->setText(m_table->value(m_row, f.field).toString());
            break;
        case Kind::Number:
            static_cast<NumericEdit *>(control)->setValue(m_table->value(m_row, f.field));
            break;
        case Kind::Date: {
            const QDate date = m_table->dateValue(m_row, f.field);
            static_cast<QDateEdit *>(control)->setDate(date.isValid() ? date : QDate::currentDate());
            break;
        }
        case Kind::Memo:
            static_cast<QPlainTextEdit *>(control)->setPlainText(m_table->value(m_row, f.field).toString());
            break;
        case Kind::Workshop:
            FillLookup(static_cast<QComboBox *>(control), m_table->database(),
                       QStringLiteral("SELECT szerviz, szerviz_nev FROM szerviz ORDER BY szerviz;"),
                       m_table->value(m_row, f.field));
            break;
        }
    }
}

void CostDialog::store()
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields[i];
        QWidget *control = m_controls[i];
        QVariant value;
        switch (f.kind) {
        case Kind::Text:
            value = static_cast<QLineEdit *>(control)->text();
            break;
        case Kind::Number:
            value = static_cast<NumericEdit *>(control)->checkedValue();
            break;
        case Kind::Date:
            value = static_cast<QDateEdit *>(control)->date();
            break;
        case Kind::Memo:
            value = static_cast<QPlainTextEdit *>(control)->toPlainText();
            break;
        case Kind::Workshop:
            value = LookupKey(static_cast<QComboBox *>(control));
            break;
        }
        m_table->setValue(m_row, f.field, value);
    }
}

bool CostDialog::save()
{
    return RunGuarded([this] {
        store();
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
    m_table->cancel();
    QDialog::reject();
}
