#pragma once

#include "CardContext.h"

class DbTable;

// Refuelling ("Tankolás") on the vehicle card: a new row pre-filled from the vehicle's
// last refuelling; saving it also sets the fuel's unit price and the vehicle's odometer,
// all at once. Errors of the database reach the program-wide handler.
void NewRefuelling(const CardContext &card, DbTable *refuellings);
void EditRefuelling(const CardContext &card, DbTable *refuellings, int row);
