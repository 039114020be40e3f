/*
 * Works out what each trip of the trip log settles and adds it to the report's rows, bands and
 * period question. StartTripSettlement reads the official prices up front, if they are wanted, and
 * hangs AddTripSettlement on the report as its row calculation, so no row needs a price query of
 * its own. The arithmetic is in SettleTrip, where a null means "not known" and is carried through
 * to the printed fields. AddSettlementLines and AddPricesSummary then use the fields and price
 * lists made this way.
 */
#include "TripSettlement.h"

#include "core/Database.h"
#include "Dates.h"
#include "Ini.h"
#include "NumberFormat.h"
#include "OfficialPrices.h"
#include "ReportParts.h"
#include "Tfrm_Idoszak.h"

#include <QMap>
#include <QSqlField>
#include <QSqlQuery>

namespace {

const char *const IniSection = "Utnyilvantartas";
const char *const IniKey = "NavAr";

// The constructor of OfficialPriceTable and price() both build their keys here, so the two agree
// on case and spaces: 17 March 2024 with " esz-95 " gives "2024-03/ESZ-95". The day is dropped
// because a price holds for a month, and the zero-padded month makes text order the order of time.
QString PriceKey(const QDate &date, const QString &category)
{
    return date.toString(QStringLiteral("yyyy-MM")) + QLatin1Char('/') + category.trimmed().toUpper();
}

QVariant Product(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return QVariant(QMetaType(QMetaType::Double));
    return a.toDouble() * b.toDouble();
}

// The field has to be appended first, since setValue by name changes nothing in a record without
// that field.
void Append(QSqlRecord &row, const QString &name, const QVariant &value)
{
    row.append(QSqlField(name, QMetaType(QMetaType::Double)));
    row.setValue(name, value);
}

}  // namespace

// With no stored choice the current unit price is used.
FuelPricing RememberedFuelPricing()
{
    return IniReadBool(QLatin1String(IniSection), QLatin1String(IniKey), false) ? FuelPricing::Official
                                                                                : FuelPricing::Current;
}

bool RememberFuelPricing(FuelPricing pricing, QString *error)
{
    return IniWriteBool(QLatin1String(IniSection), QLatin1String(IniKey), pricing == FuelPricing::Official,
                        error);
}

// For 250 km, a norm of 6.4, a unit price of 600 and costs of 10 and 5 per km: 250 × 6.4 / 100 =
// 16 litres, fuel 9600, tax-free 2500, taxable 1250, settled 9600 + 2500 = 12100. The taxable part
// stays out of the settled sum.
TripSettlement SettleTrip(const QVariant &km, const QVariant &norm, const QVariant &unitPrice,
                          const QVariant &taxFreePerKm, const QVariant &taxablePerKm, bool privateTrip)
{
    const QVariant none(QMetaType(QMetaType::Double));
    TripSettlement settlement{none, none, none, none, none};
    if (privateTrip)
        return settlement;
    const QVariant litres = Product(km, norm);
    // The norm is per 100 km. A null product skips the division and leaves litres null, which
    // makes the fuel cost null too.
    if (!litres.isNull())
        settlement.litres = litres.toDouble() / 100;
    settlement.fuelCost = Product(settlement.litres, unitPrice);
    settlement.taxFree = Product(km, taxFreePerKm);
    settlement.taxable = Product(km, taxablePerKm);
    // One known part is enough: the null one counts as 0 in the sum. With both null the sum stays
    // null.
    if (!settlement.fuelCost.isNull() || !settlement.taxFree.isNull())
        settlement.settled = settlement.fuelCost.toDouble() + settlement.taxFree.toDouble();
    return settlement;
}

