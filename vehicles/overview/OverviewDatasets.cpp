/*
 * Turns the lists gathered for the fleet overview into in-memory tables: each builder declares its
 * fields first and then adds one record per list item. The values of a record are matched to the
 * fields by position, so a column added to one must be added at the same place in the other.
 * Records keep the order of the source list, which lets a caller use a record number as an index
 * into that list. Absent values become nulls, so no value stays distinct from zero. The two cost
 * tables get their columns and values from a shared pair of helpers that walk the same block list.
 */
#include "overview/OverviewDatasets.h"

#include <QHash>

namespace {

// An empty optional becomes a null variant and not 0, so OverviewTableModel shows an empty cell
// and sorts it apart from a real zero.
QVariant Optional(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant Optional(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// An invalid date gives a plain null variant, so isNull() holds for it without relying on how
// QVariant treats an invalid QDate inside it.
QVariant DateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Keyed by vehicle, so FlagDataset finds a registration without scanning the list for each flag;
// should a key occur twice, the later entry wins.
QHash<int, QString> Registrations(const QList<OverviewVehicle> &vehicles)
{
    QHash<int, QString> registrations;
    for (const OverviewVehicle &vehicle : vehicles)
        registrations.insert(vehicle.vehicle, vehicle.registration);
    return registrations;
}

// The fields of a cost list: its first column, one per block, the total.
QList<ExportField> CostFields(const ExportField &first, const OverviewCosts &costs)
{
    QList<ExportField> fields{first};
    // The field name comes from the block's number, for example block 3 gives "blokk3"; the title
    // is only the heading. Names are therefore distinct as long as the block numbers are.
    for (const CostBlock &block : costs.blocks)
        fields.append(
            {QStringLiteral("blokk") + QString::number(block.block), block.title, ExportFieldKind::Integer});
    fields.append({QStringLiteral("osszesen"), QStringLiteral("Összesen"), ExportFieldKind::Integer});
    return fields;
}

QVariantList CostValues(const QVariant &first, const OverviewCosts &costs, const QMap<int, double> &byBlock)
{
    QVariantList values{first};
    double total = 0;
    for (const CostBlock &block : costs.blocks) {
        values.append(byBlock.value(block.block));
        total += byBlock.value(block.block);
    }
    values.append(total);
    return values;
}

}  // namespace

QString FlagKindText(FlagKind kind)
{
    // There is no default branch, so compilers can warn when a new FlagKind has no name here; the
    // empty string after the switch serves values outside the enumeration.
    switch (kind) {
    case FlagKind::Consumption:
        return QStringLiteral("Fogyasztás");
    case FlagKind::Price:
        return QStringLiteral("Egységár");
    case FlagKind::Tank:
        return QStringLiteral("Tank mérete");
    case FlagKind::OdometerBack:
        return QStringLiteral("Km óra visszafelé");
    case FlagKind::DailyDistance:
        return QStringLiteral("Napi távolság");
    case FlagKind::Invoice:
        return QStringLiteral("Ismétlődő számlaszám");
    case FlagKind::Fuel:
        return QStringLiteral("Más üzemanyag");
    case FlagKind::Silent:
        return QStringLiteral("Nincs tankolás");
    }
    return {};
}

// Record n is due[n]; Tfrm_Attekintes relies on this both for the row colours and for opening the
// card of a double-clicked item.
std::unique_ptr<MemoryDataset> DueDataset(const QList<OverviewDueItem> &due)
{
    auto data = std::make_unique<MemoryDataset>(QList<ExportField>{
        {QStringLiteral("rendszam"), QStringLiteral("Rendszám"), ExportFieldKind::Text},
        {QStringLiteral("tetel"), QStringLiteral("Tétel"), ExportFieldKind::Text},
        {QStringLiteral("surgosseg"), QStringLiteral("Sürgősség"), ExportFieldKind::Text},
        {QStringLiteral("dat_lejar"), QStringLiteral("Lejárat"), ExportFieldKind::Date},
        {QStringLiteral("nap"), QStringLiteral("Hátralévő nap"), ExportFieldKind::Integer},
        {QStringLiteral("km_lejar"), QStringLiteral("Km lejárat"), ExportFieldKind::Integer},
        {QStringLiteral("km"), QStringLiteral("Hátralévő km"), ExportFieldKind::Integer},
        {QStringLiteral("varhato"), QStringLiteral("Várható dátum"), ExportFieldKind::Text}});
    for (const OverviewDueItem &item : due) {
        // Eight values for the eight fields above. The days and kilometres left are separate
        // optionals, so either cell can be null on its own.
        data->addRecord({item.registration, item.item, DueUrgencyText(item.urgency), DateOrNull(item.dueDate),
                         Optional(item.daysLeft), item.dueKm, Optional(item.kmLeft), item.expected});
    }
    return data;
}

std::unique_ptr<MemoryDataset> VehicleDataset(const QList<OverviewVehicle> &vehicles)
{
    auto data = std::make_unique<MemoryDataset>(QList<ExportField>{
        {QStringLiteral("rendszam"), QStringLiteral("Rendszám"), ExportFieldKind::Text},
        {QStringLiteral("marka_tipus"), QStringLiteral("Márka, típus"), ExportFieldKind::Text},
        {QStringLiteral("dolgozo_nev"), QStringLiteral("Használja"), ExportFieldKind::Text},
        {QStringLiteral("kmora"), QStringLiteral("Km óra"), ExportFieldKind::Integer},
        {QStringLiteral("km_honap"), QStringLiteral("Km e hónapban"), ExportFieldKind::Integer},
        {QStringLiteral("km_ev"), QStringLiteral("Km idén"), ExportFieldKind::Integer},
        {QStringLiteral("esedekes"), QStringLiteral("Következő esedékes"), ExportFieldKind::Text},
        {QStringLiteral("fogyasztas"), QStringLiteral("Fogyasztás (3 hónap, l/100 km)"),
         ExportFieldKind::Float},
        {QStringLiteral("fogynormal"), QStringLiteral("Norma"), ExportFieldKind::Float},
        {QStringLiteral("median"), QStringLiteral("Korábbi medián"), ExportFieldKind::Float},
        {QStringLiteral("koltseg"), QStringLiteral("Idei költség"), ExportFieldKind::Integer},
        {QStringLiteral("ft_km"), QStringLiteral("Ft/km"), ExportFieldKind::Float}});
    for (const OverviewVehicle &vehicle : vehicles) {
        // Twelve values in field order. The recent consumption, the earlier median and the cost
        // per kilometre are optional and stay null when they could not be worked out.
        data->addRecord({vehicle.registration, vehicle.brandType, vehicle.driver, vehicle.odometer,
                         vehicle.kmMonth, vehicle.kmYear, vehicle.nextDue,
                         Optional(vehicle.recentConsumption), vehicle.norm, Optional(vehicle.earlierMedian),
                         vehicle.costYear, Optional(vehicle.costPerKm)});
    }
    return data;
}

std::unique_ptr<MemoryDataset> CostDataset(const OverviewCosts &costs, const QList<OverviewVehicle> &vehicles)
{
    auto data = std::make_unique<MemoryDataset>(
        CostFields({QStringLiteral("rendszam"), QStringLiteral("Rendszám"), ExportFieldKind::Text}, costs));
    // A vehicle without an entry in costs.vehicles gets an empty map and so a row of zeros;
    // skipping it would shift the records against the vehicles list.
    for (const OverviewVehicle &vehicle : vehicles)
        data->addRecord(CostValues(vehicle.registration, costs, costs.vehicles.value(vehicle.vehicle)));
    // The fleet's row uses the sums in costs.fleet and does not add up the rows above. It must
    // stay last: its record number is vehicles.size(), which is how the form tells it from a
    // vehicle.
    data->addRecord(CostValues(QStringLiteral("Flotta összesen"), costs, costs.fleet));
    return data;
}

std::unique_ptr<MemoryDataset> MonthDataset(const OverviewCosts &costs)
{
    auto data = std::make_unique<MemoryDataset>(
        CostFields({QStringLiteral("honap"), QStringLiteral("Hónap"), ExportFieldKind::Text}, costs));
    // The month is text with the year first and a two-digit month, so sorting it as text is also
    // sorting by time.
    for (const MonthCosts &month : costs.months)
        data->addRecord(CostValues(month.month.toString(QStringLiteral("yyyy.MM")), costs, month.byBlock));
    return data;
}

std::unique_ptr<MemoryDataset> FlagDataset(const QList<FuelFlag> &flags,
                                           const QList<OverviewVehicle> &vehicles)
{
    const QHash<int, QString> registrations = Registrations(vehicles);
    auto data = std::make_unique<MemoryDataset>(
        QList<ExportField>{{QStringLiteral("rendszam"), QStringLiteral("Rendszám"), ExportFieldKind::Text},
                           {QStringLiteral("datum"), QStringLiteral("Dátum"), ExportFieldKind::Date},
                           {QStringLiteral("jelzes"), QStringLiteral("Jelzés"), ExportFieldKind::Text},
                           {QStringLiteral("indoklas"), QStringLiteral("Indoklás"), ExportFieldKind::Text}});
    // A flag whose vehicle is not in the list still gets its record, with an empty registration,
    // so record n remains flags[n].
    for (const FuelFlag &flag : flags)
        data->addRecord({registrations.value(flag.vehicle), DateOrNull(flag.date), FlagKindText(flag.kind),
                         flag.sentence});
    return data;
}
