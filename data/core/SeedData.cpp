/*
 * Writes the starting rows of the database. Each batch is a literal list of rows that goes through
 * InsertRows, which checks the table and field names against the schema, prepares one
 * parameterised INSERT and runs it once per row. InsertSeedRows runs every batch for a new
 * installation, while InsertTableSeedRows picks the batch of a single table. Nothing here looks
 * for existing rows or begins a transaction, so the caller decides when a batch may run and what
 * remains after a DbError.
 */
#include "core/SeedData.h"

#include "core/DbError.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace {

// Appends rows to a table of the schema; every value is a bound parameter.
void InsertRows(QSqlDatabase db, const QString &table, const QStringList &fields,
                const QList<QVariantList> &rows)
{
    // Table and field names cannot be bound as parameters, so they are resolved in the schema
    // before any SQL is built. A misspelt name stops here with its own message instead of an
    // engine error.
    const TableDef *def = FindTable(table);
    if (!def)
        throw DbError(QStringLiteral("Ismeretlen tábla: ") + table);
    QStringList columns;
    QStringList placeholders;
    for (const QString &field : fields) {
        // The check ignores case, but the quoted name goes out as the caller wrote it. PostgreSQL
        // compares quoted names with case, so spell fields exactly as the schema does.
        if (def->fieldPos(field) < 0)
            throw DbError(QStringLiteral("Ismeretlen mező: ") + table + QLatin1Char('.') + field);
        columns.append(QuoteIdentifier(field));
        placeholders.append(QStringLiteral("?"));
    }

    QSqlQuery query(db);
    // Prepared once for the whole batch. For navnorma the text ends in
    // ("kategoria","cm3_ig","norma") VALUES (?,?,?), one placeholder per field. The table name is
    // taken from the schema entry, not from the argument.
    if (!query.prepare(QStringLiteral("INSERT INTO ") + QuoteIdentifier(def->name) + QStringLiteral(" (")
                       + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                       + placeholders.join(QLatin1Char(',')) + QLatin1Char(')')))
        throw DbError::fromSql(query.lastError());
    for (const QVariantList &row : rows) {
        // Values are bound by position: row.at(0) belongs to the first name in fields, and so on.
        // Each row must therefore hold exactly one value per field, in the same order; the length
        // is not checked here.
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        // The first row that fails ends the batch. Rows before it have already been executed, so
        // only a rollback by the caller takes them back.
        if (!query.exec())
            throw DbError::fromSql(query.lastError());
    }
}

void InsertBrands(QSqlDatabase db)
{
    // Logo 0 is the generic picture; each brand has a picture of its own.
    const QStringList brands = {
        QStringLiteral("Audi"),       QStringLiteral("BMW"),        QStringLiteral("Chevrolet"),
        QStringLiteral("Citroën"),    QStringLiteral("Dacia"),      QStringLiteral("Fiat"),
        QStringLiteral("Ford"),       QStringLiteral("Honda"),      QStringLiteral("Hyundai"),
        QStringLiteral("Iveco"),      QStringLiteral("Kia"),        QStringLiteral("Lada"),
        QStringLiteral("Mazda"),      QStringLiteral("Mercedes-Benz"), QStringLiteral("Mitsubishi"),
        QStringLiteral("Nissan"),     QStringLiteral("Opel"),       QStringLiteral("Peugeot"),
        QStringLiteral("Renault"),    QStringLiteral("Seat"),       QStringLiteral("Škoda"),
        QStringLiteral("Subaru"),     QStringLiteral("Suzuki"),     QStringLiteral("Toyota"),
        QStringLiteral("Volkswagen"), QStringLiteral("Volvo"),
    };
    QList<QVariantList> rows;
    // The picture number is the position in the list plus one: Audi gets 1, BMW 2 and Volvo, the
    // last, 26. A brand put in the middle shifts the number of every brand after it, so the
    // pictures would have to be renumbered too; adding at the end leaves the others alone.
    for (int i = 0; i < brands.size(); ++i)
        rows.append({brands.at(i), i + 1});
    InsertRows(db, QStringLiteral("marka"), {QStringLiteral("marka_nev"), QStringLiteral("kep")},
               rows);
}

// ESZ95 and GAZOLAJ are the same category texts that InsertConsumptionNorms writes, so change them
// in both places. LPG has a category but no norm among the seeded rows, and the electric row
// stores NULL for its category.
void InsertFuels(QSqlDatabase db)
{
    // The official price of petrol is the ESZ-95 one, whatever its octane number.
    InsertRows(db, QStringLiteral("benzin"),
               {QStringLiteral("benzin_nev"), QStringLiteral("ear"), QStringLiteral("kategoria")},
               {{QStringLiteral("Benzin 95"), 620.0, QStringLiteral("ESZ95")},
                {QStringLiteral("Benzin 100"), 690.0, QStringLiteral("ESZ95")},
                {QStringLiteral("Gázolaj"), 630.0, QStringLiteral("GAZOLAJ")},
                {QStringLiteral("LPG/Autógáz"), 330.0, QStringLiteral("LPG")},
                {QStringLiteral("Elektromos (kWh)"), 150.0, QVariant()}});
}

