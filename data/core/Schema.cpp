/*
 * Holds the database layout as data and turns it into SQL. Schema() builds the table list once,
 * and the statements that create tables, add columns and make indexes are derived from it, so a
 * change of layout starts in BuildSchema. FindTable and TableDef::field search without regard to
 * case and return pointers into the definitions, or nullptr. A second list, Lookups(), ties key
 * fields to the master tables whose names are shown in their place. Column types and index
 * collations come from SqlDialect, while quoting and index naming are done here.
 */
#include "core/Schema.h"

#include "NumberFormat.h"
#include "core/SqlDialect.h"

namespace {

// Short names that keep the table list below readable; they are aliases, not types of their own.
constexpr FieldType AutoInc = FieldType::AutoInc;
constexpr FieldType Int = FieldType::Int;
constexpr FieldType Float = FieldType::Float;
constexpr FieldType Date = FieldType::Date;
constexpr FieldType Memo = FieldType::Memo;

// The only helper that sets a size. Names pass through Latin-1, so they must not hold characters
// outside it.
FieldDef Char(const char *name, int size)
{
    return FieldDef{QString::fromLatin1(name), FieldType::Char, size};
}

// A field without a mask: RowConflict.cpp shows its numbers through FormatPlainNumber.
FieldDef F(const char *name, FieldType type)
{
    return FieldDef{QString::fromLatin1(name), type, 0};
}

// Amounts, odometer readings and kilometres: whole numbers with thousands blanks.
FieldDef Amount(const char *name, FieldType type)
{
    // The type is a parameter because some tables keep such values as Int and others as Float; the
    // mask is the same for both.
    return FieldDef{QString::fromLatin1(name), type, 0, QString::fromLatin1(IntegerMask)};
}

// Litres, unit prices and norms: two decimals.
FieldDef Measure(const char *name)
{
    return FieldDef{QString::fromLatin1(name), FieldType::Float, 0, QString::fromLatin1(DecimalMask)};
}

// A field that older databases lack: the upgrade adds it and sets value in every row.
FieldDef Added(FieldDef field, const QVariant &value)
{
    // field is a copy, so the helpers can be nested: Added(F("archivnap", Int), 5) is an ordinary
    // Int field that also carries the value 5.
    field.upgradeValue = value;
    return field;
}

// The index on jarmu of the six cost tables also carries the date and the amount:
// the totals statements sum a vehicle's costs of a period, and the whole fleet's
// grouped by vehicle, from that index alone.
QList<TableDef> BuildSchema()
{
    // The order of the fields in each entry is the order of the columns in CREATE TABLE and the
    // position fieldPos returns.
    QList<TableDef> tables;

    // There is no datum field here, so datum_tol takes its place in the index on jarmu.
    tables.append({"autopalya",
                   {F("autopalya", AutoInc), F("jarmu", Int), F("datum_tol", Date),
                    F("datum_ig", Date), Char("megj", 25), Amount("ar", Float)},
                   {"autopalya"},
                   {},
                   true,
                   {"datum_tol", "ar"}});

    // ReadLoginRequired compares vanbelep with "I". The upgrade values match their fields' types:
    // 5 for an Int, 15.0 for a Float.
    tables.append({"beallit",
                   {F("beallit", AutoInc), Char("vanbelep", 1), Added(F("archivnap", Int), 5),
                    // The general cost norm of a private car's business use, Ft/km.
                    Added(Measure("ktgnorma"), 15.0)},
                   {"beallit"},
                   {}});

    // Of the two indexes only idx_benzin_nev gets a COLLATE, since ear is a number.
    tables.append({"benzin",
                   // kategoria: the fuel's class in the tax authority's monthly price list
                   // (ESZ95, GAZOLAJ, KEVEREK, LPG; blank: none).
                   {F("benzin", AutoInc), Char("benzin_nev", 25), Measure("ear"), Char("kategoria", 10)},
                   {"benzin"},
                   {{"idx_benzin_nev", "benzin_nev"}, {"idx_ear", "ear"}}});

    // idx_telefon and idx_mobil occur in szerviz as well; StoredIndexName keeps them apart in the
    // database.
    tables.append({"dolgozo",
                   {F("dolgozo", AutoInc), Char("dolgozo_nev", 50), Char("telefon", 25),
                    Char("mobil", 25), Char("lakcim", 75), Char("szulhely", 30),
                    Char("anya", 25), Char("adoazon", 20)},
                   {"dolgozo"},
                   {{"idx_dolgozo_nev", "dolgozo_nev"},
                    {"idx_telefon", "telefon"},
                    {"idx_mobil", "mobil"},
                    {"idx_lakcim", "lakcim"},
                    {"idx_szulhely", "szulhely"}}});

    // ar is an Int here but a Float in autopalya; both show whole numbers, as the mask comes from
    // Amount.
    tables.append({"egyeb",
                   {F("egyeb", AutoInc), F("jarmu", Int), Char("rovid", 75), F("leiras", Memo),
                    F("datum", Date), Amount("ar", Int)},
                   {"egyeb"},
                   {},
                   true,
                   {"datum", "ar"}});

    // The key is text, so HasAutoKey is false: the column gets NOT NULL and the table a PRIMARY
    // KEY clause, and each new row must bring its own key.
    tables.append({"felhasznalo",
                   {Char("felhasznalo", 20), Char("felhasznalo_nev", 20), Char("jelszo", 128),
                    Char("rendszergazda", 1), Char("torzsszerkeszt", 1)},
                   {"felhasznalo"},
                   {}});

    // Unlike in the other cost tables, ar is a Measure and shows two decimals. tankimport holds
    // the key of a tankimport row, and the field has no entry in Lookups().
    tables.append({"fogyaszt",
                   {F("fogyaszt", AutoInc), F("jarmu", Int), F("datum", Date), Amount("kmora_nyito", Int),
                    Amount("kmora_zaro", Int), F("benzin", Int), Measure("ear"), Measure("ar"),
                    Char("szlaszam", 25), Measure("liter"), F("tankimport", Int)},
                   {"fogyaszt"},
                   {},
                   true,
                   {"datum", "ar"}});

    // A refuelling's flag of the fleet overview marked "Rendben": by whom, when
    // ("yyyy-MM-dd hh:mm:ss") and on which values of the row (allapot); fogyaszt 0
    // for a flag of the vehicle itself.
    tables.append({"fogyaszt_rendben",
                   {F("jarmu", Int), F("fogyaszt", Int), F("jelzes", Int), Char("allapot", 255),
                    Char("felhasznalo", 20), Char("idopont", 19)},
                   {"jarmu", "fogyaszt", "jelzes"},
                   {}});

    // The Float fields come from F and so carry no mask. The table gets an index on jarmu alone,
    // because no covering fields are given.
    tables.append({"huk",
                   {F("huk", AutoInc), F("jarmu", Int), F("dolgozo", Int), Char("szla", 25),
                    F("datum", Date), Char("helyseg", 50), Char("menetlevel", 25),
                    Char("sap", 25), Char("pst", 25), F("kezd", Float), F("vege", Float),
                    F("megtett", Float), F("liter", Float), F("ear", Float), F("mol", Float),
                    F("varos", Float), F("vszorzo", Float), F("sberend", Float),
                    F("egyeb", Float), F("benzin", Int)},
                   {"huk"},
                   {}});

    // The key is called id, not irsz like the table, so code that needs a table's key has to take
    // it from TableDef::key.
    tables.append({"irsz",
                   {F("id", AutoInc), Char("irsz", 5), Char("varos", 75)},
                   {"id"},
                   {}});

    // jarmu is the key itself here, so hasVehicleField is false and no index on it is added.
    // Fields wrapped in Added need a value that suits their type: whole numbers, doubles or, for
    // nyariteli, a text.
    tables.append({"jarmu",
                   {F("jarmu", AutoInc), F("marka", Int), Char("tipus", 25),
                    Char("rendszam", 10), F("cm3", Int), Char("szin", 10),
                    Char("alvazszam", 100), Char("motorszam", 100), Char("riaszto", 1),
                    Amount("kmora", Int), F("benzin", Int), F("dolgozo", Int), Amount("kmora_alap", Int),
                    F("fogyaszt_alap", Int), F("dat_muszaki", Date),
                    F("dat_muszaki_lejar", Date), F("dat_zoldkartya", Date),
                    F("dat_zoldkartya_lejar", Date), F("dat_kotelezo", Date),
                    F("dat_kotelezo_lejar", Date), F("dat_indul", Date), F("evjarat", Int),
                    F("ugyfel", Int), Added(Amount("ar", Int), 0), Char("azon", 5),
                    Char("megjegyzes", 255), F("dat_ert", Date), Added(Measure("fogynormal"), 0.0),
                    Added(Measure("ktgnorma1ft"), 0.0), Added(Measure("ktgnorma2ft"), 0.0),
                    Added(F("jarmutip", Int), 1), Char("gumimeret", 15),
                    Added(Char("nyariteli", 10), QStringLiteral("nyári")), Char("tartozek", 255),
                    Measure("tartaly")},
                   {"jarmu"},
                   {}});

    // The key is the pair, so a vehicle has at most one row for each kotelezo. As it begins with
    // jarmu, its own index already serves searches by vehicle.
    tables.append({"jarmu_kotelezo",
                   {F("jarmu", Int), F("kotelezo", Int), F("datum", Date), F("dat_lejar", Date),
                    Amount("ar", Float)},
                   {"jarmu", "kotelezo"},
                   {}});

    // With az as the key the same jarmu and kotelezo may occur in many rows, unlike in
    // jarmu_kotelezo. The key no longer begins with jarmu, so the covering index is added.
    tables.append({"jarmu_kotelezo_datum",
                   {F("az", AutoInc), F("jarmu", Int), F("kotelezo", Int), F("datum", Date),
                    F("dat_lejar", Date), Amount("ar", Float), F("megjegyzes", Memo)},
                   {"az"},
                   {},
                   true,
                   {"datum", "ar"}});

    // Built like jarmu_kotelezo: one row at most for each pair of jarmu and muvelet, and no
    // separate index on jarmu.
    tables.append({"jarmu_muvelet",
                   {F("jarmu", Int), F("muvelet", Int), F("datum", Date), F("dat_lejar", Date),
                    Amount("km", Int), Amount("km_lejar", Int), Amount("ar", Float)},
                   {"jarmu", "muvelet"},
                   {}});

    // Holds any number of rows for a pair that jarmu_muvelet holds once; az tells them apart.
    tables.append({"jarmu_muvelet_datum",
                   {F("az", AutoInc), F("jarmu", Int), F("muvelet", Int), F("datum", Date),
                    F("dat_lejar", Date), Amount("km", Int), Amount("km_lejar", Int), Amount("ar", Float),
                    F("megjegyzes", Memo)},
                   {"az"},
                   {},
                   true,
                   {"datum", "ar"}});

    // Master table of jarmu.jarmutip in Lookups(). The upgrade sets that field to 1 in existing
    // rows, which refers to the key here.
    tables.append({"jarmutip",
                   {F("jarmutip", AutoInc), Char("jarmutip_nev", 25)},
                   {"jarmutip"},
                   {{"idx_jarmutip_nev", "jarmutip_nev"}}});

    // storedIndexes() turns the last list into an index on jarmu, datum and ar, in this order: the
    // vehicle is matched first, then the period.
    tables.append({"javit",
                   {F("javit", AutoInc), F("jarmu", Int), Char("rovid", 75), F("szerviz", Int),
                    F("leiras", Memo), F("datum", Date), Amount("ar", Int)},
                   {"javit"},
                   {},
                   true,
                   {"datum", "ar"}});

    // Two tables look their names up here, jarmu_kotelezo and jarmu_kotelezo_datum, both by a
    // field called kotelezo like this key.
    tables.append({"kotelezo",
                   {F("kotelezo", AutoInc), Char("kotelezo_nev", 50), F("honap", Int)},
                   {"kotelezo"},
                   {{"idx_kotelezo_nev", "kotelezo_nev"}, {"idx_honap", "honap"}}});

    tables.append({"marka",
                   {F("marka", AutoInc), Char("marka_nev", 25), F("kep", Int)},
                   {"marka"},
                   {{"idx_marka_nev", "marka_nev"}}});

    // Two of the three indexes are on numbers and get no COLLATE; only muvelet_nev is sorted as
    // text.
    tables.append({"muvelet",
                   {F("muvelet", AutoInc), Char("muvelet_nev", 50), Amount("km", Int), F("ido", Int)},
                   {"muvelet"},
                   {{"idx_muvelet_nev", "muvelet_nev"}, {"idx_km", "km"}, {"idx_ido", "ido"}}});

    // The fuel prices the tax authority publishes for each month, Ft/l per category
    // (blank: not published), one row a month.
    tables.append({"navar",
                   {F("ev", Int), F("honap", Int), Measure("esz95"), Measure("gazolaj"), Measure("keverek"),
                    Measure("lpg")},
                   {"ev", "honap"},
                   {}});

    // The consumption norms of the decree, l/100 km, by fuel category and engine size:
    // a row holds up to cm3_ig cm3 (inclusive) above the category's next lower bound;
    // a blank cm3_ig holds every size above them.
    tables.append({"navnorma",
                   {F("navnorma", AutoInc), Char("kategoria", 10), F("cm3_ig", Int), Measure("norma")},
                   {"navnorma"},
                   {}});

    // The key is a plain Int, not AutoInc, so the database assigns no number and whoever inserts a
    // row must supply it.
    tables.append({"programok",
                   {F("programok", Int), Char("programok_nev", 50), Char("link", 255),
                    Char("letoltlink", 255), Char("kategoria", 50), Char("ingyenes", 1),
                    Char("leiras", 255)},
                   {"programok"},
                   {},
                   false});

    // cim_irsz is one character longer here than in ugyfel, so a value copied from one table to
    // the other may not fit.
    tables.append({"szerviz",
                   {F("szerviz", AutoInc), Char("szerviz_nev", 50), Char("cim_irsz", 6),
                    Char("cim_varos", 25), Char("cim_cim", 50), Char("telefon", 25),
                    Char("mobil", 25), Char("fax", 25)},
                   {"szerviz"},
                   {{"idx_szerviz_nev", "szerviz_nev"},
                    {"idx_telefon", "telefon"},
                    {"idx_mobil", "mobil"}}});

    // The imported fuel-card statements, one row a batch: the file, its SHA-256 (the same
    // file imported again is recognised), when and by whom, the line counts, and what
    // removing the batch puts back (the odometers and unit prices it changed, as JSON).
    // The refuellings of a batch carry its key in fogyaszt.tankimport.
    tables.append({"tankimport",
                   {F("tankimport", AutoInc), Char("fajlnev", 255), Char("sha256", 64), Char("idopont", 19),
                    Char("felhasznalo", 20), F("sorok", Int), F("rogzitett", Int), F("kihagyott", Int),
                    F("visszaallit", Memo)},
                   {"tankimport"},
                   {{"idx_sha256", "sha256"}}});

    // The fuel cards of the vehicles: a statement line with a card number belongs to
    // the vehicle the card was given to on the line's day (blank dates: no limit).
    tables.append({"tankolokartya",
                   {F("tankolokartya", AutoInc), Char("kartyaszam", 30), F("jarmu", Int),
                    F("ervenyes_tol", Date), F("ervenyes_ig", Date)},
                   {"tankolokartya"},
                   {{"idx_kartyaszam", "kartyaszam"}}});

    // jarmu is only the second part of the key, whose index does not serve a search by vehicle
    // alone; hasVehicleField is therefore true and a separate index is made.
    tables.append({"tmpossz",
                   {F("tipus", Int), F("jarmu", Int), F("blokk", Int), Char("cim", 50),
                    Amount("ar", Float)},
                   {"tipus", "jarmu", "blokk"},
                   {}});

    // The name itself is the key, so two rows cannot share it. ReadOwnerRow sorts by this field to
    // pick the row shown.
    tables.append({"tulajdonos",
                   {Char("tulajdonos", 100), Char("telefon", 25), Char("mobil", 25),
                    Char("fax", 25), Char("irsz", 5), Char("varos", 25), Char("cim", 50),
                    Char("adoszam", 11), Char("bankszamlaszam", 24)},
                   {"tulajdonos"},
                   {}});

    // All four indexes are on text fields, so each gets the engine's index collation.
    tables.append({"ugyfel",
                   {F("ugyfel", AutoInc), Char("ugyfel_nev", 50), Char("kapcsolat", 30),
                    Char("telefon", 25), Char("fax", 25), Char("mobil", 25), Char("emil", 75),
                    Char("cim_irsz", 5), Char("cim_varos", 25), Char("cim_cim", 50)},
                   {"ugyfel"},
                   {{"idx_ugyfel_nev", "ugyfel_nev"},
                    {"idx_telefon", "telefon"},
                    {"idx_cim_varos", "cim_varos"},
                    {"idx_cim_cim", "cim_cim"}}});

    // Gets a plain index on jarmu. dolgozo has an entry in Lookups(), so its value is shown as a
    // name.
    tables.append(
        {"utnyilv",
         {F("utnyilv", AutoInc), F("jarmu", Int), F("datum", Date), Char("kihez", 35),
          Char("honnan_varos", 25), Char("honnan_cim", 35), Char("hova_varos", 25), Char("hova_cim", 35),
          Amount("km", Int), F("dolgozo", Int),
          // The purpose of the trip, the odometer at departure and arrival and
          // whether it was a private trip ("I"): blank in the rows of older versions.
          Char("cel", 75), Amount("kmora_indul", Int), Amount("kmora_erkez", Int), Char("maganut", 1)},
         {"utnyilv"},
         {}});

    return tables;
}

}  // namespace

