#pragma once

#include "DueState.h"
#include "overview/FuelFlags.h"
#include "totals/TotalsLogic.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The fleet at a glance, computed without a window: what is due, one row per vehicle,
// the costs by category and the refuellings that deserve a look.

// The text of a kilometre-due operation whose date cannot be projected.
inline constexpr const char *NotEnoughData = "nincs elég adat";

// How urgent an item is, in three steps over the due-state rule's two: an item due
// soon whose date is today or whose reading the odometer has just reached is due now.
enum class DueUrgency { Expired, Due, Soon };

// One mandatory item or service operation that is expired or due soon.
struct OverviewDueItem
{
    int vehicle = 0;
    QString registration;
    QString item;  // kotelezo_nev / muvelet_nev
    int itemKey = 0;  // kotelezo / muvelet; 0 when two items of the vehicle share the name
    DueRowKind kind = DueRowKind::None;
    DueState state = DueState::Fine;  // colour: DueStateColour
    DueUrgency urgency = DueUrgency::Soon;
    QDate dueDate;                   // invalid when the item has no date limit
    std::optional<qint64> daysLeft;  // negative when past
    QVariant dueKm;                  // service operations only
    std::optional<double> kmLeft;    // negative when past
    // A service operation due by kilometres ahead of the odometer: the day it is
    // expected at the vehicle's average daily distance, or NotEnoughData.
    QString expected;
};

DueUrgency UrgencyOf(DueState state, const std::optional<qint64> &daysLeft,
                     const std::optional<double> &kmLeft);
// The urgency in words: "Lejárt", "Esedékes", "Hamarosan esedékes".
QString DueUrgencyText(DueUrgency urgency);

// Every current mandatory item due on or before window.until and every service
// operation expired or due in window, each judged by DueStateOf; expired ones first,
// then by days left. refuellings: by vehicle, in order of date (for the projection).
QList<OverviewDueItem> ReadOverviewDue(QSqlDatabase db, const DueWindow &window,
                                       const QHash<int, QList<RefuellingFacts>> &refuellings);

// The expected day of a kilometre limit kmLeft ahead at dailyKm a day; invalid
// without a daily distance or when the limit is not ahead.
QDate ProjectedDueDate(const QDate &today, double kmLeft, std::optional<double> dailyKm);

// One row of the vehicle list.
struct OverviewVehicle
{
    int vehicle = 0;
    QString registration;
    QString brandType;  // "Opel Astra"
    QString driver;
    QVariant odometer;
    double kmMonth = 0;  // distance of this month's refuellings
    double kmYear = 0;
    QString nextDue;                          // the most urgent item with its days / km left; empty if none
    std::optional<double> recentConsumption;  // l/100 km of the last three months
    QVariant norm;                            // fogynormal
    // the median of its last FlagSettings::medianCount refuellings before them
    std::optional<double> earlierMedian;
    double costYear = 0;                      // this year's costs (cost summary)
    std::optional<double> costPerKm;          // costYear / kmYear
};

// The costs by category: blocks of the cost summary's statements.
struct CostBlock
{
    int block = 0;
    QString title;
};

struct MonthCosts
{
    QDate month;                // its first day
    QMap<int, double> byBlock;  // the fleet's
};

struct OverviewCosts
{
    QList<CostBlock> blocks;                 // in the statements' order
    QMap<int, double> fleet;                 // this year, by block
    QHash<int, QMap<int, double>> vehicles;  // this year, by vehicle and block
    QList<MonthCosts> months;                // the last twelve, oldest first
};

// This year's costs (1 January .. 31 December of today's year) and the last twelve
// months' (the current one included) from the cost summary's statements.
OverviewCosts ReadOverviewCosts(QSqlDatabase db, const QDate &today,
                                const QString &folder = TotalsSqlFolder());

// Everything the overview shows.
struct FleetOverview
{
    QList<OverviewDueItem> due;
    QList<OverviewVehicle> vehicles;
    OverviewCosts costs;
    QList<FuelFlag> flags;  // those not marked "Rendben" on the row as it is
};

// The refuellings of the vehicles of jarmu dated from `from` on, and of each vehicle the last
// `earlier` before it, by vehicle in order of date and key (a refuelling without a
// date is not read). Throws DbError.
QHash<int, QList<RefuellingFacts>> ReadFleetRefuellings(QSqlDatabase db, const QDate &from, int earlier);

// The whole overview for today. It reads the refuellings of this year, of the judged
// days and of the last three months, and the medianCount before those of each
// vehicle: a repeated invoice number is found among these. Throws DbError.
FleetOverview BuildFleetOverview(QSqlDatabase db, const QDate &today, const DueWindow &window,
                                 const FlagSettings &settings, const QString &folder = TotalsSqlFolder());
