#include "jobs/VersionUpgrade.h"

#include "archive/Archive.h"
#include "core/Database.h"
#include "jobs/IndexMaintenance.h"
#include "jobs/JobDatabase.h"
#include "core/JobProgress.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"
#include "core/SeedData.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace {

// The tables that older versions lack, in the order the upgrade creates them.
const QStringList NewTables = {
    QStringLiteral("huk"),       QStringLiteral("utnyilv"),       QStringLiteral("jarmutip"),
    QStringLiteral("autopalya"), QStringLiteral("egyeb"),         QStringLiteral("irsz"),
    QStringLiteral("ugyfel"),    QStringLiteral("tankolokartya"),
    QStringLiteral("fogyaszt_rendben"), QStringLiteral("tankimport"),
};

// The fields that older versions lack, in the order the upgrade adds them. Their
// types and the values they get come from the schema.
const QList<QPair<QString, QString>> NewFields = {
    {QStringLiteral("beallit"), QStringLiteral("archivnap")},
    {QStringLiteral("utnyilv"), QStringLiteral("dolgozo")},
    {QStringLiteral("dolgozo"), QStringLiteral("lakcim")},
    {QStringLiteral("dolgozo"), QStringLiteral("szulhely")},
    {QStringLiteral("dolgozo"), QStringLiteral("anya")},
    {QStringLiteral("dolgozo"), QStringLiteral("adoazon")},
    {QStringLiteral("jarmu"), QStringLiteral("gumimeret")},
    {QStringLiteral("jarmu"), QStringLiteral("tartozek")},
    {QStringLiteral("jarmu"), QStringLiteral("nyariteli")},
    {QStringLiteral("jarmu"), QStringLiteral("fogynormal")},
    {QStringLiteral("jarmu"), QStringLiteral("ktgnorma1ft")},
    {QStringLiteral("jarmu"), QStringLiteral("ktgnorma2ft")},
    {QStringLiteral("jarmu"), QStringLiteral("jarmutip")},
    {QStringLiteral("jarmu"), QStringLiteral("dat_ert")},
    {QStringLiteral("jarmu"), QStringLiteral("ugyfel")},
    {QStringLiteral("jarmu"), QStringLiteral("ar")},
    {QStringLiteral("jarmu"), QStringLiteral("azon")},
    {QStringLiteral("jarmu"), QStringLiteral("megjegyzes")},
    {QStringLiteral("jarmu"), QStringLiteral("tartaly")},
    {QStringLiteral("fogyaszt"), QStringLiteral("tankimport")},
};

// The trip log's purpose, odometer readings and private-trip flag, which the trip
// rows of older versions lack; they stay blank there.
const QStringList TripLogFields = {
    QStringLiteral("cel"),
    QStringLiteral("kmora_indul"),
    QStringLiteral("kmora_erkez"),
    QStringLiteral("maganut"),
};

// The official fuel prices, the consumption norms, the fuels' categories and the
// general cost norm: added by one step. The prices stay empty, the categories blank;
// the norms are the decree's, the cost norm 15 Ft/km.
const QStringList OfficialPriceTables = {QStringLiteral("navar"), QStringLiteral("navnorma")};
const QList<QPair<QString, QString>> OfficialPriceFields = {
    {QStringLiteral("benzin"), QStringLiteral("kategoria")},
    {QStringLiteral("beallit"), QStringLiteral("ktgnorma")},
};

const QString Refuelling = QStringLiteral("fogyaszt");
const QString Litres = QStringLiteral("liter");
const QString InvoiceNumber = QStringLiteral("szlaszam");
const QString Users = QStringLiteral("felhasznalo");

const TableDef &Def(const QString &table)
{
    return *FindTable(table);
}

// A stored column's declared type names an integer (SQLite's affinity rule; on
// PostgreSQL integer, smallint or bigint).
bool IsIntegerColumn(QSqlDatabase db, const QString &table, const QString &field)
{
    QSqlQuery query = Database::Query(db, SqlDialect::DeclaredType(SqlDialect::EngineOf(db)),
                                      {{QStringLiteral("table"), table}, {QStringLiteral("field"), field}});
    return query.next() && query.value(0).toString().contains(QLatin1String("INT"), Qt::CaseInsensitive);
}

// The users whose stored password is kept in clear, with that password.
QList<QPair<QString, QString>> ClearPasswords(QSqlDatabase db)
{
    QList<QPair<QString, QString>> result;
    if (!Database::TableNames(db).contains(Users, Qt::CaseInsensitive))
        return result;
    QSqlQuery query = Database::Query(
        db, QStringLiteral("SELECT felhasznalo, jelszo FROM felhasznalo WHERE jelszo IS NOT NULL AND jelszo <> ''"));
    while (query.next()) {
        const QString stored = query.value(1).toString();
        if (!IsPasswordHash(stored))
            result.append({query.value(0).toString(), stored});
    }
    return result;
}

