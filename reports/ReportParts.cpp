/*
 * Builds the bands and items that reports are put together from, with positions in millimetres.
 * Columns turns a list of widths into x positions once, and the same ReportColumn values then
 * place headings, detail fields and totals, which is what keeps them lined up. Items mostly carry
 * field names rather than values, so most functions here need no data, while the owner block is
 * read from its row at once. PageHeaderBand and PageFooterBand compute their layout when called,
 * so the report's orientation and margin, and for the header its heading, must be set before. The
 * logo cache in PaintBrandLogo is the only state kept between calls.
 */
#include "ReportParts.h"

#include "BrandLogos.h"
#include "Dates.h"
#include "Ini.h"
#include "NumberFormat.h"
#include "core/OwnerData.h"
#include "Tfrm_Idoszak.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double HeadingSize = 16;
constexpr double GroupTitleSize = 11;
constexpr double FooterSize = 7.5;
constexpr double OwnerWidth = 75;
constexpr double OwnerLine = 4.5;
constexpr double ColumnHeadingSize = 8;
// The gap between two neighbouring texts is therefore 1.5.
constexpr double ColumnPadding = 0.75;  // each side of a column, so that neighbours never touch
constexpr double PairLine = 4.5;

}  // namespace

QString PeriodLine(const QDate &from, const QDate &to)
{
    return FormatDate(from) + QStringLiteral(" - ") + FormatDate(to) + QStringLiteral(" között");
}

QString OwnerCityLine(const QSqlRecord &owner)
{
    // The comma is printed whatever the values are: a postcode 1234 without a town gives "1234, ".
    return owner.value(QStringLiteral("irsz")).toString() + QStringLiteral(", ")
         + owner.value(QStringLiteral("varos")).toString();
}

OwnerBlock StandardOwnerBlock(const QSqlRecord &owner)
{
    OwnerBlock block;
    block.name = owner.value(QStringLiteral("tulajdonos")).toString();
    // Empty values keep their line, so the block has three lines for every owner and the header's
    // height does not depend on what is filled in.
    block.lines = {{OwnerCityLine(owner), false},
                   {owner.value(QStringLiteral("cim")).toString(), false},
                   {owner.value(QStringLiteral("telefon")).toString(), false}};
    return block;
}

OwnerBlock ReadOwnerBlock(QSqlDatabase db)
{
    return StandardOwnerBlock(ReadOwnerRow(db));
}

double ContentWidth(const ReportDefinition &report)
{
    // A4 is assumed, and the margin is taken off on both sides: a portrait page with a margin of
    // 10 leaves 210 - 20 = 190.
    const double paper = report.orientation == QPageLayout::Landscape ? 297 : 210;
    return paper - 2 * report.margin;
}

// Each column starts where the previous one ends: widths 20, 30 and 25 give x = 0, 20 and 50. The
// sum of the widths is not compared with the page, so the caller keeps it within ContentWidth.
QList<ReportColumn> Columns(const QList<QPair<QString, double>> &headings, const QList<Qt::Alignment> &aligns)
{
    QList<ReportColumn> columns;
    double x = 0;
    for (int i = 0; i < headings.size(); ++i) {
        // The list of alignments may be shorter than the headings; the columns left over are
        // aligned left.
        columns.append({x, headings.at(i).second, headings.at(i).first,
                        i < aligns.size() ? aligns.at(i) : Qt::AlignLeft});
        x += headings.at(i).second;
    }
    return columns;
}

BandItem ColumnField(const ReportColumn &column, const QString &field, double y)
{
    // The padding is taken from both sides of the box: a column at x 20, 30 wide, prints from
    // 20.75 to 49.25. A column must be wider than 1.5 to leave any room for text.
    BandItem item = BandItem::MakeField(
        QRectF(column.x + ColumnPadding, y, column.width - 2 * ColumnPadding, RowHeight), field);
    item.align = column.align;
    // A text wider than its column goes on in lines below (figures never do).
    item.fit = TextFit::Wrap;
    return item;
}

BandItem ColumnHeading(const ReportColumn &column, double y)
{
    // The same box as in ColumnField, so a heading stands exactly over its values.
    BandItem heading = BandItem::MakeText(
        QRectF(column.x + ColumnPadding, y, column.width - 2 * ColumnPadding, RowHeight), column.heading);
    heading.name = QStringLiteral("column");
    heading.italic = true;
    heading.fontSize = ColumnHeadingSize;
    heading.align = column.align;
    heading.fit = TextFit::Wrap;
    return heading;
}

