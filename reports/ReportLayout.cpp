/*
 * Turns the rows of a report into pages of texts, lines and pictures placed in millimetres on A4
 * paper. Rows come from a list in LayoutReport or straight from the query in LayoutReportPages;
 * both feed Layouter::add row by row and then call finish, which prints the closing bands and
 * hands over the last page. For a band, buildPieces makes pieces relative to its top, placeBand
 * breaks them over pages and putPieces moves them to paper coordinates. Position, current group
 * and totals live in the Layouter, so one object serves one pass, and rows must arrive in group
 * order.
 */
#include "ReportLayout.h"

#include "Database.h"
#include "Dates.h"
#include "NumberFormat.h"
#include "ReportFonts.h"

#include <QFontMetricsF>
#include <QMap>
#include <QSqlQuery>
#include <QTextLayout>

#include <algorithm>

namespace {

// Tolerance in millimetres: sums of converted font heights carry rounding errors, and without it a
// band that exactly fills the page could be pushed to the next one.
constexpr double Epsilon = 0.001;
constexpr double A4Width = 210;
constexpr double A4Height = 297;

QString FormatPrintTime(const QDateTime &time)
{
    return FormatDate(time.date()) + QLatin1Char(' ') + time.time().toString(QStringLiteral("hh:mm"));
}

// A placed item of a band before it goes on a page: its rectangle is relative to the
// band's top; lines of a memo may flow onto the next page.
struct Piece
{
    // The rectangle stays relative to the band until putPieces, so placeBand can shift what
    // remains after a page break.
    PageItem item;
    // placeBand breaks a band only when the pieces without this flag all fit on the current page.
    bool flowing = false;
};

// Lays rows out one at a time; each page goes to the sink when the next one begins
// or the report ends.
class Layouter
{
public:
    // The report is kept by reference and must outlive the Layouter; the sink is taken over.
    Layouter(const ReportDefinition &report, PageSink sink) : m_report(report), m_sink(std::move(sink))
    {
        const LaidOutReport frame = ReportFrame(report);
        m_paperWidth = frame.paperSize.width();
        // Vertical positions count from the top margin. With a margin of 10 and a footer of 14,
        // portrait A4 leaves 297 - 20 = 277 of content, and m_footerTop is 263.
        const double contentHeight = frame.paperSize.height() - 2 * report.margin;
        const ReportBand *footer = report.band(BandKind::PageFooter);
        m_footerTop = contentHeight - (footer ? footer->height : 0);
    }

    void add(const QSqlRecord &row)
    {
        // The first page waits for the first row, because its header may print fields of that row.
        if (!m_started) {
            newPage(row);
            m_started = true;
        }
        if (!m_report.groupField.isEmpty()) {
            const QString value = row.value(m_report.groupField).toString();
            // m_inGroup marks the first row, so a first group whose value is empty still gets its
            // header.
            if (!m_inGroup || value != m_group) {
                // The footer closes the old group with that group's last row. It has to come
                // before accumulate, or the first row of the new group would count in the old
                // group's totals.
                if (m_inGroup)
                    placeBand(BandKind::GroupFooter, m_previous);
                placeBand(BandKind::GroupHeader, row);
                m_group = value;
                m_inGroup = true;
            }
        }
        // Added before the detail band prints, so a total placed in that band already includes its
        // own row.
        accumulate(row);
        placeBand(BandKind::Detail, row);
        m_previous = row;
    }

    // The closing bands after the last row (a report without rows has pages only
    // when it prints when empty).
    void finish()
    {
        if (!m_started) {
            if (!m_report.printIfEmpty)
                return;
            // Without rows m_previous is an empty record: fields print as empty texts, and no
            // group bands appear because m_inGroup is still false.
            newPage(m_previous);
        }
        if (m_inGroup)
            placeBand(BandKind::GroupFooter, m_previous);
        // The summary may itself start a new page, so the page footer comes after it and lands on
        // the page that is really the last.
        placeBand(BandKind::Summary, m_previous);
        placePageFooter(m_previous);
        m_sink(std::move(m_page));
    }

private:
    int bandIndex(BandKind kind) const
    {
        // The first band of a kind wins; the index also serves as the first half of the key in
        // m_totals.
        for (int i = 0; i < m_report.bands.size(); ++i) {
            if (m_report.bands.at(i).kind == kind)
                return i;
        }
        return -1;
    }

