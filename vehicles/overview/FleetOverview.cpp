/*
 * Gathers the fleet overview: due items, costs, fuel flags and one summary row per vehicle.
 * BuildFleetOverview() reads the refuellings first, because the due items need them to project a
 * date from the daily distance, and the flags and consumption figures are worked out from them as
 * well. Due items and costs must be ready before the loop over the vehicles, which takes each
 * vehicle's next due item and yearly cost from them. Optional figures stay unset when there is
 * nothing to work them out from, so a missing value can be told from zero.
 */
#include "overview/FleetOverview.h"

#include "Conversions.h"
#include "core/Database.h"
#include "Dates.h"
#include "NumberFormat.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "overview/FlagMarks.h"
#include "warnings/WarningLists.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Turns a warning row into an overview item, keeping only the limits that still count. Both limits
// may be missing, and daysLeft and kmLeft then stay unset.
OverviewDueItem DueItemOf(const DueRow &row, DueRowKind kind, const QString &nameField, const QDate &today)
{
    OverviewDueItem item;
    item.vehicle = NullToInt(row.vehicle);
    item.registration = NullToStr(row.field(QStringLiteral("rendszam")));
    item.item = NullToStr(row.field(nameField));
    item.kind = kind;
    item.state = row.state;
    // A date limit counts as the rule counts it: not on or before the last completion.
    const QDate due = StoredDate(row.field(QStringLiteral("dat_lejar")));
    // Only service rows are compared with a last completion; for a mandatory item this date stays
    // invalid, so any valid due date counts.
    const QDate last = kind == DueRowKind::Service ? StoredDate(row.field(QStringLiteral("datum")))
                                                   : QDate();
    if (due.isValid() && !(last.isValid() && due <= last)) {
        item.dueDate = due;
        // Zero on the due day itself and negative after it.
        item.daysLeft = today.daysTo(due);
    }
    if (kind == DueRowKind::Service) {
        const QVariant dueKm = row.field(QStringLiteral("km_lejar"));
        // A kilometre limit counts only when it is above the row's km, just as a date limit must
        // be later than the last completion.
        if (!IsBlankValue(dueKm)
            && NullToFloat(dueKm) > NullToFloat(row.field(QStringLiteral("km")))) {
            item.dueKm = dueKm;
            // What is left is measured from kmora, not from km: with km 50000, km_lejar 60000 and
            // kmora 59200, 800 km are left. The result is negative once the limit is passed.
            item.kmLeft = NullToFloat(dueKm) - NullToFloat(row.field(QStringLiteral("kmora")));
        }
    }
    item.urgency = UrgencyOf(item.state, item.daysLeft, item.kmLeft);
    return item;
}

// The current items' keys by "vehicle/name", the names the warning lists show; a name
// that two items of a vehicle share gets none. The table names are the caller's
// constants.
QHash<QString, int> ItemKeys(QSqlDatabase db, const QString &table, const QString &master)
{
    QHash<QString, int> keys;
    // %2 names both the key field and, with _nev added, the name field: for kotelezo the query
    // reads t.kotelezo and m.kotelezo_nev. The inner join leaves out items whose master row is
    // missing.
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT t.jarmu, t.%2, m.%2_nev FROM %1 t INNER JOIN %2 m ON (t.%2 = m.%2)")
            .arg(table, master),
        {}, Database::QueryRows::Forward);
    while (query.next()) {
        const QString name = query.value(0).toString() + QLatin1Char('/') + query.value(2).toString();
        // A repeated name is set to 0 rather than removed, so a third item of the same name also
        // finds it and stays at 0.
        keys.insert(name, keys.contains(name) ? 0 : query.value(1).toInt());
    }
    return keys;
}

