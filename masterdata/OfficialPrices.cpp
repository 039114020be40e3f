/*
 * Looks up fuel prices and consumption norms, starting from one fixed list that ties a category
 * code to its price column and its display name. A category argument is resolved through that list
 * first, so an unknown code ends as an empty or missing result before a query is made. A missing
 * row and a blank value are treated alike, as no number. The vehicle lookup chains the single ones
 * and turns the first gap it meets into a message.
 */
#include "OfficialPrices.h"

#include "core/Database.h"
#include "NumberFormat.h"

#include <QSqlQuery>

namespace {

struct Category
{
    const char *code;
    const char *field;
    QString name;
};

// The list is built on the first call and lives until the program ends, so pointers into it from
// FindCategory() stay valid. Its order is also the order of the choices.
const QList<Category> &Categories()
{
    static const QList<Category> list = {
        {"ESZ95", "esz95", QStringLiteral("ESZ-95")},
        {"GAZOLAJ", "gazolaj", QStringLiteral("Gázolaj")},
        {"KEVEREK", "keverek", QStringLiteral("Keverék")},
        {"LPG", "lpg", QStringLiteral("LPG")},
    };
    return list;
}

const Category *FindCategory(const QString &code)
{
    // Spaces around the code and its case do not matter: " lpg " finds LPG.
    const QString wanted = code.trimmed();
    for (const Category &category : Categories()) {
        if (wanted.compare(QLatin1String(category.code), Qt::CaseInsensitive) == 0)
            return &category;
    }
    return nullptr;
}

std::optional<double> NumberOf(QSqlQuery &query)
{
    // A stored 0 is a number and is returned as such; only NULL or no row gives none.
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toDouble();
}

}  // namespace

const QStringList &FuelCategories()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const Category &category : Categories())
            list.append(QLatin1String(category.code));
        return list;
    }();
    return codes;
}

QString FuelCategoryName(const QString &category)
{
    const Category *found = FindCategory(category);
    return found ? found->name : QString();
}

QList<QPair<QString, QString>> FuelCategoryChoices()
{
    QList<QPair<QString, QString>> choices;
    for (const Category &category : Categories())
        choices.append({QLatin1String(category.code), category.name});
    return choices;
}

QString FuelCategoryField(const QString &category)
{
    const Category *found = FindCategory(category);
    return found ? QLatin1String(found->field) : QString();
}

std::optional<double> OfficialFuelPrice(const QSqlDatabase &db, int year, int month, const QString &category)
{
    // A column name cannot be a bound parameter, so it is joined into the statement; an unknown
    // category must stop before that.
    const QString field = FuelCategoryField(category);
    if (field.isEmpty())
        return std::nullopt;
    // The field name comes from the fixed list above, never from the caller.
    QSqlQuery query = Database::Query(db,
                                      QStringLiteral("SELECT ") + field
                                          + QStringLiteral(" FROM navar WHERE ev = :ev AND honap = :honap"),
                                      {{QStringLiteral("ev"), year}, {QStringLiteral("honap"), month}});
    return NumberOf(query);
}

std::optional<double> NormConsumption(const QSqlDatabase &db, const QString &category, int engineCm3)
{
    const Category *found = FindCategory(category);
    if (!found || engineCm3 <= 0)
        return std::nullopt;
    // With bounds 1000, 1500, 2000 and a blank one, an engine of 1400 leaves 1500, 2000 and blank,
    // and 1500 comes first; 2500 leaves only the blank row. The CASE puts that row last however
    // the database sorts NULL, and the navnorma column settles equal bounds. The code is bound as
    // the list spells it, not as the caller did.
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral(
            "SELECT norma FROM navnorma WHERE kategoria = :kategoria AND (cm3_ig IS NULL OR cm3_ig >= "
            ":cm3) ORDER BY CASE WHEN cm3_ig IS NULL THEN 1 ELSE 0 END, cm3_ig, navnorma LIMIT 1"),
        {{QStringLiteral("kategoria"), QLatin1String(found->code)}, {QStringLiteral("cm3"), engineCm3}});
    return NumberOf(query);
}

double GeneralCostNorm(const QSqlDatabase &db)
{
    QSqlQuery query = Database::Query(
        db, QStringLiteral("SELECT ktgnorma FROM beallit ORDER BY beallit LIMIT 1"));
    return NumberOf(query).value_or(DefaultCostNorm);
}

VehicleNorms NormsOfVehicle(const QSqlDatabase &db, int engineCm3, const QVariant &fuelKey)
{
    VehicleNorms norms;
    // Set before the checks, so the cost norm is filled in even when a problem is returned.
    norms.costNorm = GeneralCostNorm(db);
    if (engineCm3 <= 0) {
        norms.problem = QStringLiteral("Adja meg a motortérfogatot (cm³).");
        return norms;
    }
    if (fuelKey.isNull() || !fuelKey.isValid()) {
        norms.problem = QStringLiteral("Válassza ki az ajánlott üzemanyagot.");
        return norms;
    }
    QSqlQuery fuel = Database::Query(
        db, QStringLiteral("SELECT benzin_nev, kategoria FROM benzin WHERE benzin = :k"),
        {{QStringLiteral("k"), fuelKey}});
    const QString name = fuel.next() ? fuel.value(0).toString() : QString();
    // isValid() tells whether next() above found a row, so these two lines must keep their order.
    // For an unknown fuel key both texts are empty, and the check below reports it.
    const QString category = fuel.isValid() ? fuel.value(1).toString().trimmed() : QString();
    // The name lookup doubles as the test of the code: a blank category and one outside the list
    // both fail here.
    if (FuelCategoryName(category).isEmpty()) {
        norms.problem = QStringLiteral("Az ajánlott üzemanyagnak („%1”) nincs NAV kategóriája: adja meg a "
                                       "Törzsadatok / Üzemanyag ablakban.")
                            .arg(name);
        return norms;
    }
    norms.consumption = NormConsumption(db, category, engineCm3);
    // From here on, problem stays empty exactly when a consumption norm was found.
    if (!norms.consumption)
        norms.problem = QStringLiteral("A(z) %1 kategóriához nincs fogyasztási norma %2 cm³-re: adja meg a "
                                       "Törzsadatok / NAV fogyasztási normák ablakban.")
                            .arg(FuelCategoryName(category),
                                 FormatMasked(engineCm3, QLatin1String(IntegerMask)));
    return norms;
}
