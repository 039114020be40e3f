#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The completions of the service operations in a period, "Szerviz műveletek": per
// vehicle under its current odometer reading each completion with its readings and
// remark, totals per vehicle and over the report.
class TqrSzervizL
{
public:
    TqrSzervizL(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    // Asks the period (one month back) and shows the report; nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