    void accumulate(const QSqlRecord &row)
    {
        // Totals of all bands grow with each row, each under its own band and item index, so a
        // group total and a summary total of one field run independently. A count adds 1 whatever
        // the row holds; a null or non-numeric value adds 0 to a sum.
        for (int b = 0; b < m_report.bands.size(); ++b) {
            const QList<BandItem> &items = m_report.bands.at(b).items;
            for (int i = 0; i < items.size(); ++i) {
                const BandItem &item = items.at(i);
                if (item.kind != ItemKind::Total)
                    continue;
                double &total = m_totals[{b, i}];
                total += item.total == TotalKind::Count ? 1.0 : row.value(item.field).toDouble();
            }
        }
    }

    QString totalText(int band, int index, const BandItem &item)
    {
        // Reading may also reset the total, so this must run just once for each printing of the
        // item. A total that no row has touched starts at 0.
        double &total = m_totals[{band, index}];
        const QVariant value = item.total == TotalKind::Count ? QVariant(qlonglong(total)) : QVariant(total);
        const QString number = item.mask.isEmpty() ? FormatPlainNumber(value, item.total == TotalKind::Count)
                                                   : FormatMasked(value, item.mask);
        if (item.resetAfterPrint)
            total = 0;
        return item.text + number + item.suffix;
    }

    // The band's items for one printing, after its before-print hook, as pieces
    // relative to the band's top; height is the band's height including grown memos.
    QList<Piece> buildPieces(int band, const QSqlRecord &row, double &height)
    {
        const ReportBand &def = m_report.bands.at(band);
        // A copy, so changes by the hook last for this printing only. Totals are looked up by
        // position in this list while accumulate uses the definition's positions, so a hook must
        // keep the order of the items.
        QList<BandItem> items = def.items;
        height = def.height;
        if (def.beforePrint) {
            BandPrint print{row, items, height};
            def.beforePrint(print);
        }
        QList<Piece> pieces;
        const auto text = [&](const BandItem &item, const QString &value) {
            PageItem page;
            page.kind = PageItem::Text;
            page.name = item.name;
            page.rect = item.rect;
            page.text = value;
            page.fontSize = item.fontSize;
            page.bold = item.bold;
            page.italic = item.italic;
            page.align = item.align;
            // An item that does not wrap is one fixed piece, whatever its text length.
            if (!item.wrap) {
                pieces.append({page, false});
                return;
            }
            const double lineHeight = LineHeight(item);
            const QStringList lines = WrapText(value, item);
            // Each line becomes a piece of its own: with the item at y 5 and a line height of 4,
            // the lines start at 5, 9 and 13. An empty value still yields one empty line.
            for (int i = 0; i < lines.size(); ++i) {
                PageItem line = page;
                line.rect = QRectF(item.rect.x(), item.rect.y() + i * lineHeight, item.rect.width(), lineHeight);
                line.text = lines.at(i);
                pieces.append({line, true});
            }
        };
        for (int i = 0; i < items.size(); ++i) {
            const BandItem &item = items.at(i);
            if (item.kind == ItemKind::Total) {
                // A hidden total still starts again where it would have printed.
                const QString value = totalText(band, i, item);
                if (item.visible)
                    text(item, value);
                continue;
            }
            if (!item.visible)
                continue;
            switch (item.kind) {
            case ItemKind::Text:
                text(item, item.text);
                break;
            case ItemKind::Field:
                // A field name the row lacks gives a null value and so prints as an empty text.
                text(item, FormatReportValue(item, row.value(item.field)));
                break;
            case ItemKind::PageNumber:
                text(item, item.text + QString::number(m_pageCount));
                break;
            case ItemKind::PrintTime:
                text(item, FormatPrintTime(m_report.printTime));
                break;
            case ItemKind::Title:
                text(item, m_report.title);
                break;
            case ItemKind::Picture:
            case ItemKind::Frame:
            case ItemKind::Line: {
                PageItem page;
                page.kind = item.kind == ItemKind::Picture ? PageItem::Picture
                          : item.kind == ItemKind::Frame   ? PageItem::Frame
                                                           : PageItem::Line;
                page.name = item.name;
                page.rect = item.rect;
                page.picture = item.picture;
                pieces.append({page, false});
                break;
            }
            // Handled before the switch, where hidden totals are dealt with as well.
            case ItemKind::Total:
                break;
            }
        }
        // The band grows to its lowest piece but never shrinks below its defined height. This must
        // precede the line below, which is drawn at the final height.
        for (const Piece &piece : std::as_const(pieces))
            height = std::max(height, piece.item.rect.bottom());
        const double width = m_paperWidth - 2 * m_report.margin;
        if (def.lineAbove)
            pieces.prepend({lineItem(0, width), false});
        // The line under the band goes with the band's last part when memo lines flow on.
        if (def.lineBelow)
            pieces.append({lineItem(height, width), true});
        return pieces;
    }

