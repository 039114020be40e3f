#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The repairs report "Javítások": the repairs of the period per vehicle with their
// long description under each row, totals per vehicle and over the report.
class TqrJavit
{
public:
    TqrJavit(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    // Asks the period (twelve months back) and shows the report; nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
