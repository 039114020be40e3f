/*
 * Sorts the lines of a statement into statuses by comparing them with the stored refuellings,
 * other costs and vehicles, and with each other. The constructor does all the work: it resolves
 * vehicle and fuel through the matcher, then runs the classify passes, which narrow the statuses
 * in m_lines step by step, and counts the result last. Each pass looks only at lines whose status
 * still qualifies, so the order of the passes matters. The matcher is asked only during
 * construction, so a vehicle or fuel chosen later shows up only in a new preview. The code here
 * only reads from the database.
 */
#include "statement/StatementPreview.h"

#include "core/Database.h"
#include "Dates.h"
#include "NumberFormat.h"
#include "statement/StatementMatcher.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Litres and amounts as the comparisons of duplicates take them: to the cent.
qint64 Cents(double value)
{
    // Rounding to whole hundredths lets values that differ only in their binary fractions compare
    // equal: 45.1 and 45.0999999 both give 4510.
    return std::llround(value * 100.0);
}

QString DuplicateKey(int vehicle, const QDate &day, double litres, double gross)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(vehicle)
        .arg(day.toString(Qt::ISODate))
        .arg(Cents(litres))
        .arg(Cents(gross));
}

bool Importable(StatementPreview::Status status)
{
    return status == StatementPreview::New || status == StatementPreview::Older;
}

double Median(QList<double> values)
{
    // The list is taken by value, so sorting leaves the caller's order alone. It must not be
    // empty: with no values the even branch would index at -1. For 600, 610, 650 and 700 the
    // result is (610 + 650) / 2 = 630.
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
}

QString PriceKey(int fuel, const QDate &day)
{
    // Prices are grouped by fuel and calendar month, so the year has to be in the key as well.
    return QStringLiteral("%1|%2").arg(fuel).arg(day.toString(QStringLiteral("yyyy-MM")));
}

// The first and the last day of the lines that wanted accepts; invalid when none does.
QPair<QDate, QDate> DayRange(const QList<StatementPreview::Line> &lines,
                             const std::function<bool(const StatementPreview::Line &)> &wanted)
{
    QDate first;
    QDate last;
    for (const StatementPreview::Line &line : lines) {
        if (!wanted(line))
            continue;
        const QDate day = line.line.when.date();
        first = first.isValid() ? qMin(first, day) : day;
        last = last.isValid() ? qMax(last, day) : day;
    }
    return {first, last};
}

}  // namespace

StatementPreview::StatementPreview(QSqlDatabase db, const StatementMatcher &matcher,
                                   const QList<StatementLine> &lines)
    : m_counts(StatusCount, 0)
{
    for (const StatementLine &statementLine : lines) {
        Line line;
        line.line = statementLine;
        // The first check that fails decides the status. A line that gets as far as NotFuel
        // therefore has its vehicle already, which the comparison with the other costs relies on;
        // a line that passes them all keeps the default New.
        if (!statementLine.error.isEmpty()) {
            line.status = Unreadable;
            line.reason = statementLine.error;
        } else if ((line.vehicle = matcher.vehicleOf(statementLine, &line.reason)) == 0) {
            line.status = UnknownVehicle;
        } else if ((line.fuel = matcher.fuelOf(statementLine.product)) == StatementMatcher::UnknownFuel) {
            line.status = UnknownProduct;
            line.reason = QStringLiteral("ismeretlen termék: %1").arg(statementLine.product);
        } else if (line.fuel == StatementMatcher::NotFuel) {
            line.status = NotFuel;
            line.reason = QStringLiteral("nem üzemanyag: %1").arg(statementLine.product);
        }
        m_lines.append(line);
    }
    // Duplicates have to be marked first: the later passes take only New and Older lines, so a
    // repeated line neither moves the odometer forward nor adds its price to the median twice. The
    // readings come before the prices for the same reason, as a line they find implausible is left
    // out of the median.
    classifyStored(db);
    classifyReadings(db);
    classifyPrices(db);
    // Counted only now, because the passes above change the statuses.
    for (const Line &line : m_lines)
        ++m_counts[line.status];
}