    static PageItem lineItem(double y, double width)
    {
        PageItem line;
        line.kind = PageItem::Line;
        line.rect = QRectF(0, y, width, 0);
        return line;
    }

    // Adds the margins and the band's top to band-relative positions; it checks no limits, as the
    // callers choose the place.
    void putPieces(const QList<Piece> &pieces, double top)
    {
        for (const Piece &piece : pieces) {
            PageItem item = piece.item;
            item.rect.translate(m_report.margin, m_report.margin + top);
            m_page.items.append(item);
        }
    }

    void placeBand(BandKind kind, const QSqlRecord &row)
    {
        const int band = bandIndex(kind);
        if (band < 0)
            return;
        double height = 0;
        // Built once, outside the loop, because building resets totals: a second build for the
        // next page would print them as 0.
        QList<Piece> pieces = buildPieces(band, row, height);
        for (;;) {
            // Negative after a band that ran past the footer's top; the next band then moves to a
            // new page.
            const double room = m_footerTop - m_y;
            if (height <= room + Epsilon) {
                putPieces(pieces, m_y);
                m_y += height;
                return;
            }
            // What fits stays on this page; memo lines below it go on to the next.
            bool fixedFits = true;
            bool someFlowingFits = false;
            for (const Piece &piece : std::as_const(pieces)) {
                const bool fits = piece.item.rect.bottom() <= room + Epsilon;
                if (!piece.flowing && !fits)
                    fixedFits = false;
                if (piece.flowing && fits)
                    someFlowingFits = true;
            }
            // True while nothing with a height stands under the page header. Moving on from such a
            // page would gain no room and the loop would never end.
            const bool fresh = m_y <= m_bodyTop + Epsilon;
            // Breaking needs the fixed pieces whole and at least one flowing piece on this page;
            // otherwise the band moves on unbroken. Each round therefore ends the band, reaches a
            // fresh page or places some piece.
            if (!(fixedFits && someFlowingFits)) {
                if (!fresh) {
                    newPage(row);
                    continue;
                }
                // Taller than a whole page and nothing to break: printed as it is.
                putPieces(pieces, m_y);
                m_y += height;
                return;
            }
            QList<Piece> stay;
            QList<Piece> rest;
            for (const Piece &piece : std::as_const(pieces))
                (piece.item.rect.bottom() <= room + Epsilon ? stay : rest).append(piece);
            putPieces(stay, m_y);
            // The rest moves up so that its highest piece starts at 0. With room 20, height 29 and
            // six lines of 4 from y 5, the lines ending at 9, 13 and 17 stay; shift is 17, the
            // others start at 0, 4 and 8, and height becomes 12. If only blank space hangs over,
            // rest is empty and the height drops to 0.
            double shift = height;
            for (const Piece &piece : std::as_const(rest))
                shift = std::min(shift, piece.item.rect.top());
            for (Piece &piece : rest)
                piece.item.rect.translate(0, -shift);
            height -= shift;
            pieces = rest;
            newPage(row);
        }
    }

    void placePageFooter(const QSqlRecord &row)
    {
        const int band = bandIndex(BandKind::PageFooter);
        if (band < 0)
            return;
        // The footer's place was reserved from its defined height in the constructor, so growth
        // found here moves nothing.
        double height = 0;
        putPieces(buildPieces(band, row, height), m_footerTop);
    }

