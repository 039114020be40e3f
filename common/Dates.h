#pragma once

#include <QDate>
#include <QPair>
#include <QString>

int DateYear(const QDate &date);
int DateMonth(const QDate &date);
int DateWeek(const QDate &date);  // ISO 8601 week number
// 1 January of the current year and the day before 1 January of the next year.
QPair<QDate, QDate> CurrentYearRange(const QDate &today = QDate::currentDate());
// Adds months keeping the day of month, clipped to the target month's last day
// (31 January + 1 month = 29 February in a leap year).
QDate AddMonths(const QDate &date, int months);
// "yyyy.MM.dd", the form of dates in captions and period lines.
QString FormatDate(const QDate &date);
