#pragma once

#include "CardContext.h"

#include <QDialog>

class DbTable;
class QComboBox;
class QDateEdit;
class QLineEdit;
class NumericEdit;
class QPushButton;
class RecordBinder;

// The refuelling dialog. It edits a pending row of the vehicle's refuelling table
// and posts it (with the fuel's price and the vehicle's odometer) on OK or cancels
// it on Mégsem. A failed save is reported and keeps the dialog open.
class Tfrm_TankolSzerkeszt : public QDialog
{
    Q_OBJECT
public:
    Tfrm_TankolSzerkeszt(const CardContext &card, DbTable *refuellings, int row,
                         QWidget *parent = nullptr);

    // Where the edited row stands in the table (it may move when it is saved).
    int row() const { return m_row; }

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void computeTotal();
    void emphasiseTotal();

    CardContext m_card;
    DbTable *m_table;
    int m_row;
    RecordBinder *m_binder = nullptr;

    QDateEdit *m_date = nullptr;
    QComboBox *m_fuel = nullptr;
    NumericEdit *m_opening = nullptr;
    NumericEdit *m_closing = nullptr;
    NumericEdit *m_litres = nullptr;
    NumericEdit *m_unitPrice = nullptr;
    QPushButton *m_totalButton = nullptr;
    NumericEdit *m_total = nullptr;
    QLineEdit *m_invoice = nullptr;
};
