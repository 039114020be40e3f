#pragma once

#include "triplog/TripRoute.h"

#include <QChar>
#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

class DbTable;
class QAbstractItemModel;
class QSqlRecord;

// What the trip dialog and the route list compute, callable without a window.

// The fields of the trip dialog that offer the values used before, in tab order:
// kihez, honnan_varos, honnan_cim, hova_varos, hova_cim.
const QStringList &TripPickFields();
// The distinct values of one of those fields over the whole trip log (all vehicles),
// in Hungarian case-insensitive order; a null value as an empty item. Throws DbError
// for any other field.
QStringList TripPickList(QSqlDatabase db, const QString &field);
// The item that equals text ignoring case, as the list holds it; text itself when
// none does.
QString CaseCorrected(const QString &text, const QStringList &items);

// The values a new trip of a vehicle starts with: jarmu, datum, km 0.
QVariantMap NewTripValues(int vehicle, const QDate &today);

// The return trip of a row: same jarmu, datum, kihez, cel, maganut, km and dolgozo,
// start and destination exchanged; its readings go on from the row's arrival (arrival
// + km), blank when the row has no arrival reading.
QVariantMap ReturnTripValues(const DbTable *trips, int row);

// The odometer readings of a trip ("Km.óra indulás", "Km.óra érkezés"; null when
// blank) and its kilometres.
struct TripReadings
{
    QVariant departure;
    QVariant arrival;
    int km = 0;
};

// The departure reading a new trip of the vehicle on date is proposed: the arrival
// reading of the vehicle's latest trip up to that date (by date, then order of entry)
// that has one; null when none has.
QVariant ProposedDeparture(QSqlDatabase db, int vehicle, const QDate &date);

// Fills in what the other two values tell: a missing arrival is departure + km, a
// missing departure is arrival - km (with km not 0), a km of 0 is arrival - departure.
TripReadings CompletedReadings(const TripReadings &readings);

// Where km and the readings disagree: the message says which field to correct (and to
// what); field is the one to correct ("kmora_erkez" or "km"). Empty when they agree or
// a reading is blank.
struct ReadingMismatch
{
    QString message;
    QString field;
};
ReadingMismatch CheckReadings(const TripReadings &readings);

// What contradicts the trip's readings, pointed out, not refused: the vehicle's
// previous trip (by date, then order of entry) arriving with a higher reading than this
// departure, the next trip departing below this arrival, and a refuelling of the same
// day whose reading lies outside the day's trips (this one included). trip is the key
// of the stored row (null for a new one), which the comparison leaves out.
QStringList ReadingContradictions(QSqlDatabase db, int vehicle, const QDate &date, const QVariant &trip,
                                  const TripReadings &readings);

// Posts the row and, with withReturn, its return trip as a second row, both in one
// transaction. On failure nothing is written, the table stands again with the row in
// insert or edit state holding the same values (row tells where it stands then), and
// the error is thrown.
void SaveTrip(DbTable *trips, int &row, bool withReturn);

// Copies a route into the row.
void SetTripRoute(DbTable *trips, int row, const TripRoute &route);

// The route list's statement: the distinct routes of the whole trip log by kihez.
QString RouteListSql();
// A route from a row of that statement: null texts empty, a null km 0.
TripRoute RouteFromRecord(const QSqlRecord &record);
// The first row whose column (kihez) begins with text ignoring case; 0 for an empty
// text in a list that has rows; -1 when nothing matches.
int FindRouteRow(const QAbstractItemModel *model, int column, const QString &text);

