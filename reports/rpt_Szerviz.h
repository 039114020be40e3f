#pragma once

#include "ReportDefinition.h"

#include <QSqlDatabase>

class QWidget;

// The current service operations "Szerviz": each vehicle's operations with when and at
// which odometer reading they were last done and fall due, per vehicle under its
// current odometer reading.
class TqrSzerviz
{
public:
    TqrSzerviz(QSqlDatabase db, int vehicle);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