// Distance of the refuellings dated in from..to: each one's closing less opening.
double DistanceIn(const QList<RefuellingFacts> &refuellings, const QDate &from, const QDate &to)
{
    double distance = 0;
    for (const RefuellingFacts &refuelling : refuellings) {
        // Both end dates are included. A refuelling with either reading blank is skipped, since a
        // blank taken as 0 would count the whole odometer reading as distance.
        if (refuelling.date < from || refuelling.date > to || IsBlankValue(refuelling.opening)
            || IsBlankValue(refuelling.closing))
            continue;
        // A closing reading below the opening one adds nothing instead of reducing the sum: 100 to
        // 350 and then 400 to 390 give 250.
        distance += std::max(0.0, NullToFloat(refuelling.closing) - NullToFloat(refuelling.opening));
    }
    return distance;
}

// "Olajcsere: 12 nap, 800 km"
QString DueSummary(const OverviewDueItem &item)
{
    QStringList parts;
    // Days and kilometres are listed only when set, and a passed limit shows as a negative number.
    if (item.daysLeft)
        parts << QString::number(*item.daysLeft) + QStringLiteral(" nap");
    if (item.kmLeft)
        parts << FormatMasked(*item.kmLeft, QLatin1String(IntegerMask)) + QStringLiteral(" km");
    return item.item + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QMap<int, QMap<int, double>> ByVehicle(const QList<PeriodCost> &costs)
{
    QMap<int, QMap<int, double>> result;
    // A missing entry starts at 0 through operator[], so several costs of one block add up.
    for (const PeriodCost &cost : costs)
        result[cost.vehicle][cost.block] += cost.amount;
    return result;
}

}  // namespace

// An expired state decides alone. Otherwise one limit used up is enough for Due: 0 days with 800
// km left is Due, while 5 days with 800 km left is Soon. An unset limit has no say.
DueUrgency UrgencyOf(DueState state, const std::optional<qint64> &daysLeft,
                     const std::optional<double> &kmLeft)
{
    if (state == DueState::Expired)
        return DueUrgency::Expired;
    if ((daysLeft && *daysLeft <= 0) || (kmLeft && *kmLeft <= 0))
        return DueUrgency::Due;
    return DueUrgency::Soon;
}

QString DueUrgencyText(DueUrgency urgency)
{
    switch (urgency) {
    case DueUrgency::Expired:
        return QStringLiteral("Lejárt");
    case DueUrgency::Due:
        return QStringLiteral("Esedékes");
    case DueUrgency::Soon:
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the enum.
        break;
    }
    return QStringLiteral("Hamarosan esedékes");
}

QDate ProjectedDueDate(const QDate &today, double kmLeft, std::optional<double> dailyKm)
{
    // An invalid date means that no projection is possible: there is no daily average, it is not
    // positive, or the limit is already reached.
    if (!dailyKm || *dailyKm <= 0 || kmLeft <= 0)
        return {};
    // Rounded up to whole days: 800 km at 45 km a day is 17.8 days, so the date is 18 days from
    // today.
    return today.addDays(qint64(std::ceil(kmLeft / *dailyKm)));
}

