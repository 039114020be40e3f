#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

// The owner row shown in captions and reports: the owner table's first row in name
// order (Hungarian, case-insensitive, as the owner dialog orders it); an empty record
// when the table has no row.
QSqlRecord ReadOwnerRow(QSqlDatabase db);

// Name of the fleet's owner: tulajdonos of that row; empty when the table has no row.
QString ReadOwnerName(QSqlDatabase db);

// Whether the settings table asks for a login: vanbelep of its first row is "I".
bool ReadLoginRequired(QSqlDatabase db);
