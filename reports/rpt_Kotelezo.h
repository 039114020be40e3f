#pragma once

#include "ReportDefinition.h"

#include <QSqlDatabase>

class QWidget;

// The current mandatory items "Kötelező tételek": each vehicle's items with when they
// were last done and when they fall due, per vehicle.
class TqrKotelezo
{
public:
    TqrKotelezo(QSqlDatabase db, int vehicle);

    const ReportDefinition &definition() const { return m_report; }

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