const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int pos = fieldPos(fieldName);
    // The pointer leads into this table's own list and is valid only as long as the TableDef
    // lives; for tables of Schema() that is the whole run.
    return pos < 0 ? nullptr : &fields.at(pos);
}

int TableDef::fieldPos(const QString &fieldName) const
{
    // Case is ignored here, whereas ColumnSql compares key names exactly, so a key must be spelled
    // just like its field in BuildSchema.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList TableDef::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : fields)
        names.append(f.name);
    return names;
}

bool TableDef::hasVehicleField() const
{
    // A table whose key starts with jarmu is already indexed by it.
    return fieldPos(QStringLiteral("jarmu")) >= 0 && !key.isEmpty()
        && key.first() != QLatin1String("jarmu");
}

QList<IndexDef> TableDef::storedIndexes() const
{
    // Works on a copy, so the definition keeps only the indexes written in BuildSchema. The one on
    // jarmu exists only in this result, and code that needs the full set must call this method.
    QList<IndexDef> result = indexes;
    if (hasVehicleField())
        result.append({QStringLiteral("jarmu"), QStringLiteral("jarmu"), vehicleCovering});
    return result;
}

const QList<TableDef> &Schema()
{
    // Built on the first call and never changed afterwards, which keeps the pointers from
    // FindTable valid until the program ends.
    static const QList<TableDef> tables = BuildSchema();
    return tables;
}

