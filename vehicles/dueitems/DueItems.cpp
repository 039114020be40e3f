/*
 * Computes due dates and readings for a vehicle's recurring items and keeps the current rows and
 * the completion history in step. DueKind supplies the table and field names, so one set of
 * functions serves both kinds and leaves out kilometres when kmField is empty. NewCurrentValues
 * and CompletionValues only build the values of a row to insert. SaveCurrentItem and
 * ConfirmCompletion write both tables in one transaction, the first carrying values from the
 * current row to history, the second from history to the current row.
 */
#include "dueitems/DueItems.h"

#include "Conversions.h"
#include "core/Database.h"
#include "Dates.h"
#include "EntryError.h"
#include "core/DbTable.h"
#include "core/Transaction.h"

#include <QSqlQuery>
#include <QtNumeric>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

// SaveCurrentItem, RecordOwnHistory and ConfirmCompletion all copy by this list, so a field added
// here must exist in both the current and the history table. Vehicle and item are left out because
// they identify the row; callers add them where needed.
QStringList DueKind::copiedFields() const
{
    QStringList fields{QStringLiteral("datum"), QStringLiteral("dat_lejar"), QStringLiteral("ar")};
    if (hasKm())
        fields << QStringLiteral("km") << QStringLiteral("km_lejar");
    return fields;
}

// The single instance also serves as the kind's identity, since callers may compare its address.
const DueKind &MandatoryKind()
{
    // The strings follow the member order of DueKind. The empty one is kmField, which makes
    // hasKm() false.
    static const DueKind kind{QStringLiteral("kotelezo"), QStringLiteral("kotelezo"),
                              QStringLiteral("kotelezo_nev"), QStringLiteral("honap"), QString(),
                              QStringLiteral("jarmu_kotelezo"),
                              QStringLiteral("jarmu_kotelezo_datum")};
    return kind;
}

const DueKind &ServiceKind()
{
    static const DueKind kind{QStringLiteral("muvelet"), QStringLiteral("muvelet"),
                              QStringLiteral("muvelet_nev"), QStringLiteral("ido"),
                              QStringLiteral("km"), QStringLiteral("jarmu_muvelet"),
                              QStringLiteral("jarmu_muvelet_datum")};
    return kind;
}

QDate DueDate(const QDate &from, const QVariant &months)
{
    // A date is stored with four-digit years: an interval reaching past the last day
    // of 9999 (a hand-typed 99 999 999 months) falls due on that day, not on a date
    // that would be stored blank.
    const QDate due = AddMonths(from, NullToInt(months));
    // Only a valid start is clamped: an invalid QDate compares below every valid one, so clamping
    // it would turn "no date" into the first day of year 1.
    return from.isValid() ? std::clamp(due, QDate(1, 1, 1), QDate(9999, 12, 31)) : due;
}

DueIntervals LookupIntervals(QSqlDatabase db, const DueKind &kind, const QVariant &item)
{
    DueIntervals intervals;
    // The items' keys are whole numbers; any other value names no item.
    bool isKey = false;
    const int key = item.toInt(&isKey);
    // Null is tested apart from the conversion, so that it is not looked up as key 0.
    if (item.isNull() || !isKey)
        return intervals;
    QString select = QStringLiteral("SELECT ") + kind.monthsField;
    // The column order matters below: months is column 0, and column 1 exists only for a kind with
    // kilometres.
    if (kind.hasKm())
        select += QStringLiteral(", ") + kind.kmField;
    select += QStringLiteral(" FROM ") + kind.masterTable + QStringLiteral(" WHERE ")
        + kind.itemField + QStringLiteral(" = :item;");
    QSqlQuery query = Database::Query(db, select, {{QStringLiteral("item"), key}});
    // No master row leaves both intervals null, which the due calculations count as 0.
    if (query.next()) {
        intervals.months = query.value(0);
        if (kind.hasKm())
            intervals.km = query.value(1);
    }
    return intervals;
}

QVariant VehicleOdometer(QSqlDatabase db, int vehicle)
{
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT kmora FROM jarmu WHERE jarmu = :jarmu;"),
                                      {{QStringLiteral("jarmu"), vehicle}});
    if (!query.next())
        return QVariant();
    const QVariant kmora = query.value(0);
    // A reading of 0 is kept, as its text is not empty. An unknown vehicle and a blank reading
    // give the same null result, so callers can't tell them apart.
    return kmora.isNull() || kmora.toString().isEmpty() ? QVariant() : kmora;
}

