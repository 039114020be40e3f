/*
 * Makes the controls of a form from the schema and moves values between them and one table row.
 * Each adder first checks the field with fieldOf(), then builds the widget and passes it to
 * bind(), which records it in m_bindings and places it. That list drives the rest: load() goes
 * through show() to Display(), store() goes through write() to read(), and writeOnEdit() connects
 * the controls' change signals to a write of their field. The row is taken from m_row at the time
 * of use, so setRow() redirects later calls without new bindings.
 */
#include "RecordBinder.h"

#include "DateEdit.h"
#include "Dates.h"
#include "core/DbTable.h"
#include "EntryError.h"
#include "FormPlace.h"
#include "InputMasked.h"
#include "LookupCombo.h"
#include "NumericEdit.h"
#include "core/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The null value of a field that holds nothing.
const QVariant Nothing{QMetaType::fromType<QString>()};

// A stored value that is not a QDate is read from its first ten characters as an ISO date, so
// "2018-05-14T00:00:00" gives 2018-05-14. Text of another form gives an invalid date.
QDate DateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Whether writing wanted into a field holding stored would change it.
bool SameValue(const QVariant &stored, const QVariant &wanted, FieldType type)
{
    // Two blanks count as equal and a blank never equals a value, so an empty number is not taken
    // for 0.
    if (IsBlank(stored) || IsBlank(wanted))
        return IsBlank(stored) && IsBlank(wanted);
    // Compared as numbers, since the two may differ in form: a stored "38.40" and a typed 38.4 are
    // the same.
    if (IsNumberType(type))
        return stored.toDouble() == wanted.toDouble();
    if (type == FieldType::Date)
        return DateOf(stored) == DateOf(wanted);
    return stored.toString() == wanted.toString();
}

// Covers QLineEdit and what derives from it, such as NumericEdit; any other control gives false.
bool IsReadOnly(const QWidget *control)
{
    const auto *edit = qobject_cast<const QLineEdit *>(control);
    return edit && edit->isReadOnly();
}

// Shows value in control, a control bound to a field of type.
void Display(QWidget *control, FieldType type, const QVariant &value)
{
    // NumericEdit is itself a QLineEdit, so it has to be tested first; read() keeps the same
    // order.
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
        // A date picker has no empty state, so a value without a valid date shows today.
        picker->setDate(date.isValid() ? date : QDate::currentDate());
    } else if (auto *lookup = qobject_cast<LookupCombo *>(control)) {
        lookup->showKey(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(control); combo && !combo->isEditable()) {
        // A code choice: the item of the code; a code of no item gets one.
        const QString code = value.toString().trimmed();
        int index = combo->findData(code);
        // A stored code "X" outside the list becomes an item with "X" as both text and data, and
        // read() then returns the same code.
        if (index < 0) {
            combo->addItem(code, code);
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setCurrentText(value.toString());
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // Only "I" ticks the box; "N", a null and any other text leave it clear.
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
        // m_row is compared when the signal arrives, so the row last given to setRow() counts.
        if (takenRow != m_row)
            return;
        for (const Binding &b : std::as_const(m_bindings))
            show(b);
    });
}

const FieldDef &RecordBinder::field(const QString &name) const
{
    // A table the schema does not know and a field it does not know end in the same exception, so
    // the reference returned always belongs to an existing description.
    const TableDef *def = FindTable(m_table->tableName());
    const FieldDef *f = def ? def->field(name) : nullptr;
    if (!f)
        throw DbError(QStringLiteral("Ismeretlen mező: ") + m_table->tableName() + QLatin1Char('.') + name);
    return *f;
}

QWidget *RecordBinder::parentFor(const FormPlace &place) const
{
    if (QWidget *widget = place.parentWidget())
        return widget;
    return qobject_cast<QWidget *>(parent());
}

const FieldDef &RecordBinder::fieldOf(const QString &name, Kind kind) const
{
    const FieldDef &def = field(name);
    // An unknown name has already thrown from field() by now; what follows checks only the kind.
    const bool lookup = FindLookup(m_table->tableName(), name) != nullptr;
    const auto refuse = [&](const char *what) {
        throw DbError(QString::fromUtf8(what) + m_table->tableName() + QLatin1Char('.') + name);
    };
    // refuse() always throws, so a break is reached only by a field that fits. A lookup field is
    // turned away from the text, number and yes/no kinds whatever its own type is.
    switch (kind) {
    case Kind::Char:
        if (def.type != FieldType::Char || lookup)
            refuse("Nem szöveges mező: ");
        break;
    case Kind::Text:
        if (!IsTextType(def.type) || lookup)
            refuse("Nem szöveges mező: ");
        break;
    case Kind::Number:
        if (!IsNumberType(def.type) || lookup)
            refuse("Nem szám mező: ");
        break;
    case Kind::YesNo:
        if (def.type != FieldType::Char || def.size != 1 || lookup)
            refuse("Nem igen/nem mező: ");
        break;
    case Kind::Lookup:
        if (!lookup)
            refuse("Nem törzsadatra mutató mező: ");
        break;
    case Kind::Date:
        if (def.type != FieldType::Date)
            refuse("Nem dátum mező: ");
        break;
    }
    return def;
}