// A trip whose maganut is null counts as business, which SQL needs spelled out because a null
// compared with 'I' is not true. The outer joins keep trips whose vehicle has no fuel, so that
// they turn up among the missing prices.
OfficialPriceTable::OfficialPriceTable(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    // The months and fuels of the business trips, each once, in month order.
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT utnyilv.datum, utnyilv.jarmu, benzin.kategoria, benzin.benzin_nev FROM utnyilv"
                       " LEFT OUTER JOIN jarmu ON (utnyilv.jarmu = jarmu.jarmu)"
                       " LEFT OUTER JOIN benzin ON (jarmu.benzin = benzin.benzin)"
                       " WHERE (utnyilv.datum BETWEEN :d1 AND :d2)"
                       " AND (utnyilv.maganut IS NULL OR utnyilv.maganut <> 'I')"
                       " ORDER BY utnyilv.datum, utnyilv.utnyilv;"),
        {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}});
    // The lines are collected in sorted maps because m_prices is a hash and has no order of its
    // own.
    QMap<QString, QString> used;  // key → line, in key (month) order
    QMap<QString, QString> missing;
    while (query.next()) {
        // The query covers every vehicle of the period; a single one is picked out here.
        if (vehicle != -1 && query.value(1).toLongLong() != vehicle)
            continue;
        const QDate date = query.value(0).toDate();
        const QString category = query.value(2).toString().trimmed().toUpper();
        const QString fuel = query.value(3).toString();
        // A fuel without a category is missing under its own name.
        const QString key = PriceKey(date, category) + (category.isEmpty() ? fuel : QString());
        // Many trips share a month and a fuel; the first one settles whether the price is found or
        // missing, and the rest cause no further lookup.
        if (m_prices.contains(key) || missing.contains(key))
            continue;
        const QString month = MonthText(date.year(), date.month());
        if (category.isEmpty()) {
            missing.insert(key, fuel.isEmpty()
                                    ? QStringLiteral("%1, a járműnek nincs üzemanyaga").arg(month)
                                    : QStringLiteral("%1, %2 (nincs NAV kategóriája)").arg(month, fuel));
            continue;
        }
        const std::optional<double> price = OfficialFuelPrice(db, date.year(), date.month(), category);
        // A category without a display name is shown by its code.
        const QString name = FuelCategoryName(category).isEmpty() ? category : FuelCategoryName(category);
        if (!price) {
            missing.insert(key, QStringLiteral("%1, %2").arg(month, name));
            continue;
        }
        m_prices.insert(key, *price);
        used.insert(key, QStringLiteral("%1, %2: %3 Ft/l")
                             .arg(month, name, FormatMasked(*price, QLatin1String(DecimalMask))));
    }
    m_used = used.values();
    m_missing = missing.values();
}

// Gives none for a month or category that the constructor found no price for, and for everything
// in a default-constructed table.
std::optional<double> OfficialPriceTable::price(const QDate &date, const QString &category) const
{
    const auto found = m_prices.constFind(PriceKey(date, category));
    if (found == m_prices.cend())
        return std::nullopt;
    return *found;
}

// Meant to run once per row, since it appends its fields to the record. The row's own fields are
// read by name, so the query behind the report has to supply them.
void AddTripSettlement(QSqlRecord &row, FuelPricing pricing, const OfficialPriceTable &prices)
{
    const QVariant km = row.value(QStringLiteral("km"));
    const bool privateTrip = row.value(QStringLiteral("maganut")).toString() == QLatin1String("I");
    QVariant unitPrice = row.value(QStringLiteral("ear"));
    if (pricing == FuelPricing::Official) {
        const std::optional<double> official = prices.price(
            row.value(QStringLiteral("datum")).toDate(), row.value(QStringLiteral("kategoria")).toString());
        // A missing official price becomes null and does not fall back to the current price in
        // ear: the fuel cost stays blank, and the month is listed by AddPricesSummary.
        unitPrice = official ? QVariant(*official) : QVariant(QMetaType(QMetaType::Double));
    }
    const TripSettlement settlement = SettleTrip(km, row.value(QStringLiteral("fogynormal")), unitPrice,
                                                 row.value(QStringLiteral("ktgnorma1ft")),
                                                 row.value(QStringLiteral("ktgnorma2ft")), privateTrip);
    // SettleTrip blanks its results for a private trip but knows nothing of this field, so the
    // price is blanked here.
    Append(row, QStringLiteral("egysegar"), privateTrip ? QVariant(QMetaType(QMetaType::Double)) : unitPrice);
    Append(row, QStringLiteral("liter"), settlement.litres);
    Append(row, QStringLiteral("koltseg"), settlement.fuelCost);
    Append(row, QStringLiteral("adomentes"), settlement.taxFree);
    Append(row, QStringLiteral("adokoteles"), settlement.taxable);
    Append(row, QStringLiteral("elszamolhato"), settlement.settled);
    const QString category = row.value(QStringLiteral("kategoria")).toString();
    const QString categoryName = FuelCategoryName(category);
    // Filled under either pricing; FuelPricePair shows it when the official prices are used.
    row.append(QSqlField(QStringLiteral("ar_forras"), QMetaType(QMetaType::QString)));
    row.setValue(QStringLiteral("ar_forras"),
                 QStringLiteral("NAV havi ár, ")
                     + (categoryName.isEmpty() ? QStringLiteral("nincs NAV kategória") : categoryName));
    AddBusinessAndPrivateKm(row);
}

