/*
 * Turns the text cells of one statement row into a typed line. StatementLine::Read takes each cell
 * by the column mapping and parses dates, times and numbers with the functions above it. It does
 * not stop at a bad cell: the first problem is kept in the line's error and the remaining fields
 * are still read. At the end a missing gross amount or unit price is worked out from the other
 * one.
 */
#include "statement/StatementLine.h"

#include "Dates.h"
#include "NumberFormat.h"
#include "ReadRow.h"

#include <QRegularExpression>

#include <cmath>

QTime ParseStatementTime(const QString &text)
{
    // Seconds may be missing and fractions of a second are dropped: "7:42" gives 07:42:00. The
    // pattern checks only the digits, so "25:10" matches and comes out as an invalid QTime.
    static const QRegularExpression Time(
        QStringLiteral("\\A(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?\\z"));
    const QRegularExpressionMatch match = Time.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QDateTime ParseStatementDateTime(const QString &text)
{
    // The time, when there is one, ends the text after a blank or a 'T'.
    static const QRegularExpression WithTime(
        QStringLiteral("\\A(.*\\d\\.?)[ T]+(\\d{1,2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?)\\z"));
    static const QRegularExpression DayFirst(
        QStringLiteral("\\A(\\d{1,2})\\. *(\\d{1,2})\\. *(\\d{4})\\.?\\z"));
    static const QRegularExpression Slashed(QStringLiteral("\\A(\\d{4})/(\\d{1,2})/(\\d{1,2})\\z"));
    QString datePart = text.trimmed();
    // A date without a time means midnight.
    QTime time(0, 0);
    const QRegularExpressionMatch withTime = WithTime.match(datePart);
    if (withTime.hasMatch()) {
        time = ParseStatementTime(withTime.captured(2));
        // A time that is written but impossible makes the whole text invalid; it is not replaced
        // by midnight.
        if (!time.isValid())
            return {};
        datePart = withTime.captured(1).trimmed();
    }
    QDate date = ParseDateText(datePart);
    if (!date.isValid()) {
        // Tried only when ParseDateText does not know the form: "03.11.2026" is 3 November with
        // the day first, "2026/11/03" the same day with the year first. An impossible day still
        // gives an invalid date.
        for (const QRegularExpression *form : {&DayFirst, &Slashed}) {
            const QRegularExpressionMatch match = form->match(datePart);
            if (!match.hasMatch())
                continue;
            const bool dayFirst = form == &DayFirst;
            date = QDate(match.captured(dayFirst ? 3 : 1).toInt(), match.captured(2).toInt(),
                         match.captured(dayFirst ? 1 : 3).toInt());
        }
    }
    return date.isValid() ? QDateTime(date, time) : QDateTime();
}

QVariant ParseStatementNumber(const QString &text, bool integer)
{
    static const QRegularExpression Unit(QStringLiteral("[\\s\\p{L}/.-]*\\p{L}[\\s\\p{L}/.-]*\\z"));
    static const QRegularExpression DashEnd(QStringLiteral("[.,]-\\z"));  // "4 990.-"
    QString number = text.trimmed();
    // A unit is taken off only after a number: a text of letters stays no number.
    const qsizetype unit = number.indexOf(Unit);
    // "45,20 l" is cut to "45,20" and "612,9 Ft/l" to "612,9".
    if (unit > 0 && number.at(unit - 1).isDigit())
        number.truncate(unit);
    number.remove(DashEnd);
    number = WithoutNumberBlanks(number.trimmed());
    // With both separators the last one is the decimal one; one kind of separator
    // more than once separates thousands.
    const qsizetype comma = number.lastIndexOf(u',');
    const qsizetype point = number.lastIndexOf(u'.');
    // "1.234,50" becomes "1234,50" and "1,234.50" becomes "1234.50"; "1.234.567" becomes
    // "1234567". A single separator is left for ParseNumber to read.
    if (comma >= 0 && point >= 0) {
        const QChar thousands = comma > point ? u'.' : u',';
        number.remove(thousands);
    } else if (number.count(u',') > 1) {
        number.remove(u',');
    } else if (number.count(u'.') > 1) {
        number.remove(u'.');
    }
    return ParseNumber(number, integer);
}

namespace {

double RoundCents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

}  // namespace

StatementLine StatementLine::Read(const ReadRow &row, const StatementColumns &columns)
{
    using F = StatementColumns;
    StatementLine line;
    line.line = row.line;
    // A field without a column and a row shorter than the header both give an empty text, the same
    // as an empty cell.
    const auto cell = [&](F::Field field) {
        const int column = columns.column(field);
        return column >= 0 && column < row.cells.size() ? row.cells.at(column).trimmed() : QString();
    };
    // Only the first problem is kept, so the order of the checks below decides which one the user
    // sees.
    const auto fail = [&](F::Field field, const QString &what) {
        if (line.error.isEmpty())
            line.error = QStringLiteral("%1. sor, %2: %3").arg(row.line).arg(F::Caption(field), what);
    };
    // An invalid QVariant stands for a text that is no number, a null one for an empty cell, which
    // is no error here. The caller gets null in both cases. A negative number is reported but
    // still returned.
    const auto number = [&](F::Field field, bool integer) {
        const QString text = cell(field);
        const QVariant value = ParseStatementNumber(text, integer);
        if (!value.isValid())
            fail(field, QStringLiteral("érvénytelen szám (\"%1\")").arg(text));
        else if (!value.isNull() && value.toDouble() < 0)
            fail(field, QStringLiteral("negatív szám (\"%1\")").arg(text));
        return value.isValid() ? value : QVariant();
    };

    const QString dateText = cell(F::Date);
    line.when = ParseStatementDateTime(dateText);
    if (dateText.isEmpty())
        fail(F::Date, QStringLiteral("hiányzik"));
    else if (!line.when.isValid())
        fail(F::Date, QStringLiteral("érvénytelen dátum (\"%1\"), például 2026.11.03").arg(dateText));
    const QString timeText = cell(F::Time);
    // A time column overrides a time contained in the date cell; when it is empty, the date's own
    // time stays.
    if (!timeText.isEmpty()) {
        const QTime time = ParseStatementTime(timeText);
        if (!time.isValid())
            fail(F::Time, QStringLiteral("érvénytelen időpont (\"%1\"), például 07:42").arg(timeText));
        else if (line.when.isValid())
            line.when.setTime(time);
    }
    line.registration = cell(F::Registration);
    line.cardNumber = cell(F::CardNumber);
    // One of the two is enough. The error names the card number only when that column is mapped
    // and the registration is not.
    if (line.registration.isEmpty() && line.cardNumber.isEmpty())
        fail(columns.column(F::Registration) >= 0 || columns.column(F::CardNumber) < 0 ? F::Registration
                                                                                       : F::CardNumber,
             QStringLiteral("sem rendszám, sem kártyaszám nincs megadva"));
    line.product = cell(F::Product);
    const QVariant litres = number(F::Litres, false);
    // Only a missing quantity is an error here; a written 0 is accepted.
    if (litres.isNull() && line.error.isEmpty())
        fail(F::Litres, QStringLiteral("hiányzik"));
    line.litres = litres.toDouble();
    line.unitPrice = number(F::UnitPrice, false);
    line.gross = number(F::Gross, false);
    line.odometer = number(F::Odometer, true);
    line.invoice = cell(F::Invoice);
    line.station = cell(F::Station);
    // 38.47 litres at 619.9 make 23847.553, stored as 23847.55. The other way round the quantity
    // must be above 0, as it is the divisor. With both amounts missing both stay null, and
    // StoreStatement refuses such a line.
    if (line.gross.isNull() && !line.unitPrice.isNull())
        line.gross = RoundCents(line.litres * line.unitPrice.toDouble());
    else if (line.unitPrice.isNull() && !line.gross.isNull() && line.litres > 0)
        line.unitPrice = RoundCents(line.gross.toDouble() / line.litres);
    return line;
}

QString StatementLine::otherCostDescription() const
{
    QStringList parts;
    // Empty parts are skipped, so no stray comma appears when only one of the two is known.
    for (const QString &part : {station, invoice}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}
