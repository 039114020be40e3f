// The card operations that open the repair, motorway-fee, other-cost and accessories
// editors.
#include "costs/CostActions.h"

#include "Conversions.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "RecordEditor.h"
#include "Tfrm_Memo.h"
#include "costs/CostRecords.h"
#include "costs/Tfrm_AutopalyaSzerkeszt.h"
#include "costs/Tfrm_EgyebSzerkeszt.h"
#include "costs/Tfrm_JavitSzerkeszt.h"

#include <QDate>

void NewRepair(const CardContext &card, DbTable *repairs)
{
    // The start values carry the card's vehicle, so the new row belongs to the vehicle whose list
    // is open. Today's date is read here and passed in, which keeps NewRepairValues independent of
    // the clock.
    NewRecord<Tfrm_JavitSzerkeszt>(card, repairs, NewRepairValues(card.vehicle, QDate::currentDate()));
}

void EditRepair(const CardContext &card, DbTable *repairs, int row)
{
    EditRecord<Tfrm_JavitSzerkeszt>(card, repairs, row);
}

void NewMotorwayFee(const CardContext &card, DbTable *fees)
{
    // A single reading of the clock gives the start date, and NewMotorwayFeeValues derives the end
    // date from it.
    NewRecord<Tfrm_AutopalyaSzerkeszt>(card, fees, NewMotorwayFeeValues(card.vehicle, QDate::currentDate()));
}

void EditMotorwayFee(const CardContext &card, DbTable *fees, int row)
{
    EditRecord<Tfrm_AutopalyaSzerkeszt>(card, fees, row);
}

void NewOtherCost(const CardContext &card, DbTable *costs)
{
    NewRecord<Tfrm_EgyebSzerkeszt>(card, costs, NewOtherCostValues(card.vehicle, QDate::currentDate()));
}

void EditOtherCost(const CardContext &card, DbTable *costs, int row)
{
    EditRecord<Tfrm_EgyebSzerkeszt>(card, costs, row);
}

void EditAccessories(const CardContext &card)
{
    // Without a vehicle table there is no row to read or write, so the editor does not open.
    if (!card.vehicleTable)
        return;
    RunGuarded([&] {
        // The editor works on this local copy, and the row changes only when EditText returns
        // true. Nothing is posted here.
        QString text = NullToStr(card.vehicleTable->value(card.vehicleRow, QStringLiteral("tartozek")));
        if (EditText(text, QStringLiteral("Tartozékok")))
            StoreAccessories(card.vehicleTable, card.vehicleRow, text);
    });
}
