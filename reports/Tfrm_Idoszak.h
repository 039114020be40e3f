#pragma once

#include "PeriodRanges.h"
#include "TripSettlement.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QRadioButton;
class QVBoxLayout;

// The period dialog: two date pickers and quick buttons for the usual periods.
class Tfrm_Idoszak : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Idoszak(const QDate &from, const QDate &to, QWidget *parent = nullptr);

    QDate from() const;
    QDate to() const;

    // What a quick button does: sets both pickers from today's date.
    void applyQuickPeriod(QuickPeriod period, const QDate &today = QDate::currentDate());

    // The settlement reports also ask how fuel is priced (group "Üzemanyagár").
    void askFuelPricing(FuelPricing pricing);
    FuelPricing fuelPricing() const;

private:
    QVBoxLayout *m_layout = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QRadioButton *m_officialPrice = nullptr;
};

// Asks for a period; true on OK with from and to set to the chosen dates, false
// with both unchanged when the user cancelled.
bool AskPeriod(QDate &from, QDate &to, QWidget *parent = nullptr);
// The same with the fuel pricing of a settlement, preset to pricing and set to the
// choice on OK.
bool AskPeriod(QDate &from, QDate &to, FuelPricing &pricing, QWidget *parent = nullptr);
