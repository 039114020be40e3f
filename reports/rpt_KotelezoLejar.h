#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// The expiry list of the mandatory items "Kötelező tételek lejárata": every current
// item of every vehicle, the earliest due first; with a cut-off date only the items
// due on or before it (expired ones included).
class TqrKotelezoLejar
{
public:
    // An invalid cut-off date lists every item.
    TqrKotelezoLejar(QSqlDatabase db, const QDate &cutOff = QDate());

    const ReportDefinition &definition() const { return m_report; }

    // All items: printed at once on the default printer, or the preview.
    static void ShowReport(bool print, QWidget *parent = nullptr);
    // Items due on or before cutOff (the expiry warnings' date).
    static void ShowReport(bool print, const QDate &cutOff, QWidget *parent = nullptr);

private:
    ReportDefinition m_report;
};
