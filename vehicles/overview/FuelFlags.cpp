/*
 * Judges a vehicle's refuellings against its own earlier ones, its norm, tank and recommended
 * fuel, and the fleet's monthly fuel prices, and words each finding as a Hungarian sentence.
 * VehicleFlags walks the list once, oldest first, carrying along the earlier consumptions, the
 * invoice numbers met and the last closing reading; the helper checks compare one refuelling with
 * that state. The price medians have to be computed beforehand with FleetPriceMedians, because
 * VehicleFlags only looks them up. The thresholds come from INI settings, which are read and
 * written through a single table of keys. Median, RefuellingConsumption and AverageDailyKm hold
 * the arithmetic and return no value when the data cannot support a figure.
 */
#include "overview/FuelFlags.h"

#include "Conversions.h"
#include "Dates.h"
#include "Ini.h"
#include "NumberFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A comparison "beyond the threshold" that a value exactly at it does not pass, even
// when its per cent is computed a hair above (10,4 against 8,0 is 30 %, not 30,0000001).
constexpr double Tolerance = 1e-9;

// A positive number, or none for a blank, zero or negative value.
std::optional<double> Positive(const QVariant &value)
{
    if (IsBlankValue(value))
        return std::nullopt;
    const double number = NullToFloat(value);
    // Zero counts as not given, so a tank size, norm or price of 0 switches its check off instead
    // of flagging everything. It also keeps the divisors in PercentOff above zero.
    if (number <= 0)
        return std::nullopt;
    return number;
}

QString OneDecimal(double value)
{
    return FormatMasked(value, QStringLiteral("### ### ##0.0"));
}

QString Whole(const QVariant &value)
{
    return FormatMasked(value, QLatin1String(IntegerMask));
}

QString TwoDecimals(double value)
{
    return FormatMasked(value, QLatin1String(DecimalMask));
}

// Per cent of value above (positive) or below reference, rounded for the sentence.
double PercentOff(double value, double reference)
{
    // 10,4 against 8,0 gives 30, and 6,0 against 8,0 gives -25. The reference must not be zero;
    // the callers take it from positive figures.
    return (value - reference) / reference * 100;
}

// The sign is dropped here, so the caller has to add "több" or "kevesebb". Rounding is for the
// text only: 30,4 % passes a threshold of 30 and still reads "30 %-kal".
QString PercentText(double percent)
{
    return Whole(std::round(std::abs(percent))) + QStringLiteral(" %-kal");
}

// "A" or "Az" before a registration, by how its first character is spoken.
QString Article(const QString &word)
{
    // Letters whose Hungarian name starts with a vowel sound belong here too, such as F (ef) or M
    // (em), and the digits 1 (egy) and 5 (öt). Anything else, and an empty word, gets "A".
    static const QString VowelSounds = QStringLiteral("AÁEÉIÍOÓÖŐUÚÜŰFLMNRSXY15");
    if (!word.isEmpty() && VowelSounds.contains(word.at(0).toUpper()))
        return QStringLiteral("Az");
    return QStringLiteral("A");
}

// "Az ABC-123 2026.11.14-i tankolása"
QString Subject(const VehicleFacts &vehicle, const RefuellingFacts &refuelling, const QString &ending)
{
    // The ending completes the word "tankolás": "a " gives "tankolása " with the blank before the
    // next word, "ánál" gives "tankolásánál". The caller therefore supplies the spacing after it.
    return Article(vehicle.registration) + QLatin1Char(' ') + vehicle.registration + QLatin1Char(' ')
           + FormatDate(refuelling.date) + QStringLiteral("-i tankolás") + ending;
}

// Joins the values the checks read from the refuelling, so an edit to one of them, such as the
// litres, yields a different text. The vehicle's norm, tank and recommended fuel are not part of
// it: changing those leaves the fingerprint as it was.
QString Fingerprint(const RefuellingFacts &r)
{
    const auto text = [](const QVariant &value) {
        return IsBlankValue(value) ? QString() : value.toString();
    };
    return QStringList{r.date.toString(Qt::ISODate),
                       text(r.opening),
                       text(r.closing),
                       text(r.litres),
                       text(r.unitPrice),
                       text(r.fuel),
                       r.invoice.trimmed()}
        .join(QLatin1Char('|'));
}

FuelFlag MakeFlag(const VehicleFacts &vehicle, const RefuellingFacts &refuelling, FlagKind kind,
                  const QString &sentence)
{
    // The values are positional and must follow the order of the fields in FuelFlag.
    return {vehicle.vehicle, refuelling.key, kind, refuelling.date, sentence, Fingerprint(refuelling)};
}

