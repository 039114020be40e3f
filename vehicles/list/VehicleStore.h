#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// What the program does with vehicle rows, callable without a window.

// Inserts a new vehicle of the given brand with the defaults of a new vehicle:
// riaszto "N", odometer readings and base consumption 0, today in the seven date
// fields; every other field stays null. Returns the new jarmu key. Throws DbError.
int CreateVehicle(QSqlDatabase db, int brand);

// Deletes the vehicle and its rows of every per-vehicle table (huk excepted) in one
// transaction: either every row goes or, when a statement fails, nothing does.
// Throws DbError.
void DeleteVehicle(QSqlDatabase db, int vehicle);
// The tables DeleteVehicle clears, in the order it clears them.
QStringList VehicleDeleteTables();

// The vehicle list query, line by line; the last line is the sort line that
// re-sorting replaces.
QStringList VehicleListSql();

// One column of the vehicle list grid: the result field it shows (also the field it
// sorts and searches by), its title and its share of the width.
struct VehicleListColumn
{
    QString field;
    QString title;
    double share;
};
// The five shown columns, in grid order (result columns 0-4 of the list query).
const QList<VehicleListColumn> &VehicleListColumns();
// What the sort line orders by for a shown column: its field in the Hungarian
// case-insensitive collation (the plain "ORDER BY 1" of the list would order
// accented and lower-case letters by their codes), and then the vehicle's key, so that
// values equal in that order come alike on both engines.
QString VehicleListSortTerm(int column);
// Result column of the vehicle key in the list query.
inline constexpr int VehicleKeyColumn = 5;
// The widths of the shown columns for a grid of the given width: each its share of
// (gridWidth - 40), rounded, never below 0.
QList<int> VehicleListColumnWidths(int gridWidth);

// The first row of model whose text in column begins with text, ignoring case
// (Hungarian letters included); -1 when none does. An empty text matches row 0.
int FindRowStartingWith(const QAbstractItemModel *model, int column, const QString &text);
// The first row of model whose integer in column equals key; -1 when none does.
int FindRowWithKey(const QAbstractItemModel *model, int column, qlonglong key);

// What a vehicle's card shows at its top, read in one statement. The caption:
// "Gépjármű: " + brand name + " - " + registration number, a missing piece giving an
// empty text. The logo number (marka.kep) of the vehicle's brand; -1 when the vehicle
// has no brand or the brand no logo. Throws DbError.
struct VehicleHeading
{
    QString caption;
    int logo = -1;
};
VehicleHeading ReadVehicleHeading(QSqlDatabase db, int vehicle);
// Each half of it alone.
QString VehicleCaption(QSqlDatabase db, int vehicle);
int VehicleBrandLogo(QSqlDatabase db, int vehicle);
