/*
 * Checks the schema definitions twice: first as data, against tables of expected names, positions,
 * types and sizes, then as the SQLite database built from them. Each test, and each data row,
 * starts from a new database file in its own folder, with one open connection that cleanup() must
 * release before closing it. The definitions reached through Schema() and FindTable() are the
 * expected side of the database tests, while sqlite_master and the query planner tell what was
 * really stored. The last tests damage or empty a database and check that the maintenance calls
 * bring it back to what the definitions say.
 */
#include "core/Database.h"
#include "core/Schema.h"
#include "TestBed.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The order counts, since whole lists are compared. It is plain character order, where the
// underscore comes before the letters, so jarmu_muvelet_datum precedes jarmutip. A new table has
// to be added here in its sorted place, and to the count in tableList() and the list in
// fieldCounts_data().
const QStringList AllTables = {
    "autopalya",      "beallit",
    "benzin",         "dolgozo",
    "egyeb",          "felhasznalo",
    "fogyaszt",       "fogyaszt_rendben",
    "huk",            "irsz",
    "jarmu",
    "jarmu_kotelezo", "jarmu_kotelezo_datum",
    "jarmu_muvelet",  "jarmu_muvelet_datum",
    "jarmutip",       "javit",
    "kotelezo",       "marka",
    "muvelet",        "navar",
    "navnorma",       "programok",
    "szerviz",        "tankimport",
    "tankolokartya",  "tmpossz",
    "tulajdonos",     "ugyfel",
    "utnyilv",
};

// The tables for which hasVehicleField() holds, in schema order. jarmu_kotelezo and jarmu_muvelet
// are not among them, although jarmu leads their keys; tmpossz is, where jarmu is only the second
// key field.
const QStringList VehicleTables = {
    "autopalya",           "egyeb", "fogyaszt",      "huk",     "jarmu_kotelezo_datum",
    "jarmu_muvelet_datum", "javit", "tankolokartya", "tmpossz", "utnyilv",
};

// Stored (non-automatic) indexes of a table: name -> SQL text.
QMap<QString, QString> StoredIndexes(QSqlDatabase db, const QString &table)
{
    // SQLite keeps no SQL text for the indexes it makes itself for a primary key, so the test on
    // sql leaves only those created by a statement.
    QSqlQuery query = Database::Query(
        db,
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
        "AND tbl_name = :t",
        {{"t", table}});
    // A QMap sorts by name, so two results compare equal whatever order the indexes were created
    // in.
    QMap<QString, QString> result;
    while (query.next())
        result.insert(query.value(0).toString(), query.value(1).toString());
    return result;
}

// Maps each index name as stored in the database to the field it is on. StoredIndexes() holds SQL
// text as the value instead, so only the keys of the two maps can be compared directly.
QMap<QString, QString> ExpectedIndexes(const TableDef &def)
{
    QMap<QString, QString> result;
    for (const IndexDef &index : def.storedIndexes())
        result.insert(StoredIndexName(def.name, index.name), index.field);
    return result;
}

}  // namespace

// The tests share nothing but the bed and the connection, both renewed by init(), so a test may
// drop tables or indexes without affecting another.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableList();
    void fields_data();
    void fields();
    void fieldCounts_data();
    void fieldCounts();
    void keysLeadTheirTables();
    void keys_data();
    void keys();
    void namedIndexes_data();
    void namedIndexes();
    void vehicleTables();
    void lookupIsCaseInsensitive();

    void newDatabaseHasShippedTables();
    void newDatabaseFieldsInOrder();
    void newDatabaseIndexes();
    void indexesServeOrderAndFilter_data();
    void indexesServeOrderAndFilter();
    void autoIncAndCompositeKeys();
    void createNewRefusesExistingFile();
    void createMissingTablesOnEmptyFile();
    void createMissingTablesRestoresDropped();
    void createTableOnRequest();
    void dropAndRebuildIndexes_data();
    void dropAndRebuildIndexes();

private:
    std::unique_ptr<TestBed> m_bed;
    // A handle on the connection named "schema-test". Copies of a QSqlDatabase share one
    // connection, so this one must be let go before the connection is closed.
    QSqlDatabase m_db;
};

