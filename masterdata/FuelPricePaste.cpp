/*
 * Turns pasted text into monthly fuel price rows, tells what storing them would change, and writes
 * them to the navar table. ReadPastedPrices goes line by line, carrying along the last year line,
 * the column order of the last header and the months already taken. PlanPriceImport only reads and
 * compares, StoreOfficialPrices writes, and both look up the current prices through StoredPrices.
 * Prices travel in the order of FuelCategories() whatever the order of the pasted columns, and a
 * missing price leaves the stored one alone.
 */
#include "FuelPricePaste.h"

#include "core/Database.h"
#include "Dates.h"
#include "NumberFormat.h"
#include "OfficialPrices.h"
#include "core/Transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Must agree with the length of FuelCategories(): the loops below use one index for that list, the
// prices of a row and the columns StoredPrices selects.
constexpr int CategoryCount = 4;

// A month named in full or by its first three letters or more ("jan", "szept");
// 0 when none.
int MonthOfName(const QString &word)
{
    // Two letters would be ambiguous: "má" begins both március and május. The word has to arrive
    // in lower case, as ReadMonthCell passes it, because startsWith() compares case-sensitively.
    if (word.size() < 3)
        return 0;
    for (int i = 0; i < HungarianMonthNames().size(); ++i) {
        if (HungarianMonthNames().at(i).startsWith(word))
            return i + 1;
    }
    return 0;
}

bool IsYear(int year)
{
    return year >= 1990 && year <= 2100;
}

// A month cell ("2026. január", "január", "jan.", "2026.01", "2026-01"): year and
// month, the year 0 when the cell names none; month 0 when the cell is no month.
// A number month outside 1–12 gives month -1.
struct MonthCell
{
    int year = 0;
    int month = 0;
};

MonthCell ReadMonthCell(const QString &cell)
{
    // "2026-01" gives {2026, 1}, while "2026.13" gives {2026, -1}, so that the caller reports a
    // wrong month instead of trying the line as a header.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{4})\\s*[.\\-/]\\s*(\\d{1,2})\\.?$"));
    static const QRegularExpression named(QStringLiteral("^(?:(\\d{4})\\.?\\s*(?:évi\\s+)?)?(\\p{L}+)\\.?$"));
    const QString text = cell.trimmed().toLower();
    QRegularExpressionMatch match = numeric.match(text);
    if (match.hasMatch()) {
        const int month = match.captured(2).toInt();
        return {match.captured(1).toInt(), month >= 1 && month <= 12 ? month : -1};
    }
    // An absent year group is an empty string, whose toInt() is 0, so "jan." gives {0, 1}. A word
    // that is no month, such as "gázolaj", drops to the {0, 0} at the end.
    match = named.match(text);
    if (match.hasMatch()) {
        const int month = MonthOfName(match.captured(2));
        if (month > 0)
            return {match.captured(1).toInt(), month};
    }
    return {};
}

// The category a header cell names ("ESZ-95 ólmozatlan motorbenzin", "Gázolaj",
// "LPG autógáz"); -1 when none.
int CategoryOfHeader(const QString &cell)
{
    // The numbers are positions in FuelCategories(), and the first pattern found wins. The bare
    // "95" serves typed headers: "ESZ 95" is split at the blank, and only its second word can then
    // name the category.
    static const QList<QPair<QRegularExpression, int>> words = {
        {QRegularExpression(QStringLiteral("\\besz\\s*-?\\s*95\\b|benzin|^95$")), 0},
        {QRegularExpression(QStringLiteral("g[áa]zolaj|d[íi]zel|diesel")), 1},
        {QRegularExpression(QStringLiteral("kever[ée]k")), 2},
        {QRegularExpression(QStringLiteral("\\blpg\\b|aut[óo]g[áa]z")), 3},
    };
    const QString text = cell.trimmed().toLower();
    for (const auto &[word, category] : words) {
        if (text.contains(word))
            return category;
    }
    return -1;
}

