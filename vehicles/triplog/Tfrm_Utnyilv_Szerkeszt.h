#pragma once

#include "triplog/TripLog.h"

#include <QDialog>
#include <QList>
#include <QVariant>

class DbTable;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class NumericEdit;
class QPushButton;
class RecordBinder;

// The trip editor. The row is in insert or edit state when it opens; the five place
// fields offer every value of the whole trip log, "Listából" copies a route from the
// route list, and "Retúr?" also writes the return trip when OK saves the row. A new
// trip's departure reading is proposed from the vehicle's previous arrival; km and the
// readings complete each other, must agree for OK, and what contradicts the vehicle's
// other readings is shown below them.
class Tfrm_Utnyilv_Szerkeszt : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Utnyilv_Szerkeszt(DbTable *trips, int row, QWidget *parent = nullptr);
    ~Tfrm_Utnyilv_Szerkeszt() override;

    // The editable combo box of a pick-list field (kihez, honnan_varos, ...).
    QComboBox *pickBox(const QString &field) const;
    // Writes the controls into the row and saves it (with the return trip when
    // "Retúr?" is checked); false after a reported failure.
    bool save();
    // The contradictions of the readings as the dialog shows them (empty: none).
    QString contradictions() const;

    void accept() override;
    void reject() override;

private:
    void correctCase(QComboBox *box);
    void fromRouteList();
    void store();
    TripReadings readings() const;
    void showReadings(const TripReadings &readings);
    // Fills in the reading or km that the other two give, then shows what contradicts.
    void completeReadings();
    void checkContradictions();
    // A new trip's departure follows the date while it holds the proposal.
    void proposeDeparture();

    DbTable *m_trips;
    int m_row;
    RecordBinder *m_binder = nullptr;
    QDateEdit *m_date = nullptr;
    QList<QComboBox *> m_pickBoxes;  // in the order of TripPickFields()
    NumericEdit *m_km = nullptr;
    NumericEdit *m_departure = nullptr;
    NumericEdit *m_arrival = nullptr;
    QVariant m_proposed;
    QLabel *m_contradictions = nullptr;
    QComboBox *m_driver = nullptr;
    QCheckBox *m_return = nullptr;
};