void TestSchema::init()
{
    // The bed starts without a database because CreateNew() refuses a folder that already has one.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    QVERIFY(m_bed->isValid());
    Database::CreateNew(m_bed->folder());
    m_db = Database::Open(m_bed->folder(), "schema-test");
}

void TestSchema::cleanup()
{
    // The order matters: Qt warns about a connection that is removed while a handle still refers
    // to it, and the bed's folder should go only once the file in it is closed.
    m_db = QSqlDatabase();
    Database::Close("schema-test");
    m_bed.reset();
}

void TestSchema::tableList()
{
    QStringList names;
    for (const TableDef &def : Schema()) {
        names.append(def.name);
        // Only programok is not shipped: a new database lacks it until createTable is asked for by
        // name.
        QCOMPARE(def.shipped, def.name != "programok");
    }
    QCOMPARE(names.size(), 30);
    QCOMPARE(names, AllTables);
}

void TestSchema::fields_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("position");
    // The field type travels as a plain int; fields() casts the definition's type the same way
    // before comparing.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");

    // Names each row after its table and field, as in "jarmu.tipus", so a failure tells which
    // field is wrong. Positions count from 0, and a size other than 0 is expected for Char fields
    // only.
    auto row = [](const char *table, const char *field, int pos, FieldType type, int size) {
        QTest::addRow("%s.%s", table, field)
            << QString(table) << QString(field) << pos << int(type) << size;
    };
    row("jarmu", "jarmu", 0, FieldType::AutoInc, 0);
    row("jarmu", "tipus", 2, FieldType::Char, 25);
    row("jarmu", "alvazszam", 6, FieldType::Char, 100);
    row("jarmu", "dat_indul", 20, FieldType::Date, 0);
    row("jarmu", "fogynormal", 27, FieldType::Float, 0);
    row("jarmu", "jarmutip", 30, FieldType::Int, 0);
    row("jarmu", "tartozek", 33, FieldType::Char, 255);
    // Position 34 is the last of the 35 fields that fieldCounts_data() expects in jarmu, so a
    // field added or removed anywhere before it shows up here.
    row("jarmu", "tartaly", 34, FieldType::Float, 0);
    row("fogyaszt", "szlaszam", 8, FieldType::Char, 25);
    row("fogyaszt", "liter", 9, FieldType::Float, 0);
    row("javit", "leiras", 4, FieldType::Memo, 0);
    row("javit", "ar", 6, FieldType::Int, 0);
    // The same field name has a different width in two tables: 6 here and 5 in ugyfel. They are
    // not to be made alike by mistake.
    row("szerviz", "cim_irsz", 2, FieldType::Char, 6);
    row("ugyfel", "cim_irsz", 7, FieldType::Char, 5);
    row("ugyfel", "emil", 6, FieldType::Char, 75);
    row("tulajdonos", "tulajdonos", 0, FieldType::Char, 100);
    row("tulajdonos", "adoszam", 7, FieldType::Char, 11);
    row("tulajdonos", "bankszamlaszam", 8, FieldType::Char, 24);
    row("felhasznalo", "jelszo", 2, FieldType::Char, 128);  // wide enough for an Argon2id hash
    row("beallit", "archivnap", 2, FieldType::Int, 0);
    row("beallit", "ktgnorma", 3, FieldType::Float, 0);
    row("benzin", "kategoria", 3, FieldType::Char, 10);
    // All six fields of navar are listed, which fixes its whole layout, from the two key fields to
    // the last.
    row("navar", "ev", 0, FieldType::Int, 0);
    row("navar", "honap", 1, FieldType::Int, 0);
    row("navar", "esz95", 2, FieldType::Float, 0);
    row("navar", "gazolaj", 3, FieldType::Float, 0);
    row("navar", "keverek", 4, FieldType::Float, 0);
    row("navar", "lpg", 5, FieldType::Float, 0);
    row("navnorma", "kategoria", 1, FieldType::Char, 10);
    row("navnorma", "cm3_ig", 2, FieldType::Int, 0);
    row("navnorma", "norma", 3, FieldType::Float, 0);
    // The key of irsz is called id; the table has no key field named after itself, unlike jarmu or
    // tulajdonos.
    row("irsz", "id", 0, FieldType::AutoInc, 0);
    row("irsz", "varos", 2, FieldType::Char, 75);
    row("tmpossz", "cim", 3, FieldType::Char, 50);
    row("tmpossz", "ar", 4, FieldType::Float, 0);
    row("jarmu_muvelet", "km_lejar", 5, FieldType::Int, 0);
    row("jarmu_muvelet_datum", "megjegyzes", 8, FieldType::Memo, 0);
    row("huk", "vszorzo", 16, FieldType::Float, 0);
    row("huk", "benzin", 19, FieldType::Int, 0);
    row("programok", "programok", 0, FieldType::Int, 0);
    row("programok", "letoltlink", 3, FieldType::Char, 255);
    row("utnyilv", "hova_cim", 7, FieldType::Char, 35);
    row("utnyilv", "cel", 10, FieldType::Char, 75);
    row("utnyilv", "kmora_erkez", 12, FieldType::Int, 0);
    row("utnyilv", "maganut", 13, FieldType::Char, 1);
    row("dolgozo", "szulhely", 5, FieldType::Char, 30);
}

