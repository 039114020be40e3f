#include "RecordBinder.h"

#include "DateEdit.h"
#include "Dates.h"
#include "DbTable.h"
#include "EntryError.h"
#include "LookupCombo.h"
#include "NumericEdit.h"
#include "Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The null value of a field that holds nothing.
const QVariant Nothing{QMetaType::fromType<QString>()};

QDate DateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Whether writing wanted into a field holding stored would change it.
bool SameValue(const QVariant &stored, const QVariant &wanted, FieldType type)
{
    if (IsBlank(stored) || IsBlank(wanted))
        return IsBlank(stored) && IsBlank(wanted);
    if (IsNumberType(type))
        return stored.toDouble() == wanted.toDouble();
    if (type == FieldType::Date)
        return DateOf(stored) == DateOf(wanted);
    return stored.toString() == wanted.toString();
}

bool IsReadOnly(const QWidget *control)
{
    const auto *edit = qobject_cast<const QLineEdit *>(control);
    return edit && edit->isReadOnly();
}

// Shows value in control, a control bound to a field of type.
void Display(QWidget *control, FieldType type, const QVariant &value)
{
    if (auto *number = qobject_cast<NumericEdit *>(control)) {
        number->setValue(value);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (type == FieldType::Date) {
            const QDate date = DateOf(value);
            edit->setText(date.isValid() ? FormatDate(date) : QString());
        } else {
            edit->setText(value.toString());
        }
    } else if (auto *picker = qobject_cast<QDateEdit *>(control)) {
        const QDate date = DateOf(value);
        picker->setDate(date.isValid() ? date : QDate::currentDate());
    } else if (auto *lookup = qobject_cast<LookupCombo *>(control)) {
        lookup->showKey(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setCurrentText(value.toString());
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        check->setChecked(value.toString() == QLatin1String("I"));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        memo->setPlainText(value.toString());
    }
}

}  // namespace

RecordBinder::RecordBinder(DbTable *table, int row, QObject *parent)
    : QObject(parent), m_table(table), m_row(row)
{
    // A save that another workstation prevented gives the row what it stored in the
    // fields the user left alone: the controls show it.
    connect(m_table, &DbTable::takenOver, this, [this](int takenRow) {
        if (takenRow != m_row)
            return;
        for (const Binding &b : std::as_const(m_bindings))
            show(b);
    });
}

const FieldDef &RecordBinder::field(const QString &name) const
{
    const TableDef *def = FindTable(m_table->tableName());
    const FieldDef *f = def ? def->field(name) : nullptr;
    if (!f)
        throw DbError(QStringLiteral("Ismeretlen mező: ") + m_table->tableName() + QLatin1Char('.') + name);
    return *f;
}

void RecordBinder::nameField(const QString &fieldName, const QString &caption)
{
    if (!caption.isEmpty())
        m_table->setCaption(fieldName, caption);
}

void RecordBinder::bind(QWidget *control, const QString &objectName, const QString &field)
{
    control->setObjectName(objectName);
    m_bindings.append({field, control});
}

QWidget *RecordBinder::add(const QString &objectName, const QString &fieldName, const QString &caption,
                           QWidget *parent)
{
    const FieldDef &def = field(fieldName);
    nameField(fieldName, caption);
    QWidget *control = nullptr;
    if (const LookupDef *lookup = FindLookup(m_table->tableName(), fieldName)) {
        control = new LookupCombo(m_table->database().connectionName(), *lookup, parent);
    } else if (IsNumberType(def.type)) {
        control = new NumericEdit(def, caption, parent);
    } else if (def.type == FieldType::Date) {
        control = NewDatePicker(QDate(), parent);
    } else if (def.type == FieldType::Memo) {
        return addMemo(objectName, fieldName, parent, caption);
    } else {
        auto *edit = new QLineEdit(parent);
        if (def.size > 0)
            edit->setMaxLength(def.size);
        control = edit;
    }
    bind(control, objectName, fieldName);
    return control;
}

QLineEdit *RecordBinder::addDateText(const QString &objectName, const QString &fieldName,
                                     const QString &caption, QWidget *parent)
{
    if (field(fieldName).type != FieldType::Date)
        throw DbError(QStringLiteral("Nem dátum mező: ") + fieldName);
    nameField(fieldName, caption);
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(QStringLiteral("éééé.hh.nn"));
    edit->setAccessibleName(caption);
    bind(edit, objectName, fieldName);
    return edit;
}

