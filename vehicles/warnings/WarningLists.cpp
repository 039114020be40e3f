/*
 * Supplies the two warning lists with their queries, columns, captions and column widths. Each
 * reader runs its query, takes the field names once, and builds for a record a DueRow of names and
 * values in the same order, with the vehicle key and a state. That state comes from RowDueFacts()
 * and DueStateOf(), so the same rule judges both lists against the DueWindow given. The mandatory
 * list keeps the order of its statement, which the caller may have changed; the service list is
 * filtered and reordered by state after reading.
 */
#include "warnings/WarningLists.h"

#include "core/Database.h"
#include "Dates.h"
#include "GridUtils.h"
#include "NumberFormat.h"
#include "core/Schema.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

CardColumn Col(const char *field, const char *title, int share, const char *mask = "")
{
    // Titles hold accented letters and are decoded as UTF-8, field names and masks as Latin-1. An
    // empty mask marks a text column, which MandatoryWarningSortLine() relies on.
    return CardColumn{QString::fromLatin1(field), QString::fromUtf8(title), share, QString::fromLatin1(mask), {}};
}

// The field names of a query's result, read once for all its rows.
QStringList FieldNames(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

// The query has to stand on a record. Values are taken by position, in the order of FieldNames(),
// which is what lets DueRow::field() use one index for both lists.
QVariantList ValuesOf(const QSqlQuery &query, int count)
{
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(query.value(i));
    return values;
}

}  // namespace

QVariant DueRow::field(const QString &name) const
{
    // The name has to match exactly, case included; an unknown name, or one without a value behind
    // it, gives a null value.
    const qsizetype i = names.indexOf(name);
    return i >= 0 ? values.value(i) : QVariant();
}

QStringList MandatoryWarningSql()
{
    // The statement is kept as lines so that the ORDER BY at its end can be replaced when the user
    // sorts by another column. Although the joins are outer ones, a vehicle without a mandatory
    // item drops out: its dat_lejar is null, and a comparison with null does not hold in the
    // WHERE.
    return {QStringLiteral("SELECT"),
            QStringLiteral("jarmu.jarmu,"),
            QStringLiteral("jarmu.rendszam,"),
            QStringLiteral("marka.marka_nev,"),
            QStringLiteral("jarmu_kotelezo.datum,"),
            QStringLiteral("jarmu_kotelezo.dat_lejar,"),
            QStringLiteral("kotelezo.kotelezo_nev"),
            QStringLiteral("FROM jarmu"),
            QStringLiteral("LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"),
            QStringLiteral("LEFT OUTER JOIN jarmu_kotelezo ON (jarmu.jarmu = jarmu_kotelezo.jarmu)"),
            QStringLiteral("LEFT OUTER JOIN kotelezo ON (jarmu_kotelezo.kotelezo = kotelezo.kotelezo)"),
            QStringLiteral("WHERE jarmu_kotelezo.dat_lejar <= :pdat"),
            QStringLiteral("ORDER BY jarmu_kotelezo.dat_lejar, jarmu.rendszam;")};
}

const QList<CardColumn> &MandatoryWarningColumns()
{
    // The position in this list is also the column number that a title click passes to
    // MandatoryWarningSortLine(). The shares add up to 100.
    static const QList<CardColumn> columns{Col("dat_lejar", "Lejárat", 15, DateMask),
                                           Col("rendszam", "Rendszám", 15),
                                           Col("marka_nev", "Márka", 25),
                                           Col("datum", "Dátum", 15, DateMask),
                                           Col("kotelezo_nev", "Kötelező tétel", 30)};
    return columns;
}

QString MandatoryWarningSortLine(int column)
{
    const CardColumn &def = MandatoryWarningColumns().at(column);
    // Text columns need the Hungarian collation to sort accented letters properly, while the
    // masked ones here are dates and sort by value. Column 1 gives "rendszam COLLATE" and the
    // collation's name, column 0 plain "dat_lejar". The column has to be a valid index.
    if (def.mask.isEmpty())
        return def.field + QStringLiteral(" COLLATE ") + QLatin1String(HuCollation);
    return def.field;
}

// The statement has to keep the :pdat parameter and the jarmu field, which supplies the vehicle
// key. Every record found becomes a row, whatever its state.
QList<DueRow> ReadMandatoryWarnings(QSqlDatabase db, const QStringList &sql, const QDate &warningDate,
                                    const DueWindow &window)
{
    QSqlQuery query = Database::Query(db, sql.join(QLatin1Char('\n')), {{QStringLiteral("pdat"), warningDate}});
    QList<DueRow> rows;
    const QStringList names = FieldNames(query);
    while (query.next()) {
        DueRow row;
        row.names = names;
        row.values = ValuesOf(query, names.size());
        row.vehicle = row.field(QStringLiteral("jarmu"));
        const auto field = [&row](const QString &name) { return row.field(name); };
        // Mandatory items are judged without an odometer reading, hence the empty last argument.
        row.state = DueStateOf(RowDueFacts(DueRowKind::Mandatory, field, {}), window);
        rows.append(row);
    }
    return rows;
}