void RecordBinder::bind(QWidget *control, const QString &objectName, const QString &fieldName,
                        const QString &caption, const FormPlace &place, const QString &editMask)
{
    // An empty caption leaves the table's caption for the field as it is. addCheck() passes the
    // box's text here, so a check box field gets its name in the messages too.
    if (!caption.isEmpty())
        m_table->setCaption(fieldName, caption);
    control->setObjectName(objectName);
    // The mask is kept with the control because read() needs it to turn the displayed text into
    // the stored one.
    m_bindings.append({fieldName, control, editMask});
    // A check box carries its caption itself.
    place.put(qobject_cast<QCheckBox *>(control) ? QString() : caption, control, fieldName);
}

QWidget *RecordBinder::add(const QString &objectName, const QString &fieldName, const QString &caption,
                           const FormPlace &place)
{
    const FieldDef &def = field(fieldName);
    // Lookups come first: addNumber() and addText() refuse such a field, so going by type first
    // would throw for it.
    if (FindLookup(m_table->tableName(), fieldName))
        return addLookup(objectName, fieldName, caption, place);
    if (IsNumberType(def.type))
        return addNumber(objectName, fieldName, caption, place);
    if (def.type == FieldType::Date)
        return addDate(objectName, fieldName, caption, place);
    if (def.type == FieldType::Memo)
        return addMemo(objectName, fieldName, caption, place);
    // What is left must be of type Char; addText() throws for any other type.
    return addText(objectName, fieldName, caption, place);
}

QLineEdit *RecordBinder::addText(const QString &objectName, const QString &fieldName, const QString &caption,
                                 const FormPlace &place)
{
    // Checked before the widget is made, as in the other adders, so a refused field leaves no
    // stray control in the form.
    const FieldDef &def = fieldOf(fieldName, Kind::Char);
    auto *edit = new QLineEdit(parentFor(place));
    // A size of 0 leaves Qt's default limit in place.
    if (def.size > 0)
        edit->setMaxLength(def.size);
    bind(edit, objectName, fieldName, caption, place);
    return edit;
}

QLineEdit *RecordBinder::addMasked(const QString &objectName, const QString &fieldName,
                                   const QString &caption, const QString &editMask, const FormPlace &place)
{
    // Called for its check alone; the length is set by the mask, not by the field's size.
    fieldOf(fieldName, Kind::Char);
    auto *edit = new QLineEdit(parentFor(place));
    edit->setInputMask(ToQtInputMask(editMask));
    bind(edit, objectName, fieldName, caption, place, editMask);
    return edit;
}

NumericEdit *RecordBinder::addNumber(const QString &objectName, const QString &fieldName,
                                     const QString &caption, const FormPlace &place)
{
    const FieldDef &def = fieldOf(fieldName, Kind::Number);
    auto *number = new NumericEdit(def, caption, parentFor(place));
    bind(number, objectName, fieldName, caption, place);
    return number;
}

LookupCombo *RecordBinder::addLookup(const QString &objectName, const QString &fieldName,
                                     const QString &caption, const FormPlace &place)
{
    fieldOf(fieldName, Kind::Lookup);
    // Cannot be null here: fieldOf() has thrown for a field that FindLookup() does not know.
    const LookupDef *lookup = FindLookup(m_table->tableName(), fieldName);
    auto *combo = new LookupCombo(m_table->database().connectionName(), *lookup, parentFor(place));
    bind(combo, objectName, fieldName, caption, place);
    return combo;
}

QDateEdit *RecordBinder::addDate(const QString &objectName, const QString &fieldName, const QString &caption,
                                 const FormPlace &place)
{
    fieldOf(fieldName, Kind::Date);
    QDateEdit *picker = NewDatePicker(QDate(), parentFor(place));
    bind(picker, objectName, fieldName, caption, place);
    return picker;
}

QLineEdit *RecordBinder::addDateText(const QString &objectName, const QString &fieldName,
                                     const QString &caption, const FormPlace &place)
{
    fieldOf(fieldName, Kind::Date);
    auto *edit = new QLineEdit(parentFor(place));
    edit->setPlaceholderText(QStringLiteral("éééé.hh.nn"));
    // read() takes the field's name for its invalid date message from here.
    edit->setAccessibleName(caption);
    bind(edit, objectName, fieldName, caption, place);
    return edit;
}

