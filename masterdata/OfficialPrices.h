#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The tax authority's monthly fuel prices (navar), the consumption norms of the decree
// (navnorma) and the general cost norm of the settings (beallit.ktgnorma): the values
// the trip-log settlement of a private car is priced with. All of them are data.

// The fuel categories of the monthly price list, as benzin.kategoria and
// navnorma.kategoria hold them: ESZ95, GAZOLAJ, KEVEREK, LPG.
const QStringList &FuelCategories();
// The category's name as the price list shows it ("ESZ-95", "Gázolaj", "Keverék",
// "LPG"); empty for a code that is none.
QString FuelCategoryName(const QString &category);
// (code, name) pairs of the categories, for a drop-down.
QList<QPair<QString, QString>> FuelCategoryChoices();
// The navar field of a category's price ("esz95", ...); empty for a code that is none.
QString FuelCategoryField(const QString &category);

// The official price of a category's fuel in a month, Ft/l; none when the month has no
// row, the price is blank there, or the category is none of the four. Throws DbError.
std::optional<double> OfficialFuelPrice(const QSqlDatabase &db, int year, int month, const QString &category);

// The consumption norm of an engine size, l/100 km: the category's row with the
// smallest cm3_ig at or above the size, else its row without a bound. None for a
// blank (0 or less) engine size and for a category without norms. Throws DbError.
std::optional<double> NormConsumption(const QSqlDatabase &db, const QString &category, int engineCm3);

// The general cost norm when the settings hold none, Ft/km.
inline constexpr double DefaultCostNorm = 15.0;
// The general cost norm of the settings (the first beallit row), Ft/km;
// DefaultCostNorm when it is blank or there is no row. Throws DbError.
double GeneralCostNorm(const QSqlDatabase &db);

// The norms of a vehicle for its card: the consumption norm of its engine size and its
// recommended fuel's category, and the general cost norm. When the norm cannot be
// found, problem says why in Hungarian (no engine size, no fuel, a fuel without a
// category, a category without a norm) and consumption is none.
struct VehicleNorms
{
    std::optional<double> consumption;
    double costNorm = DefaultCostNorm;
    QString problem;
};
// fuelKey: the benzin key of the recommended fuel; null for none. Throws DbError.
VehicleNorms NormsOfVehicle(const QSqlDatabase &db, int engineCm3, const QVariant &fuelKey);