// A CSV line split at sep, with "quoted" cells ("" inside for a quote).
QStringList SplitQuoted(const QString &line, QChar sep)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or it would end the cell
            // early: "a""b" reads as a"b.
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == sep) {
            cells.append(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.append(cell);
    return cells;
}

// The cells of a line: tab or ";" separated when the text uses them, "," separated
// when the line holds no blank outside quotes, else the words of a typed line (its
// month may take two words: "2026. január").
QStringList CellsOf(const QString &line, QChar sep)
{
    if (!sep.isNull())
        return SplitQuoted(line, sep);
    // A comma may separate cells or decimals, and a blank outside quotes decides:
    // "2026.01,589.5,612" has none and is split at the commas, while "január 589,5 612" has one
    // and its comma stays in the number.
    static const QRegularExpression blankOutsideQuotes(QStringLiteral("^[^\"\\s]*(\"[^\"]*\"[^\"\\s]*)*\\s"));
    if (line.contains(u',') && (line.startsWith(u'"') || !line.contains(blankOutsideQuotes)))
        return SplitQuoted(line, u',');
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    // Units are no cells of their own.
    words.removeIf([](const QString &word) {
        return word.compare(QLatin1String("Ft"), Qt::CaseInsensitive) == 0
               || word.compare(QLatin1String("Ft/l"), Qt::CaseInsensitive) == 0;
    });
    // Joins two words only when the first alone is no month: "2026." and "január" become one cell,
    // "január" and "589" stay apart. "2026. 13" is joined as well, so that its month can be
    // reported as out of range.
    if (words.size() >= 2 && ReadMonthCell(words.at(0) + u' ' + words.at(1)).month != 0
        && ReadMonthCell(words.at(0)).month == 0) {
        words[0] += u' ' + words.at(1);
        words.removeAt(1);
    }
    return words;
}

// A price cell: none for a blank or "-", the number otherwise; invalid text gives
// the reason in error.
std::optional<double> ReadPrice(const QString &cell, QString &error)
{
    static const QRegularExpression unit(QStringLiteral("\\s*ft(\\s*/\\s*l(iter)?)?\\.?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = cell.trimmed();
    // The unit goes first, so that ",-" stands at the end for the next step: "613,- Ft" becomes
    // "613,-" and then "613".
    text.remove(unit);
    // "613,-": a whole forint written the Hungarian way.
    if (text.endsWith(QLatin1String(",-")))
        text.chop(2);
    // Leaves error untouched, since a missing price is valid; the caller tells it from a bad cell
    // only by error staying empty.
    if (text.isEmpty() || text == QLatin1String("-") || text == QStringLiteral("–"))
        return std::nullopt;
    const QVariant number = ParseNumber(text, false);
    if (!number.isValid() || number.isNull()) {
        error = QStringLiteral("nem szám: „%1”").arg(cell.trimmed());
        return std::nullopt;
    }
    if (number.toDouble() <= 0) {
        error = QStringLiteral("az ár nem lehet nulla vagy negatív: „%1”").arg(cell.trimmed());
        return std::nullopt;
    }
    return number.toDouble();
}

QString LineName(int line, const QString &text)
{
    QString shown = text.simplified();
    if (shown.size() > 60)
        shown = shown.left(57) + QStringLiteral("...");
    return QStringLiteral("%1. sor („%2”): ").arg(line).arg(shown);
}

// A line that holds only a year and words: "2026. év", "Üzemanyagárak 2026".
int YearOfLine(const QString &line)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    int year = 0;
    int numbers = 0;
    // A second number of any length rules the line out: "2026. év" gives 2026, "2026 589" gives 0.
    for (const QRegularExpressionMatch &match : digits.globalMatch(line)) {
        ++numbers;
        year = match.captured().size() == 4 ? match.captured().toInt() : 0;
    }
    return numbers == 1 && IsYear(year) ? year : 0;
}

QString PriceText(const std::optional<double> &price)
{
    return price ? FormatMasked(*price, QLatin1String(DecimalMask)) : QStringLiteral("nincs");
}

}  // namespace

PastedPrices ReadPastedPrices(const QString &text, int defaultYear)
{
    PastedPrices result;
    QString all = text;
    // A CSV saved by a spreadsheet may begin with a byte order mark.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    // The pair is replaced before the lone carriage return; the other way round each such line end
    // would count twice and shift the reported line numbers.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = all.split(u'\n');
    // One separator holds for the whole text, and a tab outranks a semicolon. The comma is left to
    // CellsOf, which decides line by line because it may be a decimal comma.
    const QChar sep = all.contains(u'\t') ? QChar(u'\t') : all.contains(u';') ? QChar(u';') : QChar();
    QList<int> order = {0, 1, 2, 3};
    int year = defaultYear;
    QHash<int, int> seen;  // year * 100 + month -> line
    static const QRegularExpression anyDigit(QStringLiteral("\\d"));

    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int number = i + 1;
        QStringList cells = CellsOf(line, sep);
        // Empty cells at the end of a row would otherwise count as prices and could trip the check
        // for too many.
        while (!cells.isEmpty() && cells.last().trimmed().isEmpty())
            cells.removeLast();
        if (cells.isEmpty())
            continue;

        // The month: the first cell, or a year cell and a month cell.
        MonthCell month = ReadMonthCell(cells.at(0));
        int priceStart = 1;
        // Year and month in two cells: "2026" with "1." or "január" gives {2026, 1}, and the
        // prices start at the third cell. A second cell that names a year of its own is not taken
        // here.
        if (month.month == 0 && cells.size() >= 2 && IsYear(cells.at(0).trimmed().toInt())) {
            const QString second = cells.at(1).trimmed();
            bool isNumber = false;
            const int monthNumber = second.endsWith(u'.') ? second.chopped(1).toInt(&isNumber)
                                                          : second.toInt(&isNumber);
            MonthCell named = ReadMonthCell(second);
            if (isNumber)
                named = {0, monthNumber >= 1 && monthNumber <= 12 ? monthNumber : -1};
            if (named.month != 0 && named.year == 0) {
                month = {cells.at(0).trimmed().toInt(), named.month};
                priceStart = 2;
            }
        }

        // A line without a month is tried as a header, then as a year line, then as a title
        // without digits; only what is left is bad. The header comes first because it may carry
        // the year too.
        if (month.month == 0) {
            QList<int> header;
            for (const QString &cell : std::as_const(cells)) {
                const int category = CategoryOfHeader(cell);
                // A typed "ESZ-95 ólmozatlan motorbenzin" falls into words that name category 0
                // twice; counting it once keeps the later columns in place.
                if (category >= 0 && !header.contains(category))
                    header.append(category);
            }
            if (!header.isEmpty()) {
                order = header;
                if (const int headerYear = YearOfLine(line))
                    year = headerYear;
                continue;
            }
            if (const int lineYear = YearOfLine(line)) {
                year = lineYear;
                continue;
            }
            if (!line.contains(anyDigit))
                continue;
            result.badLines.append(LineName(number, line)
                                   + QStringLiteral("nem ismerhető fel benne a hónap"));
            continue;
        }
        if (month.month < 0) {
            result.badLines.append(LineName(number, line)
                                   + QStringLiteral("a hónap 1 és 12 közötti szám legyen"));
            continue;
        }
        // A year named in the line counts for this line alone; the variable year keeps the last
        // year line, or defaultYear, for later months without one.
        if (month.year == 0)
            month.year = year;
        if (!IsYear(month.year)) {
            result.badLines.append(
                LineName(number, line)
                + QStringLiteral("nincs megadva az év (írja a hónap elé, pl. „2026. január”)"));
            continue;
        }

        // All prices start as not given, and order.at(p) puts each pasted one at its category:
        // under the header "Gázolaj ESZ-95" order is {1, 0}, so "január 612 589" fills prices[1]
        // with 612 and prices[0] with 589.
        OfficialPriceRow row{month.year, month.month, QList<std::optional<double>>(CategoryCount), number};
        const QStringList prices = cells.mid(priceStart);
        QString error;
        if (prices.size() > order.size())
            error = QStringLiteral("több ár van benne (%1), mint ahány oszlop (%2)")
                        .arg(prices.size())
                        .arg(order.size());
        for (int p = 0; p < prices.size() && error.isEmpty(); ++p)
            row.prices[order.at(p)] = ReadPrice(prices.at(p), error);
        const bool any = std::any_of(row.prices.cbegin(), row.prices.cend(),
                                     [](const std::optional<double> &price) { return price.has_value(); });
        if (error.isEmpty() && !any)
            error = QStringLiteral("nincs benne ár");
        // 2026 and 1 give 202601, unique because the month is 1 to 12 by now. Only accepted rows
        // enter seen, so a bad line does not block a later good one for the same month.
        const int key = row.year * 100 + row.month;
        if (error.isEmpty() && seen.contains(key))
            error = QStringLiteral("%1 már szerepelt a(z) %2. sorban")
                        .arg(MonthText(row.year, row.month))
                        .arg(seen.value(key));
        if (!error.isEmpty()) {
            result.badLines.append(LineName(number, line) + error);
            continue;
        }
        seen.insert(key, number);
        result.rows.append(row);
    }
    return result;
}