QComboBox *RecordBinder::addChoice(const QString &objectName, const QString &fieldName,
                                   const QString &caption, const QStringList &items, const FormPlace &place)
{
    const FieldDef &def = fieldOf(fieldName, Kind::Text);
    auto *combo = new QComboBox(parentFor(place));
    combo->setEditable(true);
    // Typed text is the value of the field and does not become a new item of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (def.size > 0)
        combo->lineEdit()->setMaxLength(def.size);
    combo->addItems(items);
    // Starts with no item chosen; addItems() on an empty box would otherwise leave the first one
    // showing.
    combo->setCurrentIndex(-1);
    bind(combo, objectName, fieldName, caption, place);
    return combo;
}

QComboBox *RecordBinder::addCodeChoice(const QString &objectName, const QString &fieldName,
                                       const QString &caption, const QList<QPair<QString, QString>> &codes,
                                       const FormPlace &place)
{
    fieldOf(fieldName, Kind::Text);
    auto *combo = new QComboBox(parentFor(place));
    // The empty code is what Display() looks up for a blank field, so a blank selects this item
    // instead of adding one.
    combo->addItem(QString(), QString());
    for (const auto &[code, name] : codes)
        combo->addItem(name, code);
    bind(combo, objectName, fieldName, caption, place);
    return combo;
}

QPlainTextEdit *RecordBinder::addMemo(const QString &objectName, const QString &fieldName,
                                      const QString &caption, const FormPlace &place)
{
    fieldOf(fieldName, Kind::Text);
    auto *memo = new QPlainTextEdit(parentFor(place));
    memo->setTabChangesFocus(true);
    bind(memo, objectName, fieldName, caption, place);
    return memo;
}

QCheckBox *RecordBinder::addCheck(const QString &objectName, const QString &fieldName, const QString &text,
                                  const FormPlace &place)
{
    fieldOf(fieldName, Kind::YesNo);
    auto *check = new QCheckBox(text, parentFor(place));
    bind(check, objectName, fieldName, text, place);
    return check;
}

// Gives the first control bound to the field, ignoring case, or null when there is none.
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
        // The list is read before the value is shown, so that showKey() looks among the current
        // rows.
        if (auto *lookup = qobject_cast<LookupCombo *>(b.control))
            lookup->refill();
        show(b);
    }
}

void RecordBinder::show(const Binding &binding)
{
    Display(binding.control, field(binding.field).type, m_table->value(m_row, binding.field));
}

// The callers tell three outcomes apart: a valid value, a valid but null one (Nothing) that clears
// the field, and an invalid QVariant, which means the control has nothing to write.
QVariant RecordBinder::read(const Binding &binding, bool strict) const
{
    QWidget *control = binding.control;
    if (auto *number = qobject_cast<NumericEdit *>(control))
        return strict ? number->checkedValue() : number->value();
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // A masked box is read from displayText(), which still holds separators and blanks; with
        // the mask "99999999-9-99;0;_", MaskedText() turns "12345678-9-0_" into "1234567890".
        if (!binding.editMask.isEmpty())
            return MaskedText(binding.editMask, edit->displayText());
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
        // No item at all differs from an item without a key: in write() the first leaves the field
        // alone, the second clears it.
        if (lookup->currentIndex() < 0)
            return {};
        const QVariant key = lookup->key();
        return key.isValid() ? key : Nothing;
    }
    // A code choice gives the item's data, which is the code, not the name shown.
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && !combo->isEditable())
        return combo->currentData().toString();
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
    // Strict for All and Changed, so a bad number or date throws here before its field is touched;
    // Lenient gets an invalid value and skips the field.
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
    // Shown again even if nothing was written, since the text may still be in its typed form:
    // "20180514" becomes "2018.05.14".
    if (type == FieldType::Date || IsNumberType(type))
        Display(binding.control, type, wanted);
}

// Fields are written in the order they were bound, so when one throws, those before it are already
// in the row and those after it are not.
void RecordBinder::store(Store how)
{
    for (const Binding &b : std::as_const(m_bindings))
        write(b, how);
}

// Connects the controls bound so far; one added later is not followed.
void RecordBinder::writeOnEdit()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        // The binding is captured by value, so the handler does not depend on the list's storage,
        // which can move when another control is added.
        const auto follow = [this, b] {
            if (IsReadOnly(b.control))
                return;
            const QVariant value = read(b, false);
            // An unfinished number such as a lone "-" clears the field here, where write() would
            // throw or leave it alone.
            m_table->setValue(m_row, b.field, value.isValid() ? value : Nothing);
        };
        // textEdited comes only from the user's typing, so setText() in Display() does not write
        // back. The signals used for the other controls also come from changes made in code.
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
