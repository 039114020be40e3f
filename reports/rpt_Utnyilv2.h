#pragma once

#include "ReportDefinition.h"
#include "TripSettlement.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The trip log as a settlement "Kiküldetési rendelvény" / "Elszámolás": per vehicle its
// employee, fuel and cost norms, the trips of the period with the fuel, cost and the
// tax-free and taxable amounts the norms give them (private trips are not settled),
// totals per vehicle with the business and private kilometres apart and what is
// settled. The fuel is priced as pricing says; a month without an official price is
// named at the end.
class TqrUtnyilv2
{
public:
    TqrUtnyilv2(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to,
                FuelPricing pricing = FuelPricing::Current);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to,
                           FuelPricing pricing = FuelPricing::Current, QWidget *parent = nullptr);
    // Asks the period (one month back) and the fuel pricing and shows the report;
    // nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
