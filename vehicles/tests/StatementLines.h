#pragma once

#include "StatementLine.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cmath>

// A statement line as a fuel-card statement gives it: the gross amount is litres ×
// unit price rounded to the fillér.
inline StatementLine MakeStatementLine(int number, const QString &plate, const QDateTime &when,
                                       const QString &product, double litres, double unitPrice,
                                       const QVariant &odometer = QVariant(), const QString &invoice = QString())
{
    StatementLine line;
    line.line = number;
    line.registration = plate;
    line.when = when;
    line.product = product;
    line.litres = litres;
    line.unitPrice = unitPrice;
    line.gross = std::round(litres * unitPrice * 100.0) / 100.0;
    line.odometer = odometer;
    line.invoice = invoice;
    return line;
}

// A day of the statement's month (November 2026) at an hour.
inline QDateTime StatementDay(int day, int hour = 8)
{
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}
