#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The monthly trip log "Útnyilvántartás havi" (A4 landscape): per vehicle and calendar
// month the trips of the period with their purpose, both ends, kilometres, odometer
// readings and driver; the month's opening and closing odometer and its business and
// private kilometres apart.
class TqrUtnyilvHavi
{
public:
    TqrUtnyilvHavi(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to,
                           QWidget *parent = nullptr);
    // Asks the period (the last calendar month) and shows the report; nothing when
    // cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