void TestSchema::fields()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, position);
    QFETCH(int, type);
    QFETCH(int, size);

    const TableDef *def = FindTable(table);
    // QVERIFY returns from the test on failure, so the pointer is not used when the table is not
    // found. The same holds for the field below.
    QVERIFY(def);
    QCOMPARE(def->fieldPos(field), position);
    // The position and the definition are looked up by separate calls; checking the name as well
    // shows that both found the same field.
    const FieldDef *f = def->field(field);
    QVERIFY(f);
    QCOMPARE(f->name, field);
    QCOMPARE(int(f->type), type);
    QCOMPARE(f->size, size);
}

void TestSchema::fieldCounts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    // One entry for each of the 30 tables. Together with the positions in fields_data(), the
    // counts catch a field added at the end, which moves no other field.
    const QList<QPair<const char *, int>> counts = {
        {"autopalya", 6},      {"beallit", 4},
        {"benzin", 4},         {"dolgozo", 8},
        {"egyeb", 6},          {"felhasznalo", 5},
        {"fogyaszt", 11},      {"huk", 20},
        {"irsz", 3},           {"jarmu", 35},
        {"jarmu_kotelezo", 5}, {"jarmu_kotelezo_datum", 7},
        {"jarmu_muvelet", 7},  {"jarmu_muvelet_datum", 9},
        {"jarmutip", 2},       {"javit", 7},
        {"kotelezo", 3},       {"marka", 3},
        {"muvelet", 4},        {"programok", 7},
        {"szerviz", 8},        {"tankolokartya", 5},
        {"tmpossz", 5},        {"tulajdonos", 9},
        {"ugyfel", 10},        {"utnyilv", 14},
        {"fogyaszt_rendben", 6}, {"tankimport", 9},
        {"navar", 6},          {"navnorma", 4},
    };
    for (const auto &[table, count] : counts)
        QTest::newRow(table) << QString(table) << count;
}

void TestSchema::fieldCounts()
{
    QFETCH(QString, table);
    QFETCH(int, count);
    const TableDef *def = FindTable(table);
    QVERIFY(def);
    QCOMPARE(def->fields.size(), count);
}

void TestSchema::keysLeadTheirTables()
{
    for (const TableDef &def : Schema()) {
        QVERIFY2(!def.key.isEmpty(), qPrintable(def.name));
        // The key fields must be the first fields, in key order. For tmpossz the key is tipus,
        // jarmu, blokk, so those are fields 0 to 2 and cim follows at position 3.
        QCOMPARE(def.fieldNames().mid(0, def.key.size()), def.key);
        const int autoIncs = std::count_if(def.fields.cbegin(), def.fields.cend(),
                                           [](const FieldDef &f) { return f.type == FieldType::AutoInc; });
        // SQLite allows AUTOINCREMENT only on a column that is the whole primary key, so a table
        // can have one such field at most.
        QVERIFY2(autoIncs <= 1, qPrintable(def.name));
    }
}