std::optional<FuelFlag> ConsumptionFlag(const VehicleFacts &vehicle, const RefuellingFacts &refuelling,
                                        const QList<double> &earlier, const FlagSettings &settings)
{
    // Without both readings, positive litres and a positive distance there is no consumption to
    // judge.
    const std::optional<double> consumption = RefuellingConsumption(refuelling);
    if (!consumption)
        return std::nullopt;
    QStringList reasons;
    // Too few earlier figures make no median worth comparing with.
    constexpr int LeastForMedian = 3;
    if (earlier.size() >= LeastForMedian) {
        const double median = *Median(earlier);
        const double percent = PercentOff(*consumption, median);
        // The median works in both directions: an unusually low figure is reported as well as a
        // high one. With a threshold of 30 and a median of 8,0, both 10,5 and 5,5 are reported.
        if (median > 0 && std::abs(percent) > settings.medianPercent + Tolerance) {
            reasons << PercentText(percent)
                           + (percent > 0 ? QStringLiteral(" több") : QStringLiteral(" kevesebb"))
                           + QStringLiteral(" a jármű saját mediánjánál (") + OneDecimal(median)
                           + QLatin1Char(')');
        }
    }
    // Against the norm only excess counts. Both reasons can apply at once; they are then joined
    // into one flag, not two.
    if (const std::optional<double> norm = Positive(vehicle.norm)) {
        const double percent = PercentOff(*consumption, *norm);
        if (percent > settings.normPercent + Tolerance)
            reasons << PercentText(percent) + QStringLiteral(" több a normánál (") + OneDecimal(*norm)
                           + QLatin1Char(')');
    }
    if (reasons.isEmpty())
        return std::nullopt;
    return MakeFlag(vehicle, refuelling, FlagKind::Consumption,
                    Subject(vehicle, refuelling, QStringLiteral("a ")) + OneDecimal(*consumption)
                        + QStringLiteral(" l/100 km: ") + reasons.join(QStringLiteral(", és "))
                        + QLatin1Char('.'));
}

std::optional<FuelFlag> PriceFlag(const VehicleFacts &vehicle, const RefuellingFacts &refuelling,
                                  const PriceMedians &prices, const FlagSettings &settings)
{
    const std::optional<double> price = Positive(refuelling.unitPrice);
    if (!price || IsBlankValue(refuelling.fuel))
        return std::nullopt;
    // The median is that of the same fuel in the refuelling's own calendar month. When the fleet
    // has no priced refuelling under that key, nothing can be compared and no flag is made.
    const auto median = prices.constFind(PriceMedianKey(refuelling.fuel, refuelling.date));
    if (median == prices.constEnd() || *median <= 0)
        return std::nullopt;
    const double percent = PercentOff(*price, *median);
    if (percent <= settings.pricePercent + Tolerance)
        return std::nullopt;
    return MakeFlag(vehicle, refuelling, FlagKind::Price,
                    Subject(vehicle, refuelling, QStringLiteral("a ")) + TwoDecimals(*price)
                        + QStringLiteral(" Ft/l: ") + PercentText(percent)
                        + QStringLiteral(" több, mint a(z) ") + refuelling.fuelName
                        + QStringLiteral(" havi mediánja a flottában (") + TwoDecimals(*median)
                        + QStringLiteral(" Ft/l)."));
}

std::optional<FuelFlag> TankFlag(const VehicleFacts &vehicle, const RefuellingFacts &refuelling)
{
    const std::optional<double> tank = Positive(vehicle.tank);
    const std::optional<double> litres = Positive(refuelling.litres);
    // Filling exactly the tank's size is accepted. With a tank of 50 litres, 52 litres are flagged
    // as 2 litres over.
    if (!tank || !litres || *litres <= *tank + Tolerance)
        return std::nullopt;
    return MakeFlag(vehicle, refuelling, FlagKind::Tank,
                    Subject(vehicle, refuelling, QStringLiteral("a ")) + TwoDecimals(*litres)
                        + QStringLiteral(" liter: ") + TwoDecimals(*litres - *tank)
                        + QStringLiteral(" literrel több, mint a tank mérete (") + TwoDecimals(*tank)
                        + QStringLiteral(" liter)."));
}

