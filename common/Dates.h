#pragma once

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

// The one form in which the program shows a date: "yyyy.MM.dd" (date fields, captions,
// period lines, the card's lists and its exports).
inline constexpr const char *DateMask = "yyyy.MM.dd";

int DateYear(const QDate &date);
int DateMonth(const QDate &date);
int DateWeek(const QDate &date);  // ISO 8601 week number
// 1 January of the current year and the day before 1 January of the next year.
QPair<QDate, QDate> CurrentYearRange(const QDate &today = QDate::currentDate());
// Adds months keeping the day of month, clipped to the target month's last day
// (31 January + 1 month = 29 February in a leap year).
QDate AddMonths(const QDate &date, int months);
// A date in DateMask form.
QString FormatDate(const QDate &date);
// The months' Hungarian names, "január" … "december".
const QStringList &HungarianMonthNames();
// A month as Hungarian texts name it: "2026. január".
QString MonthText(int year, int month);
// A date typed as text, the Hungarian way or the ISO way: "2018. 05. 14.",
// "2018.05.14", "2018.5.14", "20180514", "2018-05-14". An invalid QDate when the
// text is no date (also for an empty text).
QDate ParseDateText(const QString &text);
// The message that refuses a typed date: "Értékesítés dátuma: érvénytelen dátum,
// például 2018.05.14".
QString InvalidDateMessage(const QString &caption);