BandItem PairLabel(const QRectF &rect, const QString &text)
{
    return BandItem::MakeText(rect, text).named(QStringLiteral("label")).withItalic().inLines();
}

// Only the items are added; the band's height is left alone, so the caller uses the returned y to
// make the band high enough. Three pairs from y = 2 stand at 2, 6.5 and 11, and 15.5 is returned.
// Without pairs y comes back unchanged.
double AddPairs(ReportBand &band, double x, double y, double labelWidth, double valueWidth,
                const QList<FieldPair> &pairs)
{
    for (const FieldPair &pair : pairs) {
        // The label's box is 1 narrower than its share, which keeps a gap before the value.
        band.items.append(PairLabel(QRectF(x, y, labelWidth - 1, PairLine), pair.label));
        band.items.append(BandItem::MakeField(QRectF(x + labelWidth, y, valueWidth, PairLine), pair.field)
                              .withMask(pair.mask)
                              .inLines());
        y += PairLine;
    }
    return y;
}

// Unlike ColumnField, this does not take over the column's alignment; the item keeps the one
// MakeSum gives it. The name is a default that TotalsBand and AddGroupSumLine replace with their
// own.
BandItem ColumnSum(const ReportColumn &column, const QString &field, const QString &mask, double y)
{
    BandItem item = BandItem::MakeSum(
        QRectF(column.x + ColumnPadding, y, column.width - 2 * ColumnPadding, RowHeight), field, mask);
    item.name = QStringLiteral("sum_") + field;
    return item;
}

// The left side (heading, subheading, period) and the owner block at the right grow downwards
// separately, and the column headings go under the lower of the two. With the three lines of
// StandardOwnerBlock the owner side ends at 5 + 3 * 4.5 = 18.5. Without a subheading the column
// headings then start at 19.5 and the band is 25 high; with one they start at 24.
ReportBand PageHeaderBand(const ReportDefinition &report, const OwnerBlock &owner, const QString &periodLine,
                          const QList<ReportColumn> &columns, const QString &subheading)
{
    const double width = ContentWidth(report);
    ReportBand band;
    band.kind = BandKind::PageHeader;
    // The texts at the left stop 2 short of the owner block, so a long heading has its own box
    // beside it.
    band.items.append(BandItem::MakeText(QRectF(0, 0, width - OwnerWidth - 2, 9), report.heading)
                          .named(QStringLiteral("heading"))
                          .withSize(HeadingSize)
                          .withBold());
    const double ownerX = width - OwnerWidth;
    band.items.append(BandItem::MakeText(QRectF(ownerX, 0, OwnerWidth, OwnerLine + 0.5), owner.name)
                          .named(QStringLiteral("owner"))
                          .withSize(10)
                          .withBold()
                          .right()
                          .inLines());
    double ownerBottom = OwnerLine + 0.5;
    for (const auto &[text, bold] : owner.lines) {
        band.items.append(BandItem::MakeText(QRectF(ownerX, ownerBottom, OwnerWidth, OwnerLine), text)
                              .named(QStringLiteral("owner"))
                              .withBold(bold)
                              .right()
                              .inLines());
        ownerBottom += OwnerLine;
    }
    double leftBottom = 16;
    if (!subheading.isEmpty()) {
        band.items.append(BandItem::MakeText(QRectF(0, 10, width - OwnerWidth - 2, 6), subheading)
                              .named(QStringLiteral("subheading"))
                              .withSize(11)
                              .withBold());
        leftBottom += 6;
    }
    if (!periodLine.isEmpty()) {
        // Measured back from the bottom, the period stands at 10 when there is no subheading and
        // at 16, right under it, when there is.
        band.items.append(BandItem::MakeText(QRectF(0, leftBottom - 6, width - OwnerWidth - 2, 6), periodLine)
                              .named(QStringLiteral("period"))
                              .withSize(10));
    }
    const double headingsY = std::max({ownerBottom, leftBottom + 1, 17.0}) + 1;
    for (const ReportColumn &column : columns)
        band.items.append(ColumnHeading(column, headingsY));
    // Without columns the band ends where the headings would have started, so the line below
    // closes up to the texts.
    band.height = headingsY + (columns.isEmpty() ? 0 : RowHeight + 0.5);
    band.lineBelow = true;
    return band;
}

