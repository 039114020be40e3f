// The refuelling operations of the vehicle card.
#include "RecordActions.h"

#include "DbTable.h"
#include "ErrorSink.h"
#include "RefuellingLogic.h"
#include "Tfrm_TankolSzerkeszt.h"

#include <QDate>

namespace {

// exec() blocks until the dialog closes, so the dialog can live on the stack.
void RunRefuellingDialog(const CardContext &card, DbTable *refuellings, int row)
{
    Tfrm_TankolSzerkeszt dialog(card, refuellings, row, card.parent);
    dialog.exec();
}

}  // namespace

void NewRefuelling(const CardContext &card, DbTable *refuellings)
{
    // The new row is inserted before the dialog opens; if a query in StartRefuelling throws, no
    // dialog appears.
    RunGuarded([&] {
        const int row = StartRefuelling(card, *refuellings, QDate::currentDate());
        RunRefuellingDialog(card, refuellings, row);
    });
}

void EditRefuelling(const CardContext &card, DbTable *refuellings, int row)
{
    // A row such as -1, when nothing is selected, is ignored.
    if (row < 0 || row >= refuellings->recordCount())
        return;
    RunGuarded([&] { RunRefuellingDialog(card, refuellings, row); });
}
