#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

class DbTable;

// The values a new cost record of a vehicle starts with.
QVariantMap NewRepairValues(int vehicle, const QDate &today);       // jarmu, datum, ar 0
QVariantMap NewMotorwayFeeValues(int vehicle, const QDate &today);  // valid today to today + 3 days
QVariantMap NewOtherCostValues(int vehicle, const QDate &today);    // jarmu, datum, ar 0

// The accessories text as jarmu.tartozek keeps it: at most the field's 255 characters.
QString AccessoriesText(const QString &text);
// Writes the text into tartozek of the vehicle row (left for its owner to post).
void StoreAccessories(DbTable *vehicles, int row, const QString &text);