const QList<CardColumn> &ServiceWarningColumns()
{
    // The shares add up to 100 here too. Fields the query reads beyond these columns, such as km
    // and datum, still travel in the rows and reach the export.
    static const QList<CardColumn> columns{Col("dat_lejar", "Lejárat", 15, DateMask),
                                           Col("rendszam", "Rendszám", 15),
                                           Col("marka_nev", "Márka", 20),
                                           Col("muvelet_nev", "Művelet", 24),
                                           Col("kmora", "Km.óra most", 13, IntegerMask),
                                           Col("km_lejar", "Km.lejárat", 13, IntegerMask)};
    return columns;
}

// Returns the service operations that the state rule finds due. A missing odometer reading counts
// as 0 in the query. With kmora 119800, km_lejar 120500 and a distance of 1000, the difference of
// 700 lets the operation through to the rule even if its date is far off or blank.
QList<DueRow> ReadServiceWarnings(QSqlDatabase db, const DueWindow &window)
{
    // Which operations are due is the state rule's to say. The query leaves out only
    // those that cannot be: due after the window's last day (or without a due date)
    // and with their due reading more than the distance ahead of the odometer (or
    // without one); the rule judges the rest.
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT jarmu.jarmu, jarmu.rendszam, jarmu.kmora, marka.marka_nev,"
                       " jarmu_muvelet.datum, jarmu_muvelet.dat_lejar, jarmu_muvelet.km,"
                       " jarmu_muvelet.km_lejar, muvelet.muvelet_nev"
                       " FROM jarmu_muvelet"
                       " INNER JOIN jarmu ON (jarmu_muvelet.jarmu = jarmu.jarmu)"
                       " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
                       " LEFT OUTER JOIN muvelet ON (jarmu_muvelet.muvelet = muvelet.muvelet)"
                       " WHERE jarmu_muvelet.dat_lejar <= :until"
                       " OR jarmu_muvelet.km_lejar - COALESCE(jarmu.kmora, 0) <= :distance"
                       " ORDER BY jarmu_muvelet.dat_lejar, jarmu.rendszam COLLATE %1;")
            .arg(QLatin1String(HuCollation)),
        {{QStringLiteral("until"), window.until}, {QStringLiteral("distance"), window.kmDistance}});
    QList<DueRow> rows;
    const QStringList names = FieldNames(query);
    // Most operations are not due: each row is judged from the result before its
    // values are gathered.
    const auto field = [&query, &names](const QString &name) { return query.value(names.indexOf(name)); };
    while (query.next()) {
        const DueState state = DueStateOf(
            RowDueFacts(DueRowKind::Service, field, field(QStringLiteral("kmora"))), window);
        // The query is the wider net, so records the rule finds not due are dropped here.
        if (state == DueState::Fine)
            continue;
        DueRow row;
        row.names = names;
        row.values = ValuesOf(query, names.size());
        row.vehicle = row.field(QStringLiteral("jarmu"));
        row.state = state;
        rows.append(row);
    }
    // Rows with the higher state value come first. The sort has to be stable, because within a
    // state the query's order by due date and plate is to remain.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DueRow &a, const DueRow &b) { return a.state > b.state; });
    return rows;
}

QString MandatoryWarningCaption(const QDate &warningDate)
{
    return FormatDate(warningDate) + QStringLiteral("-ig lejáró tételek");
}

QString ServiceWarningCaption(const QDate &warningDate, int kmDistance)
{
    // The distance is passed in rather than read here, so that the caption names the one the list
    // was read with.
    return FormatDate(warningDate) + QStringLiteral("-ig vagy ") + FormatMasked(kmDistance, QLatin1String(IntegerMask))
        + QStringLiteral(" km-en belül esedékes szerviz műveletek");
}

QList<int> WarningColumnWidths(const QList<CardColumn> &columns, int gridWidth)
{
    QList<double> shares;
    for (const CardColumn &column : columns)
        shares.append(column.share);
    // 40 is held back from the grid's width before the shares are applied: a grid 640 wide has 600
    // to divide among its columns.
    return ColumnWidths(gridWidth - 40, shares, Rounding::Nearest, 100);
}