void StatementPreview::classifyStored(QSqlDatabase db)
{
    // This runs before the early return below, so a statement with no new refuelling still has its
    // other costs checked.
    classifyStoredOtherCosts(db);
    // The range of the file's own days limits how many stored rows have to be loaded for the
    // comparison.
    const auto [first, last] = DayRange(m_lines, [](const Line &line) { return line.status == New; });
    if (!first.isValid())
        return;
    QSet<QString> stored;
    QSqlQuery rows = Database::Query(
        db,
        QStringLiteral(
            "SELECT jarmu, datum, liter, ar FROM fogyaszt WHERE datum >= :first AND datum <= :last"),
        {{QStringLiteral("first"), first}, {QStringLiteral("last"), last}});
    while (rows.next())
        stored.insert(DuplicateKey(rows.value(0).toInt(), rows.value(1).toDate(), rows.value(2).toDouble(),
                                   rows.value(3).toDouble()));
    // Invoice numbers are collected from the whole table, not just the range, so an invoice stored
    // under another day is still recognised.
    QSet<QString> invoices;
    QSqlQuery numbers = Database::Query(
        db, QStringLiteral(
                "SELECT DISTINCT szlaszam FROM fogyaszt WHERE szlaszam IS NOT NULL AND szlaszam <> ''"));
    while (numbers.next())
        invoices.insert(numbers.value(0).toString().trimmed());

    QSet<QString> inFile;
    QSet<QString> invoicesInFile;
    for (Line &line : m_lines) {
        if (line.status != New)
            continue;
        const StatementLine &l = line.line;
        const QString key = DuplicateKey(line.vehicle, l.when.date(), l.litres, l.gross.toDouble());
        // Either match is enough. An empty invoice number is never compared, or lines without one
        // would all count as the same.
        if (stored.contains(key) || (!l.invoice.isEmpty() && invoices.contains(l.invoice))) {
            line.status = Duplicate;
            line.reason = stored.contains(key)
                              ? QStringLiteral("már rögzítve (azonos jármű, nap, mennyiség és összeg)")
                              : QStringLiteral("már rögzítve (azonos számlaszám: %1)").arg(l.invoice);
        } else if (inFile.contains(key) || (!l.invoice.isEmpty() && invoicesInFile.contains(l.invoice))) {
            line.status = Repeated;
            line.reason = QStringLiteral("a fájlban korábban már szerepel");
        }
        // Every line examined is recorded, the skipped ones too. When one is a duplicate by its
        // invoice number, a later line with the same vehicle, day, litres and amount but no
        // invoice is still found to be repeated.
        inFile.insert(key);
        if (!l.invoice.isEmpty())
            invoicesInFile.insert(l.invoice);
    }
}

// A line that is no fuel is stored as another cost when the user asks: one stored with
// the same vehicle, day, texts and amount is not stored again, nor its exact repetition
// in the file (two washes of a day with their own invoice numbers are two costs).
void StatementPreview::classifyStoredOtherCosts(QSqlDatabase db)
{
    const auto [first, last] = DayRange(m_lines, [](const Line &line) { return line.status == NotFuel; });
    if (!first.isValid())
        return;
    const auto key = [](int vehicle, const QDate &day, const QString &title, const QString &description,
                        qint64 amount) {
        // The texts are free, so the fields are joined with a control character; an ordinary
        // separator inside a title could make two different costs give the same key. Title and
        // description are trimmed on both sides, so blanks around a stored text don't hide a
        // match.
        return QStringList{QString::number(vehicle), day.toString(Qt::ISODate), title.trimmed(),
                           description.trimmed(), QString::number(amount)}
            .join(QChar(0x1f));
    };
    QSet<QString> stored;
    QSqlQuery rows = Database::Query(
        db,
        QStringLiteral("SELECT jarmu, datum, rovid, leiras, ar FROM egyeb WHERE datum >= :first AND datum <= :last"),
        {{QStringLiteral("first"), first}, {QStringLiteral("last"), last}});
    while (rows.next())
        stored.insert(key(rows.value(0).toInt(), rows.value(1).toDate(), rows.value(2).toString(),
                          rows.value(3).toString(), qRound64(rows.value(4).toDouble())));
    QSet<QString> inFile;
    for (Line &line : m_lines) {
        if (line.status != NotFuel)
            continue;
        const StatementLine &l = line.line;
        // The key is built from the same title, description and amount that the line would be
        // stored with, so a change to those three methods changes what is recognised here.
        const QString own = key(line.vehicle, l.when.date(), l.otherCostTitle(), l.otherCostDescription(),
                                l.otherCostAmount());
        if (stored.contains(own)) {
            line.status = Duplicate;
            line.reason = QStringLiteral("már rögzítve egyéb költségként");
        } else if (inFile.contains(own)) {
            line.status = Repeated;
            line.reason = QStringLiteral("a fájlban korábban már szerepel");
        }
        inFile.insert(own);
    }
}