    void newPage(const QSqlRecord &row)
    {
        // The old page gets its footer before the counter goes up, so that its page number is
        // still its own. Header and footer bypass placeBand, which could call back into newPage.
        if (m_pageCount > 0) {
            placePageFooter(row);
            m_sink(std::move(m_page));
        }
        // The old page may have been moved from, so the new one starts from a fresh object.
        m_page = ReportPage();
        ++m_pageCount;
        m_y = 0;
        const int band = bandIndex(BandKind::PageHeader);
        if (band >= 0) {
            double height = 0;
            putPieces(buildPieces(band, row, height), 0);
            // The header may have grown, so the body starts below its actual height.
            m_y = height;
        }
        m_bodyTop = m_y;
    }

    const ReportDefinition &m_report;
    PageSink m_sink;
    ReportPage m_page;  // the page being filled
    int m_pageCount = 0;
    bool m_started = false;
    bool m_inGroup = false;
    // Meaningful only while m_inGroup is true.
    QString m_group;
    QSqlRecord m_previous;  // the row laid out last; empty before the first
    double m_paperWidth = 0;
    double m_footerTop = 0;
    // Where the next band starts, measured from the top margin like m_footerTop and m_bodyTop.
    double m_y = 0;
    double m_bodyTop = 0;
    // Running totals keyed by band index and item index in the definition.
    QMap<QPair<int, int>, double> m_totals;
};

}  // namespace

QStringList ReportPage::texts() const
{
    QList<PageItem> sorted;
    for (const PageItem &item : items) {
        if (item.kind == PageItem::Text)
            sorted.append(item);
    }
    // Tops closer than Epsilon count as one line, where the left edge decides; the stable sort
    // keeps items at the same place in the order they were placed.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PageItem &a, const PageItem &b) {
        if (std::abs(a.rect.top() - b.rect.top()) > Epsilon)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    QStringList result;
    for (const PageItem &item : sorted)
        result.append(item.text);
    return result;
}

QList<PageItem> ReportPage::named(const QString &name) const
{
    QList<PageItem> result;
    for (const PageItem &item : items) {
        // Only names are compared, whatever the kind of item; a wrapped memo gives one item for
        // each of its lines.
        if (item.name == name)
            result.append(item);
    }
    return result;
}

