#pragma once

#include <QSqlDatabase>

// Fills the rows of a new installation into a freshly created database: brands with
// logo numbers, fuels with prices, mandatory items, service operations, the three
// vehicle types, a starter postcode directory, one settings row and one owner row.
void InsertSeedRows(QSqlDatabase db);
