/*
 * Holds the rules of the trip log that need no dialog: pick lists, the arithmetic between km and
 * odometer readings, comparison with the vehicle's other trips and refuellings, and saving with an
 * optional return trip. A reading that is not given is a null QVariant, while a km not given is 0.
 * The editor first fills gaps with CompletedReadings(), then lets CheckReadings() refuse a
 * mismatch; ReadingContradictions() only returns texts to show. RouteListSql() and
 * RouteFromRecord() depend on one shared column order.
 */
#include "triplog/TripLog.h"

#include "core/Database.h"
#include "core/DbTable.h"
#include "NumberFormat.h"
#include "core/Schema.h"
#include "core/Transaction.h"

#include <QAbstractItemModel>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

const QStringList &TripPickFields()
{
    // The order matters: the trip editor pairs these names by position with its labels and control
    // names. The list also decides which columns TripPickList() accepts.
    static const QStringList fields{QStringLiteral("kihez"), QStringLiteral("honnan_varos"),
                                    QStringLiteral("honnan_cim"), QStringLiteral("hova_varos"),
                                    QStringLiteral("hova_cim")};
    return fields;
}

QStringList TripPickList(QSqlDatabase db, const QString &field)
{
    // A column name cannot be bound as a parameter and has to go into the SQL text itself, so a
    // name outside the list is refused before the query is built.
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

// Returns the first item that equals the text apart from case. A text without such an item comes
// back unchanged, so new places can be entered.
QString CaseCorrected(const QString &text, const QStringList &items)
{
    for (const QString &item : items) {
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return item;
    }
    return text;
}

// The 0 km counts as not given, so CompletedReadings() can still work it out from the two
// readings.
QVariantMap NewTripValues(int vehicle, const QDate &today)
{
    return {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), today}, {QStringLiteral("km"), 0}};
}

// Builds the way back from the row as it stands, including values not yet posted. The two ends
// swap places, and the rest, km included, is taken over.
QVariantMap ReturnTripValues(const DbTable *trips, int row)
{
    QVariantMap values;
    for (const char *same : {"jarmu", "datum", "kihez", "cel", "maganut", "km", "dolgozo"})
        values.insert(QLatin1String(same), trips->value(row, QLatin1String(same)));
    const QVariant arrival = trips->value(row, QStringLiteral("kmora_erkez"));
    // The way back starts at the reading where the way out ended: an arrival at 12 050 after 50 km
    // gives a return from 12 050 to 12 100. Without an arrival both readings are left out and stay
    // unset.
    if (!arrival.isNull()) {
        values.insert(QStringLiteral("kmora_indul"), arrival);
        values.insert(QStringLiteral("kmora_erkez"),
                      arrival.toLongLong() + trips->value(row, QStringLiteral("km")).toLongLong());
    }
    values.insert(QStringLiteral("honnan_varos"), trips->value(row, QStringLiteral("hova_varos")));
    values.insert(QStringLiteral("honnan_cim"), trips->value(row, QStringLiteral("hova_cim")));
    values.insert(QStringLiteral("hova_varos"), trips->value(row, QStringLiteral("honnan_varos")));
    values.insert(QStringLiteral("hova_cim"), trips->value(row, QStringLiteral("honnan_cim")));
    return values;
}