// The work of one step, run in one transaction: all of it is stored, or none.
void AddTable(QSqlDatabase db, const TableDef &def)
{
    const DbEngine engine = SqlDialect::EngineOf(db);
    Database::Exec(db, CreateTableSql(def, engine));
    for (const QString &index : CreateIndexSql(def, engine))
        Database::Exec(db, index);
    // A new vehicle-type table gets the three types, numbered 1, 2 and 3; a new norm
    // table the norms of the decree.
    InsertTableSeedRows(db, def.name);
}

void AddField(QSqlDatabase db, const TableDef &def, const FieldDef &field)
{
    Database::Exec(db, AddColumnSql(def, field, SqlDialect::EngineOf(db)));
    if (field.upgradeValue.isValid())
        Database::Exec(db,
                       QStringLiteral("UPDATE ") + QuoteIdentifier(def.name) + QStringLiteral(" SET ")
                           + QuoteIdentifier(field.name) + QStringLiteral(" = :value"),
                       {{QStringLiteral("value"), field.upgradeValue}});
}

bool IntegerLitres(QSqlDatabase db)
{
    return Database::FieldNames(db, Refuelling).contains(Litres, Qt::CaseInsensitive)
           && IsIntegerColumn(db, Refuelling, Litres);
}

// An integer liter becomes a floating-point field with the same values (a blank
// stays blank), without the litres ever parked in a field of their own.
void ConvertLitres(QSqlDatabase db)
{
    const DbEngine engine = SqlDialect::EngineOf(db);
    const TableDef &def = Def(Refuelling);
    FieldDef litres = *def.field(Litres);
    FieldDef parked = litres;
    parked.name = Litres + QLatin1Char('1');
    const QString table = QuoteIdentifier(def.name);
    const QStringList statements = {
        AddColumnSql(def, parked, engine),
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + QuoteIdentifier(parked.name)
            + QStringLiteral(" = CAST(") + QuoteIdentifier(Litres) + QStringLiteral(" AS ")
            + SqlDialect::ColumnType(engine, litres, false) + QLatin1Char(')'),
        QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + QuoteIdentifier(Litres),
        AddColumnSql(def, litres, engine),
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + QuoteIdentifier(litres.name)
            + QStringLiteral(" = ") + QuoteIdentifier(parked.name),
        QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + QuoteIdentifier(parked.name),
    };
    for (const QString &statement : statements)
        Database::Exec(db, statement);
}

// The current mandatory items and service operations with their history tables and
// the fields a history row takes from its current row.
struct DueTables
{
    QString current;
    QString history;
    QStringList fields;
};

const QList<DueTables> &DueTableList()
{
    static const QList<DueTables> list = {
        {QStringLiteral("jarmu_kotelezo"),
         QStringLiteral("jarmu_kotelezo_datum"),
         {QStringLiteral("jarmu"), QStringLiteral("kotelezo"), QStringLiteral("datum"),
          QStringLiteral("dat_lejar"), QStringLiteral("ar")}},
        {QStringLiteral("jarmu_muvelet"),
         QStringLiteral("jarmu_muvelet_datum"),
         {QStringLiteral("jarmu"), QStringLiteral("muvelet"), QStringLiteral("datum"),
          QStringLiteral("dat_lejar"), QStringLiteral("km"), QStringLiteral("km_lejar"),
          QStringLiteral("ar")}},
    };
    return list;
}

// The current rows with a price and no history row of their own (the same vehicle,
// item and date): older versions kept a new item's price out of the history, which
// the costs read, so the first period's payment was never counted.
QString UncountedPricesSql(const DueTables &tables, const QString &select)
{
    const QString item = tables.fields.at(1);
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + tables.current
           + QStringLiteral(" c WHERE c.ar <> 0 AND NOT EXISTS (SELECT 1 FROM ") + tables.history
           + QStringLiteral(" h WHERE h.jarmu = c.jarmu AND h.") + item + QStringLiteral(" = c.") + item
           + QStringLiteral(" AND (h.datum = c.datum OR (h.datum IS NULL AND c.datum IS NULL)))");
}

bool HasUncountedPrices(QSqlDatabase db)
{
    for (const DueTables &tables : DueTableList()) {
        QSqlQuery count = Database::Query(db, UncountedPricesSql(tables, QStringLiteral("COUNT(*)")));
        if (count.next() && count.value(0).toInt() > 0)
            return true;
    }
    return false;
}