void StatementPreview::classifyReadings(QSqlDatabase db)
{
    // The readings each vehicle stands at: its odometer or the highest closing reading
    // stored, and the day of its latest refuelling.
    QHash<int, qint64> reading;
    QHash<int, QDate> latest;
    QHash<int, double> tank;
    QSqlQuery vehicles = Database::Query(db, QStringLiteral("SELECT jarmu, kmora, tartaly FROM jarmu"));
    while (vehicles.next()) {
        reading.insert(vehicles.value(0).toInt(), vehicles.value(1).toLongLong());
        // A tank size of zero or null stays out of the hash, which turns the quantity check off
        // for that vehicle.
        if (vehicles.value(2).toDouble() > 0)
            tank.insert(vehicles.value(0).toInt(), vehicles.value(2).toDouble());
    }
    QSqlQuery stored = Database::Query(
        db, QStringLiteral("SELECT jarmu, MAX(kmora_zaro), MAX(datum) FROM fogyaszt GROUP BY jarmu"));
    while (stored.next()) {
        const int vehicle = stored.value(0).toInt();
        // The higher of the two counts: with 120 000 on the vehicle and 120 450 as the highest
        // closing reading, the check starts from 120 450.
        reading[vehicle] = qMax(reading.value(vehicle), stored.value(1).toLongLong());
        latest.insert(vehicle, stored.value(2).toDate());
    }

    // Per vehicle in date and time order, as they would be stored.
    QList<Line *> ordered;
    // The pointers let the sorted pass change the lines in place while m_lines keeps the order of
    // the file. They hold only as long as nothing is added to or removed from m_lines.
    for (Line &line : m_lines) {
        if (Importable(line.status))
            ordered.append(&line);
    }
    // The stable sort keeps the file's order for equal times, which is common when a statement
    // gives no time and its lines all stand at 00:00.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Line *a, const Line *b) {
        return a->vehicle != b->vehicle ? a->vehicle < b->vehicle : a->line.when < b->line.when;
    });
    for (Line *line : ordered) {
        const StatementLine &l = line->line;
        // A little more than the tank's size goes in with the filler neck: a hundredth
        // of a litre over it is already more than the tank holds on paper, though, and
        // the user decides.
        if (tank.contains(line->vehicle) && l.litres > tank.value(line->vehicle)) {
            line->status = Implausible;
            line->reason = QStringLiteral("a mennyiség (%1 l) több a jármű tankjának méreténél (%2 l)")
                               .arg(FormatMasked(l.litres, QString::fromLatin1(DecimalMask)),
                                    FormatMasked(tank.value(line->vehicle), QString::fromLatin1(DecimalMask)));
            // Leaving here keeps the line's odometer out of reading, so a doubtful line doesn't
            // become the measure for the ones after it.
            continue;
        }
        // This is the latest stored day and isn't moved by the lines of the file. A line on that
        // very day isn't older and goes on to the odometer check.
        const QDate newest = latest.value(line->vehicle);
        // A line before the latest stored refuelling is judged by the save's rule for
        // older rows, not by the vehicle's present reading.
        if (newest.isValid() && l.when.date() < newest) {
            line->status = Older;
            line->reason =
                QStringLiteral("régebbi a jármű utolsó rögzített tankolásánál (%1)").arg(FormatDate(newest));
            continue;
        }
        if (!l.odometer.isNull()) {
            // This includes the accepted earlier lines of the same vehicle. From a stored 120 000,
            // a line with 120 500 passes and raises the reading; a following one with 120 300 is
            // implausible, while another 120 500 would pass.
            const qint64 last = reading.value(line->vehicle);
            if (l.odometer.toLongLong() < last) {
                line->status = Implausible;
                line->reason = QStringLiteral("a km-óra (%1) kevesebb a jármű utolsó állásánál (%2)")
                                   .arg(FormatMasked(l.odometer, QString::fromLatin1(IntegerMask)),
                                        FormatMasked(last, QString::fromLatin1(IntegerMask)));
                continue;
            }
            reading[line->vehicle] = l.odometer.toLongLong();
        }
    }
}

