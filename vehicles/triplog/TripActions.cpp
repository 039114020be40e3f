// The card operations that open the trip editor.
#include "triplog/TripActions.h"

#include "RecordEditor.h"
#include "triplog/Tfrm_Utnyilv_Szerkeszt.h"
#include "triplog/TripLog.h"

#include <QDate>

void NewTrip(const CardContext &card, DbTable *trips)
{
    // The new row starts with the card's vehicle, today's date and 0 km.
    NewRecord<Tfrm_Utnyilv_Szerkeszt>(card, trips, NewTripValues(card.vehicle, QDate::currentDate()));
}

void EditTrip(const CardContext &card, DbTable *trips, int row)
{
    // The same dialog class serves stored trips, told apart by isNewRow().
    EditRecord<Tfrm_Utnyilv_Szerkeszt>(card, trips, row);
}
