/*
 * Carries out the vehicle card's commands on mandatory items and service operations. The exported
 * functions hand over to shared ones in the unnamed namespace, which tell the two kinds apart by
 * DueKind. A new item goes from the picker through the duplicate check and the computed defaults
 * into a row inserted in current; a completion starts from a current row and inserts one in
 * history. RunRecordEditor then runs the dialog that fits the kind on that row. The pickers are
 * the one piece of state kept between calls.
 */
#include "dueitems/DueItemActions.h"

#include "core/DbTable.h"
#include "ErrorSink.h"
#include "Messages.h"
#include "RecordEditor.h"
#include "Tfrm_TorzsKotelezo.h"
#include "Tfrm_TorzsMuvelet.h"
#include "dueitems/DueItems.h"
#include "dueitems/Tfrm_KotelezoSzerkeszt.h"
#include "dueitems/Tfrm_KotelezoTeljesul.h"
#include "dueitems/Tfrm_MuveletSzerkeszt.h"
#include "dueitems/Tfrm_MuveletTeljesul.h"

#include <memory>

namespace {

// Compares addresses, not contents: a copy of ServiceKind() would be taken for the mandatory kind,
// so the kind must be passed on by reference.
bool IsService(const DueKind &kind)
{
    return &kind == &ServiceKind();
}

// Both slots start empty and live as long as the program. The reference lets SetDueItemPicker
// assign in place what PickItem later reads.
DueItemPicker &PickerSlot(const DueKind &kind)
{
    static DueItemPicker mandatory;
    static DueItemPicker service;
    return IsService(kind) ? service : mandatory;
}

int PickItem(const DueKind &kind, QWidget *parent)
{
    // An empty std::function tests false, which is how the master browser becomes the default.
    if (const DueItemPicker &picker = PickerSlot(kind))
        return picker(parent);
    return IsService(kind) ? Tfrm_TorzsMuvelet::ShowBrowser(-1, true, parent)
                           : Tfrm_TorzsKotelezo::ShowBrowser(-1, true, parent);
}

// The vehicle's odometer: from the card's vehicle row when the card gives it.
QVariant Odometer(const CardContext &card, DbTable *table)
{
    // The card's row comes before the database, so a reading typed there but not yet posted
    // counts. A row of -1, or one equal to rowCount(), falls through to the stored reading.
    if (card.vehicleTable && card.vehicleRow >= 0
        && card.vehicleRow < card.vehicleTable->rowCount())
        return card.vehicleTable->value(card.vehicleRow, QStringLiteral("kmora"));
    return VehicleOdometer(table->database(), card.vehicle);
}

std::unique_ptr<DueItemDialog> ItemDialog(const DueKind &kind, DbTable *current, int row,
                                          QWidget *parent)
{
    if (IsService(kind))
        return std::make_unique<Tfrm_MuveletSzerkeszt>(current, row, parent);
    return std::make_unique<Tfrm_KotelezoSzerkeszt>(current, row, parent);
}

std::unique_ptr<DueItemDialog> CompletionDialog(const DueKind &kind, DbTable *history, int row,
                                                DbTable *current, QWidget *parent)
{
    if (IsService(kind))
        return std::make_unique<Tfrm_MuveletTeljesul>(history, row, current, parent);
    return std::make_unique<Tfrm_KotelezoTeljesul>(history, row, current, parent);
}

void NewDueItem(const DueKind &kind, const CardContext &card, DbTable *current)
{
    RunGuarded([&] {
        const int item = PickItem(kind, card.parent);
        // Leaving here is free of traces, because no row has been inserted yet.
        if (item < 0)
            return;
        // Must stay ahead of insertNew: the refusal is an exception, and thrown later it would
        // leave a pending row in current.
        RefuseItemTwice(current->database(), kind, card.vehicle, item);
        const QVariantMap values =
            NewCurrentValues(kind, card.vehicle, item, LookupIntervals(current->database(), kind, item),
                             Odometer(card, current), QDate::currentDate());
        const int row = current->insertNew(values);
        RunRecordEditor(current, [&] { return ItemDialog(kind, current, row, card.parent); });
    });
}

void EditDueItem(const DueKind &kind, const CardContext &card, DbTable *current, int row)
{
    RunGuarded([&] {
        if (!IsRecordRow(current, row))
            return;
        RunRecordEditor(current, [&] { return ItemDialog(kind, current, row, card.parent); });
    });
}

void CompleteDueItem(const DueKind &kind, const CardContext &card, DbTable *current, int row,
                     DbTable *history)
{
    RunGuarded([&] {
        if (!IsRecordRow(current, row))
            return;
        const QVariant item = current->value(row, kind.itemField);
        // Without an item there are no intervals to look up and nothing to tie the history row to,
        // so the command ends silently.
        if (item.isNull())
            return;
        const QVariantMap values = CompletionValues(
            kind, card.vehicle, item, LookupIntervals(current->database(), kind, item),
            current->value(row, QStringLiteral("ar")), Odometer(card, current), QDate::currentDate());
        // The pending row goes into history only. The current row is not changed at this point; it
        // is handed to the dialog for the confirmation.
        const int historyRow = history->insertNew(values);
        RunRecordEditor(history,
                        [&] { return CompletionDialog(kind, history, historyRow, current, card.parent); });
    });
}

// Uses the same dialog as a completion, but on an existing history row, and therefore needs
// current as well.
void EditDueHistory(const DueKind &kind, const CardContext &card, DbTable *history, int row,
                    DbTable *current)
{
    RunGuarded([&] {
        if (!IsRecordRow(history, row))
            return;
        RunRecordEditor(history, [&] { return CompletionDialog(kind, history, row, current, card.parent); });
    });
}

// Needs no kind, since the history table passed in already decides which records are affected.
void DeleteDueHistory(const CardContext &card, DbTable *history, int row)
{
    RunGuarded([&] {
        if (!IsRecordRow(history, row))
            return;
        if (!AskYesNo(QStringLiteral("Valóban töröljem a bejegyzést?"), QStringLiteral("Megerősítés"),
                      QMessageBox::Question, card.parent))
            return;
        history->deleteRow(row);
        // Reached only when deleteRow did not throw. The current row keeps the dates copied from
        // the deleted completion, hence the request to correct the due date by hand.
        ShowWarning(QStringLiteral("A tétel törlése kész, a lejárat dátumának módosítását viszont "
                                   "kézzel kell elvégezni."),
                    card.parent);
    });
}

}  // namespace

