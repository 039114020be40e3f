#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class DbTable;

// The editor of a simple cost record (repair, motorway fee, other cost): a column of
// labelled controls bound to fields of one row, then "OK" and "Mégsem". The row is in
// insert or edit state when the dialog opens; OK writes the controls into it and
// posts it (a failure goes to the error handler and the dialog stays open with what
// was typed), "Mégsem", Esc and the close box cancel it.
class CostDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind {
        Text,      // one-line text box, limited to the field's size
        Number,    // numbers of the field's type only
        Date,      // date picker
        Memo,      // multi-line text with a vertical scroll bar
        Workshop,  // drop-down of the workshops in key order
    };
    struct Field
    {
        QString label;
        QString field;
        Kind kind;
    };

    CostDialog(const QString &windowName, const QString &caption, DbTable *table, int row,
               const QList<Field> &fields, QWidget *parent = nullptr);

    // The control of a field; its objectName is "ed", "dtp", "mm" or "cb" followed by
    // the field name with a capital initial ("edRovid", "dtpDatum_tol").
    QWidget *control(const QString &field) const;
    // Writes the controls into the row and posts it; false after a reported failure.
    bool save();

    void accept() override;
    void reject() override;

private:
    void load();
    void store();

    DbTable *m_table;
    int m_row;
    QList<Field> m_fields;
    QList<QWidget *> m_controls;  // parallel to m_fields
};