void TestSchema::keys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("key");
    // The samples cover composite keys of two and three fields, a key named after its table, and
    // keys with other names such as id and az.
    QTest::newRow("jarmu_kotelezo") << "jarmu_kotelezo" << QStringList{"jarmu", "kotelezo"};
    QTest::newRow("jarmu_muvelet") << "jarmu_muvelet" << QStringList{"jarmu", "muvelet"};
    QTest::newRow("tmpossz") << "tmpossz" << QStringList{"tipus", "jarmu", "blokk"};
    QTest::newRow("navar") << "navar" << QStringList{"ev", "honap"};
    QTest::newRow("irsz") << "irsz" << QStringList{"id"};
    QTest::newRow("felhasznalo") << "felhasznalo" << QStringList{"felhasznalo"};
    QTest::newRow("jarmu_kotelezo_datum") << "jarmu_kotelezo_datum" << QStringList{"az"};
}

void TestSchema::keys()
{
    QFETCH(QString, table);
    QFETCH(QStringList, key);
    QCOMPARE(FindTable(table)->key, key);
}

void TestSchema::namedIndexes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("fields");
    // Names and fields are parallel lists: the first name belongs to the first field, and so on.
    // The names are those of the definition, without the table prefix they get in the database.
    QTest::newRow("benzin") << "benzin" << QStringList{"idx_benzin_nev", "idx_ear"}
                            << QStringList{"benzin_nev", "ear"};
    QTest::newRow("dolgozo") << "dolgozo"
                             << QStringList{"idx_dolgozo_nev", "idx_telefon", "idx_mobil",
                                            "idx_lakcim", "idx_szulhely"}
                             << QStringList{"dolgozo_nev", "telefon", "mobil", "lakcim", "szulhely"};
    QTest::newRow("jarmutip") << "jarmutip" << QStringList{"idx_jarmutip_nev"}
                              << QStringList{"jarmutip_nev"};
    QTest::newRow("kotelezo") << "kotelezo" << QStringList{"idx_kotelezo_nev", "idx_honap"}
                              << QStringList{"kotelezo_nev", "honap"};
    QTest::newRow("marka") << "marka" << QStringList{"idx_marka_nev"} << QStringList{"marka_nev"};
    QTest::newRow("muvelet") << "muvelet" << QStringList{"idx_muvelet_nev", "idx_km", "idx_ido"}
                             << QStringList{"muvelet_nev", "km", "ido"};
    QTest::newRow("szerviz") << "szerviz"
                             << QStringList{"idx_szerviz_nev", "idx_telefon", "idx_mobil"}
                             << QStringList{"szerviz_nev", "telefon", "mobil"};
    QTest::newRow("ugyfel") << "ugyfel"
                            << QStringList{"idx_ugyfel_nev", "idx_telefon", "idx_cim_varos",
                                           "idx_cim_cim"}
                            << QStringList{"ugyfel_nev", "telefon", "cim_varos", "cim_cim"};
    QTest::newRow("tankimport") << "tankimport" << QStringList{"idx_sha256"} << QStringList{"sha256"};
    // tankolokartya is a vehicle table too, yet its index on jarmu is not expected here, because
    // only the named indexes of the definition are compared.
    QTest::newRow("tankolokartya") << "tankolokartya" << QStringList{"idx_kartyaszam"}
                                   << QStringList{"kartyaszam"};
    // An empty pair of lists states that jarmu has no named index at all.
    QTest::newRow("jarmu") << "jarmu" << QStringList{} << QStringList{};
}

void TestSchema::namedIndexes()
{
    QFETCH(QString, table);
    QFETCH(QStringList, names);
    QFETCH(QStringList, fields);
    QStringList gotNames;
    QStringList gotFields;
    for (const IndexDef &index : FindTable(table)->indexes) {
        gotNames.append(index.name);
        gotFields.append(index.field);
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotFields, fields);
}

