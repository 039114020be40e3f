#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class DbTable;
class RecordBinder;

// The editor of a simple cost record (repair, motorway fee, other cost): a column of
// labelled controls bound to fields of one row, then "OK" and "Mégsem". A text field
// gets a text box limited to its size, a number the number box, a date a picker, a
// memo a multi-line box with a vertical scroll bar, a lookup its drop-down. The row is in
// insert or edit state when the dialog opens; OK writes the controls into it and
// posts it (a failure goes to the error handler and the dialog stays open with what
// was typed), "Mégsem", Esc and the close box cancel it.
class CostDialog : public QDialog
{
    Q_OBJECT
public:
    // A field of the row and its label; the control comes from the field's description.
    struct Field
    {
        QString label;
        QString field;
        // A date that may stay blank: a text box instead of the picker (which always
        // holds a day).
        bool blankDate = false;
    };

    CostDialog(const QString &windowName, const QString &caption, DbTable *table, int row,
               const QList<Field> &fields, QWidget *parent = nullptr);

    // The control of a field; its objectName is "ed", "dtp", "mm" or "cb" (text or
    // number, date, memo, lookup) followed by
    // the field name with a capital initial ("edRovid", "dtpDatum_tol").
    QWidget *control(const QString &field) const;
    // Writes the controls into the row and posts it; false after a reported failure.
    bool save();

    void accept() override;
    void reject() override;

private:
    DbTable *m_table;
    RecordBinder *m_binder;
};
