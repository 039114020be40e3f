#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class DbTable;
class QFormLayout;
class RecordBinder;

// What the item and completion dialogs of mandatory items and service operations
// share: a form of controls bound to fields of one row of a table that is already in
// insert or edit state. The controls are filled from the row when the dialog is
// built and written back into it when it closes. OK runs the saver (by default the
// table's post); when that fails the error goes to the program-wide handler and the
// dialog stays open with its row still pending. A saver that reads the table again
// tells where the row stands then, and the dialog follows it. On "Mégsem" the caller
// cancels the row.
class DueItemDialog : public QDialog
{
    Q_OBJECT
public:
    using Saver = std::function<void(int &row)>;  // row: where the row stands

    DbTable *table() const { return m_table; }
    int row() const { return m_row; }

    void accept() override;
    void reject() override;

protected:
    DueItemDialog(const QString &objectName, const QString &caption, DbTable *table, int row,
                  QWidget *parent);

    // The control of a field (a date picker, the item's drop-down, a number box, a
    // memo: as the field's description says); called in Enter order.
    void addField(const QString &objectName, const QString &label, const QString &field);
    // Ends the form with the OK/Mégsem row and fills the controls from the row.
    void finish();

    void setSaver(Saver saver) { m_saver = std::move(saver); }
    // Names the form's fields in another table's messages too (the current row a
    // completion writes), by the captions of the form.
    void nameFieldsIn(DbTable *other) const;

private:
    DbTable *m_table;
    int m_row;
    RecordBinder *m_binder;
    QFormLayout *m_form = nullptr;
    Saver m_saver;
    QList<QPair<QString, QString>> m_captions;  // field, caption
};
