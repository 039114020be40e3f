#pragma once

#include "TripRoute.h"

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

// The return trip of a row: same jarmu, datum, kihez, km and dolgozo, start and
// destination exchanged.
QVariantMap ReturnTripValues(const DbTable *trips, int row);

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