std::optional<FuelFlag> FuelKindFlag(const VehicleFacts &vehicle, const RefuellingFacts &refuelling)
{
    // A flag needs both fuels known. They are compared as integer keys, while the sentence uses
    // their names.
    if (IsBlankValue(vehicle.fuel) || IsBlankValue(refuelling.fuel)
        || NullToInt(vehicle.fuel) == NullToInt(refuelling.fuel))
        return std::nullopt;
    return MakeFlag(vehicle, refuelling, FlagKind::Fuel,
                    Subject(vehicle, refuelling, QStringLiteral("a ")) + refuelling.fuelName
                        + QStringLiteral(" üzemanyaggal történt, a jármű ajánlott üzemanyaga ")
                        + vehicle.fuelName + QLatin1Char('.'));
}

// The readings against the last earlier refuelling that has a closing reading.
void ReadingFlags(const VehicleFacts &vehicle, const RefuellingFacts &refuelling,
                  const RefuellingFacts *previous, const FlagSettings &settings, QList<FuelFlag> &flags)
{
    if (!previous)
        return;
    // The caller only passes a previous refuelling whose closing reading is filled in, so this is
    // a real reading and not a blank turned into a number.
    const double before = NullToFloat(previous->closing);
    if (!IsBlankValue(refuelling.opening) && NullToFloat(refuelling.opening) < before) {
        flags.append(MakeFlag(vehicle, refuelling, FlagKind::OdometerBack,
                              Subject(vehicle, refuelling, QStringLiteral("ánál"))
                                  + QStringLiteral(" a km óra állása (") + Whole(refuelling.opening)
                                  + QStringLiteral(" km) kisebb, mint az előző, ")
                                  + FormatDate(previous->date) + QStringLiteral("-i tankolás záró állása (")
                                  + Whole(previous->closing) + QStringLiteral(" km).")));
    }
    if (IsBlankValue(refuelling.closing))
        return;
    // Measured from closing to closing, so kilometres driven between the two refuellings count as
    // well, and the opening reading is not needed. A closing reading below the earlier one gives a
    // negative distance, which cannot pass the daily limit.
    const double distance = NullToFloat(refuelling.closing) - before;
    // Two refuellings on the same day count as one day, which avoids a division by zero. From 12
    // 000 to 13 500 km in three days is 500 km a day.
    const qint64 days = std::max<qint64>(1, previous->date.daysTo(refuelling.date));
    const double daily = distance / double(days);
    if (daily > settings.maxDailyKm + Tolerance) {
        flags.append(MakeFlag(vehicle, refuelling, FlagKind::DailyDistance,
                              Subject(vehicle, refuelling, QStringLiteral("a ")) + Whole(distance)
                                  + QStringLiteral(" km-t mutat ") + QString::number(days)
                                  + QStringLiteral(" nap alatt az előző tankolás óta: napi ")
                                  + Whole(std::round(daily)) + QStringLiteral(" km, több a napi ")
                                  + Whole(settings.maxDailyKm) + QStringLiteral(" km-nél.")));
    }
}

}  // namespace

bool IsBlankValue(const QVariant &value)
{
    // Text made only of spaces is blank too, so a field that was cleared to spaces is treated like
    // NULL.
    return value.isNull() || value.toString().trimmed().isEmpty();
}

QDate StoredDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // The first ten characters are the ISO date, so a time after it is ignored: "2026-11-14
    // 08:30:00" gives 14 November 2026. Text that does not parse gives an invalid date.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

namespace {

const QString &OverviewSection()
{
    static const QString section = QStringLiteral("Attekintes");
    return section;
}

}  // namespace

const QList<FlagSettingKey> &FlagSettingKeys()
{
    // Reading and writing both loop over this table, so a setting listed here is loaded and saved
    // without further code. The first text is the key in the INI file: renaming it makes stored
    // values unreachable, and the default applies again.
    static const QList<FlagSettingKey> keys = {
        {"MedianSzazalek", &FlagSettings::medianPercent, "Eltérés a jármű saját mediánjától (%)", 0, 1000},
        {"NormaSzazalek", &FlagSettings::normPercent, "Fogyasztás a norma felett (%)", 0, 1000},
        {"ArSzazalek", &FlagSettings::pricePercent, "Egységár a flotta havi mediánja felett (%)", 0, 1000},
        {"NapiKm", &FlagSettings::maxDailyKm, "Legnagyobb hihető napi futás (km)", 1, 100000},
        {"TankolasNelkulNap", &FlagSettings::silentDays, "Tankolás nélkül legfeljebb (nap)", 1, 3650},
        {"MedianTankolas", &FlagSettings::medianCount, "A saját medián tankolásainak száma", 3, 1000},
        {"FigyeltNap", &FlagSettings::recentDays, "Az utolsó ennyi nap tankolásait figyeli", 1, 3650},
    };
    return keys;
}