// A private trip of 120 km gives uzleti_km 0 and magan_km 120, so each field can be summed by
// itself. Blank kilometres stay null on the trip's own side.
void AddBusinessAndPrivateKm(QSqlRecord &row)
{
    const QVariant km = row.value(QStringLiteral("km"));
    const bool privateTrip = row.value(QStringLiteral("maganut")).toString() == QLatin1String("I");
    Append(row, QStringLiteral("uzleti_km"), privateTrip ? QVariant(0) : km);
    Append(row, QStringLiteral("magan_km"), privateTrip ? km : QVariant(0));
}

// The presets, ending today and starting the given number of months earlier, are written straight
// into the caller's variables, which keep them when the user cancels.
bool AskSettlementPeriod(int months, QDate &from, QDate &to, FuelPricing &pricing, QWidget *parent)
{
    to = QDate::currentDate();
    from = AddMonths(to, -months);
    pricing = RememberedFuelPricing();
    if (!AskPeriod(from, to, pricing, parent))
        return false;
    // A choice that cannot be remembered (a read-only INI file) still makes its report.
    RememberFuelPricing(pricing);
    return true;
}

std::shared_ptr<const OfficialPriceTable> StartTripSettlement(ReportDefinition &report, QSqlDatabase db,
                                                              int vehicle, const QDate &from, const QDate &to,
                                                              FuelPricing pricing)
{
    const auto prices = pricing == FuelPricing::Official
                            ? std::make_shared<const OfficialPriceTable>(db, vehicle, from, to)
                            : std::make_shared<const OfficialPriceTable>();
    // The lambda shares ownership of the table, so the prices live as long as the report's
    // calculation does, even if the caller drops the returned pointer.
    report.calculate = [prices, pricing](QSqlRecord &row) { AddTripSettlement(row, pricing, *prices); };
    return prices;
}

// The mask is left out for official prices because ar_forras holds words, not a number.
FieldPair FuelPricePair(FuelPricing pricing, const QString &mask)
{
    if (pricing == FuelPricing::Official)
        return {QStringLiteral("üzemanyag ára"), QStringLiteral("ar_forras")};
    return {QStringLiteral("üzemanyag ára"), QStringLiteral("ear"), mask};
}

// Works from the footer's present height, so the totals must already be in the band. A height of
// 10 puts the first line at 9.5 and the next two one RowHeight lower each, and the band ends 1
// below the third.
void AddSettlementLines(ReportBand &footer, const ReportColumn &km, const ReportColumn &last)
{
    const double top = footer.height - 0.5;
    AddGroupSumLine(footer, top, QStringLiteral("ebből üzleti"), km, QStringLiteral("uzleti_km"));
    AddGroupSumLine(footer, top + RowHeight, QStringLiteral("ebből magán"), km, QStringLiteral("magan_km"));
    AddGroupSumLine(footer, top + 2 * RowHeight,
                    QStringLiteral("Elszámolható (üzemanyag + adómentes költség)"), last,
                    QStringLiteral("elszamolhato"));
    // Widens the last item but one to reach towards the last column. It goes by position, so it
    // has to follow the third AddGroupSumLine call directly.
    footer.items[footer.items.size() - 2].rect.setWidth(last.x - 2);
    footer.height = top + 3 * RowHeight + 1;
}

void AddPricesSummary(ReportDefinition &report, const OfficialPriceTable &prices, FuelPricing pricing)
{
    if (pricing != FuelPricing::Official)
        return;
    const double width = ContentWidth(report);
    ReportBand summary;
    summary.kind = BandKind::Summary;
    double y = 2;
    // Each call moves y down a row, so the height set at the end fits one line or two.
    const auto line = [&](const QString &name, const QString &text, bool bold) {
        summary.items.append(
            BandItem::MakeText(QRectF(0, y, width, RowHeight), text).named(name).withBold(bold).inLines());
        y += RowHeight;
    };
    const QStringList used = prices.usedPrices();
    line(QStringLiteral("usedPrices"),
         QStringLiteral("Az üzemanyag az út hónapjának NAV üzemanyagárán: ")
             + (used.isEmpty() ? QStringLiteral("egy hónapé sem") : used.join(QStringLiteral("; "))),
         false);
    const QStringList missing = prices.missingPrices();
    if (!missing.isEmpty())
        line(QStringLiteral("missingPrices"),
             QStringLiteral(
                 "Nincs NAV üzemanyagár, ezeknek az utaknak az üzemanyagköltsége nincs elszámolva: ")
                 + missing.join(QStringLiteral("; ")),
             true);
    summary.height = y + 1;
    report.bands.append(summary);
}
