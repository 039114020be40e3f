#pragma once

#include "NumberFormat.h"
#include "ReportParts.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// How the settlement of the trip log prices the fuel: at the fuel's current unit price,
// or at the official price the tax authority published for the trip's month and the
// fuel's category.
enum class FuelPricing { Current, Official };

// The choice of the period dialog, kept in the INI file ([Utnyilvantartas] NavAr).
FuelPricing RememberedFuelPricing();
// False (the message in error) when the INI file cannot be written.
bool RememberFuelPricing(FuelPricing pricing, QString *error = nullptr);

// What one trip settles: (km / 100) × consumption norm litres at the unit price, and
// km × the tax-free and the taxable cost per km; settled the sum of the fuel cost and
// the tax-free cost. A private trip settles nothing (every value null); a value whose
// inputs are blank, or a fuel cost without a price, is null, never 0.
struct TripSettlement
{
    QVariant litres;
    QVariant fuelCost;
    QVariant taxFree;
    QVariant taxable;
    QVariant settled;
};
TripSettlement SettleTrip(const QVariant &km, const QVariant &norm, const QVariant &unitPrice,
                          const QVariant &taxFreePerKm, const QVariant &taxablePerKm, bool privateTrip);

// The official prices of the months and fuel categories of a period's business trips
// (vehicle −1: of every vehicle), read once when the report is made.
class OfficialPriceTable
{
public:
    OfficialPriceTable() = default;
    OfficialPriceTable(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to);

    // The price of a month and category; none when it was not published.
    std::optional<double> price(const QDate &date, const QString &category) const;
    // "2024. január, ESZ-95: 612,40 Ft/l" for each price used, in month order.
    QStringList usedPrices() const { return m_used; }
    // "2024. március, ESZ-95" for each month and category without a price, in month
    // order; a fuel without a category is named by its name.
    QStringList missingPrices() const { return m_missing; }

private:
    QHash<QString, double> m_prices;  // "yyyy-MM/category"
    QStringList m_used;
    QStringList m_missing;
};

// Adds to a trip-log row (fields km, maganut) its kilometres as uzleti_km (business)
// and magan_km (private, "I"); the other one is 0.
void AddBusinessAndPrivateKm(QSqlRecord &row);

// Adds to a trip-log row (fields km, fogynormal, ktgnorma1ft, ktgnorma2ft, ear,
// kategoria, datum, maganut) what the settlement prints: egysegar (the unit price used),
// liter, koltseg, adomentes, adokoteles, elszamolhato, and the kilometres apart
// (AddBusinessAndPrivateKm).
void AddTripSettlement(QSqlRecord &row, FuelPricing pricing, const OfficialPriceTable &prices);

// The period question of a settlement: also asks how fuel is priced, preset to the
// remembered choice, which an OK remembers. False when the user cancelled.
bool AskSettlementPeriod(int months, QDate &from, QDate &to, FuelPricing &pricing, QWidget *parent);

// What the settlement reports share. The report's rows get their settlement
// (AddTripSettlement); returns the official prices of the period (none read when
// pricing is Current).
std::shared_ptr<const OfficialPriceTable> StartTripSettlement(ReportDefinition &report, QSqlDatabase db,
                                                              int vehicle, const QDate &from, const QDate &to,
                                                              FuelPricing pricing);
// The "üzemanyag ára" pair of a vehicle block: the fuel's current unit price in the
// pattern mask, or the words that the official price of each month is used.
FieldPair FuelPricePair(FuelPricing pricing, const QString &mask = QLatin1String(DecimalMask));
// Under the group totals: the business and the private kilometres under the km
// column, and what is settled (fuel cost and tax-free cost) under the last column.
void AddSettlementLines(ReportBand &footer, const ReportColumn &km, const ReportColumn &last);
// With official prices, a summary naming the prices used and the months without one.
void AddPricesSummary(ReportDefinition &report, const OfficialPriceTable &prices, FuelPricing pricing);