void TestSchema::vehicleTables()
{
    // Collected in schema order, which is why VehicleTables has to keep the same order.
    QStringList tables;
    for (const TableDef &def : Schema()) {
        if (def.hasVehicleField())
            tables.append(def.name);
    }
    QCOMPARE(tables, VehicleTables);
}

void TestSchema::lookupIsCaseInsensitive()
{
    QVERIFY(FindTable("JARMU"));
    // The lookup ignores case, but the definition found keeps its own spelling.
    QCOMPARE(FindTable("Jarmu")->name, QString("jarmu"));
    QVERIFY(!FindTable("nincs"));
    QCOMPARE(FindTable("szerviz")->fieldPos("Szerviz"), 0);
    QCOMPARE(FindTable("irsz")->fieldPos("Id"), 0);
    // An unknown field gives position -1 and a null definition, and an unknown table a null
    // pointer; none of these lookups throws.
    QCOMPARE(FindTable("irsz")->fieldPos("nincs"), -1);
    QVERIFY(!FindTable("irsz")->field("nincs"));
}

void TestSchema::newDatabaseHasShippedTables()
{
    // The whole list is compared, so TableNames() must also leave out sqlite_sequence, which
    // SQLite adds by itself once a table uses AUTOINCREMENT.
    QStringList shipped = AllTables;
    shipped.removeOne("programok");
    QCOMPARE(Database::TableNames(m_db), shipped);
}

void TestSchema::newDatabaseFieldsInOrder()
{
    for (const TableDef &def : Schema()) {
        if (def.shipped)
            QCOMPARE(Database::FieldNames(m_db, def.name), def.fieldNames());
    }
    // Asking for the fields of a table that is not in the database throws, rather than giving an
    // empty list.
    QVERIFY_THROWS_EXCEPTION(DbError, Database::FieldNames(m_db, "programok"));
}

void TestSchema::newDatabaseIndexes()
{
    int vehicleIndexes = 0;
    for (const TableDef &def : Schema()) {
        if (!def.shipped)
            continue;
        const QMap<QString, QString> stored = StoredIndexes(m_db, def.name);
        const QMap<QString, QString> expected = ExpectedIndexes(def);
        // Comparing the full key lists catches both a missing index and one that no definition
        // asks for.
        QCOMPARE(stored.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString sql = stored.value(it.key());
            // The quotes are part of the search, so a field whose name merely begins the same way
            // does not match.
            QVERIFY2(sql.contains("\"" + it.value() + "\""), qPrintable(sql));
            // NOCASE has to be there for text fields and must be absent for the others, so the
            // flag is compared both ways.
            const bool text = IsTextType(def.field(it.value())->type);
            // Case-insensitive text with SQLite's own collation, never the program's.
            QCOMPARE(sql.contains("\"" + it.value() + "\" COLLATE NOCASE"), text);
            // An index with a collation registered by the program could not be used or maintained
            // by an SQLite connection that lacks it.
            QVERIFY2(!sql.contains("HU_NOCASE"), qPrintable(sql));
            if (it.key().endsWith("__jarmu"))
                ++vehicleIndexes;
        }
    }
    // One index on the vehicle for each of the ten tables in VehicleTables.
    QCOMPARE(vehicleIndexes, 10);
    // Index names are unique across a whole SQLite database, not per table. Three tables define an
    // idx_telefon, so the table's name and two underscores go in front to keep them apart.
    QVERIFY(StoredIndexes(m_db, "dolgozo").contains("dolgozo__idx_telefon"));
    QVERIFY(StoredIndexes(m_db, "szerviz").contains("szerviz__idx_telefon"));
    QVERIFY(StoredIndexes(m_db, "ugyfel").contains("ugyfel__idx_telefon"));
}