namespace {

QString PriceFieldList()
{
    QStringList fields;
    for (const QString &category : FuelCategories())
        fields.append(FuelCategoryField(category));
    return fields.join(QStringLiteral(", "));
}

// The stored prices of a month, in category order; empty when the month has no row.
QList<std::optional<double>> StoredPrices(const QSqlDatabase &db, int year, int month)
{
    // PriceFieldList() names the columns in the order of FuelCategories(), so value(i) belongs to
    // category i. A row with only null prices returns empty optionals, which callers tell apart
    // from the empty list of a month without a row.
    QSqlQuery query = Database::Query(db,
                                      QStringLiteral("SELECT ") + PriceFieldList()
                                          + QStringLiteral(" FROM navar WHERE ev = :ev AND honap = :honap"),
                                      {{QStringLiteral("ev"), year}, {QStringLiteral("honap"), month}});
    QList<std::optional<double>> prices;
    if (!query.next())
        return prices;
    for (int i = 0; i < CategoryCount; ++i)
        prices.append(query.value(i).isNull() ? std::nullopt
                                              : std::optional<double>(query.value(i).toDouble()));
    return prices;
}

}  // namespace

PriceImportPlan PlanPriceImport(const QSqlDatabase &db, const QList<OfficialPriceRow> &rows)
{
    PriceImportPlan plan;
    for (const OfficialPriceRow &row : rows) {
        const QList<std::optional<double>> stored = StoredPrices(db, row.year, row.month);
        if (stored.isEmpty()) {
            plan.newMonths.append(MonthText(row.year, row.month));
            continue;
        }
        QStringList changes;
        for (int i = 0; i < CategoryCount; ++i) {
            const std::optional<double> &given = row.prices.at(i);
            // A blank cell is no change, in line with StoreOfficialPrices. A price given where
            // none is stored does count and shows as "nincs → 592,00".
            if (given && stored.at(i) != given)
                changes.append(FuelCategoryName(FuelCategories().at(i)) + u' ' + PriceText(stored.at(i))
                               + QStringLiteral(" → ") + PriceText(given));
        }
        if (!changes.isEmpty())
            plan.changedMonths.append(MonthText(row.year, row.month) + QStringLiteral(": ")
                                      + changes.join(QStringLiteral(", ")));
    }
    return plan;
}

