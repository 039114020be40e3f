/*
 * Supplies the start values of new cost rows as maps from field name to value, and fits the
 * accessories text to its column. The day is a parameter, so the values depend on the arguments
 * alone.
 */
#include "costs/CostRecords.h"

#include "core/DbTable.h"
#include "core/Schema.h"
#include "TextUtils.h"

QVariantMap NewRepairValues(int vehicle, const QDate &today)
{
    return {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), today}, {QStringLiteral("ar"), 0}};
}

QVariantMap NewMotorwayFeeValues(int vehicle, const QDate &today)
{
    // The end date is three days after the start: 30 January gives 2 February, as addDays crosses
    // month ends.
    return {{QStringLiteral("jarmu"), vehicle},
            {QStringLiteral("datum_tol"), today},
            {QStringLiteral("datum_ig"), today.addDays(3)},
            {QStringLiteral("ar"), 0.0}};
}

QVariantMap NewOtherCostValues(int vehicle, const QDate &today)
{
    return {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), today}, {QStringLiteral("ar"), 0}};
}

QString AccessoriesText(const QString &text)
{
    const TableDef *vehicles = FindTable(QStringLiteral("jarmu"));
    const FieldDef *field = vehicles ? vehicles->field(QStringLiteral("tartozek")) : nullptr;
    // The schema's size wins when it is positive; a missing table, a missing field or a size of 0
    // falls back to 255.
    return CutText(text, field && field->size > 0 ? field->size : 255);
}

void StoreAccessories(DbTable *vehicles, int row, const QString &text)
{
    // This only sets the field; posting the row is left to the caller.
    vehicles->setValue(row, QStringLiteral("tartozek"), AccessoriesText(text));
}