void InsertMandatoryItems(QSqlDatabase db)
{
    InsertRows(db, QStringLiteral("kotelezo"),
               {QStringLiteral("kotelezo_nev"), QStringLiteral("honap")},
               {{QStringLiteral("Műszaki vizsga"), 24},
                {QStringLiteral("Kötelező gépjármű-felelősségbiztosítás"), 12},
                {QStringLiteral("Casco biztosítás"), 12},
                {QStringLiteral("Zöldkártya"), 12},
                {QStringLiteral("Gépjárműadó"), 12},
                {QStringLiteral("Tachográf hitelesítés"), 24},
                {QStringLiteral("Elsősegélydoboz"), 60}});
}

void InsertServiceOperations(QSqlDatabase db)
{
    // Three rows hold 0 in km and depend on ido alone, such as the brake fluid with 0 and 24. The
    // 0 is stored as a number, not as NULL, and no row has 0 in both columns.
    InsertRows(db, QStringLiteral("muvelet"),
               {QStringLiteral("muvelet_nev"), QStringLiteral("km"), QStringLiteral("ido")},
               {{QStringLiteral("Olajcsere"), 15000, 12},
                {QStringLiteral("Levegőszűrő csere"), 30000, 24},
                {QStringLiteral("Pollenszűrő csere"), 15000, 12},
                {QStringLiteral("Üzemanyagszűrő csere"), 60000, 48},
                {QStringLiteral("Fékfolyadék csere"), 0, 24},
                {QStringLiteral("Vezérlés csere"), 90000, 60},
                {QStringLiteral("Fékbetét ellenőrzés"), 20000, 12},
                {QStringLiteral("Gumicsere (nyári/téli)"), 0, 6},
                {QStringLiteral("Klíma tisztítás"), 0, 12}});
}

// The consumption norms of the decree, l/100 km: petrol by ESZ-95, diesel by gázolaj.
void InsertConsumptionNorms(QSqlDatabase db)
{
    // A default QVariant is bound as NULL and marks the row without an upper limit. Among the
    // petrol rows, 1800 cm3 belongs to the limit 2000 with norm 9.5, while 3500 is over every
    // limit and is left with the NULL row, 13.3. A comparison with NULL is not true in SQL, so a
    // query has to handle that row separately.
    const QVariant aboveAll;
    const QString petrol = QStringLiteral("ESZ95");
    const QString diesel = QStringLiteral("GAZOLAJ");
    InsertRows(db, QStringLiteral("navnorma"),
               {QStringLiteral("kategoria"), QStringLiteral("cm3_ig"), QStringLiteral("norma")},
               {{petrol, 1000, 7.6},
                {petrol, 1500, 8.6},
                {petrol, 2000, 9.5},
                {petrol, 3000, 11.4},
                {petrol, aboveAll, 13.3},
                {diesel, 1500, 5.7},
                {diesel, 2000, 6.7},
                {diesel, 3000, 7.6},
                {diesel, aboveAll, 9.5}});
}

