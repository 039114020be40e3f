#pragma once

#include "CardContext.h"

class DbTable;

// The card's operations on repairs, motorway fees, other costs and accessories. Each opens its
// editor modally on the tab's table (restricted to the card's vehicle); the editor posts
// or cancels the row itself. Errors of the database reach the program-wide handler.
void NewRepair(const CardContext &card, DbTable *repairs);
void EditRepair(const CardContext &card, DbTable *repairs, int row);
void NewMotorwayFee(const CardContext &card, DbTable *fees);
void EditMotorwayFee(const CardContext &card, DbTable *fees, int row);
void NewOtherCost(const CardContext &card, DbTable *costs);
void EditOtherCost(const CardContext &card, DbTable *costs, int row);
void EditAccessories(const CardContext &card);  // jarmu.tartozek through EditText, cut to 255