// Fills in only the parts that vehicle reports have in common; bands, orientation and margin are
// left to the caller.
void StartVehicleReport(ReportDefinition &report, const QString &title, const QString &heading, const QString &sql,
                        int vehicle, const QDate &from, const QDate &to)
{
    report.title = title;
    report.heading = heading;
    report.sql = sql;
    // Only from decides whether there is a period; to is bound as it comes, so a valid from needs
    // a valid to. Without a period the params stay as they were, and the statement should then not
    // use :d1 and :d2.
    if (from.isValid())
        report.params = {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}};
    if (vehicle != -1) {
        report.filterField = QStringLiteral("jarmu");
        report.filterValue = vehicle;
    }
    // Grouping is set for a single vehicle too, so the same group bands serve both cases.
    report.groupField = QStringLiteral("jarmu");
}

ReportBand DetailBand()
{
    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = RowHeight;
    detail.lineBelow = true;
    return detail;
}

// The memo starts at y = 5, the height DetailBand gives the first line, and so lies under fields
// placed at y = 0.
BandItem MemoLine(double x, double width, const QString &field)
{
    return BandItem::MakeField(QRectF(x, RowHeight, width, RowHeight), field).wrapped();
}

ReportBand VehicleGroupHeaderBand()
{
    ReportBand band;
    band.kind = BandKind::GroupHeader;
    // The logo stands 1.5 from the top, and the extra 3 leaves the same space under it. The two
    // text lines of 6 each begin level with the logo.
    band.height = LogoSize + 3;
    band.items.append(BandItem::MakePicture(QRectF(0, 1.5, LogoSize, LogoSize), QStringLiteral("logo")));
    band.items.append(BandItem::MakeField(QRectF(LogoSize + 3, 1.5, 90, 6), QStringLiteral("marka_nev"))
                          .withSize(GroupTitleSize)
                          .withBold());
    band.items.append(BandItem::MakeField(QRectF(LogoSize + 3, 7.5, 90, 6), QStringLiteral("rendszam"))
                          .withSize(GroupTitleSize)
                          .withBold());
    // The picture item is empty until this hook fills it for the row being printed; the hook finds
    // it by the name "logo", so the two names must agree.
    band.beforePrint = PaintBrandLogo;
    return band;
}

ReportBand VehicleOdometerGroupHeaderBand()
{
    // Starts from the plain vehicle header and only adds items, so the logo hook and the height
    // carry over.
    ReportBand band = VehicleGroupHeaderBand();
    band.items.append(BandItem::MakeText(QRectF(100, 1.5, 55, 6), QStringLiteral("Kilométeróra állás jelenleg"))
                          .named(QStringLiteral("kmoraLabel"))
                          .withItalic());
    band.items.append(BandItem::MakeField(QRectF(155, 1.5, 35, 6), QStringLiteral("kmora"))
                          .withMask(QLatin1String(IntegerMask))
                          .withBold()
                          .right());
    return band;
}

