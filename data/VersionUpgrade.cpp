#include "VersionUpgrade.h"

#include "Archive.h"
#include "Database.h"
#include "JobDatabase.h"
#include "JobProgress.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "SeedData.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace {

// The tables that older versions lack, in the order the upgrade creates them.
const QStringList NewTables = {
    QStringLiteral("huk"),    QStringLiteral("utnyilv"), QStringLiteral("jarmutip"),
    QStringLiteral("autopalya"), QStringLiteral("egyeb"), QStringLiteral("irsz"),
    QStringLiteral("ugyfel"),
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
};

const QString Refuelling = QStringLiteral("fogyaszt");
const QString Litres = QStringLiteral("liter");
const QString InvoiceNumber = QStringLiteral("szlaszam");
const QString Users = QStringLiteral("felhasznalo");
// The steps of the bar: the tables, the fields, the conversion of the litres (six)
// and the invoice number.
const int UpgradeSteps = int(NewTables.size() + NewFields.size()) + 6 + 1;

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

// Runs the statements of the steps and counts them.
class StepRunner
{
public:
    explicit StepRunner(QSqlDatabase db) : m_db(db) {}

    // A statement whose error ends the job.
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        ++m_count;
        Database::Exec(m_db, sql, params);
    }
    // A statement whose error is passed over.
    void tryExec(const QString &sql, const QVariantMap &params = {})
    {
        try {
            exec(sql, params);
        } catch (const DbError &) {
        }
    }
    // Work of several statements whose error ends the job.
    void run(const std::function<void()> &work)
    {
        ++m_count;
        work();
    }
    int count() const { return m_count; }

private:
    QSqlDatabase m_db;
    int m_count = 0;
};

// The field list of a table, read once, before its first field step. Throws
// DbError when the table is missing.
class FieldLists
{
public:
    explicit FieldLists(QSqlDatabase db) : m_db(db) {}
    const QStringList &of(const QString &table)
    {
        auto it = m_lists.find(table);
        if (it == m_lists.end())
            it = m_lists.insert(table, Database::FieldNames(m_db, table));
        return *it;
    }

private:
    QSqlDatabase m_db;
    QHash<QString, QStringList> m_lists;
};

void CreateTables(QSqlDatabase db, StepRunner &steps, JobProgress &progress)
{
    progress.status(QStringLiteral("Táblák létrehozása"));
    const DbEngine engine = SqlDialect::EngineOf(db);
    const QStringList existing = Database::TableNames(db);
    for (const QString &table : NewTables) {
        progress.advance(1);
        if (existing.contains(table, Qt::CaseInsensitive))
            continue;
        const TableDef &def = Def(table);
        // A new vehicle-type table gets the three types, numbered 1, 2 and 3. Their
        // failure ends the job; the table goes with them, so that a later run
        // creates and fills it again.
        const bool vehicleTypes = def.name == QLatin1String("jarmutip");
        std::optional<Transaction> transaction;
        if (vehicleTypes)
            transaction.emplace(db);
        steps.tryExec(CreateTableSql(def, engine));
        for (const QString &index : CreateIndexSql(def, engine))
            steps.tryExec(index);
        if (vehicleTypes) {
            steps.run([db] { InsertVehicleTypes(db); });
            transaction->commit();
        }
    }
}

void AddFields(DbEngine engine, StepRunner &steps, FieldLists &fieldLists, JobProgress &progress)
{
    progress.status(QStringLiteral("Mezők ellenőrzése, létrehozása"));
    for (const auto &[table, fieldName] : NewFields) {
        progress.advance(1);
        if (fieldLists.of(table).contains(fieldName, Qt::CaseInsensitive))
            continue;
        const TableDef &def = Def(table);
        const FieldDef &field = *def.field(fieldName);
        steps.tryExec(AddColumnSql(def, field, engine));
        // The value runs even when the field could not be added: a field of that
        // name may exist all the same.
        if (field.upgradeValue.isValid())
            steps.tryExec(QStringLiteral("UPDATE ") + QuoteIdentifier(def.name) + QStringLiteral(" SET ")
                              + QuoteIdentifier(field.name) + QStringLiteral(" = :value"),
                          {{QStringLiteral("value"), field.upgradeValue}});
    }
}

