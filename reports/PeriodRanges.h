#pragma once

#include <QDate>
#include <QPair>

// The quick choices of the period dialog, computed from a given day.
enum class QuickPeriod { ThisWeek, ThisMonth, LastMonth, ThisYear, Today };

// From and to date (both included) of a quick choice:
//  ThisWeek   Monday to Sunday of the ISO 8601 week that holds today;
//  ThisMonth  the 1st to the last day of today's month;
//  LastMonth  the same for the month of today minus one calendar month;
//  ThisYear   1 January to 31 December of today's year;
//  Today      today to today.
QPair<QDate, QDate> QuickPeriodRange(QuickPeriod period, const QDate &today);
