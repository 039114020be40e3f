#pragma once

class DbTable;
class QWidget;

// What a record editor needs of the vehicle card it is opened from.
struct CardContext
{
    QWidget *parent = nullptr;       // the card: owner of the editor windows
    int vehicle = -1;                // the card's vehicle key
    DbTable *vehicleTable = nullptr; // the card's jarmu table, standing on the vehicle
    int vehicleRow = 0;              // the vehicle's row in vehicleTable
};