namespace {

// The reading at which an operation falls due, in 64 bits: an odometer near the
// integer limit plus an interval must not wrap.
qint64 DueReading(const QVariant &odometer, const QVariant &intervalKm)
{
    qint64 reading = 0;
    // qAddOverflow returns true when the sum does not fit, and the reading then stays at the
    // largest value. Normally 120000 plus 15000 gives 135000; 2147480000 plus 15000 gives
    // 2147495000, which 32 bits could not hold.
    if (qAddOverflow(NullToInt64(odometer), NullToInt64(intervalKm), &reading))
        return std::numeric_limits<qint64>::max();
    return reading;
}

// With an interval of 12 months, a row made on 15 March gets that day as datum and 15 March of the
// next year as dat_lejar; with a null interval it falls due the same day.
QVariantMap CommonValues(const DueKind &kind, int vehicle, const QVariant &item,
                         const DueIntervals &intervals, const QDate &today)
{
    return {{QStringLiteral("jarmu"), vehicle},
            {QStringLiteral("datum"), today},
            {kind.itemField, item},
            {QStringLiteral("dat_lejar"), DueDate(today, intervals.months)}};
}

}  // namespace

QVariantMap NewCurrentValues(const DueKind &kind, int vehicle, const QVariant &item,
                             const DueIntervals &intervals, const QVariant &odometer,
                             const QDate &today)
{
    QVariantMap values = CommonValues(kind, vehicle, item, intervals, today);
    // If the price is left at 0, saving the new row creates no history row; see RecordOwnHistory.
    values.insert(QStringLiteral("ar"), 0);
    if (kind.hasKm()) {
        values.insert(QStringLiteral("km"), IsBlank(odometer) ? QVariant() : odometer);
        // A blank odometer leaves the due reading blank too; otherwise an interval of 15000 would
        // pass for a real reading of 15000.
        values.insert(QStringLiteral("km_lejar"),
                      IsBlank(odometer) ? QVariant()
                                        : QVariant(DueReading(odometer, intervals.km)));
    }
    return values;
}

QVariantMap CompletionValues(const DueKind &kind, int vehicle, const QVariant &item,
                             const DueIntervals &intervals, const QVariant &price,
                             const QVariant &odometer, const QDate &today)
{
    QVariantMap values = CommonValues(kind, vehicle, item, intervals, today);
    values.insert(QStringLiteral("ar"), price);
    if (kind.hasKm()) {
        values.insert(QStringLiteral("km"), IsBlank(odometer) ? QVariant() : odometer);
        // Unlike in NewCurrentValues, a blank odometer counts as 0 here: with an interval of 15000
        // the due reading becomes 15000 while km stays null.
        values.insert(QStringLiteral("km_lejar"), DueReading(odometer, intervals.km));
    }
    return values;
}

// Counts stored rows only, so a row still pending in a DbTable is not seen. A null item matches
// nothing and is reported as absent.
bool VehicleHasItem(QSqlDatabase db, const DueKind &kind, int vehicle, const QVariant &item)
{
    if (item.isNull())
        return false;
    QSqlQuery query = Database::Query(
        db, QStringLiteral("SELECT COUNT(*) FROM ") + kind.currentTable + QStringLiteral(" WHERE jarmu = :jarmu AND ")
                + kind.itemField + QStringLiteral(" = :item;"),
        {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("item"), item}});
    return query.next() && query.value(0).toInt() > 0;
}

void RefuseItemTwice(QSqlDatabase db, const DueKind &kind, int vehicle, const QVariant &item)
{
    if (!VehicleHasItem(db, kind, vehicle, item))
        return;
    QSqlQuery query = Database::Query(
        db, QStringLiteral("SELECT ") + kind.itemNameField + QStringLiteral(" FROM ") + kind.masterTable
                + QStringLiteral(" WHERE ") + kind.itemField + QStringLiteral(" = :item;"),
        {{QStringLiteral("item"), item}});
    // A missing master row only leaves the name empty; the item is refused all the same.
    const QString name = query.next() ? query.value(0).toString() : QString();
    throw EntryError(QStringLiteral("A(z) ") + name + QStringLiteral(" már szerepel a jármű tételei között."));
}

