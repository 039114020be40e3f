/*
 * Calendar helpers, formatting and parsing on top of QDate, with no shared state but constant
 * patterns and names built on first use. FormatDate writes the DateMask form, and ParseDateText
 * reads that form back along with looser typed ones. Callers count months from 1, while the name
 * list starts at 0.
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

int DateWeek(const QDate &date)
{
    // The week can belong to the neighbouring year: 1 January 2021 gives 53.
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
    // A four-digit year (every date a record holds) is written straight: the format
    // read again for each date was a third of the time of a date column's export.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // The text buffer holds exactly ten characters, so only four-digit years fit it; other dates
    // go through toString below.
    if (date.isValid() && year >= 1000 && year <= 9999) {
        // Only the last digit of n is kept: for 2018 the quotients 2, 20, 201 and 2018 give 2, 0,
        // 1 and 8.
        const auto digit = [](int n) { return QChar(char16_t(u'0' + n % 10)); };
        const QChar text[10] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'.',
                                digit(month / 10),  digit(month),      u'.',             digit(day / 10),
                                digit(day)};
        return QString(text, 10);
    }
    return date.toString(QLatin1String(DateMask));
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
        // The first form that fits decides: 20190229 fits Compact and comes back as an invalid
        // QDate.
        if (match.hasMatch())
            return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    return {};
}

QString InvalidDateMessage(const QString &caption)
{
    return caption + QStringLiteral(": érvénytelen dátum, például 2018.05.14");
}

const QStringList &HungarianMonthNames()
{
    static const QStringList names = {
        QStringLiteral("január"),  QStringLiteral("február"),   QStringLiteral("március"),
        QStringLiteral("április"), QStringLiteral("május"),     QStringLiteral("június"),
        QStringLiteral("július"),  QStringLiteral("augusztus"), QStringLiteral("szeptember"),
        QStringLiteral("október"), QStringLiteral("november"),  QStringLiteral("december"),
    };
    return names;
}

QString MonthText(int year, int month)
{
    // value() gives an empty name for a month outside 1-12 instead of reading past the list.
    return QStringLiteral("%1. %2").arg(year).arg(HungarianMonthNames().value(month - 1));
}