void StoreOfficialPrices(const QSqlDatabase &db, const QList<OfficialPriceRow> &rows)
{
    Transaction transaction(db, Transaction::Lock::Immediate);
    for (const OfficialPriceRow &row : rows) {
        QVariantMap params{{QStringLiteral("ev"), row.year}, {QStringLiteral("honap"), row.month}};
        // The lookup decides between UPDATE and INSERT, so it runs inside the same transaction as
        // the write.
        const bool stored = !StoredPrices(db, row.year, row.month).isEmpty();
        QStringList fields;
        QStringList sets;
        for (int i = 0; i < CategoryCount; ++i) {
            const QString field = FuelCategoryField(FuelCategories().at(i));
            const std::optional<double> &price = row.prices.at(i);
            // A blank price is bound as a null of type double: the UPDATE's COALESCE then falls
            // back to the stored column, while the INSERT stores the null.
            params.insert(field, price ? QVariant(*price) : QVariant(QMetaType::fromType<double>()));
            fields.append(field);
            // A blank price of the paste leaves the stored one.
            sets.append(field + QStringLiteral(" = COALESCE(:") + field + QStringLiteral(", ") + field
                        + u')');
        }
        if (stored)
            Database::Exec(db,
                           QStringLiteral("UPDATE navar SET ") + sets.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE ev = :ev AND honap = :honap"),
                           params);
        else
            Database::Exec(
                db,
                QStringLiteral("INSERT INTO navar (ev, honap, ") + fields.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (:ev, :honap, :") + fields.join(QStringLiteral(", :")) + u')',
                params);
    }
    // An exception in the loop skips this line, so no month is committed without the others.
    transaction.commit();
}