namespace {

// Keeps the history row of a saved current row equal to it: the one it was made with
// or copied from (the vehicle's latest history row of the item with the date the
// current row had, found for an edited row only) takes its values; without one, a
// row with a price gets one, so that the price counts once among the costs.
void RecordOwnHistory(const DueKind &kind, QSqlDatabase db, const QVariantMap &values,
                      const QVariant &storedItem, const QVariant &storedDate, bool isNew)
{
    // The item belongs to the copied fields here, so an item changed in the dialog changes in the
    // history row too.
    QStringList fields = kind.copiedFields();
    fields << kind.itemField;
    // A new row skips the search, because an older completion of the same item and date would be
    // overwritten by it.
    if (!isNew) {
        QStringList assignments;
        for (const QString &field : std::as_const(fields))
            assignments << field + QStringLiteral(" = :") + field;
        QVariantMap bound = values;
        // The search needs the old item while SET writes the new one. When item 3 is changed to 5,
        // the row is found by stored_item 3 and receives 5.
        bound.insert(QStringLiteral("stored_item"), storedItem);
        // A row without a date has its history row without one.
        const bool blankDate = storedDate.isNull() || storedDate.toString().isEmpty();
        // Bound under the same condition as the statement below uses the placeholder.
        if (!blankDate)
            bound.insert(QStringLiteral("stored_date"), storedDate);
        // MAX(az) limits the update to one row even if several share the date. Without a match the
        // subquery is NULL, az equals nothing, and no row is affected.
        QSqlQuery update = Database::Query(
            db,
            QStringLiteral("UPDATE ") + kind.historyTable + QStringLiteral(" SET ")
                + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE az = (SELECT MAX(az) FROM ")
                + kind.historyTable + QStringLiteral(" WHERE jarmu = :jarmu AND ") + kind.itemField
                + QStringLiteral(" = :stored_item AND ")
                + (blankDate ? QStringLiteral("datum IS NULL);") : QStringLiteral("datum = :stored_date);")),
            bound);
        // Going on to the insert after a successful update would count the price twice.
        if (update.numRowsAffected() > 0)
            return;
    }
    if (NullToFloat(values.value(QStringLiteral("ar"))) == 0)
        return;
    // Needed by the insert only; the update leaves the vehicle as it is. Fields a and b become
    // "(a, b) VALUES (:a, :b)", so names and placeholders can't drift apart.
    fields << QStringLiteral("jarmu");
    Database::Exec(db,
                   QStringLiteral("INSERT INTO ") + kind.historyTable + QStringLiteral(" (")
                       + fields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:")
                       + fields.join(QStringLiteral(", :")) + QStringLiteral(");"),
                   values);
}

}  // namespace

void SaveCurrentItem(const DueKind &kind, DbTable *current, int row, const QVariant &originalItem)
{
    const QVariant item = current->value(row, kind.itemField);
    QSqlDatabase db = current->database();
    // An unchanged item must not be checked: an edited row would find itself in the table and be
    // refused.
    if (item != originalItem)
        RefuseItemTwice(db, kind, NullToInt(current->value(row, QStringLiteral("jarmu")), -1), item);
    QVariantMap values{{QStringLiteral("jarmu"), current->value(row, QStringLiteral("jarmu"))},
                       {kind.itemField, item}};
    for (const QString &field : kind.copiedFields())
        values.insert(field, current->value(row, field));
    // This and the stored date have to be read before post(), after which the row is no longer new
    // and its former date is gone.
    const bool isNew = current->isNewRow(row);
    const QVariant storedDate = current->knownStoredValue(row, QStringLiteral("datum"));
    // An exception before commit() leaves neither the current row nor its history stored.
    Transaction transaction(db, Transaction::Lock::Immediate);
    current->post();
    RecordOwnHistory(kind, db, values, originalItem, storedDate, isNew);
    transaction.commit();
}

int FindCurrentRow(const DueKind &kind, DbTable *current, int vehicle, const QVariant &item)
{
    if (item.isNull())
        return -1;
    const QString &itemField = kind.itemField;
    // The table may hold other vehicles' rows with the same item, so each hit is checked for its
    // vehicle. The search resumes at row + 1; resuming at row would find the same hit again
    // without end.
    for (int row = current->locate(itemField, item, DbTable::Match::Exact); row >= 0;
         row = current->locate(itemField, item, DbTable::Match::Exact, row + 1)) {
        if (NullToInt(current->value(row, QStringLiteral("jarmu")), -1) == vehicle)
            return row;
    }
    return -1;
}

void ConfirmCompletion(const DueKind &kind, DbTable *history, int &historyRow, DbTable *current)
{
    // Taken before post(), because the values are needed afterwards both for the copy and for
    // restoring the row.
    const DbTable::PendingRow pending = history->pendingRow(historyRow);
    const int vehicle = NullToInt(pending.values.value(QStringLiteral("jarmu")), -1);
    const QVariant item = pending.values.value(kind.itemField);
    try {
        // Declared inside the try block so that its destructor has rolled back before the handler
        // reads the tables again.
        Transaction transaction(history->database(), Transaction::Lock::Immediate);
        history->post();
        if (current) {
            const int row = FindCurrentRow(kind, current, vehicle, item);
            // Without a matching current row the history row is stored alone, which is not an
            // error.
            if (row >= 0) {
                for (const QString &field : kind.copiedFields())
                    current->setValue(row, field, pending.values.value(field));
                current->post();
            }
        }
        transaction.commit();
    } catch (...) {
        // The transaction has been rolled back: show what is stored, and give the
        // dialog its row back where it stands now (another workstation's rows may
        // have come in before it).
        if (current) {
            // The values copied in above are dropped first, so that refresh() starts without a
            // pending edit.
            current->cancel();
            current->refresh();
        }
        // Written through the reference: if the row stood at 4 and two rows came in before it, the
        // dialog goes on with 6.
        historyRow = history->restorePending(pending);
        // Passed on so that the caller learns of the failure; DueItemDialog::accept then keeps the
        // dialog open.
        throw;
    }
}
