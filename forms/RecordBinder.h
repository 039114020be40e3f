#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class DbTable;
class LookupCombo;
class NumericEdit;
class QCheckBox;
class QComboBox;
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

    // The control of a field, made from its description (see above); caption names
    // the field in the messages of a number box and of a save that another
    // workstation prevented.
    QWidget *add(const QString &objectName, const QString &field, const QString &caption,
                 QWidget *parent);
    // A date field typed as text ("2018. 05. 14.", "20180514", ...), shown as
    // "2018.05.14"; caption names it in the message of a date that is none.
    QLineEdit *addDateText(const QString &objectName, const QString &field, const QString &caption,
                           QWidget *parent);
    // A text field typed in an editable drop-down that offers items.
    QComboBox *addChoice(const QString &objectName, const QString &field, const QStringList &items,
                         QWidget *parent, const QString &caption = QString());
    // A text field in a multi-line box (a memo field gets one from add()).
    QPlainTextEdit *addMemo(const QString &objectName, const QString &field, QWidget *parent,
                            const QString &caption = QString());
    // A yes/no field ("I" / "N").
    QCheckBox *addCheck(const QString &objectName, const QString &field, const QString &text,
                        QWidget *parent);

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
    };

    void bind(QWidget *control, const QString &objectName, const QString &field);
    // Names the field in the table's messages (nothing for an empty caption).
    void nameField(const QString &field, const QString &caption);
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