// An integer liter becomes a floating-point field with the same values (a blank
// stays blank). The six statements run in one transaction: a failure leaves the
// table as it was instead of the litres parked in a field of their own.
void ConvertLitres(QSqlDatabase db, StepRunner &steps, const QStringList &fields, JobProgress &progress)
{
    Transaction transaction(db, Transaction::Lock::Immediate);
    if (!fields.contains(Litres, Qt::CaseInsensitive) || !IsIntegerColumn(db, Refuelling, Litres)) {
        progress.advance(6);
        return;
    }
    progress.advance(1);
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
    for (int i = 0; i < statements.size(); ++i) {
        steps.exec(statements.at(i));
        if (i < statements.size() - 1)
            progress.advance(1);
    }
    transaction.commit();
}

int HashClearPasswords(QSqlDatabase db, StepRunner &steps)
{
    const QList<QPair<QString, QString>> clear = ClearPasswords(db);
    if (clear.isEmpty())
        return 0;
    Transaction transaction(db);
    for (const auto &[user, password] : clear)
        steps.exec(QStringLiteral("UPDATE felhasznalo SET jelszo = :hash WHERE felhasznalo = :user"),
                   {{QStringLiteral("hash"), HashPassword(password)}, {QStringLiteral("user"), user}});
    transaction.commit();
    return int(clear.size());
}

}  // namespace

const QStringList &UpgradeCreatedTables()
{
    return NewTables;
}

bool UpgradeNeeded(QSqlDatabase db)
{
    const QStringList existing = Database::TableNames(db);
    for (const QString &table : NewTables) {
        if (!existing.contains(table, Qt::CaseInsensitive))
            return true;
    }
    FieldLists fieldLists(db);
    for (const auto &[table, field] : NewFields) {
        if (!fieldLists.of(table).contains(field, Qt::CaseInsensitive))
            return true;
    }
    const QStringList refuellingFields = fieldLists.of(Refuelling);
    if (!refuellingFields.contains(InvoiceNumber, Qt::CaseInsensitive)
        || (refuellingFields.contains(Litres, Qt::CaseInsensitive) && IsIntegerColumn(db, Refuelling, Litres)))
        return true;
    return !ClearPasswords(db).isEmpty();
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

UpgradeResult RunVersionUpgrade(const DbLocation &location, const QString &archiveFolder, JobProgress &progress)
{
    UpgradeResult result;
    result.ran = true;
    const JobDatabase job(location);
    QSqlDatabase db = job.db();
    const DbEngine engine = location.engine;

    bool needed = true;
    try {
        needed = UpgradeNeeded(db);
    } catch (const DbError &) {
        // A table the steps need is missing: the steps say so where they meet it.
    }
    if (needed) {
        result.archive = FreeArchiveFileName(archiveFolder, QDate::currentDate());
        progress.status(QStringLiteral("Adatbázis mentése: ") + QDir::toNativeSeparators(result.archive));
        // It holds the passwords kept in clear that the upgrade hashes: the user's alone.
        WriteDatabaseArchive(location, result.archive, nullptr, ArchiveAccess::OwnerOnly);
    }

    StepRunner steps(db);
    progress.start(UpgradeSteps + 1);
    try {
        CreateTables(db, steps, progress);
        FieldLists fieldLists(db);
        AddFields(engine, steps, fieldLists, progress);

        const QStringList refuellingFields = Database::FieldNames(db, Refuelling);
        ConvertLitres(db, steps, refuellingFields, progress);
        progress.advance(1);
        if (!refuellingFields.contains(InvoiceNumber, Qt::CaseInsensitive))
            steps.tryExec(AddColumnSql(Def(Refuelling), *Def(Refuelling).field(InvoiceNumber), engine));

        progress.status(QStringLiteral("Jelszavak titkosítása"));
        result.passwordsHashed = HashClearPasswords(db, steps);
    } catch (...) {
        result.statements = steps.count();
        throw;
    }
    result.statements = steps.count();
    return result;
}

QString UpgradeDoneMessage(const UpgradeResult &result)
{
    QString text = QStringLiteral("Verzióváltás kész");
    if (!result.archive.isEmpty())
        text += QStringLiteral("\r\nMentés a változtatások előtt: ") + QDir::toNativeSeparators(result.archive);
    if (result.passwordsHashed > 0)
        text += QStringLiteral("\r\nTitkosított jelszavak: ") + QString::number(result.passwordsHashed);
    return text;
}