void InsertPostcodes(QSqlDatabase db)
{
    // Budapest has one code for each of its 23 districts, with the district in the second and
    // third digits: 1111 is the 11th, 1239 the 23rd. No code occurs twice in the list.
    const QList<QPair<const char *, QString>> codes = {
        {"1011", QStringLiteral("Budapest")},   {"1021", QStringLiteral("Budapest")},
        {"1031", QStringLiteral("Budapest")},   {"1041", QStringLiteral("Budapest")},
        {"1051", QStringLiteral("Budapest")},   {"1061", QStringLiteral("Budapest")},
        {"1071", QStringLiteral("Budapest")},   {"1081", QStringLiteral("Budapest")},
        {"1091", QStringLiteral("Budapest")},   {"1101", QStringLiteral("Budapest")},
        {"1111", QStringLiteral("Budapest")},   {"1121", QStringLiteral("Budapest")},
        {"1131", QStringLiteral("Budapest")},   {"1141", QStringLiteral("Budapest")},
        {"1151", QStringLiteral("Budapest")},   {"1161", QStringLiteral("Budapest")},
        {"1171", QStringLiteral("Budapest")},   {"1181", QStringLiteral("Budapest")},
        {"1191", QStringLiteral("Budapest")},   {"1201", QStringLiteral("Budapest")},
        {"1211", QStringLiteral("Budapest")},   {"1221", QStringLiteral("Budapest")},
        {"1239", QStringLiteral("Budapest")},   {"2000", QStringLiteral("Szentendre")},
        {"2030", QStringLiteral("Érd")},        {"2040", QStringLiteral("Budaörs")},
        {"2100", QStringLiteral("Gödöllő")},    {"2200", QStringLiteral("Monor")},
        {"2300", QStringLiteral("Ráckeve")},    {"2400", QStringLiteral("Dunaújváros")},
        {"2500", QStringLiteral("Esztergom")},  {"2600", QStringLiteral("Vác")},
        {"2700", QStringLiteral("Cegléd")},     {"2800", QStringLiteral("Tatabánya")},
        {"2890", QStringLiteral("Tata")},       {"2900", QStringLiteral("Komárom")},
        {"3000", QStringLiteral("Hatvan")},     {"3100", QStringLiteral("Salgótarján")},
        {"3200", QStringLiteral("Gyöngyös")},   {"3300", QStringLiteral("Eger")},
        {"3500", QStringLiteral("Miskolc")},    {"3700", QStringLiteral("Kazincbarcika")},
        {"3900", QStringLiteral("Szerencs")},   {"3980", QStringLiteral("Sátoraljaújhely")},
        {"4024", QStringLiteral("Debrecen")},   {"4200", QStringLiteral("Hajdúszoboszló")},
        {"4400", QStringLiteral("Nyíregyháza")}, {"4600", QStringLiteral("Kisvárda")},
        {"5000", QStringLiteral("Szolnok")},    {"5100", QStringLiteral("Jászberény")},
        {"5600", QStringLiteral("Békéscsaba")}, {"5700", QStringLiteral("Gyula")},
        {"5900", QStringLiteral("Orosháza")},   {"6000", QStringLiteral("Kecskemét")},
        {"6100", QStringLiteral("Kiskunfélegyháza")}, {"6500", QStringLiteral("Baja")},
        {"6720", QStringLiteral("Szeged")},     {"6800", QStringLiteral("Hódmezővásárhely")},
        {"7030", QStringLiteral("Paks")},       {"7100", QStringLiteral("Szekszárd")},
        {"7200", QStringLiteral("Dombóvár")},   {"7300", QStringLiteral("Komló")},
        {"7400", QStringLiteral("Kaposvár")},   {"7500", QStringLiteral("Nagyatád")},
        {"7621", QStringLiteral("Pécs")},       {"8000", QStringLiteral("Székesfehérvár")},
        {"8200", QStringLiteral("Veszprém")},   {"8230", QStringLiteral("Balatonfüred")},
        {"8360", QStringLiteral("Keszthely")},  {"8400", QStringLiteral("Ajka")},
        {"8500", QStringLiteral("Pápa")},       {"8600", QStringLiteral("Siófok")},
        {"8800", QStringLiteral("Nagykanizsa")}, {"8900", QStringLiteral("Zalaegerszeg")},
        {"9021", QStringLiteral("Győr")},       {"9200", QStringLiteral("Mosonmagyaróvár")},
        {"9400", QStringLiteral("Sopron")},     {"9500", QStringLiteral("Celldömölk")},
        {"9600", QStringLiteral("Sárvár")},     {"9700", QStringLiteral("Szombathely")},
    };
    QList<QVariantList> rows;
    // The codes are plain ASCII digits, so fromLatin1 loses nothing; they are bound as text, not
    // as numbers.
    for (const auto &[code, town] : codes)
        rows.append({QString::fromLatin1(code), town});
    InsertRows(db, QStringLiteral("irsz"), {QStringLiteral("irsz"), QStringLiteral("varos")}, rows);
}

}  // namespace

// Meant for one run on a fresh database: every step only appends, so a second run would try to
// insert the same rows again. An exception from any step skips all the later ones.
void InsertSeedRows(QSqlDatabase db)
{
    InsertBrands(db);
    InsertFuels(db);
    InsertMandatoryItems(db);
    InsertServiceOperations(db);
    InsertVehicleTypes(db);
    InsertConsumptionNorms(db);
    InsertPostcodes(db);
    // No users: the program starts without a login until one is set up.
    InsertRows(db, QStringLiteral("beallit"),
               {QStringLiteral("vanbelep"), QStringLiteral("archivnap"), QStringLiteral("ktgnorma")},
               {{QStringLiteral("N"), 5, 15.0}});
    InsertRows(db, QStringLiteral("tulajdonos"), {QStringLiteral("tulajdonos")},
               {{QStringLiteral("Saját cég")}});
}

void InsertTableSeedRows(QSqlDatabase db, const QString &table)
{
    // These comparisons are case-sensitive, unlike FindTable, so pass the name in the schema's
    // lower-case spelling. Any other name, even an unknown one, returns without inserting or
    // throwing.
    if (table == QLatin1String("jarmutip"))
        InsertVehicleTypes(db);
    else if (table == QLatin1String("navnorma"))
        InsertConsumptionNorms(db);
}

// The insert names no key, so the numbers come from the table's counter, which starts at 1 and
// never gives a key again. A table that once held rows and was emptied would therefore continue
// with higher numbers.
void InsertVehicleTypes(QSqlDatabase db)
{
    // In this order, so that they get the numbers 1, 2 and 3.
    InsertRows(db, QStringLiteral("jarmutip"), {QStringLiteral("jarmutip_nev")},
               {{QStringLiteral("Személygépkocsi")},
                {QStringLiteral("Teherautó")},
                {QStringLiteral("Munkagép")}});
}
