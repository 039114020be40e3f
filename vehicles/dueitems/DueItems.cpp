#include "DueItems.h"

#include "Conversions.h"
#include "Database.h"
#include "Dates.h"
#include "EntryError.h"
#include "DbTable.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QtNumeric>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

QStringList DueKind::copiedFields() const
{
    QStringList fields{QStringLiteral("datum"), QStringLiteral("dat_lejar"), QStringLiteral("ar")};
    if (hasKm())
        fields << QStringLiteral("km") << QStringLiteral("km_lejar");
    return fields;
}

const DueKind &MandatoryKind()
{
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
    return from.isValid() ? std::clamp(due, QDate(1, 1, 1), QDate(9999, 12, 31)) : due;
}

DueIntervals LookupIntervals(QSqlDatabase db, const DueKind &kind, const QVariant &item)
{
    DueIntervals intervals;
    // The items' keys are whole numbers; any other value names no item.
    bool isKey = false;
    const int key = item.toInt(&isKey);
    if (item.isNull() || !isKey)
        return intervals;
    QString select = QStringLiteral("SELECT ") + kind.monthsField;
    if (kind.hasKm())
        select += QStringLiteral(", ") + kind.kmField;
    select += QStringLiteral(" FROM ") + kind.masterTable + QStringLiteral(" WHERE ")
        + kind.itemField + QStringLiteral(" = :item;");
    QSqlQuery query = Database::Query(db, select, {{QStringLiteral("item"), key}});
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
    return kmora.isNull() || kmora.toString().isEmpty() ? QVariant() : kmora;
}

namespace {

// The reading at which an operation falls due, in 64 bits: an odometer near the
// integer limit plus an interval must not wrap.
qint64 DueReading(const QVariant &odometer, const QVariant &intervalKm)
{
    qint64 reading = 0;
    if (qAddOverflow(NullToInt64(odometer), NullToInt64(intervalKm), &reading))
        return std::numeric_limits<qint64>::max();
    return reading;
}

QVariantMap CommonValues(const DueKind &kind, int vehicle, const QVariant &item,
                         const DueIntervals &intervals, const QDate &today)
{
    return {{QStringLiteral("jarmu"), vehicle},
            {QStringLiteral("datum"), today},
            {kind.itemField, item},
            {QStringLiteral("dat_lejar"), DueDate(today, intervals.months)}};
}

// Every stored field of a row by name; a row not yet posted leaves out its AUTOINC key.
QVariantMap RowValues(DbTable *table, int row, const QString &keyField)
{
    QVariantMap values;
    const QSqlRecord rec = table->record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString field = rec.fieldName(i);
        const QVariant value = table->value(row, field);
        if (field.compare(keyField, Qt::CaseInsensitive) == 0 && value.isNull())
            continue;
        values.insert(field, value);
    }
    return values;
}

// Puts a history row back the way it stood before a failed confirmation.
void RestoreHistoryRow(DbTable *history, const QVariantMap &values)
{
    const QVariant az = values.value(QStringLiteral("az"));
    if (az.isNull()) {
        history->insertNew(values);
        return;
    }
    const int row = history->locate(QStringLiteral("az"), az, DbTable::Match::Exact);
    if (row < 0)
        return;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(QStringLiteral("az"), Qt::CaseInsensitive) != 0)
            history->setValue(row, it.key(), it.value());
    }
}

}  // namespace

QVariantMap NewCurrentValues(const DueKind &kind, int vehicle, const QVariant &item,
                             const DueIntervals &intervals, const QVariant &odometer,
                             const QDate &today)
{
    QVariantMap values = CommonValues(kind, vehicle, item, intervals, today);
    values.insert(QStringLiteral("ar"), 0);
    if (kind.hasKm()) {
        values.insert(QStringLiteral("km"), IsBlank(odometer) ? QVariant() : odometer);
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
        values.insert(QStringLiteral("km_lejar"), DueReading(odometer, intervals.km));
    }
    return values;
}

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
    const QString name = query.next() ? query.value(0).toString() : QString();
    throw EntryError(QStringLiteral("A(z) ") + name + QStringLiteral(" már szerepel a jármű tételei között."));
}

void SaveCurrentItem(const DueKind &kind, DbTable *current, int row, const QVariant &originalItem)
{
    const QVariant item = current->value(row, kind.itemField);
    if (item != originalItem)
        RefuseItemTwice(current->database(), kind, NullToInt(current->value(row, QStringLiteral("jarmu")), -1),
                        item);
    current->post();
}

int FindCurrentRow(const DueKind &kind, DbTable *current, int vehicle, const QVariant &item)
{
    if (item.isNull())
        return -1;
    const QString &itemField = kind.itemField;
    for (int row = current->locate(itemField, item, DbTable::Match::Exact); row >= 0;
         row = current->locate(itemField, item, DbTable::Match::Exact, row + 1)) {
        if (NullToInt(current->value(row, QStringLiteral("jarmu")), -1) == vehicle)
            return row;
    }
    return -1;
}

void ConfirmCompletion(const DueKind &kind, DbTable *history, int historyRow, DbTable *current)
{
    const QVariantMap values = RowValues(history, historyRow, QStringLiteral("az"));
    const int vehicle = NullToInt(values.value(QStringLiteral("jarmu")), -1);
    const QVariant item = values.value(kind.itemField);
    try {
        Transaction transaction(history->database(), Transaction::Lock::Immediate);
        history->post();
        if (current) {
            const int row = FindCurrentRow(kind, current, vehicle, item);
            if (row >= 0) {
                for (const QString &field : kind.copiedFields())
                    current->setValue(row, field, values.value(field));
                current->post();
            }
        }
        transaction.commit();
    } catch (...) {
        // The transaction has been rolled back: show what is stored, and give the
        // dialog its row back.
        if (current) {
            current->cancel();
            current->refresh();
        }
        history->cancel();
        history->refresh();
        RestoreHistoryRow(history, values);
        throw;
    }
}
