#pragma once

#include <QSqlDatabase>
#include <QString>

// Name of the fleet's owner: tulajdonos of the owner table's first row in name order
// (Hungarian, case-insensitive, as the owner dialog orders it); empty when the table
// has no row.
QString ReadOwnerName(QSqlDatabase db);

// Whether the settings table asks for a login: vanbelep of its first row is "I".
bool ReadLoginRequired(QSqlDatabase db);
