// The card operations that open the repair, motorway-fee, other-cost, accessories
// and trip editors.
#include "RecordActions.h"

#include "Conversions.h"
#include "CostRecords.h"
#include "DbTable.h"
#include "ErrorSink.h"
#include "Tfrm_AutopalyaSzerkeszt.h"
#include "Tfrm_EgyebSzerkeszt.h"
#include "Tfrm_JavitSzerkeszt.h"
#include "Tfrm_Memo.h"
#include "Tfrm_Utnyilv_Szerkeszt.h"
#include "TripLog.h"

namespace {

// The editor posts or cancels the row itself.
template <class Editor>
void RunEditor(const CardContext &card, DbTable *table, int row)
{
    // The result of exec is not used: whether a row was saved shows in the table afterwards, as in
    // the card's comparison of row counts.
    Editor editor(table, row, card.parent);
    editor.exec();
}

// Inserts a row with the given start values and opens the editor on it. Everything runs inside
// RunGuarded, so an exception from the insert or the editor is handled there and does not reach
// the caller.
template <class Editor>
void NewRecord(const CardContext &card, DbTable *table, const QVariantMap &values)
{
    RunGuarded([&] {
        const int row = table->insertNew(values);
        try {
            RunEditor<Editor>(card, table, row);
        } catch (...) {
            // The row would otherwise stay pending in the table, and the card does not refresh a
            // table with pending changes. The exception goes on to RunGuarded.
            table->cancel();
            throw;
        }
    });
}

// "Szerkeszt" on an empty list does nothing.
template <class Editor>
void EditRecord(const CardContext &card, DbTable *table, int row)
{
    RunGuarded([&] {
        // Checked against the present count, so a row number older than the table's content is
        // ignored as well.
        if (row < 0 || row >= table->recordCount())
            return;
        try {
            RunEditor<Editor>(card, table, row);
        } catch (...) {
            table->cancel();
            throw;
        }
    });
}

}  // namespace

void NewRepair(const CardContext &card, DbTable *repairs)
{
    NewRecord<Tfrm_JavitSzerkeszt>(card, repairs, NewRepairValues(card.vehicle, QDate::currentDate()));
}

void EditRepair(const CardContext &card, DbTable *repairs, int row)
{
    EditRecord<Tfrm_JavitSzerkeszt>(card, repairs, row);
}

void NewMotorwayFee(const CardContext &card, DbTable *fees)
{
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
    if (!card.vehicleTable)
        return;
    RunGuarded([&] {
        // The text starts as the stored value and EditText changes it in place; when EditText
        // returns false, nothing is written.
        QString text = NullToStr(card.vehicleTable->value(card.vehicleRow, QStringLiteral("tartozek")));
        if (EditText(text, QStringLiteral("Tartozékok")))
            StoreAccessories(card.vehicleTable, card.vehicleRow, text);
    });
}

void NewTrip(const CardContext &card, DbTable *trips)
{
    NewRecord<Tfrm_Utnyilv_Szerkeszt>(card, trips, NewTripValues(card.vehicle, QDate::currentDate()));
}

void EditTrip(const CardContext &card, DbTable *trips, int row)
{
    EditRecord<Tfrm_Utnyilv_Szerkeszt>(card, trips, row);
}
