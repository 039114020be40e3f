#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class DbTable;

// The two kinds of recurring obligations of a vehicle: mandatory items (valid for a
// number of months) and service operations (due after a number of months and of
// kilometres). Both keep one current row per vehicle and item and a history of
// completions; what differs is told by the kind.
struct DueKind
{
    QString masterTable;    // kotelezo / muvelet
    QString itemField;      // key of the master row, also in the vehicle's rows
    QString itemNameField;  // kotelezo_nev / muvelet_nev
    QString monthsField;    // master field of the interval in months
    QString kmField;        // master field of the interval in km; empty: none
    QString currentTable;   // jarmu_kotelezo / jarmu_muvelet
    QString historyTable;   // jarmu_kotelezo_datum / jarmu_muvelet_datum

    bool hasKm() const { return !kmField.isEmpty(); }
    // Fields a completion copies into the current row.
    QStringList copiedFields() const;
};

const DueKind &MandatoryKind();
const DueKind &ServiceKind();

// The intervals of a master item; null when the master row leaves them blank.
struct DueIntervals
{
    QVariant months;
    QVariant km;
};

// A date plus an interval in months by the calendar rule; a null interval counts as 0.
QDate DueDate(const QDate &from, const QVariant &months);

// Reads the intervals of an item from its master row (bound key). An unknown item
// has null intervals.
DueIntervals LookupIntervals(QSqlDatabase db, const DueKind &kind, const QVariant &item);

// The vehicle's odometer reading as stored (null when blank or unknown vehicle).
QVariant VehicleOdometer(QSqlDatabase db, int vehicle);

// Values of a new current row: completed today, due after the item's interval, price
// 0; a service operation also gets the odometer now and the reading it falls due at
// (blank when the odometer is blank).
QVariantMap NewCurrentValues(const DueKind &kind, int vehicle, const QVariant &item,
                             const DueIntervals &intervals, const QVariant &odometer,
                             const QDate &today);

// Values of a new history row for completing an item today: the due date from today,
// the price of the current row; a service operation also gets the odometer as stored
// and the reading it falls due at (blanks counted as 0).
QVariantMap CompletionValues(const DueKind &kind, int vehicle, const QVariant &item,
                             const DueIntervals &intervals, const QVariant &price,
                             const QVariant &odometer, const QDate &today);

// Whether the vehicle already has a current row for the item (read from the database).
bool VehicleHasItem(QSqlDatabase db, const DueKind &kind, int vehicle, const QVariant &item);
// Refuses an item the vehicle already has: throws EntryError with
// "A(z) <item name> már szerepel a jármű tételei között.".
void RefuseItemTwice(QSqlDatabase db, const DueKind &kind, int vehicle, const QVariant &item);

// Posts a current row from its item dialog. An item changed in the dialog to one the
// vehicle already has is refused by name first (EntryError); originalItem is the
// item the row had when the dialog opened. The price typed for an item counts once
// among the costs, which read the history: in the same transaction, the history row
// the current row was made with or copied from (the latest of the vehicle's item
// with the date the row had) takes the row's values; a row without one gets one
// when it has a price (the first period of a new item, paid when it was added).
void SaveCurrentItem(const DueKind &kind, DbTable *current, int row, const QVariant &originalItem);

// The row of current that belongs to (vehicle, item), or -1.
int FindCurrentRow(const DueKind &kind, DbTable *current, int vehicle, const QVariant &item);

// Confirms a completion or an edited history row: posts the history row and copies
// its dates, price (and readings) into the vehicle's current row for the same item,
// when there is one, all in one transaction. On failure nothing is stored, both
// tables are read again and the history row is pending again with the values it had
// (DbTable::restorePending); historyRow is set to where it stands now, so the dialog
// can be confirmed once more. The error is rethrown.
void ConfirmCompletion(const DueKind &kind, DbTable *history, int &historyRow, DbTable *current);