void TestSchema::indexesServeOrderAndFilter_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    // The query names NOCASE because SQLite can take the order from an index only when the
    // collations agree.
    QTest::newRow("order by name") << "SELECT * FROM dolgozo ORDER BY dolgozo_nev COLLATE NOCASE"
                                   << "dolgozo__idx_dolgozo_nev";
    QTest::newRow("order by address") << "SELECT * FROM dolgozo ORDER BY lakcim COLLATE NOCASE"
                                      << "dolgozo__idx_lakcim";
    // All fields are selected here, so the index finds the rows but the table is still read; the
    // expected text therefore does not say COVERING.
    QTest::newRow("vehicle filter") << "SELECT * FROM fogyaszt WHERE jarmu=1" << "fogyaszt__jarmu";
    // The totals: a vehicle's costs of a period, and the whole fleet's by vehicle,
    // from the index alone and without sorting.
    QTest::newRow("a vehicle's costs") << "SELECT SUM(ar) FROM fogyaszt WHERE jarmu=1 AND datum BETWEEN '2024-01-01' AND '2024-12-31'"
                                       << "COVERING INDEX fogyaszt__jarmu (jarmu=? AND datum>? AND datum<?)";
    // Covering means that jarmu, datum and ar are all in the index. With jarmu leading, the rows
    // come out already grouped.
    QTest::newRow("the fleet's costs") << "SELECT jarmu, SUM(ar) FROM javit WHERE datum BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY jarmu"
                                       << "COVERING INDEX javit__jarmu";
    // autopalya takes its period from datum_tol where the other totals use datum, so its index
    // must hold that field instead.
    QTest::newRow("motorway fees by start") << "SELECT jarmu, SUM(ar) FROM autopalya WHERE datum_tol BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY jarmu"
                                            << "COVERING INDEX autopalya__jarmu";
    // The primary key of tmpossz begins with tipus, so it cannot be searched by jarmu alone; that
    // needs the separate index.
    QTest::newRow("totals key") << "SELECT * FROM tmpossz WHERE jarmu=1" << "tmpossz__jarmu";
}

void TestSchema::indexesServeOrderAndFilter()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);
    // The statement is only planned, not run, so the empty tables of a new database are enough.
    QSqlQuery plan = Database::Query(m_db, "EXPLAIN QUERY PLAN " + sql);
    QString details;
    // The fourth column of the plan is its readable detail. A plan may have several steps, so all
    // are joined before the search.
    while (plan.next())
        details += plan.value(3).toString() + '\n';
    QVERIFY2(details.contains(index), qPrintable(details));
}

void TestSchema::autoIncAndCompositeKeys()
{
    QVERIFY(CreateTableSql(*FindTable("jarmu")).contains("\"jarmu\" INTEGER PRIMARY KEY AUTOINCREMENT"));
    // A key of several fields cannot be declared on one column, so it has to appear as a clause of
    // the table, with its fields in key order.
    const QString tmpossz = CreateTableSql(*FindTable("tmpossz"));
    QVERIFY2(tmpossz.contains("PRIMARY KEY (\"tipus\",\"jarmu\",\"blokk\")"), qPrintable(tmpossz));
    QVERIFY(!tmpossz.contains("AUTOINCREMENT"));
    // A single key that is not an AutoInc field uses the table clause as well.
    QVERIFY(CreateTableSql(*FindTable("felhasznalo")).contains("PRIMARY KEY (\"felhasznalo\")"));
}

void TestSchema::createNewRefusesExistingFile()
{
    QVERIFY_THROWS_EXCEPTION(DbError, Database::CreateNew(m_bed->folder()));
    // The refusal must leave the existing database as it was: 30 tables in the schema less
    // programok makes 29.
    QCOMPARE(Database::TableNames(m_db).size(), 29);
}

