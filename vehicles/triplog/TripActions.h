#pragma once

#include "CardContext.h"

class DbTable;

// The card's operations on the trip log: the editor opens modally on the tab's table and
// posts or cancels the row itself.
void NewTrip(const CardContext &card, DbTable *trips);
void EditTrip(const CardContext &card, DbTable *trips, int row);