QComboBox *RecordBinder::addChoice(const QString &objectName, const QString &fieldName,
                                   const QStringList &items, QWidget *parent, const QString &caption)
{
    const FieldDef &def = field(fieldName);
    nameField(fieldName, caption);
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (def.size > 0)
        combo->lineEdit()->setMaxLength(def.size);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    bind(combo, objectName, fieldName);
    return combo;
}

QPlainTextEdit *RecordBinder::addMemo(const QString &objectName, const QString &fieldName, QWidget *parent,
                                      const QString &caption)
{
    if (!IsTextType(field(fieldName).type))
        throw DbError(QStringLiteral("Nem szöveges mező: ") + fieldName);
    nameField(fieldName, caption);
    auto *memo = new QPlainTextEdit(parent);
    memo->setTabChangesFocus(true);
    bind(memo, objectName, fieldName);
    return memo;
}

QCheckBox *RecordBinder::addCheck(const QString &objectName, const QString &fieldName, const QString &text,
                                  QWidget *parent)
{
    field(fieldName);
    nameField(fieldName, text);
    auto *check = new QCheckBox(text, parent);
    bind(check, objectName, fieldName);
    return check;
}

QWidget *RecordBinder::control(const QString &fieldName) const
{
    for (const Binding &b : m_bindings) {
        if (b.field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return b.control;
    }
    return nullptr;
}

QList<QWidget *> RecordBinder::controls() const
{
    QList<QWidget *> result;
    for (const Binding &b : m_bindings)
        result.append(b.control);
    return result;
}

void RecordBinder::load()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        if (auto *lookup = qobject_cast<LookupCombo *>(b.control))
            lookup->refill();
        show(b);
    }
}

void RecordBinder::show(const Binding &binding)
{
    Display(binding.control, field(binding.field).type, m_table->value(m_row, binding.field));
}

QVariant RecordBinder::read(const Binding &binding, bool strict) const
{
    QWidget *control = binding.control;
    if (auto *number = qobject_cast<NumericEdit *>(control))
        return strict ? number->checkedValue() : number->value();
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (field(binding.field).type != FieldType::Date)
            return edit->text();
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            return Nothing;
        const QDate date = ParseDateText(text);
        if (date.isValid())
            return date;
        if (strict)
            throw EntryError(InvalidDateMessage(edit->accessibleName()), edit);
        return {};
    }
    if (auto *picker = qobject_cast<QDateEdit *>(control))
        return picker->date();
    if (auto *lookup = qobject_cast<LookupCombo *>(control)) {
        if (lookup->currentIndex() < 0)
            return {};
        const QVariant key = lookup->key();
        return key.isValid() ? key : Nothing;
    }
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? QStringLiteral("I") : QStringLiteral("N");
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return {};
}

void RecordBinder::write(const Binding &binding, Store how)
{
    if (IsReadOnly(binding.control))
        return;
    const QVariant wanted = read(binding, how != Store::Lenient);
    if (!wanted.isValid())
        return;
    if (how != Store::Changed) {
        m_table->setValue(m_row, binding.field, wanted);
        return;
    }
    const FieldType type = field(binding.field).type;
    const QVariant stored = m_table->value(m_row, binding.field);
    // An unchecked box on a row without a value leaves the row alone.
    const bool untouchedCheck = qobject_cast<QCheckBox *>(binding.control) && IsBlank(stored)
        && wanted.toString() == QLatin1String("N");
    if (!untouchedCheck && !SameValue(stored, wanted, type))
        m_table->setValue(m_row, binding.field, wanted);
    if (type == FieldType::Date || IsNumberType(type))
        Display(binding.control, type, wanted);
}

void RecordBinder::store(Store how)
{
    for (const Binding &b : std::as_const(m_bindings))
        write(b, how);
}

void RecordBinder::writeOnEdit()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        const auto follow = [this, b] {
            if (IsReadOnly(b.control))
                return;
            const QVariant value = read(b, false);
            m_table->setValue(m_row, b.field, value.isValid() ? value : Nothing);
        };
        if (auto *edit = qobject_cast<QLineEdit *>(b.control))
            connect(edit, &QLineEdit::textEdited, this, follow);
        else if (auto *picker = qobject_cast<QDateEdit *>(b.control))
            connect(picker, &QDateEdit::dateChanged, this, follow);
        else if (auto *combo = qobject_cast<QComboBox *>(b.control); combo && !combo->isEditable())
            connect(combo, &QComboBox::currentIndexChanged, this, follow);
        else if (combo)
            connect(combo, &QComboBox::editTextChanged, this, follow);
        else if (auto *check = qobject_cast<QCheckBox *>(b.control))
            connect(check, &QCheckBox::toggled, this, follow);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.control))
            connect(memo, &QPlainTextEdit::textChanged, this, follow);
    }
}
