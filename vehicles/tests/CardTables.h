#pragma once

#include "CardContext.h"
#include "core/DbTable.h"
#include "core/Schema.h"

#include <QString>

#include <memory>

// The tables of a vehicle card standing on one vehicle, opened as the card opens
// them: every vehicle in key order, and one record table of the vehicle in key order.
struct CardTables
{
    explicit CardTables(int vehicle, const QString &table = QStringLiteral("fogyaszt"))
        : vehicles(std::make_unique<DbTable>(QStringLiteral("jarmu.DB"))),
          records(std::make_unique<DbTable>(table))
    {
        vehicles->orderBy(QStringLiteral("jarmu"));
        vehicles->open();
        records->orderBy(FindTable(table)->key.first());
        records->setVehicleFilter(vehicle);
        records->open();
        context.vehicle = vehicle;
        context.vehicleTable = vehicles.get();
        context.vehicleRow = vehicles->locate(QStringLiteral("jarmu"), vehicle, DbTable::Match::Exact);
    }
    std::unique_ptr<DbTable> vehicles;
    std::unique_ptr<DbTable> records;  // the refuellings unless another table is named
    CardContext context;
};