// Takes effect from the next pick and is not tied to one card.
void SetDueItemPicker(const DueKind &kind, DueItemPicker picker)
{
    PickerSlot(kind) = std::move(picker);
}

void NewMandatoryItem(const CardContext &card, DbTable *current)
{
    NewDueItem(MandatoryKind(), card, current);
}

void EditMandatoryItem(const CardContext &card, DbTable *current, int row)
{
    EditDueItem(MandatoryKind(), card, current, row);
}

void CompleteMandatoryItem(const CardContext &card, DbTable *current, int row, DbTable *history)
{
    CompleteDueItem(MandatoryKind(), card, current, row, history);
}

void EditMandatoryHistory(const CardContext &card, DbTable *history, int row, DbTable *current)
{
    EditDueHistory(MandatoryKind(), card, history, row, current);
}

void DeleteMandatoryHistory(const CardContext &card, DbTable *history, int row)
{
    DeleteDueHistory(card, history, row);
}

void NewServiceOperation(const CardContext &card, DbTable *current)
{
    NewDueItem(ServiceKind(), card, current);
}

void EditServiceOperation(const CardContext &card, DbTable *current, int row)
{
    EditDueItem(ServiceKind(), card, current, row);
}

void CompleteServiceOperation(const CardContext &card, DbTable *current, int row, DbTable *history)
{
    CompleteDueItem(ServiceKind(), card, current, row, history);
}

void EditServiceHistory(const CardContext &card, DbTable *history, int row, DbTable *current)
{
    EditDueHistory(ServiceKind(), card, history, row, current);
}

void DeleteServiceHistory(const CardContext &card, DbTable *history, int row)
{
    DeleteDueHistory(card, history, row);
}
