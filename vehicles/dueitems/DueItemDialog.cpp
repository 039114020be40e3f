#include "DueItemDialog.h"

#include "Conversions.h"
#include "Database.h"
#include "DbTable.h"
#include "DialogButtons.h"
#include "DueItems.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "NumericEdit.h"
#include "RecordFields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

DueItemDialog::DueItemDialog(const QString &objectName, const QString &caption, DbTable *table,
                             int row, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

void DueItemDialog::addControl(const QString &objectName, const QString &label,
                               const QString &field, QWidget *widget, Kind kind)
{
    widget->setObjectName(objectName);
    if (!m_bindings.isEmpty())
        setTabOrder(m_bindings.last().widget, widget);
    m_form->addRow(label, widget);
    m_bindings.append({field, widget, kind});
}

void DueItemDialog::addDate(const QString &objectName, const QString &label, const QString &field)
{
    auto *picker = new QDateEdit(this);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    addControl(objectName, label, field, picker, Kind::Date);
}

void DueItemDialog::addItemChoice(const QString &objectName, const QString &label,
                                  const DueKind &kind)
{
    auto *combo = new QComboBox(this);
    QSqlQuery query = Database::Query(
        m_table->database(), QStringLiteral("SELECT ") + kind.itemField + QStringLiteral(", ")
            + kind.itemNameField + QStringLiteral(" FROM ") + kind.masterTable
            + QStringLiteral(" ORDER BY ") + kind.itemField + QStringLiteral(";"));
    while (query.next())
        combo->addItem(query.value(1).toString(), query.value(0).toInt());
    addControl(objectName, label, kind.itemField, combo, Kind::Item);
}

void DueItemDialog::addNumber(const QString &objectName, const QString &label,
                              const QString &field)
{
    auto *edit = new NumericEdit(RecordField(m_table, field), label, this);
    addControl(objectName, label, field, edit, Kind::Number);
}

void DueItemDialog::addMemo(const QString &objectName, const QString &label, const QString &field)
{
    auto *memo = new QPlainTextEdit(this);
    memo->setTabChangesFocus(true);
    addControl(objectName, label, field, memo, Kind::Memo);
}

void DueItemDialog::finish()
{
    const OkCancelButtons buttons = AddOkCancelRow(this, static_cast<QVBoxLayout *>(layout()));
    if (!m_bindings.isEmpty()) {
        setTabOrder(m_bindings.last().widget, buttons.ok);
        setTabOrder(buttons.ok, buttons.cancel);
        m_bindings.first().widget->setFocus();
    }
    load();
}

void DueItemDialog::load()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        switch (b.kind) {
        case Kind::Date: {
            const QDate date = m_table->dateValue(m_row, b.field);
            static_cast<QDateEdit *>(b.widget)->setDate(date.isValid() ? date : QDate::currentDate());
            break;
        }
        case Kind::Item: {
            auto *combo = static_cast<QComboBox *>(b.widget);
            combo->setCurrentIndex(combo->findData(NullToInt(m_table->value(m_row, b.field), -1)));
            break;
        }
        case Kind::Number:
            static_cast<NumericEdit *>(b.widget)->setValue(m_table->value(m_row, b.field));
            break;
        case Kind::Memo:
            static_cast<QPlainTextEdit *>(b.widget)->setPlainText(
                NullToStr(m_table->value(m_row, b.field)));
            break;
        }
    }
}

void DueItemDialog::store(bool strict)
{
    for (const Binding &b : std::as_const(m_bindings)) {
        switch (b.kind) {
        case Kind::Date:
            m_table->setValue(m_row, b.field, static_cast<QDateEdit *>(b.widget)->date());
            break;
        case Kind::Item: {
            auto *combo = static_cast<QComboBox *>(b.widget);
            if (combo->currentIndex() >= 0)
                m_table->setValue(m_row, b.field, combo->currentData());
            break;
        }
        case Kind::Number: {
            auto *edit = static_cast<NumericEdit *>(b.widget);
            if (strict)
                m_table->setValue(m_row, b.field, edit->checkedValue());
            else if (edit->converts())
                m_table->setValue(m_row, b.field, edit->value());
            break;
        }
        case Kind::Memo:
            m_table->setValue(m_row, b.field, static_cast<QPlainTextEdit *>(b.widget)->toPlainText());
            break;
        }
    }
}

void DueItemDialog::accept()
{
    const bool saved = RunGuarded([this] {
        store(true);
        if (m_saver)
            m_saver();
        else
            m_table->post();
    });
    if (saved)
        QDialog::accept();
}

void DueItemDialog::reject()
{
    RunGuarded([this] { store(false); });
    QDialog::reject();
}
