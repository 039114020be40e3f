#pragma once

#include "MemoryDataset.h"
#include "overview/FleetOverview.h"

#include <memory>

// The overview's lists as datasets with Hungarian column titles: what the exports
// (delimited text, the clipboard, Excel, HTML) write and a grid shows. Numbers stay
// numbers and dates dates; the exports format them.

// The name of a flag's rule: "Fogyasztás", "Egységár", …
QString FlagKindText(FlagKind kind);

std::unique_ptr<MemoryDataset> DueDataset(const QList<OverviewDueItem> &due);
std::unique_ptr<MemoryDataset> VehicleDataset(const QList<OverviewVehicle> &vehicles);
// One row per vehicle (registrations from vehicles, in their order) with a column per
// cost block and their total, then the fleet's row "Flotta összesen".
std::unique_ptr<MemoryDataset> CostDataset(const OverviewCosts &costs,
                                           const QList<OverviewVehicle> &vehicles);
// One row per month ("2026.11"), a column per cost block and their total.
std::unique_ptr<MemoryDataset> MonthDataset(const OverviewCosts &costs);
std::unique_ptr<MemoryDataset> FlagDataset(const QList<FuelFlag> &flags,
                                           const QList<OverviewVehicle> &vehicles);
