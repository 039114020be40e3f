#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The refuellings that deserve a look, each with the reason in one Hungarian sentence
// that carries its numbers. The rules work on plain facts so that tests call them
// without a database; FleetOverview reads the facts.

// One refuelling as stored (blank numbers stay null).
struct RefuellingFacts
{
    qint64 key = 0;      // fogyaszt
    int vehicle = 0;     // jarmu
    QDate date;          // datum
    QVariant opening;    // kmora_nyito
    QVariant closing;    // kmora_zaro
    QVariant litres;     // liter
    QVariant unitPrice;  // ear
    QVariant fuel;       // benzin
    QString fuelName;    // benzin_nev
    QString invoice;     // szlaszam
};

// What the rules need of the vehicle.
struct VehicleFacts
{
    int vehicle = 0;
    QString registration;  // rendszam
    QVariant norm;         // fogynormal, litres per 100 km; blank or 0: none
    QVariant tank;         // tartaly, litres; blank or 0: unknown
    QVariant fuel;         // benzin, the recommended fuel; blank: none
    QString fuelName;
};

// The thresholds, INI section "Attekintes" (Beállítások). A rule flags what lies
// beyond its threshold; a value exactly at it is not flagged.
struct FlagSettings
{
    int medianPercent = 30;  // consumption this many per cent away from the own median
    int normPercent = 20;    // consumption this many per cent above the norm
    int pricePercent = 15;   // unit price this many per cent above the fleet's median
    int maxDailyKm = 1500;   // kilometres a day no car makes
    int silentDays = 45;     // days without a refuelling
    int medianCount = 10;    // the own median is of this many earlier refuellings
    int recentDays = 90;     // refuellings of this many days up to today are judged
};
// One threshold as the INI file and the settings dialog know it.
struct FlagSettingKey
{
    const char *key;  // in the INI section "Attekintes"
    int FlagSettings::*member;
    const char *caption;  // Hungarian, for the settings dialog
    int minimum;          // what the settings dialog accepts
    int maximum;
};
// Every threshold, in the order the settings dialog shows them.
const QList<FlagSettingKey> &FlagSettingKeys();

// The thresholds from the INI file; missing or negative keys give the defaults.
FlagSettings ReadFlagSettings();
// Writes the thresholds that differ from what the INI file gives now; false, with the
// Hungarian message in *error, when the file cannot be written.
bool WriteFlagSettings(const FlagSettings &settings, QString *error = nullptr);
// Whether the overview is shown in the main window's work area (key "Mutat").
bool OverviewShownSetting();
bool WriteOverviewShownSetting(bool shown, QString *error = nullptr);

// Which rule a flag comes from; stored with the "Rendben" mark, so values stay.
enum class FlagKind {
    Consumption = 1,  // own median and/or norm
    Price = 2,
    Tank = 3,
    OdometerBack = 4,
    DailyDistance = 5,
    Invoice = 6,
    Fuel = 7,
    Silent = 8,
};

struct FuelFlag
{
    int vehicle = 0;
    qint64 refuelling = 0;  // 0 for a flag of the vehicle (Silent)
    FlagKind kind = FlagKind::Consumption;
    QDate date;  // the refuelling's date; the last refuelling's for Silent
    QString sentence;
    // The row's values the flag was judged on: a "Rendben" mark holds while it is
    // unchanged.
    QString fingerprint;
};

// A stored value that is blank: null or only blanks.
bool IsBlankValue(const QVariant &value);
// A stored date: a QDate (PostgreSQL) or "yyyy-MM-dd" text (SQLite); invalid when blank.
QDate StoredDate(const QVariant &value);

// The median of values (the mean of the middle two for an even count); none when empty.
std::optional<double> Median(QList<double> values);

// Litres per 100 km of one refuelling: none when a reading or the litres are blank or
// the distance is not positive.
std::optional<double> RefuellingConsumption(const RefuellingFacts &refuelling);

// The fleet's median unit price per fuel and month ("yyyy-MM"), of every refuelling
// with a fuel and a positive unit price.
using PriceMedians = QHash<QString, double>;
QString PriceMedianKey(const QVariant &fuel, const QDate &date);
PriceMedians FleetPriceMedians(const QList<RefuellingFacts> &refuellings);

// The flags of one vehicle. refuellings: its refuellings in order of date and key;
// those older than settings.recentDays before today are compared with but not
// flagged. today: also for the days without a refuelling (a vehicle without any
// gets no flag).
QList<FuelFlag> VehicleFlags(const VehicleFacts &vehicle, const QList<RefuellingFacts> &refuellings,
                             const PriceMedians &prices, const FlagSettings &settings, const QDate &today);

// The average distance a day over the refuellings of the last 90 days up to today
// (their closing readings, first to last): none when fewer than two such refuellings
// on different days or the readings do not grow.
std::optional<double> AverageDailyKm(const QList<RefuellingFacts> &refuellings, const QDate &today);
