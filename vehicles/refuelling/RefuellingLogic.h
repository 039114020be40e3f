#pragma once

#include "CardContext.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>

class DbTable;

// What entering and saving a refuelling does besides the dialog itself.

// The closing reading of the row entered last (the highest fogyaszt of the table,
// which holds the vehicle's rows), null when there is none or it is blank.
QVariant LastClosingReading(DbTable &refuellings);
// The reading a new refuelling starts from: LastClosingReading, else the vehicle's
// odometer, 0 when that is blank too.
int OpeningReading(DbTable &refuellings, const QVariant &vehicleOdometer);
// The fuel's current unit price (benzin.ear); null for a blank price or fuel.
QVariant FuelPrice(QSqlDatabase db, const QVariant &fuel);

// Appends the pre-filled new row of the card's vehicle to refuellings (not posted)
// and returns its row: the opening and closing reading from OpeningReading, the
// vehicle's recommended fuel and that fuel's current unit price, 0 litres and total,
// the given day.
int StartRefuelling(const CardContext &card, DbTable &refuellings, const QDate &today);

// The total price of the button beside the unit price: litres × unit price, blanks
// counting as 0, not rounded.
double TotalPrice(const QVariant &litres, const QVariant &unitPrice);

// The vehicle's odometer as stored (null when blank). Throws a DbError of kind
// Conflict when another workstation deleted the vehicle.
QVariant StoredOdometer(QSqlDatabase db, const QVariant &vehicle);
// Part of saving a refuelling, inside its transaction: another workstation may have
// entered or changed a refuelling of the same vehicle (a new row's opening reading is
// then no longer the last closing one) or changed the vehicle's odometer since the
// card read it. Either way the row and the card's vehicle row take the stored
// readings (forms bound to them show them) and a DbError of kind Conflict tells the
// user what changed. Saving again stores the row.
void CheckReadingsUnchanged(const CardContext &card, DbTable &refuellings, int row);

// The vehicle's odometer after saving a refuelling with the closing reading closing
// (key: the row's key, null for a new row), read inside the save. A save never turns
// the odometer back by an older row: it is the highest closing reading of the
// vehicle's refuellings, or a higher reading typed on the general tab, which stays
// until the latest refuelling (the row with the highest closing reading, before or
// after the save) is entered or its reading corrected; the latest row's corrected
// reading is followed even when it is lower (a mistyped reading put right). Without
// any reading the odometer stays as it is.
QVariant OdometerAfterSave(QSqlDatabase db, const QVariant &vehicle, const QVariant &key,
                           const QVariant &closing);

// The part of SaveRefuelling that runs inside the caller's transaction (an import
// stores many rows in one): checks the readings (CheckReadingsUnchanged), sets the
// fuel's unit price and the vehicle's odometer in the database and posts the row.
// Returns the vehicle's new odometer; the card's vehicle row is left to the caller.
// Throws DbError when no transaction is active or any statement fails: the caller's
// transaction is then to be rolled back.
QVariant StoreRefuelling(const CardContext &card, DbTable &refuellings, int row);

// Saves the pending row all at once: the row itself, the fuel's unit price
// (benzin.ear := the row's ear, 0 when blank) and the vehicle's odometer
// (jarmu.kmora := OdometerAfterSave, in the database and in the card's vehicle
// row). On failure nothing is stored, the row stays pending (row is updated to where
// it stands) and the DbError is thrown. On success row is where the saved row stands.
// Nothing is stored when another workstation changed what the row builds on
// (CheckReadingsUnchanged, and the row itself or its vehicle: DbTable::post).
void SaveRefuelling(const CardContext &card, DbTable &refuellings, int &row);
