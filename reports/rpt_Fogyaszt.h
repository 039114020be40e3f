#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The refuelling report "Tankolások": every refuelling of the period per vehicle with
// its litres per 100 km, totals per vehicle and over the report.
class TqrFogyaszt
{
public:
    TqrFogyaszt(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // Litres per 100 km: litres / (km / 100), or the litres themselves when no
    // distance was driven; blank values count as 0.
    static double Consumption(const QVariant &litres, const QVariant &km);

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    // Asks the period (one month back) and shows the report; nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
