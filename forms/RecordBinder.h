#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class DbTable;
class FormPlace;
class LookupCombo;
class NumericEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
struct FieldDef;

// Binds the controls of a form to the fields of one row of a table. Everything a
// control knows of its field comes from the field's schema description: a text box
// is limited to the field's size, a number field gets the number box (its type's
// typing rule and display form), a date field a date picker, a memo a multi-line
// box, a lookup field the drop-down of its master table.
//
// load() shows the row in the controls; store() writes the controls into the row.
// A read-only control only shows its field.
class RecordBinder : public QObject
{
    Q_OBJECT
public:
    enum class Store {
        All,      // every field; a number or date that does not convert refuses the
                  // save (EntryError naming the field, with its control)
        Changed,  // as All, but only the fields whose value changes; numbers and dates
                  // are shown again in their display form ("38.4" -> "38,40")
        Lenient,  // every field whose control holds a value; the others are left out
    };

    RecordBinder(DbTable *table, int row, QObject *parent = nullptr);

    DbTable *table() const { return m_table; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    // The schema's description of a field of the table; throws DbError when unknown.
    const FieldDef &field(const QString &name) const;

    // The adders make the control of a field, bind it and put it with its label at
    // place (see FormPlace): the caption is the label and names the field in the
    // messages of a number or date that is none and of a save that another
    // workstation prevented. Each adder makes the control its name says and throws
    // DbError for a field whose description calls for another one, so a changed
    // schema shows when the form is made.
    //
    // The control the field's description calls for (see above), for forms built
    // from a list of fields.
    QWidget *add(const QString &objectName, const QString &field, const QString &caption,
                 const FormPlace &place);
    // A text field (not a lookup), limited to the field's size.
    QLineEdit *addText(const QString &objectName, const QString &field, const QString &caption,
                       const FormPlace &place);
    // A text field typed through an edit mask ("99999999-9-99;0;_", see
    // ToQtInputMask); it stores what the mask delivers (MaskedText).
    QLineEdit *addMasked(const QString &objectName, const QString &field, const QString &caption,
                         const QString &editMask, const FormPlace &place);
    // A number field (not a lookup) in the number box.
    NumericEdit *addNumber(const QString &objectName, const QString &field, const QString &caption,
                           const FormPlace &place);
    // A lookup field in the drop-down of its master table.
    LookupCombo *addLookup(const QString &objectName, const QString &field, const QString &caption,
                           const FormPlace &place);
    // A date field in a date picker.
    QDateEdit *addDate(const QString &objectName, const QString &field, const QString &caption,
                       const FormPlace &place);
    // A date field typed as text ("2018. 05. 14.", "20180514", ...), shown as
    // "2018.05.14".
    QLineEdit *addDateText(const QString &objectName, const QString &field, const QString &caption,
                           const FormPlace &place);
    // A text field typed in an editable drop-down that offers items.
    QComboBox *addChoice(const QString &objectName, const QString &field, const QString &caption,
                         const QStringList &items, const FormPlace &place);
    // A text field that holds one of a few codes, chosen by name from a drop-down
    // (codes: code and name pairs) with a blank item first for no code. A stored code
    // that is none of them is offered as it is, so that saving keeps it.
    QComboBox *addCodeChoice(const QString &objectName, const QString &field, const QString &caption,
                             const QList<QPair<QString, QString>> &codes, const FormPlace &place);
    // A text field in a multi-line box (a memo field gets one from add()).
    QPlainTextEdit *addMemo(const QString &objectName, const QString &field, const QString &caption,
                            const FormPlace &place);
    // A yes/no field ("I" / "N", one character); text is the box's own caption, so it
    // gets no label.
    QCheckBox *addCheck(const QString &objectName, const QString &field, const QString &text,
                        const FormPlace &place);

    QWidget *control(const QString &field) const;
    // The controls in the order they were added.
    QList<QWidget *> controls() const;

    // Reads the lookup drop-downs' rows again and shows the row. Throws DbError.
    void load();
    void store(Store how = Store::All);
    // From now on every control writes its field into the row as soon as the user
    // changes it; a number that is not yet one counts as empty until store().
    void writeOnEdit();

private:
    struct Binding
    {
        QString field;
        QWidget *control = nullptr;
        QString editMask;  // of a masked text box
    };

    // The widget a new control is made in: the place's, else the binder's parent.
    QWidget *parentFor(const FormPlace &place) const;
    // What an adder makes a control for: a text field (Char), a text or memo field,
    // a yes/no field (one character), a number, a lookup field, a date.
    enum class Kind { Char, Text, YesNo, Number, Lookup, Date };
    // The field's description; throws DbError naming the field when it is not of kind.
    const FieldDef &fieldOf(const QString &field, Kind kind) const;
    // Names control and the field (in the table's messages, nothing for an empty
    // caption), binds them and puts control at place with its label (a check box
    // carries its caption itself).
    void bind(QWidget *control, const QString &objectName, const QString &field, const QString &caption,
              const FormPlace &place, const QString &editMask = QString());
    void show(const Binding &binding);
    // The control's value in the field's type; invalid when it holds none (a
    // number that does not convert, no item chosen). Strict: such a number or date
    // throws EntryError instead.
    QVariant read(const Binding &binding, bool strict) const;
    void write(const Binding &binding, Store how);

    DbTable *m_table;
    int m_row;
    QList<Binding> m_bindings;
};
