#include "TripLog.h"

#include "Database.h"
#include "DbTable.h"
#include "Schema.h"
#include "Transaction.h"

#include <QAbstractItemModel>
#include <QSqlQuery>
#include <QSqlRecord>

const QStringList &TripPickFields()
{
    static const QStringList fields{QStringLiteral("kihez"), QStringLiteral("honnan_varos"),
                                    QStringLiteral("honnan_cim"), QStringLiteral("hova_varos"),
                                    QStringLiteral("hova_cim")};
    return fields;
}

QStringList TripPickList(QSqlDatabase db, const QString &field)
{
    if (!TripPickFields().contains(field))
        throw DbError(QStringLiteral("Ismeretlen mező: utnyilv.") + field);
    // field is one of the fixed names above.
    // The distinct values are made first: ordered in the Hungarian collation, which
    // ignores case, and told apart as stored; a blank value comes first on either engine.
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT v FROM (SELECT DISTINCT %1 AS v FROM utnyilv) AS d "
                                                         "ORDER BY v COLLATE %2 NULLS FIRST;")
                                              .arg(field, QLatin1String(HuCollation)));
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

QString CaseCorrected(const QString &text, const QStringList &items)
{
    for (const QString &item : items) {
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return item;
    }
    return text;
}

QVariantMap NewTripValues(int vehicle, const QDate &today)
{
    return {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), today}, {QStringLiteral("km"), 0}};
}

QVariantMap ReturnTripValues(const DbTable *trips, int row)
{
    QVariantMap values;
    for (const char *same : {"jarmu", "datum", "kihez", "km", "dolgozo"})
        values.insert(QLatin1String(same), trips->value(row, QLatin1String(same)));
    values.insert(QStringLiteral("honnan_varos"), trips->value(row, QStringLiteral("hova_varos")));
    values.insert(QStringLiteral("honnan_cim"), trips->value(row, QStringLiteral("hova_cim")));
    values.insert(QStringLiteral("hova_varos"), trips->value(row, QStringLiteral("honnan_varos")));
    values.insert(QStringLiteral("hova_cim"), trips->value(row, QStringLiteral("honnan_cim")));
    return values;
}

void SaveTrip(DbTable *trips, int &row, bool withReturn)
{
    const DbTable::PendingRow pending = trips->pendingRow(row);
    try {
        Transaction transaction(trips->database(), Transaction::Lock::Immediate);
        if (withReturn)
            trips->insertNew(ReturnTripValues(trips, row));
        trips->post();
        transaction.commit();
    } catch (...) {
        // The transaction is rolled back; the table may show rows that were written
        // before the failure, so it is read again and the row put back as it was.
        row = trips->restorePending(pending);
        throw;
    }
}

void SetTripRoute(DbTable *trips, int row, const TripRoute &route)
{
    trips->setValue(row, QStringLiteral("kihez"), route.kihez);
    trips->setValue(row, QStringLiteral("honnan_varos"), route.honnanVaros);
    trips->setValue(row, QStringLiteral("honnan_cim"), route.honnanCim);
    trips->setValue(row, QStringLiteral("hova_varos"), route.hovaVaros);
    trips->setValue(row, QStringLiteral("hova_cim"), route.hovaCim);
    trips->setValue(row, QStringLiteral("km"), route.km);
}

QString RouteListSql()
{
    return QStringLiteral("SELECT * FROM (SELECT DISTINCT kihez, honnan_varos, honnan_cim, hova_varos, hova_cim, km "
                          "FROM utnyilv) AS d ORDER BY kihez COLLATE %1;")
        .arg(QLatin1String(HuCollation));
}

TripRoute RouteFromRecord(const QSqlRecord &record)
{
    TripRoute route;
    route.kihez = record.value(0).toString();
    route.honnanVaros = record.value(1).toString();
    route.honnanCim = record.value(2).toString();
    route.hovaVaros = record.value(3).toString();
    route.hovaCim = record.value(4).toString();
    route.km = record.value(5).toInt();
    return route;
}

int FindRouteRow(const QAbstractItemModel *model, int column, const QString &text)
{
    auto *source = const_cast<QAbstractItemModel *>(model);
    while (source->canFetchMore(QModelIndex()))
        source->fetchMore(QModelIndex());
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

