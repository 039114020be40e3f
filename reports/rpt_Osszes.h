#pragma once

#include "ReportDefinition.h"

#include <QSqlDatabase>

class QWidget;

// The cost summary "Mibe került...": per vehicle the rows of the cost table tmpossz
// as it stands (headings and totals in bold, zero amounts left blank). Vehicles whose
// brand no longer exists are left out.
class TqrOsszes
{
public:
    TqrOsszes(QSqlDatabase db, int vehicle);

    const ReportDefinition &definition() const { return m_report; }

    // Prints tmpossz as it stands, for one vehicle or all (−1); print: at once on the
    // default printer, else the preview. Whoever wants current figures rebuilds the
    // table first.
    static void ShowReport(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