QList<OverviewDueItem> ReadOverviewDue(QSqlDatabase db, const DueWindow &window,
                                       const QHash<int, QList<RefuellingFacts>> &refuellings)
{
    QList<OverviewDueItem> items;
    for (const DueRow &row : ReadMandatoryWarnings(db, MandatoryWarningSql(), window.until, window)) {
        // The mandatory rows may include items that are still fine, which have no place among the
        // due ones.
        if (row.state != DueState::Fine)
            items.append(DueItemOf(row, DueRowKind::Mandatory, QStringLiteral("kotelezo_nev"), window.today));
    }
    for (const DueRow &row : ReadServiceWarnings(db, window)) {
        OverviewDueItem item = DueItemOf(row, DueRowKind::Service, QStringLiteral("muvelet_nev"),
                                         window.today);
        // Only a kilometre limit still ahead gets an expected date, or the text saying that the
        // data are not enough; for other items the field is left as it is.
        if (item.kmLeft && *item.kmLeft > 0) {
            const QDate expected = ProjectedDueDate(
                window.today, *item.kmLeft, AverageDailyKm(refuellings.value(item.vehicle), window.today));
            item.expected = expected.isValid() ? FormatDate(expected) : QString::fromUtf8(NotEnoughData);
        }
        items.append(item);
    }
    const QHash<QString, int> mandatoryKeys = ItemKeys(db, QStringLiteral("jarmu_kotelezo"),
                                                       QStringLiteral("kotelezo"));
    const QHash<QString, int> serviceKeys = ItemKeys(db, QStringLiteral("jarmu_muvelet"),
                                                     QStringLiteral("muvelet"));
    for (OverviewDueItem &item : items) {
        const QHash<QString, int> &keys = item.kind == DueRowKind::Mandatory ? mandatoryKeys : serviceKeys;
        // The key is found by vehicle and name. It is 0 when the name is not found or is shared by
        // two items of the vehicle, so 0 has to be read as "no single item".
        item.itemKey = keys.value(QString::number(item.vehicle) + QLatin1Char('/') + item.item);
    }
    // Expired first; then the fewest days left (an item without a date after those
    // with one), then by registration.
    std::stable_sort(items.begin(), items.end(), [](const OverviewDueItem &a, const OverviewDueItem &b) {
        // Compares the enum's numeric values, so the order in which DueUrgency declares them
        // decides the order of the list.
        if (a.urgency != b.urgency)
            return a.urgency < b.urgency;
        // The largest possible number stands in for a missing date and puts the item behind the
        // dated ones of the same urgency. Items equal in all three respects keep the order they
        // were added in, mandatory before service.
        const qint64 da = a.daysLeft.value_or(std::numeric_limits<qint64>::max());
        const qint64 dbDays = b.daysLeft.value_or(std::numeric_limits<qint64>::max());
        if (da != dbDays)
            return da < dbDays;
        return a.registration < b.registration;
    });
    return items;
}

OverviewCosts ReadOverviewCosts(QSqlDatabase db, const QDate &today, const QString &folder)
{
    OverviewCosts costs;
    // A single period is asked for, the calendar year up to 31 December, so its costs are the
    // first list; value(0) gives an empty one when nothing came back.
    const QList<PeriodCost> year =
        ReadCostsOfPeriods(db, {QDate(today.year(), 1, 1)}, QDate(today.year(), 12, 31), folder).value(0);
    for (const PeriodCost &cost : year) {
        // Each block is listed once, in the order in which the year's costs first mention it.
        const bool known = std::any_of(costs.blocks.cbegin(), costs.blocks.cend(),
                                       [&cost](const CostBlock &block) { return block.block == cost.block; });
        if (!known)
            costs.blocks.append({cost.block, cost.title});
        costs.fleet[cost.block] += cost.amount;
    }
    const QMap<int, QMap<int, double>> vehicles = ByVehicle(year);
    for (auto it = vehicles.cbegin(); it != vehicles.cend(); ++it)
        costs.vehicles.insert(it.key(), it.value());
    // Eleven months back plus the current month make twelve: in March the first one is April of
    // the year before.
    const QDate firstMonth = AddMonths(QDate(today.year(), today.month(), 1), -11);
    const QList<QList<PeriodCost>> months = ReadMonthlyCosts(db, firstMonth, 12, folder, CostRows::FleetSums);
    for (int back = 0; back < months.size(); ++back) {
        MonthCosts month;
        // The index counts forward from firstMonth, so the list runs from the oldest month to the
        // current one.
        month.month = AddMonths(firstMonth, back);
        for (const PeriodCost &cost : months[back])
            month.byBlock[cost.block] += cost.amount;
        costs.months.append(month);
    }
    return costs;
}

