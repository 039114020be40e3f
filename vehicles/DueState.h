#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// How urgent a current mandatory item or service operation is. The warnings window
// and the card's lists colour their rows by it.
enum class DueState {
    Fine,     // neither date nor reading reached within the window
    DueSoon,  // falls due within the window (amber)
    Expired   // its date has passed or the odometer is past its reading (red)
};

// What counts as "soon": on or before a date, or within a number of kilometres.
struct DueWindow
{
    QDate today;
    QDate until;          // due on or before this day
    int kmDistance = 0;   // due within this many kilometres
};

// The facts of one current row. Values are as stored: dates as QDate or
// "yyyy-MM-dd" text, numbers as numbers; blank numbers count as 0.
struct DueFacts
{
    QVariant lastDate;  // datum: the last completion (service operations only)
    QVariant dueDate;   // dat_lejar
    QVariant lastKm;    // km: the reading at the last completion
    QVariant dueKm;     // km_lejar; null for mandatory items
    QVariant odometer;  // the vehicle's kmora
};

// Which current rows a list holds: none that fall due, mandatory items
// (jarmu_kotelezo) or service operations (jarmu_muvelet).
enum class DueRowKind { None, Mandatory, Service };

// The facts of a current row of that kind, its fields read by name: a mandatory item
// is judged by its validity date alone, a service operation also by its readings.
DueFacts RowDueFacts(DueRowKind kind, const std::function<QVariant(const QString &)> &field,
                     const QVariant &odometer);

// The one rule:
//  - a due date that is blank sets no limit, and neither does one on or before the
//    last completion (a service operation without an interval in months gets its
//    completion day as due date);
//  - a due reading that is blank or not beyond the reading at the last completion
//    sets no limit (an operation without an interval in kilometres);
//  - expired: the due date is before today, or the odometer is past the due reading;
//  - due soon: the due date is on or before window.until, or the due reading is at
//    most window.kmDistance ahead of the odometer;
//  - the more urgent of the two limits counts.
DueState DueStateOf(const DueFacts &facts, const DueWindow &window);

// Text colour of a row in that state; invalid (the normal colour) for Fine.
QColor DueStateColour(DueState state);

// INI section "Alapertek", key "FigyelmeztetKm": how many kilometres ahead a service
// operation counts as due soon; 1 000 when missing, negative values count as 0.
int WarningKmDistance();

// The warnings' default window: from today to today plus one month (calendar rule),
// the distance from the INI file.
DueWindow DefaultDueWindow(const QDate &today = QDate::currentDate());
