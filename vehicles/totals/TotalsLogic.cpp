#include "totals/TotalsLogic.h"

#include "core/Database.h"
#include "Globals.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>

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

// The statement as a WITH clause naming its rows "result" and their columns by
// position (tipus, jarmu, blokk, cim, ar), whatever the statement calls them.
QString StatementAsResult(QString statement)
{
    statement = statement.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    return QStringLiteral("WITH result (tipus, jarmu, blokk, cim, ar) AS (") + statement + QStringLiteral("\n)");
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
            // The amount is cast: a statement's bare NULL would leave the column
            // without a type on PostgreSQL, which reads it as text then.
            statement = StatementAsResult(statement)
                + QStringLiteral(" SELECT tipus, jarmu, blokk, cim, CAST(ar AS double precision) FROM result WHERE ")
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

// A table hidden for this connection behind a temporary view of the same name.
struct HidingView
{
    QString table;
    QString select;  // names the table itself by Database::OwnTable
};

// The views belong to the caller's transaction: dropped before its commit, and gone
// with its rollback when a statement fails.
// Each list goes to a server in one round trip (Database::ExecAll).
void CreateHidingViews(QSqlDatabase db, const QList<HidingView> &views)
{
    QStringList statements;
    for (const HidingView &view : views)
        statements.append(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(QuoteIdentifier(view.table), view.select));
    Database::ExecAll(db, statements);
}

void DropHidingViews(QSqlDatabase db, const QList<HidingView> &views)
{
    const QString tempSchema = SqlDialect::TempSchema(SqlDialect::EngineOf(db)) + QLatin1Char('.');
    QStringList statements;
    for (const HidingView &view : views)
        statements.append(QStringLiteral("DROP VIEW ") + tempSchema + QuoteIdentifier(view.table));
    Database::ExecAll(db, statements);
}

// Each row of a current-year statement run for from..to, with its jarmu as read;
// columns by position (tipus, jarmu, blokk, cim, ar), as the rebuild stores them.
void ForEachPeriodRow(QSqlDatabase db, const QString &statement, const QDate &from, const QDate &to,
                      const std::function<void(qint64 key, PeriodCost &&cost)> &take)
{
    QSqlQuery query = Database::Query(db, statement,
                                      {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}},
                                      Database::QueryRows::Forward);
    while (query.next()) {
        const qint64 key = query.value(1).toLongLong();
        take(key, {int(key), query.value(2).toInt(), query.value(3).toString(), query.value(4).toDouble()});
    }
}

void AppendPeriodRows(QList<PeriodCost> &costs, QSqlDatabase db, const QString &statement, const QDate &from,
                      const QDate &to)
{
    ForEachPeriodRow(db, statement, from, to, [&costs](qint64, PeriodCost &&cost) { costs.append(cost); });
}

// How a statement's time can be split into periods in one run: it names one table
// with a jarmu field besides jarmu, and limits the period once, by a field of that
// table ("datum BETWEEN :d1 AND :d2").
struct PeriodSplit
{
    QString table;
    QString column;
};