namespace {

QString Reading(const QVariant &value)
{
    return FormatMasked(value, QLatin1String(IntegerMask));
}

QString DayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

// Where the vehicle's other trips stand beside the trip: before it, after it, or on
// its day. A new trip comes after every trip of its day; a stored one (trip is its
// key) stands in the order of entry and leaves itself out.
enum class Beside { Before, After, SameDay };

// Gives the WHERE condition for one of these positions. For stored trip 7 on a day that also has
// trips 5 and 9, Before takes in 5, After takes in 9 and SameDay takes in both. For a new trip,
// Before covers the whole day and After begins with the next one. Only the conditions for a stored
// trip contain :trip, so the caller must bind it in just that case.
QString TripsBeside(const QVariant &trip, Beside where)
{
    const bool isNew = trip.isNull();
    switch (where) {
    case Beside::Before:
        return isNew ? QStringLiteral("datum <= :datum")
                     : QStringLiteral("(datum < :datum OR (datum = :datum AND utnyilv < :trip))");
    case Beside::After:
        return isNew ? QStringLiteral("datum > :datum")
                     : QStringLiteral("(datum > :datum OR (datum = :datum AND utnyilv > :trip))");
    case Beside::SameDay:
        break;
    }
    return isNew ? QStringLiteral("datum = :datum") : QStringLiteral("datum = :datum AND utnyilv <> :trip");
}

// The reading of the nearest trip of the vehicle before the trip (its arrival) or
// after it (its departure) that has one; an invalid reading when none has.
struct NeighbourReading
{
    QDate date;
    QVariant reading;
};

NeighbourReading Neighbour(QSqlDatabase db, const QVariantMap &params, const QVariant &trip, Beside where)
{
    const bool before = where == Beside::Before;
    const QString field = before ? QStringLiteral("kmora_erkez") : QStringLiteral("kmora_indul");
    // Only the first row of the result is read, so the nearest trip has to sort first: the latest
    // day and highest utnyilv when looking back, the earliest and lowest when looking ahead.
    const QString order = before ? QStringLiteral(" ORDER BY datum DESC, utnyilv DESC")
                                 : QStringLiteral(" ORDER BY datum, utnyilv");
    // field, order and the conditions are fixed texts of this file.
    QSqlQuery query = Database::Query(db,
                                      QStringLiteral("SELECT datum, %1 FROM utnyilv WHERE jarmu = :jarmu AND %1 "
                                                     "IS NOT NULL AND ")
                                              .arg(field)
                                          + TripsBeside(trip, where) + order,
                                      params);
    // The default result holds an invalid QVariant, which the callers test with isValid() before
    // they compare.
    if (!query.next())
        return {};
    return {query.value(0).toDate(), query.value(1)};
}

}  // namespace

// Looks up the last known arrival up to and including the date. With arrivals of 12 000 on the 3rd
// and 12 050 on the 5th, a trip on the 4th is offered 12 000 and one on the 5th 12 050. Trips
// without an arrival are passed over, and a null value is returned when none is left.
QVariant ProposedDeparture(QSqlDatabase db, int vehicle, const QDate &date)
{
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT kmora_erkez FROM utnyilv WHERE jarmu = :jarmu AND "
                       "datum <= :datum AND kmora_erkez IS NOT NULL "
                       "ORDER BY datum DESC, utnyilv DESC"),
        {{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), date}});
    return query.next() ? QVariant(query.value(0).toLongLong()) : QVariant();
}

TripReadings CompletedReadings(const TripReadings &readings)
{
    // Exactly one of the three values must be missing for anything to be filled in. A departure of
    // 12 000 with 50 km gives an arrival of 12 050, and 12 000 with 12 050 gives 50 km. When all
    // three are given they stay as they are, even if they disagree; CheckReadings() deals with
    // that.
    TripReadings done = readings;
    const bool departure = !readings.departure.isNull();
    const bool arrival = !readings.arrival.isNull();
    if (departure && arrival && readings.km == 0)
        done.km = int(readings.arrival.toLongLong() - readings.departure.toLongLong());
    else if (departure && !arrival && readings.km != 0)
        done.arrival = readings.departure.toLongLong() + readings.km;
    else if (!departure && arrival && readings.km != 0)
        done.departure = readings.arrival.toLongLong() - readings.km;
    return done;
}

