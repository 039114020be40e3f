#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>

class QWidget;

// The trip log by driver "Útnyilvántartás dolgozónként" (A4 landscape): per driver of
// the trip, in name order, the trips of the period with the vehicle's plate, the
// number of trips and the kilometres.
class TqrUtnyilv3
{
public:
    TqrUtnyilv3(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    const ReportDefinition &definition() const { return m_report; }

    // The owner's postcode, a blank, the town, a comma and a blank, and the street
    // address; an empty value counts as empty text.
    static QString OwnerAddressLine(const QSqlRecord &owner);

    // vehicle −1 for all vehicles; print: at once on the default printer, else the
    // preview.
    static void ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    // Asks the period (one month back) and shows the report; nothing when cancelled.
    static void Run(int vehicle, bool print, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
