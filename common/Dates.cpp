/*
 * Reads, shifts and formats dates on top of QDate, with FormatDate writing one of the three forms
 * that ParseDateText reads back.
 */
#include "Dates.h"

#include <QRegularExpression>

int DateYear(const QDate &date)
{
    return date.year();
}

int DateMonth(const QDate &date)
{
    return date.month();
}

// Around New Year the week can belong to the neighbouring year: 1 January 2021 gives 53, the last
// week of 2020, although DateYear gives 2021.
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

QDate ParseDateText(const QString &text)
{
    static const QRegularExpression Compact(QStringLiteral("\\A(\\d{4})(\\d{2})(\\d{2})\\z"));
    static const QRegularExpression Dotted(
        QStringLiteral("\\A(\\d{4})\\. *(\\d{1,2})\\. *(\\d{1,2})\\.?\\z"));
    static const QRegularExpression Iso(QStringLiteral("\\A(\\d{4})-(\\d{1,2})-(\\d{1,2})\\z"));
    const QString trimmed = text.trimmed();
    for (const QRegularExpression *form : {&Compact, &Dotted, &Iso}) {
        const QRegularExpressionMatch match = form->match(trimmed);
        // The patterns check only the digits and separators. A text such as 2018.02.30 matches,
        // and QDate then makes an invalid date of it.
        if (match.hasMatch())
            return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    return {};
}

QString InvalidDateMessage(const QString &caption)
{
    return caption + QStringLiteral(": érvénytelen dátum, például 2018.05.14");
}
