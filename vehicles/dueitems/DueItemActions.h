#pragma once

#include "CardContext.h"

#include <functional>

class DbTable;
class QWidget;
struct DueKind;

// Mandatory items ("Kötelező...") and service operations ("Szerviz") on the vehicle card:
// current rows in the upper list, completion history in the lower list. Each opens its
// dialog modally; errors of the database reach the program-wide handler.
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

// Picks a master item for a new current row and returns its key, or -1 when nothing
// was chosen. By default the master browser of the kind opens in pick mode.
using DueItemPicker = std::function<int(QWidget *parent)>;

// Replaces the picker of a kind (MandatoryKind() or ServiceKind()); an empty picker
// brings the master browser back.
void SetDueItemPicker(const DueKind &kind, DueItemPicker picker);
