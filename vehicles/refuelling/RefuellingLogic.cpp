#include "RefuellingLogic.h"

#include "Conversions.h"
#include "Database.h"
#include "DbTable.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

const QString KeyField = QStringLiteral("fogyaszt");

// The row's values by field name, to put a row back into pending state.
QVariantMap RowValues(DbTable &table, int row)
{
    QVariantMap values;
    const QSqlRecord fields = table.record();
    for (int i = 0; i < fields.count(); ++i)
        values.insert(fields.fieldName(i), table.value(row, fields.fieldName(i)));
    return values;
}

// After a failed commit the table is read again and the unsaved row made pending
// once more, so the user can retry or cancel. Returns the row.
int RestorePending(DbTable &table, const QVariantMap &values)
{
    table.cancel();
    table.refresh();
    const QVariant key = values.value(KeyField);
    if (key.isNull()) {
        QVariantMap fields = values;
        fields.remove(KeyField);
        return table.insertNew(fields);
    }
    const int row = table.locate(KeyField, key, DbTable::Match::Exact);
    if (row >= 0) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key() != KeyField)
                table.setValue(row, it.key(), it.value());
        }
    }
    return row;
}

QVariant VehicleValue(const CardContext &card, const QString &field)
{
    if (card.vehicleTable)
        return card.vehicleTable->value(card.vehicleRow, field);
    // Without the card's table the stored record is the vehicle's.
    QSqlQuery query = Database::Query(Database::Default(),
                                      QStringLiteral("SELECT kmora, benzin FROM jarmu WHERE jarmu=:jarmu"),
                                      {{QStringLiteral("jarmu"), card.vehicle}});
    return query.next() ? query.value(field) : QVariant();
}

}  // namespace

QVariant LastClosingReading(DbTable &refuellings)
{
    int lastRow = -1;
    qlonglong lastKey = 0;
    for (int row = 0; row < refuellings.recordCount(); ++row) {
        const QVariant key = refuellings.value(row, KeyField);
        if (!key.isNull() && (lastRow < 0 || key.toLongLong() > lastKey)) {
            lastRow = row;
            lastKey = key.toLongLong();
        }
    }
    return lastRow < 0 ? QVariant() : refuellings.value(lastRow, QStringLiteral("kmora_zaro"));
}

int OpeningReading(DbTable &refuellings, const QVariant &vehicleOdometer)
{
    const QVariant last = LastClosingReading(refuellings);
    return NullToInt(last.isNull() ? vehicleOdometer : last);
}

QVariant FuelPrice(QSqlDatabase db, const QVariant &fuel)
{
    if (fuel.isNull())
        return QVariant();
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT ear FROM benzin WHERE benzin=:benzin"),
                                      {{QStringLiteral("benzin"), fuel}});
    return query.next() ? query.value(0) : QVariant();
}

int StartRefuelling(const CardContext &card, DbTable &refuellings, const QDate &today)
{
    const int reading = OpeningReading(refuellings, VehicleValue(card, QStringLiteral("kmora")));
    const QVariant fuel = VehicleValue(card, QStringLiteral("benzin"));
    return refuellings.insertNew({
        {QStringLiteral("jarmu"), card.vehicle},
        {QStringLiteral("datum"), today},
        {QStringLiteral("kmora_nyito"), reading},
        {QStringLiteral("kmora_zaro"), reading},
        {QStringLiteral("benzin"), fuel},
        {QStringLiteral("liter"), 0.0},
        {QStringLiteral("ear"), FuelPrice(refuellings.database(), fuel)},
        {QStringLiteral("ar"), 0.0},
    });
}

double TotalPrice(const QVariant &litres, const QVariant &unitPrice)
{
    return NullToFloat(litres) * NullToFloat(unitPrice);
}

void SaveRefuelling(const CardContext &card, DbTable &refuellings, int &row)
{
    const QVariantMap values = RowValues(refuellings, row);
    const QVariant closing = values.value(QStringLiteral("kmora_zaro"));
    QSqlDatabase db = refuellings.database();
    std::optional<DbError> commitError;
    {
        Transaction transaction(db);
        Database::Exec(db, QStringLiteral("UPDATE benzin SET ear=:ear WHERE benzin=:benzin"),
                       {{QStringLiteral("ear"), NullToFloat(values.value(QStringLiteral("ear")))},
                        {QStringLiteral("benzin"), NullToInt(values.value(QStringLiteral("benzin")))}});
        Database::Exec(db, QStringLiteral("UPDATE jarmu SET kmora=:kmora WHERE jarmu=:jarmu"),
                       {{QStringLiteral("kmora"), closing}, {QStringLiteral("jarmu"), card.vehicle}});
        // Posted last: a failure up to here leaves the row pending by itself.
        refuellings.post();
        try {
            transaction.commit();
        } catch (const DbError &error) {
            commitError = error;
        }
    }  // a failed commit is rolled back here
    if (commitError) {
        row = RestorePending(refuellings, values);
        throw *commitError;
    }
    const QVariant key = values.value(KeyField);
    row = key.isNull() ? refuellings.lastInsertRow()
                       : refuellings.locate(KeyField, key, DbTable::Match::Exact);
    if (card.vehicleTable)
        card.vehicleTable->setValue(card.vehicleRow, QStringLiteral("kmora"), closing);
}
