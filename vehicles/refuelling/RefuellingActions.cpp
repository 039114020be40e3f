// The refuelling operations of the vehicle card.
#include "refuelling/RefuellingActions.h"

#include "core/DbTable.h"
#include "ErrorSink.h"
#include "RecordEditor.h"
#include "refuelling/RefuellingLogic.h"
#include "refuelling/Tfrm_TankolSzerkeszt.h"

#include <QDate>

namespace {

// The lambda captures the arguments by reference, so it may only be used while this call is
// running.
void RunRefuellingEditor(const CardContext &card, DbTable *refuellings, int row)
{
    RunRecordEditor(refuellings, [&] {
        return std::make_unique<Tfrm_TankolSzerkeszt>(card, refuellings, row, card.parent);
    });
}

}  // namespace

void NewRefuelling(const CardContext &card, DbTable *refuellings)
{
    RunGuarded([&] {
        // The pending row is in the table before the dialog opens; the dialog then either posts or
        // cancels it.
        const int row = StartRefuelling(card, *refuellings, QDate::currentDate());
        RunRefuellingEditor(card, refuellings, row);
    });
}

void EditRefuelling(const CardContext &card, DbTable *refuellings, int row)
{
    RunGuarded([&] {
        // A row that holds no record opens no dialog, and nothing is reported.
        if (IsRecordRow(refuellings, row))
            RunRefuellingEditor(card, refuellings, row);
    });
}