// Such a current row gets its history row.
void CountUncountedPrices(QSqlDatabase db)
{
    for (const DueTables &tables : DueTableList()) {
        QStringList selected;
        for (const QString &field : tables.fields)
            selected << QStringLiteral("c.") + field;
        Database::Exec(db, QStringLiteral("INSERT INTO ") + tables.history + QStringLiteral(" (")
                               + tables.fields.join(QStringLiteral(", ")) + QStringLiteral(") ")
                               + UncountedPricesSql(tables, selected.join(QStringLiteral(", "))));
    }
}

int HashClearPasswords(QSqlDatabase db)
{
    const QList<QPair<QString, QString>> clear = ClearPasswords(db);
    for (const auto &[user, password] : clear)
        Database::Exec(db, QStringLiteral("UPDATE felhasznalo SET jelszo = :hash WHERE felhasznalo = :user"),
                       {{QStringLiteral("hash"), HashPassword(password)}, {QStringLiteral("user"), user}});
    return int(clear.size());
}

bool OfficialPricesMissing(QSqlDatabase db)
{
    const QStringList tables = Database::TableNames(db);
    for (const QString &table : OfficialPriceTables) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            return true;
    }
    for (const auto &[table, field] : OfficialPriceFields) {
        if (!Database::FieldNames(db, table).contains(field, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void AddOfficialPrices(QSqlDatabase db)
{
    const QStringList tables = Database::TableNames(db);
    for (const QString &table : OfficialPriceTables) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            AddTable(db, Def(table));
    }
    for (const auto &[table, field] : OfficialPriceFields) {
        const TableDef &def = Def(table);
        if (!Database::FieldNames(db, table).contains(field, Qt::CaseInsensitive))
            AddField(db, def, *def.field(field));
    }
}

// One step of the upgrade. Its test and its work run in one transaction, so a step
// is either done or not begun, whenever the job ends: a later run finds what is left
// by the test and does it.
struct UpgradeStep
{
    QString status;  // the status line while the step runs
    QString name;    // named when the step fails
    std::function<bool(QSqlDatabase)> needed;
    std::function<void(QSqlDatabase, UpgradeResult &)> work;
    // An engine error of the work leaves the step undone, named in the closing
    // message, and the job goes on; otherwise it ends the job. A busy database and an
    // error of the test always end it.
    bool passedOver = false;
    int barSteps = 1;
};

const QString TablesStatus = QStringLiteral("Táblák létrehozása");
const QString FieldsStatus = QStringLiteral("Mezők ellenőrzése, létrehozása");

// A field that older tables lack, added and given its upgrade value.
UpgradeStep FieldStep(const TableDef &def, const QString &fieldName)
{
    const FieldDef &field = *def.field(fieldName);
    return {FieldsStatus, def.name + QLatin1Char('.') + field.name + QStringLiteral(" mező"),
            [&def, &field](QSqlDatabase db) {
                return !Database::FieldNames(db, def.name).contains(field.name, Qt::CaseInsensitive);
            },
            [&def, &field](QSqlDatabase db, UpgradeResult &) { AddField(db, def, field); }, true};
}

// Every step, in the order they run. A new step of a later version is added here.
const QList<UpgradeStep> &Steps()
{
    static const QList<UpgradeStep> steps = [] {
        QList<UpgradeStep> list;
        for (const QString &table : NewTables) {
            const TableDef &def = Def(table);
            list.append({TablesStatus, def.name + QStringLiteral(" tábla"),
                         [&def](QSqlDatabase db) {
                             return !Database::TableNames(db).contains(def.name, Qt::CaseInsensitive);
                         },
                         [&def](QSqlDatabase db, UpgradeResult &) { AddTable(db, def); },
                         def.name != QLatin1String("jarmutip")});
        }
        for (const auto &[table, field] : NewFields)
            list.append(FieldStep(Def(table), field));
        for (const QString &field : TripLogFields)
            list.append(FieldStep(Def(QStringLiteral("utnyilv")), field));
        list.append({FieldsStatus, QStringLiteral("fogyaszt.liter mező átalakítása"), IntegerLitres,
                     [](QSqlDatabase db, UpgradeResult &) { ConvertLitres(db); }, false, 6});
        list.append(FieldStep(Def(Refuelling), InvoiceNumber));
        list.append({FieldsStatus, QStringLiteral("NAV üzemanyagárak és normák"), OfficialPricesMissing,
                     [](QSqlDatabase db, UpgradeResult &) { AddOfficialPrices(db); }, true});
        list.append({FieldsStatus, QStringLiteral("tételek árának költségként számolása"), HasUncountedPrices,
                     [](QSqlDatabase db, UpgradeResult &) { CountUncountedPrices(db); }, false, 0});
        list.append(
            {QStringLiteral("Jelszavak titkosítása"), QStringLiteral("jelszavak titkosítása"),
             [](QSqlDatabase db) { return !ClearPasswords(db).isEmpty(); },
             [](QSqlDatabase db, UpgradeResult &result) { result.passwordsHashed += HashClearPasswords(db); },
             false, 0});
        return list;
    }();
    return steps;
}

int BarSteps()
{
    int total = 0;
    for (const UpgradeStep &step : Steps())
        total += step.barSteps;
    return total;
}

}  // namespace

const QStringList &UpgradeCreatedTables()
{
    static const QStringList tables = NewTables + OfficialPriceTables;
    return tables;
}

bool UpgradeNeeded(QSqlDatabase db)
{
    for (const UpgradeStep &step : Steps()) {
        if (step.needed(db))
            return true;
    }
    return false;
}

UpgradeResult RunVersionUpgrade(const QString &folderText, JobProgress &progress)
{
    const QString folder = WorkingFolder(folderText);
    if (folder.isEmpty()) {
        progress.error(MissingFolderMessage());
        return UpgradeResult();
    }
    return RunVersionUpgrade(DbLocation::SQLiteFolder(folder), ArchiveFolder(folder), progress);
}

namespace {

// Runs the steps on the open database; the archive first when any is needed.
void RunSteps(QSqlDatabase db, const DbLocation &location, const QString &archiveFolder,
              JobProgress &progress, UpgradeResult &result)
{
    bool needed = true;
    try {
        needed = UpgradeNeeded(db);
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Busy || e.kind() == DbError::Kind::Damaged)
            throw;
        // A table the steps need is missing: the steps say so where they meet it.
    }
    if (needed) {
        result.archive = FreeArchiveFileName(archiveFolder, QDate::currentDate());
        progress.status(QStringLiteral("Adatbázis mentése: ") + QDir::toNativeSeparators(result.archive));
        // It holds the passwords kept in clear that the upgrade hashes: the user's alone.
        WriteDatabaseArchive(location, result.archive, nullptr, ArchiveAccess::OwnerOnly);
    }

    progress.start(BarSteps() + 1);
    int committed = 0;
    QString status;
    try {
        for (const UpgradeStep &step : Steps()) {
            if (step.status != status) {
                status = step.status;
                progress.status(status);
            }
            progress.advance(step.barSteps);
            // Asked again once the database is held: another program may have done it.
            if (!step.needed(db))
                continue;
            Transaction transaction(db, Transaction::Lock::Immediate);
            if (!step.needed(db))
                continue;
            ++result.statements;
            try {
                step.work(db, result);
                transaction.commit();
            } catch (const DbError &e) {
                if (!step.passedOver || e.kind() == DbError::Kind::Busy || e.kind() == DbError::Kind::Damaged)
                    throw;
                result.failedSteps.append(step.name + QStringLiteral(": ") + e.message());
                continue;
            }
            ++committed;
        }
    } catch (const DbError &e) {
        // Another program holds the database and nothing was changed: the archive of
        // this run is of no use.
        if (e.kind() == DbError::Kind::Busy && committed == 0 && !result.archive.isEmpty())
            QFile::remove(result.archive);
        throw;
    }
}

}  // namespace

