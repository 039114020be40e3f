/*
 * Works out the first and last day of a quick period from the given day.
 */
#include "PeriodRanges.h"

#include "Dates.h"

namespace {

QPair<QDate, QDate> MonthOf(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    // The first day counts too, so a 31-day month adds 30.
    return {first, first.addDays(first.daysInMonth() - 1)};
}

}  // namespace

QPair<QDate, QDate> QuickPeriodRange(QuickPeriod period, const QDate &today)
{
    switch (period) {
    case QuickPeriod::ThisWeek: {
        // dayOfWeek is 1 on Monday and 7 on Sunday, so a Wednesday (3) goes back two days.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case QuickPeriod::ThisMonth:
        return MonthOf(today);
    case QuickPeriod::LastMonth:
        return MonthOf(AddMonths(today, -1));
    case QuickPeriod::ThisYear:
        return CurrentYearRange(today);
    case QuickPeriod::Today:
        break;
    }
    return {today, today};
}
