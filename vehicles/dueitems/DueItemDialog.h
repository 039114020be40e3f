#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class DbTable;
class QFormLayout;
struct DueKind;

// What the item and completion dialogs of mandatory items and service operations
// share: a form of controls bound to fields of one row of a table that is already in
// insert or edit state. The controls are filled from the row when the dialog is
// built and written back into it when it closes. OK runs the saver (by default the
// table's post); when that fails the error goes to the program-wide handler and the
// dialog stays open with its row unchanged. On "Mégsem" the caller cancels the row.
class DueItemDialog : public QDialog
{
    Q_OBJECT
public:
    using Saver = std::function<void()>;

    DbTable *table() const { return m_table; }
    int row() const { return m_row; }

    void accept() override;
    void reject() override;

protected:
    DueItemDialog(const QString &objectName, const QString &caption, DbTable *table, int row,
                  QWidget *parent);

    // The controls, in Enter order.
    void addDate(const QString &objectName, const QString &label, const QString &field);
    void addItemChoice(const QString &objectName, const QString &label, const DueKind &kind);
    void addNumber(const QString &objectName, const QString &label, const QString &field);
    void addMemo(const QString &objectName, const QString &label, const QString &field);
    // Ends the form with the OK/Mégsem row and fills the controls from the row.
    void finish();

    void setSaver(Saver saver) { m_saver = std::move(saver); }

private:
    enum class Kind { Date, Item, Number, Memo };
    struct Binding
    {
        QString field;
        QWidget *widget = nullptr;
        Kind kind = Kind::Date;
    };

    void addControl(const QString &objectName, const QString &label, const QString &field,
                    QWidget *widget, Kind kind);
    void load();
    // Writes the controls into the row. When strict, a number box whose text is no
    // number refuses the save (EntryError); otherwise it is left out.
    void store(bool strict);

    DbTable *m_table;
    int m_row;
    QFormLayout *m_form = nullptr;
    QList<Binding> m_bindings;
    Saver m_saver;
};
