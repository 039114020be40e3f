#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Reading the monthly official fuel prices from pasted text: the table as copied from
// the tax authority's web page (cells separated by tabs), a CSV (";" or ","), or
// typed lines ("2026. január 589 612,5 658 339").
//
// A line is a month and its prices. The month is "2026. január", "2026 január",
// "január" (the year from a line before that holds only a year, such as "2026. év",
// else the default year), "jan.", "2026.01", "2026-01", "2026/01", or the year and
// the month in two cells. Prices take a decimal comma or point, thousands blanks,
// "Ft" or "Ft/l" after them, ",-" for whole forints; "-" or nothing is a price not
// published. The prices come in the order ESZ-95, gázolaj, keverék, LPG unless a
// header line names the columns ("Hónap  Gázolaj  ESZ-95 ..."). Blank lines, header lines and text lines
// without digits (titles) are passed over; any other line that cannot be read is a
// bad line, named with its number and the reason.

struct OfficialPriceRow
{
    int year = 0;
    int month = 0;
    // In the order of FuelCategories(); none: not given.
    QList<std::optional<double>> prices;
    int line = 0;  // 1-based line of the pasted text
};

struct PastedPrices
{
    QList<OfficialPriceRow> rows;
    QStringList badLines;  // "3. sor („…”): the reason", in line order
};

// defaultYear: the year of a month named without one and without a year line before
// it; 0: such a month is a bad line.
PastedPrices ReadPastedPrices(const QString &text, int defaultYear);

// What storing rows would do: the months that are new and those whose stored prices
// a given price changes ("2026. január: ESZ-95 589,00 → 592,00"). Throws DbError.
struct PriceImportPlan
{
    QStringList newMonths;
    QStringList changedMonths;
};
PriceImportPlan PlanPriceImport(const QSqlDatabase &db, const QList<OfficialPriceRow> &rows);

// Stores the rows in one transaction: a new month as it is, an existing month gets
// the prices given and keeps those the row leaves blank. Throws DbError (nothing stored).
void StoreOfficialPrices(const QSqlDatabase &db, const QList<OfficialPriceRow> &rows);
