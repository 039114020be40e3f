#pragma once

#include "statement/StatementColumns.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

struct ReadRow;

// One line of a fuel-card statement with its values read: dates in every common
// Hungarian and ISO form ("2026.11.03", "2026. 11. 03.", "2026-11-03", "20261103",
// "03.11.2026", "2026/11/03", with a time after it or in a column of its own),
// numbers with a decimal comma or point, thousands blanks or separators and a unit
// after them ("27 899,21 Ft", "1.234,5", "612,90 Ft/l"). A missing unit price or
// gross amount is worked out from the other two.
struct StatementLine
{
    int line = 0;    // the line of the file
    QDateTime when;  // the time is 00:00 when the statement gives none
    QString registration;
    QString cardNumber;
    QString product;
    double litres = 0;
    QVariant unitPrice;  // double, null when unknown
    QVariant gross;      // double, null when unknown
    QString invoice;
    QString station;
    QVariant odometer;  // int, null when not given
    QString error;      // why the line cannot be read, naming the column; empty when it can

    // Reads the line's cells by the mapping.
    static StatementLine Read(const ReadRow &row, const StatementColumns &columns);

    // What a line that is no fuel (a car wash, the shop) is stored as among the other
    // costs: its product as the short text, its station and invoice number as the
    // description, its gross amount in whole forints.
    QString otherCostTitle() const { return product.left(75); }
    QString otherCostDescription() const;
    qint64 otherCostAmount() const { return qRound64(gross.toDouble()); }
};

// A date as statements write it, with or without a time after it ("2026.11.03 07:42",
// "2026-11-03T07:42:00"); invalid when the text is none.
QDateTime ParseStatementDateTime(const QString &text);
// A time "7:42", "07:42:05"; invalid when the text is none.
QTime ParseStatementTime(const QString &text);
// A number as statements write it; an invalid QVariant when the text is no number, a
// null one when it is empty.
QVariant ParseStatementNumber(const QString &text, bool integer);