std::optional<PeriodSplit> PeriodSplitOf(QSqlDatabase db, const QString &statement,
                                         const QStringList &costTables)
{
    static const QRegularExpression period(
        QStringLiteral("(?:\\b\\w+\\.)?\\b(\\w+)\\s+BETWEEN\\s+:d1\\s+AND\\s+:d2\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator matches = period.globalMatch(statement);
    if (!matches.hasNext())
        return std::nullopt;
    const QString column = matches.next().captured(1);
    if (matches.hasNext() || statement.count(QStringLiteral(":d1")) != 1
        || statement.count(QStringLiteral(":d2")) != 1)
        return std::nullopt;
    QStringList named;
    for (const QString &table : costTables) {
        const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(table)
                                          + QStringLiteral("\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        if (statement.contains(word))
            named.append(table);
    }
    if (named.size() != 1 || !Database::FieldNames(db, named.first()).contains(column, Qt::CaseInsensitive))
        return std::nullopt;
    return PeriodSplit{named.first(), column};
}

// The fields of table as a select list of alias t, its jarmu given by key.
QString FieldsWithKey(QSqlDatabase db, const QString &table, const QString &key)
{
    QStringList fields;
    for (const QString &field : Database::FieldNames(db, table)) {
        fields << (field.compare(QLatin1String("jarmu"), Qt::CaseInsensitive) == 0
                       ? key + QStringLiteral(" AS jarmu")
                       : QStringLiteral("t.") + QuoteIdentifier(field));
    }
    return fields.join(QStringLiteral(", "));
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
    Transaction transaction(db);
    const QString schema = Database::OwnSchema(db);
    QList<HidingView> views;
    for (const QString &table : tables) {
        views.append({table, QStringLiteral("SELECT * FROM %1 WHERE %2")
                                 .arg(Database::OwnTable(schema, table), vehicleCondition)});
    }
    CreateHidingViews(db, views);
    Database::Exec(db, QStringLiteral("DELETE FROM ") + Database::OwnTable(schema, QStringLiteral("tmpossz"))
                           + QStringLiteral(" WHERE ") + vehicleCondition);
    // A statement that names a main table directly still adds no other vehicle's row.
    RunStatements(db, year, folder, vehicleCondition, schema);
    DropHidingViews(db, views);
    transaction.commit();
}

QList<PeriodCost> ReadPeriodCosts(QSqlDatabase db, const QDate &from, const QDate &to, const QString &folder)
{
    QList<PeriodCost> costs;
    for (const TotalsStep &step : Steps) {
        if (step.period == Period::Year)
            AppendPeriodRows(costs, db, PeriodStatement(folder, step), from, to);
    }
    return costs;
}

QList<QList<PeriodCost>> ReadCostsOfPeriods(QSqlDatabase db, const QList<QDate> &starts, const QDate &last,
                                            const QString &folder, CostRows rows)
{
    const int periods = int(starts.size());
    QList<QList<PeriodCost>> costs(periods);
    if (periods == 0)
        return costs;
    const auto periodEnd = [&](int period) {
        return period + 1 < periods ? starts[period + 1].addDays(-1) : last;
    };
    QStringList costTables = VehicleTables(db);
    costTables.removeAll(QStringLiteral("jarmu"));
    costTables.removeAll(QStringLiteral("tmpossz"));
    const QString schema = Database::OwnSchema(db);
    for (const TotalsStep &step : Steps) {
        if (step.period != Period::Year)
            continue;
        const QString own = PeriodStatement(folder, step);
        const std::optional<PeriodSplit> split = PeriodSplitOf(db, own, costTables);
        // The fleet's sums are added by the database: one row per period and block
        // comes back instead of one per vehicle. The key of the row is its period.
        const auto statementOf = [&](const QString &periodOfKey) {
            if (rows == CostRows::PerVehicle)
                return own;
            return StatementAsResult(own)
                + QStringLiteral(" SELECT MIN(tipus), %1, blokk, MIN(cim), SUM(CAST(ar AS double precision))"
                                 " FROM result GROUP BY 2, 3")
                      .arg(periodOfKey);
        };
        if (!split) {
            const QString statement = statementOf(QStringLiteral("0"));
            for (int period = 0; period < periods; ++period)
                AppendPeriodRows(costs[period], db, statement, starts[period], periodEnd(period));
            continue;
        }
        const QString statement = statementOf(QStringLiteral("(jarmu % %1 + %1) % %1").arg(periods));
        // The vehicle key k of period p is shown to the statement as k * periods + p:
        // jarmu holds every vehicle once for each period, the cost table its rows of
        // the whole time, each under the key of its own period, read vehicle by vehicle
        // through the table's index on (jarmu, date) where it has one. Rolled back with
        // the views if anything fails.
        const QString column = QStringLiteral("t.") + QuoteIdentifier(split->column);
        QStringList boundaries;
        for (int period = 1; period < periods; ++period) {
            boundaries << QStringLiteral("WHEN %1 < '%2' THEN %3")
                              .arg(column, starts[period].toString(Qt::ISODate))
                              .arg(period - 1);
        }
        const QString periodOfRow = boundaries.isEmpty()
                                        ? QStringLiteral("0")
                                        : QStringLiteral("CASE ") + boundaries.join(QLatin1Char(' '))
                                              + QStringLiteral(" ELSE %1 END").arg(periods - 1);
        QStringList periodNumbers;
        for (int period = 0; period < periods; ++period)
            periodNumbers << QStringLiteral("SELECT %1 AS idoszak").arg(period);
        const QString key = QStringLiteral("CAST(t.jarmu AS bigint) * %1 + ").arg(periods);
        const QString vehicles = Database::OwnTable(schema, QStringLiteral("jarmu"));
        Transaction transaction(db);
        const QList<HidingView> views = {
            {QStringLiteral("jarmu"),
             QStringLiteral("SELECT %1 FROM %2 t CROSS JOIN (%3) p")
                 .arg(FieldsWithKey(db, QStringLiteral("jarmu"), key + QStringLiteral("p.idoszak")), vehicles,
                      periodNumbers.join(QStringLiteral(" UNION ALL ")))},
            {split->table,
             QStringLiteral(
                 "SELECT %1 FROM %2 v CROSS JOIN %3 t WHERE t.jarmu = v.jarmu AND %4 BETWEEN '%5' AND '%6'")
                 .arg(FieldsWithKey(db, split->table, key + periodOfRow), vehicles,
                      Database::OwnTable(schema, split->table), column, starts.first().toString(Qt::ISODate),
                      last.toString(Qt::ISODate))}};
        CreateHidingViews(db, views);
        ForEachPeriodRow(db, statement, starts.first(), last, [&](qint64 key, PeriodCost &&cost) {
            qint64 vehicle = key / periods;
            qint64 period = key % periods;
            if (period < 0) {
                period += periods;
                --vehicle;
            }
            cost.vehicle = int(vehicle);
            costs[int(period)].append(cost);
        });
        DropHidingViews(db, views);
        transaction.commit();
    }
    return costs;
}

QList<QList<PeriodCost>> ReadMonthlyCosts(QSqlDatabase db, const QDate &firstMonth, int months,
                                          const QString &folder, CostRows rows)
{
    const QDate first(firstMonth.year(), firstMonth.month(), 1);
    QList<QDate> starts;
    for (int month = 0; month < months; ++month)
        starts.append(first.addMonths(month));
    return ReadCostsOfPeriods(db, starts, first.addMonths(std::max(0, months)).addDays(-1), folder, rows);
}
