#pragma once

#include "ReportDefinition.h"

#include <QSqlDatabase>

class QWidget;

// The expiry list of the service operations "Szerviz lejáratok": every current
// operation of every vehicle in the order of its due date, with the vehicle's
// odometer reading now and the reading it falls due at.
class TqrSzervizLejar
{
public:
    explicit TqrSzervizLejar(QSqlDatabase db);

    const ReportDefinition &definition() const { return m_report; }

    // All vehicles; print: at once on the default printer, else the preview.
    static void ShowReport(bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
