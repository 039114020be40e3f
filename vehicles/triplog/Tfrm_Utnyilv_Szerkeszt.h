#pragma once

#include <QDialog>
#include <QList>

class DbTable;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class NumericEdit;
class QPushButton;
class RecordBinder;

// The trip editor. The row is in insert or edit state when it opens; the five place
// fields offer every value of the whole trip log, "Listából" copies a route from the
// route list, and "Retúr?" also writes the return trip when OK saves the row.
class Tfrm_Utnyilv_Szerkeszt : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Utnyilv_Szerkeszt(DbTable *trips, int row, QWidget *parent = nullptr);

    // The editable combo box of a pick-list field (kihez, honnan_varos, ...).
    QComboBox *pickBox(const QString &field) const;
    // Writes the controls into the row and saves it (with the return trip when
    // "Retúr?" is checked); false after a reported failure.
    bool save();

    void accept() override;
    void reject() override;

private:
    void correctCase(QComboBox *box);
    void fromRouteList();
    void store();

    DbTable *m_trips;
    int m_row;
    RecordBinder *m_binder = nullptr;
    QDateEdit *m_date = nullptr;
    QList<QComboBox *> m_pickBoxes;  // in the order of TripPickFields()
    NumericEdit *m_km = nullptr;
    QComboBox *m_driver = nullptr;
    QCheckBox *m_return = nullptr;
};