QHash<int, QList<RefuellingFacts>> ReadFleetRefuellings(QSqlDatabase db, const QDate &from, int earlier)
{
    // Both halves of the UNION ALL use this one list, which keeps their columns aligned. The
    // reading loop takes the values by position, so a change here has to be followed there.
    const QString columns = QStringLiteral(
        "SELECT fogyaszt.fogyaszt, fogyaszt.jarmu, fogyaszt.datum, fogyaszt.kmora_nyito, fogyaszt.kmora_zaro,"
        " fogyaszt.liter, fogyaszt.ear, fogyaszt.benzin, benzin.benzin_nev, fogyaszt.szlaszam");
    const QString fuel = QStringLiteral(" LEFT OUTER JOIN benzin ON (fogyaszt.benzin = benzin.benzin)");
    // Both parts come by the index on (jarmu, datum), vehicle by vehicle: a range of
    // each vehicle's dates (CROSS JOIN keeps SQLite from scanning every refuelling for
    // the date), and the earlier ones.
    QSqlQuery query = Database::Query(
        db,
        columns + QStringLiteral(" FROM jarmu CROSS JOIN fogyaszt") + fuel
            + QStringLiteral(" WHERE fogyaszt.jarmu = jarmu.jarmu AND fogyaszt.datum >= :from1")
            + QStringLiteral(" UNION ALL ") + columns + QStringLiteral(" FROM jarmu")
            + SqlDialect::JoinByCorrelatedKeys(
                SqlDialect::EngineOf(db), QStringLiteral("fogyaszt"), QStringLiteral("fogyaszt"),
                QStringLiteral("SELECT g.fogyaszt FROM fogyaszt g WHERE g.jarmu = jarmu.jarmu AND g.datum < :from2"
                               " ORDER BY g.datum DESC, g.fogyaszt DESC LIMIT :earlier"))
            + fuel + QStringLiteral(" ORDER BY 2, 3, 1"),
        {{QStringLiteral("from1"), from},
         {QStringLiteral("from2"), from},
         {QStringLiteral("earlier"), earlier}},
        Database::QueryRows::Forward);
    // The rows arrive sorted by vehicle, date and key, so each vehicle's list runs from oldest to
    // newest; the median of the last refuellings relies on this. A vehicle without refuellings
    // gets no entry.
    QHash<int, QList<RefuellingFacts>> refuellings;
    while (query.next()) {
        RefuellingFacts facts;
        facts.key = query.value(0).toLongLong();
        facts.vehicle = query.value(1).toInt();
        facts.date = StoredDate(query.value(2));
        // Readings, litres and price stay variants so that a blank can still be told from 0 later
        // on.
        facts.opening = query.value(3);
        facts.closing = query.value(4);
        facts.litres = query.value(5);
        facts.unitPrice = query.value(6);
        facts.fuel = query.value(7);
        facts.fuelName = NullToStr(query.value(8));
        facts.invoice = NullToStr(query.value(9));
        refuellings[facts.vehicle].append(facts);
    }
    return refuellings;
}

