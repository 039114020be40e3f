#include "Dates.h"

int DateYear(const QDate &date)
{
    return date.year();
}

int DateMonth(const QDate &date)
{
    return date.month();
}

int DateWeek(const QDate &date)
{
    return date.weekNumber();
}

QPair<QDate, QDate> CurrentYearRange(const QDate &today)
{
    const int year = today.year();
    return {QDate(year, 1, 1), QDate(year + 1, 1, 1).addDays(-1)};
}

QDate AddMonths(const QDate &date, int months)
{
    // QDate::addMonths keeps the day and clips it to the target month's last day.
    return date.addMonths(months);
}

QString FormatDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}
