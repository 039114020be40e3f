#include "TotalsLogic.h"

#include "Database.h"
#include "Globals.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

enum class Period { None, Year, AllTime };

struct TotalsStep
{
    const char *file;
    Period period;
};

// The order in which the statements run; later ones may read the rows of earlier
// ones (the section totals sum the blocks).
constexpr TotalsStep Steps[] = {
    {"ossz01.sql", Period::None},
    {"ossz02.sql", Period::Year},    {"ossz03.sql", Period::Year},
    {"ossz04.sql", Period::Year},    {"ossz05.sql", Period::Year},
    {"ossz13.sql", Period::Year},    {"ossz15.sql", Period::Year},
    {"ossz06.sql", Period::None},    {"ossz07.sql", Period::None},
    {"ossz08.sql", Period::AllTime}, {"ossz09.sql", Period::AllTime},
    {"ossz10.sql", Period::AllTime}, {"ossz11.sql", Period::AllTime},
    {"ossz14.sql", Period::AllTime}, {"ossz16.sql", Period::AllTime},
    {"ossz12.sql", Period::None},
};

// The statement of a file without its comment lines ("--" first on the line): Qt's
// placeholder scan does not know comments, and an apostrophe in one would hide the
// parameters after it.
QString ReadStatement(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("Az SQL fájl nem olvasható: ") + QDir::toNativeSeparators(path));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.trimmed().startsWith(QLatin1String("--")); });
    return lines.join(QLatin1Char('\n'));
}

bool DeclaresParameter(const QString &statement, const QString &name)
{
    return statement.contains(QRegularExpression(QLatin1Char(':') + name + QStringLiteral("\\b")));
}

// The statement of a period step, checked to declare both of its parameters.
QString PeriodStatement(const QString &folder, const TotalsStep &step)
{
    const QString name = QLatin1String(step.file);
    const QString statement = ReadStatement(QDir(folder).filePath(name));
    for (const QString &parameter : {QStringLiteral("d1"), QStringLiteral("d2")}) {
        if (!DeclaresParameter(statement, parameter))
            throw DbError(name + QStringLiteral(": hiányzó paraméter: ") + parameter);
    }
    return statement;
}

// Runs every statement file in the fixed order and appends its rows to tmpossz;
// restrict, when not empty, is a condition on the rows appended (their columns
// named tipus, jarmu, blokk, cim, ar by position, whatever the statement calls them).
// schema is the database's own (Database::OwnSchema), asked once per rebuild.
void RunStatements(QSqlDatabase db, int year, const QString &folder, const QString &restrict,
                   const QString &schema)
{
    const QVariantMap currentYear = {{QStringLiteral("d1"), QDate(year, 1, 1)},
                                     {QStringLiteral("d2"), QDate(year, 12, 31)}};
    const QVariantMap allTime = {{QStringLiteral("d1"), QDate(1977, 1, 1)},
                                 {QStringLiteral("d2"), QDate(2100, 12, 31)}};
    for (const TotalsStep &step : Steps) {
        QString statement;
        QVariantMap params;
        if (step.period == Period::None) {
            statement = ReadStatement(QDir(folder).filePath(QLatin1String(step.file)));
        } else {
            statement = PeriodStatement(folder, step);
            params = step.period == Period::Year ? currentYear : allTime;
        }
        if (!restrict.isEmpty()) {
            statement = statement.trimmed();
            while (statement.endsWith(QLatin1Char(';')))
                statement = statement.chopped(1).trimmed();
            // The amount is cast: a statement's bare NULL would leave the column
            // without a type on PostgreSQL, which reads it as text then.
            statement = QStringLiteral("WITH result (tipus, jarmu, blokk, cim, ar) AS (") + statement
                + QStringLiteral("\n) SELECT tipus, jarmu, blokk, cim, CAST(ar AS double precision) FROM result WHERE ")
                + restrict;
        }
        Database::AppendByPosition(db, statement, params, QStringLiteral("tmpossz"), schema);
    }
}

// The tables that hold a jarmu field (jarmu, the per-vehicle tables, tmpossz), as
// the database has them.
QStringList VehicleTables(QSqlDatabase db)
{
    const QStringList existing = Database::TableNames(db);
    QStringList tables;
    for (const TableDef &def : Schema()) {
        if (def.fieldPos(QStringLiteral("jarmu")) >= 0 && existing.contains(def.name, Qt::CaseInsensitive))
            tables.append(def.name);
    }
    return tables;
}

}  // namespace

QString TotalsSqlFolder()
{
    return G().ProgramFolder + QStringLiteral("/SQL");
}

void RebuildTotals(QSqlDatabase db, int year, const QString &folder)
{
    Transaction transaction(db);
    Database::Exec(db, QStringLiteral("DELETE FROM tmpossz;"));
    RunStatements(db, year, folder, QString(), Database::OwnSchema(db));
    transaction.commit();
}

void RebuildVehicleTotals(QSqlDatabase db, int vehicle, int year, const QString &folder)
{
    const QString vehicleCondition = QStringLiteral("jarmu = ") + QString::number(vehicle);
    const QStringList tables = VehicleTables(db);

    // A temporary view of the same name hides each table behind its vehicle's rows for
    // this connection. The views are part of the transaction: dropped before the
    // commit, and gone with the rollback when a statement fails.
    const QString tempSchema = SqlDialect::TempSchema(SqlDialect::EngineOf(db)) + QLatin1Char('.');
    Transaction transaction(db);
    const QString schema = Database::OwnSchema(db);
    QStringList views;
    QStringList drops;
    for (const QString &table : tables) {
        views.append(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2 WHERE %3")
                         .arg(QuoteIdentifier(table), Database::OwnTable(schema, table), vehicleCondition));
        drops.append(QStringLiteral("DROP VIEW ") + tempSchema + QuoteIdentifier(table));
    }
    views.append(QStringLiteral("DELETE FROM ") + Database::OwnTable(schema, QStringLiteral("tmpossz"))
                 + QStringLiteral(" WHERE ") + vehicleCondition);
    Database::ExecAll(db, views);
    // A statement that names a main table directly still adds no other vehicle's row.
    RunStatements(db, year, folder, vehicleCondition, schema);
    Database::ExecAll(db, drops);
    transaction.commit();
}

QList<PeriodCost> ReadPeriodCosts(QSqlDatabase db, const QDate &from, const QDate &to, const QString &folder)
{
    const QVariantMap params = {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}};
    QList<PeriodCost> costs;
    for (const TotalsStep &step : Steps) {
        if (step.period != Period::Year)
            continue;
        // Columns by position (tipus, jarmu, blokk, cim, ar), as the rebuild stores them.
        QSqlQuery query = Database::Query(db, PeriodStatement(folder, step), params,
                                          Database::QueryRows::Forward);
        while (query.next()) {
            costs.append({query.value(1).toInt(), query.value(2).toInt(), query.value(3).toString(),
                          query.value(4).toDouble()});
        }
    }
    return costs;
}
