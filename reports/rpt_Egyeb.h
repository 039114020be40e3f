#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The other-costs report "Egyéb költségek": the costs of the period per vehicle with
// their description, totals per vehicle and over the report.
class TqrEgyeb
{
public:
    TqrEgyeb(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    // Asks the period (twelve months back) and shows the report; nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