// Runs before a group header is printed and does nothing in a band without a "logo" item. It draws
// a pixmap, so it belongs on the GUI thread.
void PaintBrandLogo(BandPrint &print)
{
    BandItem *logo = print.item(QStringLiteral("logo"));
    if (!logo)
        return;
    // Drawn larger than 48 pixels so that paper gets a sharp picture of the same box;
    // once per logo, so that the groups of a long report share one picture each
    // (a picture of its own for every vehicle block held ~150 MB for 1,000 vehicles).
    constexpr int Pixels = 192;
    static QHash<int, QImage> drawn;
    const int kep = print.row.value(QStringLiteral("kep")).toInt();
    // A null kep converts to 0, and numbers outside 0 to BrandLogoCount - 1 fall back to 0 as
    // well, so the cache holds at most BrandLogoCount pictures.
    const int number = kep >= 0 && kep < BrandLogoCount ? kep : 0;
    auto found = drawn.find(number);
    if (found == drawn.end()) {
        QImage image(Pixels, Pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPixmap(QRect(0, 0, Pixels, Pixels), BrandLogo(number, Pixels));
        // The painter is ended before the image goes into the cache, because copying a QImage that
        // is still being painted on makes a deep copy.
        painter.end();
        found = drawn.insert(number, image);
    }
    // QImage is implicitly shared, so this hands over a reference to the cached pixels.
    logo->picture = *found;
}

ReportBand PageFooterBand(const ReportDefinition &report, const QString &identifier)
{
    const double width = ContentWidth(report);
    constexpr double Line = 4;
    // Three columns of equal width and three lines at y = 1, 5 and 9; the last ends at 13 in a
    // band 14 high. Anything added must take a free cell of this grid.
    const double third = width / 3;
    ReportBand band;
    band.kind = BandKind::PageFooter;
    band.height = 3 * Line + 2;
    band.lineAbove = true;
    const auto small = [](BandItem item) { return item.withSize(FooterSize); };
    band.items.append(small(BandItem::MakeText(QRectF(0, 1, third, Line), QStringLiteral("Flottix"))
                                .named(QStringLiteral("product"))));
    band.items.append(small(BandItem::MakeSystem(ItemKind::PageNumber, QRectF(0, 1 + 2 * Line, third, Line),
                                                 QStringLiteral("oldal: "))
                                .named(QStringLiteral("page"))));
    band.items.append(small(BandItem::MakeSystem(ItemKind::PrintTime, QRectF(2 * third, 1, third, Line))
                                .named(QStringLiteral("printed"))
                                .right()));
    band.items.append(small(BandItem::MakeSystem(ItemKind::Title, QRectF(2 * third, 1 + Line, third, Line))
                                .named(QStringLiteral("title"))
                                .right()));
    band.items.append(small(BandItem::MakeText(QRectF(2 * third, 1 + 2 * Line, third, Line), identifier)
                                .named(QStringLiteral("identifier"))
                                .right()));
    band.items.append(small(BandItem::MakeText(QRectF(third, 1 + 2 * Line, third, Line), WebBaseAddress())
                                .named(QStringLiteral("web"))
                                .centre()));
    return band;
}

ReportBand TotalsBand(BandKind kind, const QString &caption, const QList<QPair<ReportColumn, QString>> &sums,
                      const QString &mask)
{
    QList<ColumnTotal> totals;
    // One mask serves all the sums, and the suffix stays empty. A sum with an empty field becomes
    // a count, as in the other overload.
    for (const auto &[column, field] : sums)
        totals.append({column, field, mask});
    return TotalsBand(kind, caption, totals);
}

ReportBand TotalsBand(BandKind kind, const QString &caption, const QList<ColumnTotal> &totals)
{
    ReportBand band;
    band.kind = kind;
    band.height = RowHeight + 1;
    band.items.append(BandItem::MakeText(QRectF(ColumnPadding, 0.5, 40, RowHeight), caption)
                          .named(QStringLiteral("caption"))
                          .withBold());
    for (const ColumnTotal &total : totals) {
        // ColumnSum sets the position and mask; alignment for counts, suffix, reset and name are
        // settled below.
        BandItem item = ColumnSum(total.column, total.field, total.mask, 0.5);
        // An empty field means that rows are counted. A count follows its column's alignment,
        // while a sum keeps that of MakeSum.
        if (total.field.isEmpty()) {
            item.total = TotalKind::Count;
            item.align = total.column.align;
        }
        item.suffix = total.suffix;
        // Only group footers start again from zero; in other bands the total runs on over the
        // groups.
        item.resetAfterPrint = kind == BandKind::GroupFooter;
        // The prefix tells the totals of a group from those of the whole report: the field kmora
        // becomes "group_kmora" or "summary_kmora", and a count "group_count" or "summary_count".
        // Two totals of the same field in one band get the same name.
        item.name = (item.resetAfterPrint ? QStringLiteral("group_") : QStringLiteral("summary_"))
                  + (total.field.isEmpty() ? QStringLiteral("count") : total.field);
        band.items.append(item);
    }
    return band;
}

// The dates passed in are overwritten before the question is asked, so after a cancel the caller
// no longer has its old values.
bool AskReportPeriod(int months, QDate &from, QDate &to, QWidget *parent)
{
    to = QDate::currentDate();
    from = AddMonths(to, -months);
    return AskPeriod(from, to, parent);
}

// Adds a further line to an existing group footer. The band's height is not changed, so it must
// already reach y + RowHeight.
void AddGroupSumLine(ReportBand &band, double y, const QString &caption, const ReportColumn &column,
                     const QString &field)
{
    band.items.append(BandItem::MakeText(QRectF(ColumnPadding, y, 60, RowHeight), caption)
                          .named(QStringLiteral("caption"))
                          .withBold());
    // The new name replaces the "sum_" name from ColumnSum and follows the pattern of TotalsBand.
    // The sum is reset after printing, so the next group starts from zero.
    band.items.append(ColumnSum(column, field, QLatin1String(IntegerMask), y)
                          .named(QStringLiteral("group_") + field)
                          .withBold()
                          .resetting());
}