ReadingMismatch CheckReadings(const TripReadings &readings)
{
    // A single reading cannot disagree with km, so a trip with one or no reading passes.
    if (readings.departure.isNull() || readings.arrival.isNull())
        return {};
    const qint64 departure = readings.departure.toLongLong();
    const qint64 arrival = readings.arrival.toLongLong();
    // This has to be tested before the difference: for 12 000 and 11 950 CompletedReadings() fills
    // in -50 km, which equals the difference and would pass the second test.
    if (arrival < departure)
        return {QStringLiteral("A Km.óra érkezés (%1) kisebb, mint a Km.óra indulás (%2): javítsa a Km.óra "
                               "érkezés mezőt.")
                    .arg(Reading(arrival), Reading(departure)),
                QStringLiteral("kmora_erkez")};
    // With 12 000, 12 050 and 40 km the message offers both ways out: km 50 or an arrival of 12
    // 040.
    if (arrival - departure != readings.km)
        return {
            QStringLiteral("A Km (%1) nem egyezik a km.óra állások különbségével (%2): javítsa a Km mezőt "
                           "%2-re, vagy a Km.óra érkezés mezőt %3-re.")
                .arg(Reading(readings.km), Reading(arrival - departure), Reading(departure + readings.km)),
            QStringLiteral("km")};
    return {};
}

QStringList ReadingContradictions(QSqlDatabase db, int vehicle, const QDate &date, const QVariant &trip,
                                  const TripReadings &readings)
{
    QStringList found;
    QVariantMap params{{QStringLiteral("jarmu"), vehicle}, {QStringLiteral("datum"), date}};
    // Bound for a stored trip only, because the conditions for a new trip have no :trip
    // placeholder.
    if (!trip.isNull())
        params.insert(QStringLiteral("trip"), trip);
    if (!readings.departure.isNull()) {
        const NeighbourReading previous = Neighbour(db, params, trip, Beside::Before);
        // Equal readings are in order, since one trip may start where the last one ended. A
        // previous arrival of 12 050 against a departure of 12 000 is reported.
        if (previous.reading.isValid() && previous.reading.toLongLong() > readings.departure.toLongLong())
            found << QStringLiteral(
                         "Az előző út (%1) érkezési km.óra állása (%2) nagyobb, mint ennek az útnak az "
                         "indulási állása (%3).")
                         .arg(DayText(previous.date), Reading(previous.reading), Reading(readings.departure));
    }
    if (!readings.arrival.isNull()) {
        const NeighbourReading next = Neighbour(db, params, trip, Beside::After);
        // The mirror image of the test above: the next departure must not lie below this trip's
        // arrival.
        if (next.reading.isValid() && next.reading.toLongLong() < readings.arrival.toLongLong())
            found << QStringLiteral(
                         "A következő út (%1) indulási km.óra állása (%2) kisebb, mint ennek az útnak az "
                         "érkezési állása (%3).")
                         .arg(DayText(next.date), Reading(next.reading), Reading(readings.arrival));
    }
    // The readings the vehicle's trips of the day span, this trip's included.
    QSqlQuery day = Database::Query(
        db,
        QStringLiteral(
            "SELECT MIN(COALESCE(kmora_indul, kmora_erkez)), MAX(COALESCE(kmora_erkez, kmora_indul)) "
            "FROM utnyilv WHERE jarmu = :jarmu AND ")
            + TripsBeside(trip, Beside::SameDay),
        params);
    // An aggregate without GROUP BY returns exactly one row, so there is a row to read even when
    // the day has no other trips; both values are then null. Through COALESCE a trip with a single
    // reading counts with that one at both ends.
    day.next();
    QList<qint64> readingsOfDay;
    // This trip's readings come from the dialog and not from the table, whose stored values may be
    // older. That is why SameDay leaves a stored trip out.
    for (const QVariant &value : {day.value(0), day.value(1), readings.departure, readings.arrival}) {
        if (!value.isNull())
            readingsOfDay.append(value.toLongLong());
    }
    // Without a reading of its own the trip adds nothing to compare with refuellings, whatever the
    // other trips hold. The list must also have an element before min_element() and max_element()
    // are dereferenced.
    if (readingsOfDay.isEmpty() || (readings.departure.isNull() && readings.arrival.isNull()))
        return found;
    const qint64 low = *std::min_element(readingsOfDay.cbegin(), readingsOfDay.cend());
    const qint64 high = *std::max_element(readingsOfDay.cbegin(), readingsOfDay.cend());
    // The limits themselves are allowed. If the other trips span 12 000 to 12 080 and this one 12
    // 080 to 12 120, the range is 12 000 to 12 120: a refuelling at 12 120 fits and one at 12 150
    // is reported.
    QSqlQuery refuellings = Database::Query(
        db,
        QStringLiteral(
            "SELECT kmora_zaro FROM fogyaszt WHERE jarmu = :jarmu AND datum = :datum AND kmora_zaro "
            "IS NOT NULL AND (kmora_zaro < :low OR kmora_zaro > :high) ORDER BY fogyaszt"),
        {{QStringLiteral("jarmu"), vehicle},
         {QStringLiteral("datum"), date},
         {QStringLiteral("low"), low},
         {QStringLiteral("high"), high}});
    while (refuellings.next())
        found << QStringLiteral("A %1-i tankolás km.óra állása (%2) nem esik a nap útjainak km.óra állásai "
                                "(%3 – %4) közé.")
                     .arg(DayText(date), Reading(refuellings.value(0)), Reading(low), Reading(high));
    return found;
}