void TestSchema::createMissingTablesOnEmptyFile()
{
    QTemporaryDir dir;
    {
        // The inner block closes the file before the database opens it. SQLite accepts a file of
        // zero bytes as an empty database.
        QFile file(Database::FilePath(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A connection name of its own keeps this database apart from the one init() opened.
    QSqlDatabase db = Database::Open(dir.path(), "empty-file");
    QVERIFY(Database::TableNames(db).isEmpty());
    Database::CreateMissingTables(db);
    QCOMPARE(Database::TableNames(db).size(), 29);
    QVERIFY(!Database::TableNames(db).contains("programok"));
    QCOMPARE(StoredIndexes(db, "ugyfel").keys(), ExpectedIndexes(*FindTable("ugyfel")).keys());
    QSqlQuery count = Database::Query(db, "SELECT COUNT(*) FROM jarmutip");
    QVERIFY(count.next());
    // The tables are created empty, with no starting rows in jarmutip.
    QCOMPARE(count.value(0).toInt(), 0);
    // The query is released first, then the handle, then the connection, since both hold on to it.
    // Closing also has to come before the temporary folder is removed at the end of the test.
    count = QSqlQuery();
    db = QSqlDatabase();
    Database::Close("empty-file");
}

void TestSchema::createMissingTablesRestoresDropped()
{
    // Dropping a table takes its indexes along, so huk has to regain both. The second statement
    // removes an index from a table that stays, which checks that existing tables are completed as
    // well.
    Database::Exec(m_db, "DROP TABLE huk");
    Database::Exec(m_db, "DROP INDEX marka__idx_marka_nev");
    QVERIFY(!Database::TableNames(m_db).contains("huk"));

    Database::CreateMissingTables(m_db);
    QVERIFY(Database::TableNames(m_db).contains("huk"));
    QCOMPARE(Database::FieldNames(m_db, "huk"), FindTable("huk")->fieldNames());
    QVERIFY(StoredIndexes(m_db, "huk").contains("huk__jarmu"));
    QVERIFY(StoredIndexes(m_db, "marka").contains("marka__idx_marka_nev"));
    // A repair adds shipped tables only, so programok remains absent.
    QVERIFY(!Database::TableNames(m_db).contains("programok"));
}

void TestSchema::createTableOnRequest()
{
    // There are three outcomes: true when the table was created, false when it already exists, and
    // an exception for a name the schema does not have.
    QVERIFY(Database::CreateTable(m_db, "programok"));
    QCOMPARE(Database::FieldNames(m_db, "programok"), FindTable("programok")->fieldNames());
    QVERIFY(!Database::CreateTable(m_db, "programok"));
    QVERIFY(!Database::CreateTable(m_db, "jarmu"));
    QVERIFY_THROWS_EXCEPTION(DbError, Database::CreateTable(m_db, "nincs"));
}

void TestSchema::dropAndRebuildIndexes_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("dolgozo") << "dolgozo";
    QTest::newRow("muvelet") << "muvelet";
    // fogyaszt covers the index on the vehicle, while tmpossz and jarmu_kotelezo have the
    // composite keys that the last part of the test needs.
    QTest::newRow("fogyaszt") << "fogyaszt";
    QTest::newRow("tmpossz") << "tmpossz";
    QTest::newRow("jarmu_kotelezo") << "jarmu_kotelezo";
}

void TestSchema::dropAndRebuildIndexes()
{
    QFETCH(QString, table);
    // Keeps the SQL text along with the names, so the final comparison also notices a rebuilt
    // index whose fields or collation differ.
    const QMap<QString, QString> before = StoredIndexes(m_db, table);
    QCOMPARE(before.keys(), ExpectedIndexes(*FindTable(table)).keys());

    Database::DropIndexes(m_db, table);
    // Empty even for a table with a composite key, because StoredIndexes() does not report the
    // index SQLite keeps for the key itself.
    QVERIFY(StoredIndexes(m_db, table).isEmpty());

    Database::RebuildIndexes(m_db, table);
    QCOMPARE(StoredIndexes(m_db, table), before);

    // The primary key is the table's own and survives the maintenance.
    const TableDef &def = *FindTable(table);
    // Tables with a single key field are left out. For tmpossz the statement built is INSERT INTO
    // tmpossz (tipus,jarmu,blokk) VALUES (1,1,1).
    if (def.key.size() > 1) {
        QStringList columns;
        QStringList values;
        for (const QString &k : def.key) {
            columns.append(k);
            values.append("1");
        }
        const QString insert = "INSERT INTO " + table + " (" + columns.join(',') + ") VALUES ("
            + values.join(',') + ")";
        Database::Exec(m_db, insert);
        // The same row a second time must be refused, which shows that the key is still enforced
        // after the indexes were dropped and rebuilt.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::Exec(m_db, insert));
    }
}

// Runs the private slots in the order they are declared, without a GUI application object.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
