#pragma once

#include "ReportDefinition.h"

#include <QSqlDatabase>

class QWidget;

// The vehicle data sheet "Jármű adatlap": per vehicle a block of its data and under
// it its mandatory items with when they were last done and fall due.
class TqrFlottix
{
public:
    // vehicle −1 for every vehicle.
    TqrFlottix(QSqlDatabase db, int vehicle);

    const ReportDefinition &definition() const { return m_report; }

    // print: at once on the default printer, else the preview.
    static void ShowReport(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