const PageItem *ReportPage::find(const QString &text) const
{
    // Matches the whole text, so a wrapped memo is found only by one of its lines. The pointer
    // refers into items and holds until that list changes.
    for (const PageItem &item : items) {
        if (item.kind == PageItem::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

QStringList LaidOutReport::texts() const
{
    QStringList result;
    for (const ReportPage &page : pages)
        result += page.texts();
    return result;
}

QPageLayout LaidOutReport::pageLayout() const
{
    // No margins here, since the item positions already include the report's margin.
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString FormatReportValue(const BandItem &item, const QVariant &value)
{
    // The order of the tests matters: null prints as nothing rather than 0, and a date item
    // ignores its mask.
    if (value.isNull())
        return QString();
    if (item.date) {
        // A date may also arrive as ISO text such as 2020-01-31; text that is no valid date prints
        // unchanged.
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                                                              : QDate::fromString(value.toString(), Qt::ISODate);
        return date.isValid() ? FormatDate(date) : value.toString();
    }
    if (!item.mask.isEmpty())
        return FormatMasked(value, item.mask);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return FormatPlainNumber(value, true);
    case QMetaType::Double:
        return FormatPlainNumber(value, item.integer);
    default:
        return value.toString();
    }
}

LaidOutReport ReportFrame(const ReportDefinition &report)
{
    LaidOutReport frame;
    const bool landscape = report.orientation == QPageLayout::Landscape;
    frame.title = report.title;
    frame.orientation = report.orientation;
    frame.paperSize = landscape ? QSizeF(A4Height, A4Width) : QSizeF(A4Width, A4Height);
    return frame;
}

namespace {

// Hands the rows of the report's query, filtered and with their calculated fields, to
// each in turn until it returns false; returns false then.
bool ForEachReportRow(const ReportDefinition &report, QSqlDatabase db,
                      const std::function<bool(QSqlRecord &)> &each)
{
    QSqlQuery query = Database::Query(db, report.sql, report.params, Database::QueryRows::Forward);
    const QString wanted = report.filterValue.toString();
    while (query.next()) {
        QSqlRecord row = query.record();
        // Compared as texts, so a number 7 matches a text 7. The filter runs before calculate, so
        // it cannot use a calculated field, and skipped rows are not calculated.
        if (!report.filterField.isEmpty() && row.value(report.filterField).toString() != wanted)
            continue;
        if (report.calculate)
            report.calculate(row);
        if (!each(row))
            return false;
    }
    return true;
}

}  // namespace

QList<QSqlRecord> ReadReportRows(const ReportDefinition &report, QSqlDatabase db)
{
    QList<QSqlRecord> rows;
    ForEachReportRow(report, db, [&rows](QSqlRecord &row) {
        rows.append(row);
        return true;
    });
    return rows;
}

int CountReportRows(const ReportDefinition &report, QSqlDatabase db)
{
    QString select = report.sql.trimmed();
    // A semicolon inside the subquery would be a syntax error. The loop also removes several with
    // blanks between them.
    while (select.endsWith(QLatin1Char(';')))
        select = select.chopped(1).trimmed();
    // The closing parenthesis on a line of its own: a comment ending the statement
    // would hide it otherwise.
    QSqlQuery query = Database::Query(
        db, QStringLiteral("SELECT count(*) FROM (%1\n) report_rows").arg(select), report.params);
    return query.next() ? query.value(0).toInt() : 0;
}

LaidOutReport LayoutReport(const ReportDefinition &report, const QList<QSqlRecord> &rows,
                           const LayoutProgress &progress)
{
    LaidOutReport out = ReportFrame(report);
    // The sink appends to out, so out must stay in place as long as the layouter runs.
    Layouter layouter(report, [&out](ReportPage &&page) { out.pages.append(std::move(page)); });
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        // Asked before each row with the number already done. Cancelling skips finish and drops
        // the pages made so far.
        if (progress && !progress(i, count)) {
            out.pages.clear();
            out.cancelled = true;
            return out;
        }
        layouter.add(rows.at(i));
    }
    layouter.finish();
    if (progress)
        progress(count, count);
    return out;
}

bool LayoutReportPages(const ReportDefinition &report, QSqlDatabase db, const PageSink &sink,
                       const LayoutProgress &progress, int total)
{
    Layouter layouter(report, sink);
    int done = 0;
    // Another workstation may have added rows since they were counted.
    const bool read = ForEachReportRow(report, db, [&](const QSqlRecord &row) {
        if (progress && !progress(std::min(done, total), total))
            return false;
        layouter.add(row);
        ++done;
        return true;
    });
    // After cancelling, finish is not called, so the page being filled never reaches the sink.
    if (!read)
        return false;
    layouter.finish();
    if (progress)
        progress(total, total);
    return true;
}

QStringList WrapText(const QString &text, const BandItem &item)
{
    const QFont font = ReportFont(item.fontSize, item.bold, item.italic);
    // Millimetres become dots of the measuring device: a width of 50 gives about 2362 dots.
    const double width = item.rect.width() / MillimetresPerMeasureDot;
    QStringList lines;
    QString plain = text;
    // The pairs go first; replacing single carriage returns first would turn each pair into two
    // line feeds and add an empty line.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Trailing line feeds would only make the band taller; empty lines inside the text are kept
    // below.
    while (plain.endsWith(QLatin1Char('\n')))
        plain.chop(1);
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font, MeasureDevice());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width makes the layout decide how much text the line takes, so the start
            // and length are read after it. Trimming drops the blank at the break, and leading
            // blanks too.
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

double LineHeight(const BandItem &item)
{
    const QFontMetricsF metrics(ReportFont(item.fontSize, item.bold, item.italic), MeasureDevice());
    // The spacing comes in device dots: 200 dots are 200 * 25.4 / 1200, about 4.23 mm.
    return metrics.lineSpacing() * MillimetresPerMeasureDot;
}
