#include "ReportLayout.h"

#include "core/Database.h"
#include "Dates.h"
#include "NumberFormat.h"
#include "ReportFonts.h"

#include <QFontMetricsF>
#include <QMap>
#include <QSqlQuery>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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
    PageItem item;
    bool flowing = false;
    double top = 0;  // the top of the band item it comes from, before anything grew
};

// Whether a field's value is a figure (a number or a date), never cut or wrapped.
bool IsFigure(const BandItem &item, const QVariant &value)
{
    const int type = value.typeId();
    return item.date || !item.mask.isEmpty() || type == QMetaType::Int || type == QMetaType::LongLong
           || type == QMetaType::Double;
}

// The text cut at width with "…" when it is wider.
QString CutText(const QString &text, const BandItem &item)
{
    const QFontMetricsF &metrics = ReportMetrics(item.fontSize, item.bold, item.italic);
    const double width = item.rect.width() / MillimetresPerMeasureDot;
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// Moves the pieces below a text that needed more lines than its item's height down by
// as much, and returns the band's height grown by the same rule. Texts side by side
// (the same bottom) move what is below them by the most any of them grew.
double MakeRoom(QList<Piece> &pieces, const QMap<double, double> &growth, double height)
{
    const auto below = [&growth](double top) {
        double shift = 0;
        for (auto it = growth.cbegin(); it != growth.cend(); ++it) {
            if (it.key() <= top + Epsilon)
                shift += it.value();
        }
        return shift;
    };
    for (Piece &piece : pieces)
        piece.item.rect.translate(0, below(piece.top));
    return height + below(height);
}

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
        if (!m_started) {
            newPage(row);
            m_started = true;
        }
        bool groupStarts = false;
        if (!m_report.groupField.isEmpty()) {
            const QString value = row.value(m_report.groupField).toString();
            groupStarts = !m_inGroup || value != m_group;
            if (groupStarts) {
                if (m_inGroup)
                    placeBand(BandKind::GroupFooter, m_previous);
                m_group = value;
                m_inGroup = true;
            }
        }
        Built header = groupStarts ? build(BandKind::GroupHeader, row) : Built();
        accumulate(row);
        Built detail = build(BandKind::Detail, row);
        // A group header never stands alone at a page's foot: it goes on with the first
        // part of its first row (a memo may flow on from there).
        if (header.height + FirstPart(detail) > m_footerTop - m_y + Epsilon && !fresh())
            newPage(row);
        place(header, row);
        place(detail, row);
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
        QList<BandItem> items = def.items;
        height = def.height;
        if (def.beforePrint) {
            BandPrint print{row, items, height};
            def.beforePrint(print);
        }
        QList<Piece> pieces;
        QMap<double, double> growth;  // the bottoms of grown texts: the most one grew
        const auto text = [&](const BandItem &item, const QString &value, bool figure) {
            PageItem page;
            page.kind = PageItem::Text;
            page.name = item.name;
            page.rect = item.rect;
            page.text = value;
            page.fontSize = item.fontSize;
            page.bold = item.bold;
            page.italic = item.italic;
            page.align = item.align;
            const double top = item.rect.top();
            if (figure || item.fit == TextFit::Cut) {
                if (!figure)
                    page.text = CutText(value, item);
                pieces.append({page, false, top});
                return;
            }
            const double lineHeight = LineHeight(item);
            const QStringList lines = WrapText(value, item);
            for (int i = 0; i < lines.size(); ++i) {
                PageItem line = page;
                line.rect = QRectF(item.rect.x(), item.rect.y() + i * lineHeight, item.rect.width(), lineHeight);
                line.text = lines.at(i);
                line.continued = i > 0 && item.fit == TextFit::Wrap;
                pieces.append({line, item.fit == TextFit::Flow, top});
            }
            const double extra = lines.size() * lineHeight - item.rect.height();
            if (extra > Epsilon) {
                double &most = growth[std::round(item.rect.bottom() * 1000) / 1000];
                most = std::max(most, extra);
            }
        };
        for (int i = 0; i < items.size(); ++i) {
            const BandItem &item = items.at(i);
            if (item.kind == ItemKind::Total) {
                // A hidden total still starts again where it would have printed.
                const QString value = totalText(band, i, item);
                if (item.visible)
                    text(item, value, true);
                continue;
            }
            if (!item.visible)
                continue;
            switch (item.kind) {
            case ItemKind::Text:
                text(item, item.text, false);
                break;
            case ItemKind::Field: {
                const QVariant value = row.value(item.field);
                text(item, FormatReportValue(item, value), IsFigure(item, value));
                break;
            }
            case ItemKind::PageNumber:
                text(item, item.text + QString::number(m_pageCount), true);
                break;
            case ItemKind::PrintTime:
                text(item, FormatPrintTime(m_report.printTime), true);
                break;
            case ItemKind::Title:
                text(item, m_report.title, false);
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
                pieces.append({page, false, item.rect.top()});
                break;
            }
            case ItemKind::Total:
                break;
            }
        }
        height = MakeRoom(pieces, growth, height);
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

    // A band's pieces for one printing and its height; no pieces when the report has
    // no such band.
    struct Built
    {
        QList<Piece> pieces;
        double height = 0;
    };

    Built build(BandKind kind, const QSqlRecord &row)
    {
        Built built;
        const int band = bandIndex(kind);
        if (band >= 0)
            built.pieces = buildPieces(band, row, built.height);
        return built;
    }

    // The height a band needs on the page where it starts: its fixed items and the
    // first of its flowing memo lines.
    static double FirstPart(const Built &band)
    {
        double fixed = 0;
        double flowing = band.height;
        for (const Piece &piece : band.pieces) {
            if (piece.flowing)
                flowing = std::min(flowing, piece.item.rect.bottom());
            else
                fixed = std::max(fixed, piece.item.rect.bottom());
        }
        return std::max(fixed, flowing);
    }

    bool fresh() const { return m_y <= m_bodyTop + Epsilon; }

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

    void placeBand(BandKind kind, const QSqlRecord &row) { place(build(kind, row), row); }

    // Puts the band on the page, on a new one when it does not fit; memo lines that do
    // not fit flow on to the next.
    void place(Built band, const QSqlRecord &row)
    {
        if (band.pieces.isEmpty() && band.height <= 0)
            return;
        QList<Piece> &pieces = band.pieces;
        double &height = band.height;
        for (;;) {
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
            if (!(fixedFits && someFlowingFits)) {
                if (!fresh()) {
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

namespace {

// The page's items with the further lines of a wrapped text joined to its first.
QList<PageItem> WholeTexts(const QList<PageItem> &items)
{
    QList<PageItem> whole;
    for (const PageItem &item : items) {
        if (item.continued && !whole.isEmpty())
            whole.last().text += QLatin1Char(' ') + item.text;
        else
            whole.append(item);
    }
    return whole;
}

}  // namespace

QStringList ReportPage::texts() const
{
    QList<PageItem> sorted;
    for (const PageItem &item : WholeTexts(items)) {
        if (item.kind == PageItem::Text)
            sorted.append(item);
    }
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
    for (const PageItem &item : WholeTexts(items)) {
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

ReportPage LaidOutReport::page(int index) const
{
    return index < pages.size() ? pages.at(index) : packed.at(index - int(pages.size()));
}

QStringList LaidOutReport::texts() const
{
    QStringList result;
    for (int i = 0; i < pageCount(); ++i)
        result += page(i).texts();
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

namespace {

// The lines of a paragraph laid into width (in measure dots), broken between words.
QStringList LayLines(const QString &paragraph, const QFont &font, double width)
{
    QStringList lines;
    QTextLayout layout(paragraph, font, MeasureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// A line wider than width in pieces that fit: each as long as fits, broken after its
// last "/" or "-" when it has one ("MOL/2026/" "118345-" "SZÁMLA-01"), so that a
// number is not split.
QStringList BreakWord(const QString &line, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return {line};
    QStringList pieces;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        int fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        const int mark = std::max(rest.left(fits).lastIndexOf(QLatin1Char('/')),
                                  rest.left(fits).lastIndexOf(QLatin1Char('-')));
        const int cut = mark > 0 ? mark + 1 : fits;
        pieces.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces.append(rest);
    return pieces;
}

}  // namespace

QStringList WrapText(const QString &text, const BandItem &item)
{
    const QFontMetricsF &metrics = ReportMetrics(item.fontSize, item.bold, item.italic);
    const double width = item.rect.width() / MillimetresPerMeasureDot;
    QStringList lines;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (plain.endsWith(QLatin1Char('\n')))
        plain.chop(1);
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        // Most texts fit their column: measured, not laid out.
        if (metrics.horizontalAdvance(paragraph) <= width) {
            lines.append(paragraph.trimmed());
            continue;
        }
        // Lines break between words; a word wider than the column ("Hódmezővásárhely",
        // "MOL/2026/118345-SZÁMLA") is broken inside it rather than drawn over the
        // neighbour.
        const QFont font = ReportFont(item.fontSize, item.bold, item.italic);
        for (const QString &line : LayLines(paragraph, font, width))
            lines += BreakWord(line, metrics, width);
    }
    return lines;
}

double LineHeight(const BandItem &item)
{
    return ReportMetrics(item.fontSize, item.bold, item.italic).lineSpacing() * MillimetresPerMeasureDot;
}