FlagSettings ReadFlagSettings()
{
    const FlagSettings defaults;
    FlagSettings settings;
    for (const FlagSettingKey &key : FlagSettingKeys()) {
        const int value = IniReadInt(OverviewSection(), QLatin1String(key.key), defaults.*key.member);
        // A negative value is replaced by the default, while zero is kept as a valid threshold.
        settings.*key.member = value < 0 ? defaults.*key.member : value;
    }
    // At least one earlier refuelling is kept. With a count below three the comparison with the
    // vehicle's own median never takes place, since ConsumptionFlag wants three figures.
    settings.medianCount = std::max(1, settings.medianCount);
    return settings;
}

bool WriteFlagSettings(const FlagSettings &settings, QString *error)
{
    const FlagSettings stored = ReadFlagSettings();
    for (const FlagSettingKey &key : FlagSettingKeys()) {
        // Only values that differ from the effective ones are written, so an untouched default is
        // not put into the file. The first failure stops the loop; keys written before it stay
        // written.
        if (settings.*key.member != stored.*key.member
            && !IniWriteInt(OverviewSection(), QLatin1String(key.key), settings.*key.member, error))
            return false;
    }
    return true;
}

bool OverviewShownSetting()
{
    return IniReadBool(OverviewSection(), QStringLiteral("Mutat"), true);
}

bool WriteOverviewShownSetting(bool shown, QString *error)
{
    // An unchanged value counts as success without touching the file.
    return shown == OverviewShownSetting()
           || IniWriteBool(OverviewSection(), QStringLiteral("Mutat"), shown, error);
}

// Takes the list by value because it sorts it; the caller's order, oldest first in VehicleFlags,
// is left alone. An even count averages the two middle values: 6, 7, 8, 9 gives 7,5.
std::optional<double> Median(QList<double> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values.at(middle);
    return (values.at(middle - 1) + values.at(middle)) / 2;
}

std::optional<double> RefuellingConsumption(const RefuellingFacts &refuelling)
{
    if (IsBlankValue(refuelling.opening) || IsBlankValue(refuelling.closing))
        return std::nullopt;
    const std::optional<double> litres = Positive(refuelling.litres);
    const double distance = NullToFloat(refuelling.closing) - NullToFloat(refuelling.opening);
    if (!litres || distance <= 0)
        return std::nullopt;
    // 40 litres over 500 km gives 8,0 l/100 km.
    return *litres / distance * 100;
}

QString PriceMedianKey(const QVariant &fuel, const QDate &date)
{
    // Fuel 2 on 14 November 2026 gives "2/2026-11". FleetPriceMedians and PriceFlag must both
    // build their keys here, or the lookups miss.
    return QString::number(NullToInt(fuel)) + QLatin1Char('/') + date.toString(QStringLiteral("yyyy-MM"));
}

PriceMedians FleetPriceMedians(const QList<RefuellingFacts> &refuellings)
{
    QHash<QString, QList<double>> prices;
    for (const RefuellingFacts &refuelling : refuellings) {
        const std::optional<double> price = Positive(refuelling.unitPrice);
        if (price && !IsBlankValue(refuelling.fuel) && refuelling.date.isValid())
            prices[PriceMedianKey(refuelling.fuel, refuelling.date)].append(*price);
    }
    PriceMedians medians;
    // A list exists only once a price has been appended to it, so Median always has a value here.
    for (auto it = prices.cbegin(); it != prices.cend(); ++it)
        medians.insert(it.key(), *Median(it.value()));
    return medians;
}