UpgradeResult RunVersionUpgrade(const DbLocation &location, const QString &archiveFolder,
                                JobProgress &progress)
{
    UpgradeResult result;
    result.ran = true;
    std::optional<JobDatabase> job;
    try {
        job.emplace(location);
        RunSteps(job->db(), location, archiveFolder, progress, result);
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::Damaged)
            throw;
        // Not a database, or damaged: the advice of the maintenance's file check.
        throw AppError(DamageMessage(job ? DamagedTables(job->db()) : QStringList{QString()}));
    }
    return result;
}

QString UpgradeDoneMessage(const UpgradeResult &result)
{
    QString text = result.failedSteps.isEmpty()
                       ? QStringLiteral("Verzióváltás kész")
                       : QStringLiteral(
                             "A verzióváltás nem fejeződött be, ezek a lépések nem sikerültek:\r\n")
                             + result.failedSteps.join(QStringLiteral("\r\n"))
                             + QStringLiteral("\r\nA hiba elhárítása után indítsa újra a verzióváltást.");
    if (!result.archive.isEmpty()) {
        text += QStringLiteral("\r\nMentés a változtatások előtt: ") + QDir::toNativeSeparators(result.archive);
        if (result.passwordsHashed > 0)
            text += QStringLiteral(
                "\r\nA mentés a jelszavakat még titkosítatlanul tartalmazza: őrizze biztonságos "
                "helyen, vagy törölje, ha már nincs rá szükség.");
    }
    if (result.passwordsHashed > 0)
        text += QStringLiteral("\r\nTitkosított jelszavak: ") + QString::number(result.passwordsHashed);
    return text;
}
