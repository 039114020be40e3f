#pragma once

#include "CardContext.h"

class DbTable;

// The record operations of the vehicle card's tabs. Each opens its editor modally on
// the tab's table (restricted to the card's vehicle); the editor posts or cancels
// the row itself. Errors of the database reach the program-wide handler. Deleting a
// row of a main list is the card's own (confirmation, then DbTable::deleteRow).

// Refuelling ("Tankolás"): a new row pre-filled from the vehicle's last refuelling;
// saving it also sets the fuel's unit price and the vehicle's odometer, all at once.
void NewRefuelling(const CardContext &card, DbTable *refuellings);
void EditRefuelling(const CardContext &card, DbTable *refuellings, int row);

// Mandatory items ("Kötelező...") and service operations ("Szerviz"): current rows
// in the upper list, completion history in the lower list.
void NewMandatoryItem(const CardContext &card, DbTable *current);
void EditMandatoryItem(const CardContext &card, DbTable *current, int row);
void CompleteMandatoryItem(const CardContext &card, DbTable *current, int row, DbTable *history);
void EditMandatoryHistory(const CardContext &card, DbTable *history, int row, DbTable *current);
void DeleteMandatoryHistory(const CardContext &card, DbTable *history, int row);
void NewServiceOperation(const CardContext &card, DbTable *current);
void EditServiceOperation(const CardContext &card, DbTable *current, int row);
void CompleteServiceOperation(const CardContext &card, DbTable *current, int row, DbTable *history);
void EditServiceHistory(const CardContext &card, DbTable *history, int row, DbTable *current);
void DeleteServiceHistory(const CardContext &card, DbTable *history, int row);

// Repairs, motorway fees, other costs, accessories, trip log.
void NewRepair(const CardContext &card, DbTable *repairs);
void EditRepair(const CardContext &card, DbTable *repairs, int row);
void NewMotorwayFee(const CardContext &card, DbTable *fees);
void EditMotorwayFee(const CardContext &card, DbTable *fees, int row);
void NewOtherCost(const CardContext &card, DbTable *costs);
void EditOtherCost(const CardContext &card, DbTable *costs, int row);
void EditAccessories(const CardContext &card);  // jarmu.tartozek through EditText, cut to 255
void NewTrip(const CardContext &card, DbTable *trips);
void EditTrip(const CardContext &card, DbTable *trips, int row);