// The refuellings must be in order of date: the earlier consumptions, the previous reading and the
// closing silence check all rely on list order. The flags come out in the order of the
// refuellings, with the silence flag last.
QList<FuelFlag> VehicleFlags(const VehicleFacts &vehicle, const QList<RefuellingFacts> &refuellings,
                             const PriceMedians &prices, const FlagSettings &settings, const QDate &today)
{
    QList<FuelFlag> flags;
    const QDate judgedFrom = today.addDays(-settings.recentDays);
    QList<double> consumptions;                        // of the earlier refuellings, oldest first
    QHash<QString, const RefuellingFacts *> invoices;  // first refuelling of each invoice number
    const RefuellingFacts *previous = nullptr;         // the last earlier one with a closing reading
    for (const RefuellingFacts &refuelling : refuellings) {
        // An older refuelling only serves for the comparisons.
        const bool judged = refuelling.date >= judgedFrom;
        if (judged) {
            // The last medianCount figures: of 12 with a count of 10, those from index 2 on.
            // Refuellings without a computable consumption are not in this list and take up no
            // place in it.
            const QList<double> earlier = consumptions.mid(
                std::max<qsizetype>(0, consumptions.size() - settings.medianCount));
            if (const auto flag = ConsumptionFlag(vehicle, refuelling, earlier, settings))
                flags.append(*flag);
            if (const auto flag = PriceFlag(vehicle, refuelling, prices, settings))
                flags.append(*flag);
            if (const auto flag = TankFlag(vehicle, refuelling))
                flags.append(*flag);
            ReadingFlags(vehicle, refuelling, previous, settings, flags);
        }
        // Case and surrounding spaces do not make a different number: " ab-1" repeats "AB-1".
        const QString invoice = refuelling.invoice.trimmed().toUpper();
        if (!invoice.isEmpty()) {
            // Older refuellings are entered too, so a repeat of a number from before the judged
            // days is found. The first one stays in the hash, and a third use of the number again
            // refers to it.
            if (const RefuellingFacts *first = invoices.value(invoice)) {
                if (judged) {
                    flags.append(
                        MakeFlag(vehicle, refuelling, FlagKind::Invoice,
                                 Subject(vehicle, refuelling, QStringLiteral("ának"))
                                     + QStringLiteral(" számlaszáma (") + refuelling.invoice.trimmed()
                                     + QStringLiteral(") már szerepel a jármű ") + FormatDate(first->date)
                                     + QStringLiteral("-i tankolásánál.")));
                }
            } else {
                invoices.insert(invoice, &refuelling);
            }
        }
        if (judged) {
            if (const auto flag = FuelKindFlag(vehicle, refuelling))
                flags.append(*flag);
        }
        // Added only after the refuelling was judged, so that it does not influence its own median
        // or serve as its own previous reading.
        if (const auto consumption = RefuellingConsumption(refuelling))
            consumptions.append(*consumption);
        if (!IsBlankValue(refuelling.closing))
            previous = &refuelling;
    }
    if (!refuellings.isEmpty()) {
        const RefuellingFacts &last = refuellings.last();
        const qint64 days = last.date.daysTo(today);
        // The limit itself is still accepted: with 30 days allowed, the flag appears on the 31st
        // day. This check does not depend on the judged days, and a vehicle with no refuellings in
        // the list gets no flag.
        if (last.date.isValid() && days > settings.silentDays) {
            // The flag belongs to no single refuelling, hence key 0. Its fingerprint is the last
            // refuelling's key and date, so it changes once a newer refuelling is recorded.
            flags.append({vehicle.vehicle, 0, FlagKind::Silent, last.date,
                          Article(vehicle.registration) + QLatin1Char(' ') + vehicle.registration
                              + QLatin1Char(' ') + QString::number(days)
                              + QStringLiteral(" napja nem tankolt (utoljára ") + FormatDate(last.date)
                              + QStringLiteral(", a határ ") + QString::number(settings.silentDays)
                              + QStringLiteral(" nap)."),
                          QString::number(last.key) + QLatin1Char('|') + last.date.toString(Qt::ISODate)});
        }
    }
    return flags;
}

std::optional<double> AverageDailyKm(const QList<RefuellingFacts> &refuellings, const QDate &today)
{
    // Only closing readings of the last 90 days up to today count; a refuelling dated in the
    // future is left out.
    const QDate from = today.addDays(-90);
    const RefuellingFacts *first = nullptr;
    const RefuellingFacts *last = nullptr;
    for (const RefuellingFacts &refuelling : refuellings) {
        if (!refuelling.date.isValid() || refuelling.date < from || refuelling.date > today
            || IsBlankValue(refuelling.closing))
            continue;
        // First and last are picked by date, so this does not need a sorted list. On equal dates
        // the earlier list entry is kept as first and the later one as last.
        if (!first || refuelling.date < first->date)
            first = &refuelling;
        if (!last || refuelling.date >= last->date)
            last = &refuelling;
    }
    // Readings from a single day give no daily figure, and the division below would be by zero.
    if (!first || !last || first->date >= last->date)
        return std::nullopt;
    const double distance = NullToFloat(last->closing) - NullToFloat(first->closing);
    if (distance <= 0)
        return std::nullopt;
    // 12 000 km on 1 September and 15 000 km on 1 October give 3000 / 30 = 100 km a day.
    return distance / double(first->date.daysTo(last->date));
}
