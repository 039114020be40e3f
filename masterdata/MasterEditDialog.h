#pragma once

#include "EditDialogDef.h"

#include <QDialog>
#include <QList>

class DbTable;
class NumericEdit;
class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class RecordBinder;

// The edit dialog of a master-data table. The browser puts one row of its table
// into insert or edit state and shows the dialog; each text box shows one field of
// that row. OK writes the boxes back into the row and posts it; on success the
// dialog is accepted, on failure it stays open with the row still pending.
// "Mégsem", Esc and the close box reject it; the browser then cancels the row.
class MasterEditDialog : public QDialog
{
    Q_OBJECT
public:
    MasterEditDialog(const EditDialogDef &def, DbTable *table, int row, QWidget *parent = nullptr);

    void accept() override;

    DbTable *table() const { return m_table; }
    int row() const { return m_row; }
    // The text box of a field; nullptr for a field the dialog does not show or shows
    // in a drop-down.
    QLineEdit *fieldEdit(const QString &field) const;
    // The control of a field (a text box or a drop-down); nullptr when none.
    QWidget *fieldControl(const QString &field) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // The row of a field's text box, for widgets placed beside it.
    QHBoxLayout *fieldRow(const QString &field) const;
    // The layout that holds the fields (below the last one a subclass may add rows).
    QFormLayout *fieldForm() const { return m_form; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Writes what the dialog holds beyond its text boxes into the row, just before
    // the row is posted.
    virtual void writeExtraFields() {}
    // The focus has left a field's text box.
    virtual void fieldLeft(const QString &field) { Q_UNUSED(field); }

    void showEvent(QShowEvent *event) override;

private:
    struct FieldBox
    {
        QString name;
        QWidget *control = nullptr;
        QLineEdit *edit = nullptr;       // the control when it is a text box
        NumericEdit *numeric = nullptr;  // the same box when the field is numeric
        QHBoxLayout *row = nullptr;
    };

    void addField(const EditDialogDef::Field &field, QWidget *page);

    DbTable *m_table;
    int m_row;
    EditDialogDef::SaveErrors m_saveErrors;
    RecordBinder *m_binder;
    QFormLayout *m_form = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<FieldBox> m_fields;
};
