#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The trip log as a settlement "Kiküldetési rendelvény" / "Elszámolás": per vehicle its
// fuel and cost norms, the trips of the period with the fuel, cost and the tax-free and
// taxable amounts the norms give them, totals per vehicle.
class TqrUtnyilv2
{
public:
    TqrUtnyilv2(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    // Asks the period (one month back) and shows the report; nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