FleetOverview BuildFleetOverview(QSqlDatabase db, const QDate &today, const DueWindow &window,
                                 const FlagSettings &settings, const QString &folder)
{
    FleetOverview overview;
    const QDate recentStart = AddMonths(today, -3);
    // The earliest of the starts needed below. In August that is 1 January unless recentDays
    // reaches further back; in February the 90 days already reach into the previous year.
    const QDate from = std::min(
        {QDate(today.year(), 1, 1), today.addDays(-settings.recentDays), recentStart, today.addDays(-90)});
    // On top of the period, up to medianCount + 1 earlier refuellings of each vehicle are read, so
    // one that seldom refuels still has some history.
    const QHash<int, QList<RefuellingFacts>> refuellings = ReadFleetRefuellings(db, from,
                                                                                settings.medianCount + 1);
    overview.due = ReadOverviewDue(db, window, refuellings);
    overview.costs = ReadOverviewCosts(db, today, folder);

    // The price medians of the months whose refuellings are judged.
    const QDate firstJudged = today.addDays(-settings.recentDays);
    // Moved back to the first of the month, so refuellings shortly before the first judged day
    // also count towards that month's median.
    const QDate firstMonth(firstJudged.year(), firstJudged.month(), 1);
    QList<RefuellingFacts> judgedMonths;
    for (const QList<RefuellingFacts> &list : refuellings) {
        for (const RefuellingFacts &refuelling : list) {
            if (refuelling.date >= firstMonth)
                judgedMonths.append(refuelling);
        }
    }
    // Taken over all vehicles together, so it has to be ready before the loop judges the first
    // one.
    const PriceMedians prices = FleetPriceMedians(judgedMonths);

    QSqlQuery query = Database::Query(
        db, QStringLiteral(
                "SELECT jarmu.jarmu, jarmu.rendszam, marka.marka_nev, jarmu.tipus, dolgozo.dolgozo_nev,"
                " jarmu.kmora, jarmu.fogynormal, jarmu.tartaly, jarmu.benzin, benzin.benzin_nev"
                " FROM jarmu"
                " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
                " LEFT OUTER JOIN dolgozo ON (jarmu.dolgozo = dolgozo.dolgozo)"
                " LEFT OUTER JOIN benzin ON (jarmu.benzin = benzin.benzin)"
                " ORDER BY jarmu.rendszam COLLATE %1, jarmu.jarmu")
                .arg(QLatin1String(HuCollation)));
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    static const QRegularExpression notBlank(QStringLiteral("\\S"));
    while (query.next()) {
        VehicleFacts facts;
        facts.vehicle = query.value(0).toInt();
        facts.registration = NullToStr(query.value(1));
        facts.norm = query.value(6);
        facts.tank = query.value(7);
        facts.fuel = query.value(8);
        facts.fuelName = NullToStr(query.value(9));
        const QList<RefuellingFacts> own = refuellings.value(facts.vehicle);
        // Flags already marked as fine are still among these; they are taken out together after
        // the loop.
        overview.flags.append(VehicleFlags(facts, own, prices, settings, today));

        OverviewVehicle row;
        row.vehicle = facts.vehicle;
        row.registration = facts.registration;
        // Blank parts are dropped before joining, so a vehicle with no type shows its brand
        // without a trailing space.
        row.brandType = QStringList{NullToStr(query.value(2)), NullToStr(query.value(3))}
                            .filter(notBlank)
                            .join(QLatin1Char(' '));
        row.driver = NullToStr(query.value(4));
        row.odometer = query.value(5);
        row.norm = facts.norm;
        row.kmMonth = DistanceIn(own, monthStart, today);
        row.kmYear = DistanceIn(own, yearStart, today);
        double recentLitres = 0;
        double recentDistance = 0;
        QList<double> earlier;
        for (const RefuellingFacts &refuelling : own) {
            const std::optional<double> consumption = RefuellingConsumption(refuelling);
            if (!consumption)
                continue;
            // Splits the usable refuellings at three months ago: older ones go into the median,
            // those up to today into the recent average, and any dated after today into neither.
            if (refuelling.date < recentStart) {
                earlier.append(*consumption);
            } else if (refuelling.date <= today) {
                recentLitres += NullToFloat(refuelling.litres);
                recentDistance += NullToFloat(refuelling.closing) - NullToFloat(refuelling.opening);
            }
        }
        // Total litres over total distance, so a long stretch weighs more than a short one: 120
        // litres over 1500 km give 8 per 100 km. Without distance the figure stays unset.
        if (recentDistance > 0)
            row.recentConsumption = recentLitres / recentDistance * 100;
        // The list is oldest first, so this keeps its last medianCount values: with 9 values and a
        // count of 6 it starts at index 3. With fewer values it takes them all.
        row.earlierMedian = Median(
            earlier.mid(std::max<qsizetype>(0, earlier.size() - settings.medianCount)));
        for (const double amount : overview.costs.vehicles.value(row.vehicle))
            row.costYear += amount;
        // Without distance this year there is no cost per kilometre, and the division by zero is
        // avoided.
        if (row.kmYear > 0)
            row.costPerKm = row.costYear / row.kmYear;
        // The due items are already sorted by urgency, so the first one found for the vehicle is
        // its most pressing.
        const auto next = std::find_if(
            overview.due.cbegin(), overview.due.cend(),
            [&row](const OverviewDueItem &item) { return item.vehicle == row.vehicle; });
        if (next != overview.due.cend())
            row.nextDue = DueSummary(*next);
        overview.vehicles.append(row);
    }
    // Done once for the whole fleet, because each call reads the complete table of marks.
    overview.flags = UnmarkedFlags(db, overview.flags);
    return overview;
}