void StatementPreview::classifyPrices(QSqlDatabase db)
{
    const auto [first, last] = DayRange(
        m_lines, [](const Line &line) { return Importable(line.status) && !line.line.unitPrice.isNull(); });
    if (!first.isValid())
        return;
    // The stored prices are read for whole months, since the median is monthly: lines from 12
    // November to 3 December load 1 November to 31 December. The last day comes from stepping to
    // the first of the next month and one day back.
    QHash<QString, QList<double>> prices;
    QSqlQuery stored = Database::Query(
        db,
        QStringLiteral(
            "SELECT benzin, datum, ear FROM fogyaszt WHERE ear > 0 AND datum >= :first AND datum <= :last"),
        {{QStringLiteral("first"), QDate(first.year(), first.month(), 1)},
         {QStringLiteral("last"), QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1)}});
    while (stored.next())
        prices[PriceKey(stored.value(0).toInt(), stored.value(1).toDate())].append(
            stored.value(2).toDouble());
    // All the prices of the file are gathered before any is judged, so the result doesn't depend
    // on the order of the lines. A line's own price is part of its median.
    for (const Line &line : m_lines) {
        if (Importable(line.status) && !line.line.unitPrice.isNull() && line.line.unitPrice.toDouble() > 0)
            prices[PriceKey(line.fuel, line.line.when.date())].append(line.line.unitPrice.toDouble());
    }
    for (Line &line : m_lines) {
        if (!Importable(line.status) || line.line.unitPrice.isNull())
            continue;
        const QList<double> &same = prices.value(PriceKey(line.fuel, line.line.when.date()));
        // With fewer prices than this a single odd one would shift the median too much to judge
        // by, so the line keeps its status.
        if (same.size() < MedianMinimum)
            continue;
        const double median = Median(same);
        const double price = line.line.unitPrice.toDouble();
        // For 600, 610 and 900 the median is 610 and the tolerance 183, so 900, being 290 away, is
        // implausible. A price exactly at the limit still passes.
        if (median > 0 && std::fabs(price - median) > PriceTolerance * median) {
            line.status = Implausible;
            line.reason = QStringLiteral("az egységár (%1) messze esik az üzemanyag havi medián árától (%2)")
                              .arg(FormatMasked(price, QString::fromLatin1(DecimalMask)),
                                   FormatMasked(median, QString::fromLatin1(DecimalMask)));
        }
    }
}

QString StatementPreview::Caption(Status status)
{
    switch (status) {
    case New:
        return QStringLiteral("új");
    case Older:
        return QStringLiteral("új, régebbi");
    case Duplicate:
        return QStringLiteral("már rögzítve");
    case Repeated:
        return QStringLiteral("ismétlődik a fájlban");
    case UnknownVehicle:
        return QStringLiteral("ismeretlen jármű");
    case UnknownProduct:
        return QStringLiteral("ismeretlen termék");
    case NotFuel:
        return QStringLiteral("nem üzemanyag");
    case Implausible:
        return QStringLiteral("valószínűtlen");
    case Unreadable:
        return QStringLiteral("hibás sor");
    // StatusCount is only the size of m_counts and has no caption. Having no default branch lets a
    // compiler warn when a new status is missing here.
    case StatusCount:
        break;
    }
    return {};
}