void SaveTrip(DbTable *trips, int &row, bool withReturn)
{
    // Taken before anything is written, because the catch block needs the row's unsaved state to
    // put it back.
    const DbTable::PendingRow pending = trips->pendingRow(row);
    try {
        Transaction transaction(trips->database(), Transaction::Lock::Immediate);
        // The return trip is derived from the row while it is still pending. Both writes share the
        // transaction, so a failure of either leaves neither in the database.
        if (withReturn)
            trips->insertNew(ReturnTripValues(trips, row));
        trips->post();
        transaction.commit();
    } catch (...) {
        // The transaction is rolled back; the table may show rows that were written
        // before the failure, so it is read again and the row put back as it was.
        row = trips->restorePending(pending);
        // The error goes on to the caller, which by then has the row's new position in row.
        throw;
    }
}

// Puts the route's values into the row without posting them. The odometer readings are not
// touched.
void SetTripRoute(DbTable *trips, int row, const TripRoute &route)
{
    trips->setValue(row, QStringLiteral("kihez"), route.kihez);
    trips->setValue(row, QStringLiteral("honnan_varos"), route.honnanVaros);
    trips->setValue(row, QStringLiteral("honnan_cim"), route.honnanCim);
    trips->setValue(row, QStringLiteral("hova_varos"), route.hovaVaros);
    trips->setValue(row, QStringLiteral("hova_cim"), route.hovaCim);
    trips->setValue(row, QStringLiteral("km"), route.km);
}

// km takes part in the DISTINCT, so the same places with 50 and with 52 km are two routes. A
// change to the column order must be repeated in RouteFromRecord() and in the titles of the route
// list.
QString RouteListSql()
{
    return QStringLiteral("SELECT * FROM (SELECT DISTINCT kihez, honnan_varos, honnan_cim, hova_varos, hova_cim, km "
                          "FROM utnyilv) AS d ORDER BY kihez COLLATE %1;")
        .arg(QLatin1String(HuCollation));
}

// Reads by position in the order of RouteListSql(). A null column becomes an empty text or 0 km.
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
    // Fetching is not a const operation, hence the cast. Rows not yet fetched are missing from
    // rowCount(), and the search would stop short of them.
    auto *source = const_cast<QAbstractItemModel *>(model);
    while (source->canFetchMore(QModelIndex()))
        source->fetchMore(QModelIndex());
    for (int row = 0; row < model->rowCount(); ++row) {
        // Compares the beginning of the cell's text without regard to case, so "bud" finds
        // "Budapest"; the topmost match wins.
        if (model->index(row, column).data().toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