const TableDef *FindTable(const QString &name)
{
    // A name that is not in the schema gives nullptr, which callers have to expect.
    for (const TableDef &table : Schema()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

namespace {

bool HasAutoKey(const TableDef &table)
{
    // Only a key of a single AutoInc field counts; an AutoInc field within a longer key would not
    // be numbered as the key.
    const FieldDef *first = table.key.size() == 1 ? table.field(table.key.first()) : nullptr;
    return first && first->type == FieldType::AutoInc;
}

QString ColumnSql(const TableDef &table, const FieldDef &f, DbEngine engine)
{
    const bool autoKey = f.type == FieldType::AutoInc && HasAutoKey(table);
    QString column = QuoteIdentifier(f.name) + QLatin1Char(' ') + SqlDialect::ColumnType(engine, f, autoKey);
    // Written out because not every SQL engine derives NOT NULL from PRIMARY KEY. The automatic
    // key is left to the column type.
    if (!autoKey && table.key.contains(f.name))
        column += QStringLiteral(" NOT NULL");
    return column;
}

}  // namespace

QString CreateTableSql(const TableDef &table, DbEngine engine)
{
    QStringList columns;
    for (const FieldDef &f : table.fields)
        columns.append(ColumnSql(table, f, engine));
    // With an automatic key the clause is left out, since ColumnType is told of the key and a
    // second declaration would be an error. For jarmu_kotelezo it reads PRIMARY KEY
    // ("jarmu","kotelezo").
    if (!HasAutoKey(table)) {
        QStringList keyFields;
        for (const QString &k : table.key)
            keyFields.append(QuoteIdentifier(k));
        columns.append(QStringLiteral("PRIMARY KEY (") + keyFields.join(QLatin1Char(','))
                       + QLatin1Char(')'));
    }
    return QStringLiteral("CREATE TABLE ") + QuoteIdentifier(table.name) + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString AddColumnSql(const TableDef &table, const FieldDef &field, DbEngine engine)
{
    // Uses the same ColumnSql as CreateTableSql, so an upgraded table gets the column with the
    // definition a new one has.
    return QStringLiteral("ALTER TABLE ") + QuoteIdentifier(table.name) + QStringLiteral(" ADD COLUMN ")
        + ColumnSql(table, field, engine);
}

QStringList CreateIndexSql(const TableDef &table, DbEngine engine)
{
    QStringList statements;
    // Goes through storedIndexes(), not indexes, so that the index on jarmu is made too.
    for (const IndexDef &index : table.storedIndexes())
        statements.append(CreateIndexSql(table, index, engine));
    return statements;
}

QString CreateIndexSql(const TableDef &table, const IndexDef &index, DbEngine engine)
{
    QStringList columns;
    // The indexed field comes first and the covering ones follow. For javit the result is CREATE
    // INDEX IF NOT EXISTS "javit__jarmu" ON "javit" ("jarmu", "datum", "ar"). Only text columns
    // get a collation; an index in a different one could not serve sorting by name.
    for (const QString &name : QStringList{index.field} + index.covering) {
        const FieldDef *f = table.field(name);
        QString column = QuoteIdentifier(name);
        if (f && IsTextType(f->type))
            column += QStringLiteral(" COLLATE ") + SqlDialect::IndexCollation(engine);
        columns.append(column);
    }
    return QStringLiteral("CREATE INDEX IF NOT EXISTS ")
        + QuoteIdentifier(StoredIndexName(table.name, index.name)) + QStringLiteral(" ON ")
        + QuoteIdentifier(table.name) + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

QString StoredIndexName(const QString &table, const QString &indexName)
{
    // The table's name is put in front because index names are shared by the whole database
    // schema, while idx_telefon alone occurs in three tables. The marka index becomes
    // marka__idx_marka_nev.
    return table + QStringLiteral("__") + indexName;
}

QString QuoteIdentifier(const QString &name)
{
    QString escaped = name;
    // A quote within the name is doubled, as SQL requires, so it cannot end the identifier early:
    // a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool IsNumberType(FieldType type)
{
    // Date is neither a number nor a text type, so it gets no mask and no collation.
    return type == FieldType::AutoInc || type == FieldType::Int || type == FieldType::Float;
}

bool IsTextType(FieldType type)
{
    return type == FieldType::Char || type == FieldType::Memo;
}

const QList<LookupDef> &Lookups()
{
    // The same field name serves on both sides: it is the column in the first table and the key of
    // the master table, so the two must be named alike.
    static const QList<LookupDef> lookups = {
        {"jarmu", "marka", "marka", "marka_nev", true},
        {"jarmu", "benzin", "benzin", "benzin_nev", true},
        {"jarmu", "dolgozo", "dolgozo", "dolgozo_nev", true},
        {"jarmu", "ugyfel", "ugyfel", "ugyfel_nev"},
        {"jarmu", "jarmutip", "jarmutip", "jarmutip_nev"},
        {"fogyaszt", "benzin", "benzin", "benzin_nev", false, false},
        {"javit", "szerviz", "szerviz", "szerviz_nev"},
        {"jarmu_kotelezo", "kotelezo", "kotelezo", "kotelezo_nev", false, false},
        {"jarmu_kotelezo_datum", "kotelezo", "kotelezo", "kotelezo_nev", false, false},
        {"jarmu_muvelet", "muvelet", "muvelet", "muvelet_nev", false, false},
        {"jarmu_muvelet_datum", "muvelet", "muvelet", "muvelet_nev", false, false},
        {"utnyilv", "dolgozo", "dolgozo", "dolgozo_nev"},
        {"tankolokartya", "jarmu", "jarmu", "rendszam", true},
    };
    return lookups;
}

const LookupDef *FindLookup(const QString &table, const QString &field)
{
    for (const LookupDef &lookup : Lookups()) {
        // Both names are needed, as benzin, for one, is a lookup field of jarmu and of fogyaszt.
        // Fields without an entry give nullptr and are shown by their own value.
        if (lookup.table.compare(table, Qt::CaseInsensitive) == 0
            && lookup.field.compare(field, Qt::CaseInsensitive) == 0)
            return &lookup;
    }
    return nullptr;
}

QString LookupSql(const LookupDef &lookup)
{
    // Without byName the rows come in key order.
    QString order = QuoteIdentifier(lookup.field);
    if (lookup.byName)
        // Names equal in Hungarian order in key order, alike on both engines.
        order = QuoteIdentifier(lookup.nameField) + QStringLiteral(" COLLATE ") + QLatin1String(HuCollation)
                + QStringLiteral(", ") + QuoteIdentifier(lookup.field);
    // The key is the first column and the name the second. With byName set, the marka lookup sorts
    // by "marka_nev" in Hungarian order, then by "marka".
    return QStringLiteral("SELECT ") + QuoteIdentifier(lookup.field) + QStringLiteral(", ")
        + QuoteIdentifier(lookup.nameField) + QStringLiteral(" FROM ") + QuoteIdentifier(lookup.master)
        + QStringLiteral(" ORDER BY ") + order;
}
