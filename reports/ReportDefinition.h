#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <functional>

// A report as data: its query, its bands and their items. The layout turns it into
// pages of positioned texts, lines and pictures. Every measure is in millimetres;
// an item's rectangle is relative to the top left corner of its band.

inline constexpr const char *ReportFontFamily = "DejaVu Sans";
inline constexpr double ReportFontSize = 9;

enum class ItemKind {
    Text,        // fixed text
    Field,       // a field of the current row, formatted
    Total,       // running SUM of a field or COUNT of rows, formatted, between prefix and suffix
    PageNumber,  // the prefix followed by the page number
    PrintTime,   // date and time of printing
    Title,       // the report's title
    Picture,     // a picture the program paints before the band prints
    Frame,       // a rectangle drawn round the item's area
    Line         // a horizontal line along the top of the item's area
};

enum class TotalKind { Sum, Count };

// How a text wider than its item is put on paper. Figures (numbers, dates, totals,
// page numbers, the print time) are never cut or wrapped: their columns are sized
// for the widest value the report prints.
enum class TextFit {
    Cut,   // one line, cut at the item's right edge with "…"
    Wrap,  // as many lines as it needs inside its width; the band grows, items below move down
    Flow   // a memo: wraps like Wrap, and its lines may go on to the next page
};

struct BandItem
{
    ItemKind kind = ItemKind::Text;
    QString name;  // for before-print hooks and tests
    QRectF rect;
    QString text;  // fixed text; the prefix of totals and page numbers
    QString suffix;
    QString field;
    QString mask;        // number pattern ("### ### ##0.00"); empty: plain
    bool date = false;   // the field holds a date ("yyyy-MM-dd")
    bool integer = false;  // plain numbers without decimals
    TotalKind total = TotalKind::Sum;
    bool resetAfterPrint = false;  // group totals: start again after printed
    double fontSize = ReportFontSize;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    TextFit fit = TextFit::Cut;
    bool visible = true;
    QImage picture;

    static BandItem MakeText(const QRectF &rect, const QString &text);
    static BandItem MakeField(const QRectF &rect, const QString &field);
    static BandItem MakeSum(const QRectF &rect, const QString &field, const QString &mask);
    static BandItem MakeCount(const QRectF &rect, const QString &mask, const QString &suffix);
    static BandItem MakeSystem(ItemKind kind, const QRectF &rect, const QString &prefix = {});
    static BandItem MakePicture(const QRectF &rect, const QString &name);
    static BandItem MakeFrame(const QRectF &rect);
    static BandItem MakeLine(double y, double width);

    BandItem &named(const QString &itemName) { name = itemName; return *this; }
    BandItem &withBold(bool on = true) { bold = on; return *this; }
    BandItem &withItalic(bool on = true) { italic = on; return *this; }
    BandItem &withSize(double size) { fontSize = size; return *this; }
    BandItem &right() { align = Qt::AlignRight; return *this; }
    BandItem &centre() { align = Qt::AlignHCenter; return *this; }
    BandItem &withMask(const QString &pattern) { mask = pattern; return *this; }
    BandItem &asDate() { date = true; return *this; }
    BandItem &asInteger() { integer = true; return *this; }
    BandItem &wrapped()
    {
        fit = TextFit::Flow;
        return *this;
    }
    BandItem &inLines()
    {
        fit = TextFit::Wrap;
        return *this;
    }
    BandItem &resetting() { resetAfterPrint = true; return *this; }
};

enum class BandKind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// What a before-print hook sees: the current row (empty in bands printed without
// one), the band's items and its height, which it may change for this one printing.
struct BandPrint
{
    const QSqlRecord &row;
    QList<BandItem> &items;
    double &height;
    BandItem *item(const QString &name);
};

struct ReportBand
{
    BandKind kind = BandKind::Detail;
    double height = 6;
    QList<BandItem> items;
    bool lineAbove = false;
    bool lineBelow = false;
    std::function<void(BandPrint &)> beforePrint;
};

struct ReportDefinition
{
    QString title;    // page footer
    QString heading;  // big text at the top of every page
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 10;
    bool printIfEmpty = true;

    QString sql;
    QVariantMap params;
    // The vehicle filter: rows whose filterField equals filterValue; none when the
    // field is empty.
    QString filterField;
    QVariant filterValue;
    QString groupField;  // the one group; none when empty
    // Calculated fields: adds its fields to each row read (QSqlRecord::append).
    std::function<void(QSqlRecord &row)> calculate;

    QList<ReportBand> bands;
    QDateTime printTime = QDateTime::currentDateTime();

    ReportBand *band(BandKind kind);
    const ReportBand *band(BandKind kind) const;
};
