#pragma once

#include <QSqlDatabase>

// Fills the rows of a new installation into a freshly created database: brands with
// logo numbers, fuels with prices, mandatory items, service operations, the three
// vehicle types, the consumption norms, a starter postcode directory, one settings row and one owner row.
void InsertSeedRows(QSqlDatabase db);

// The rows a table gets when it is created after the installation (by the version
// upgrade, or as the Paradox import leaves a table the old folder lacks): the vehicle
// types of jarmutip, the norms of navnorma; nothing for other tables. Throws DbError.
void InsertTableSeedRows(QSqlDatabase db, const QString &table);

// The three vehicle types "Személygépkocsi", "Teherautó" and "Munkagép", in this order,
// so that an empty table gives them the numbers 1, 2 and 3. Throws DbError.
void InsertVehicleTypes(QSqlDatabase db);
