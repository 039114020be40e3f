#pragma once

#include <functional>

class QWidget;
struct DueKind;

// Picks a master item for a new current row and returns its key, or -1 when nothing
// was chosen. By default the master browser of the kind opens in pick mode.
using DueItemPicker = std::function<int(QWidget *parent)>;

// Replaces the picker of a kind (MandatoryKind() or ServiceKind()); an empty picker
// brings the master browser back.
void SetDueItemPicker(const DueKind &kind, DueItemPicker picker);
