#pragma once

#include "PackedPages.h"
#include "ReportDefinition.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

// One thing drawn on a page, in millimetres from the page's top left corner.
struct PageItem
{
    enum Kind { Text, Line, Picture, Frame };
    Kind kind = Text;
    QString name;
    QRectF rect;
    QString text;
    double fontSize = ReportFontSize;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    QImage picture;
    bool continued = false;  // a further line of the text before it (wrapped in its column)
};

struct ReportPage
{
    QList<PageItem> items;

    // The texts of the page, top to bottom and left to right; the lines of a text
    // wrapped in its column are one text, joined by blanks.
    QStringList texts() const;
    // The items of a name, in the order they were placed, a wrapped text as one item
    // (at its first line) as texts() gives it; the lines of a memo stay lines.
    QList<PageItem> named(const QString &name) const;
    // The first text item showing exactly text; null when there is none.
    const PageItem *find(const QString &text) const;
};

struct LaidOutReport
{
    QString title;
    QSizeF paperSize;  // millimetres, turned for landscape
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportPage> pages;
    // Further pages, after pages, kept packed (a long report's preview).
    PackedPages packed;
    bool cancelled = false;

    int pageCount() const { return int(pages.size()) + packed.size(); }
    // A page of either kind, from 0.
    ReportPage page(int index) const;
    QStringList texts() const;  // of every page in order
    QPageLayout pageLayout() const;
};

// Told the number of rows laid out and the total; returns false to cancel.
using LayoutProgress = std::function<bool(int done, int total)>;
// Takes each page as soon as it is laid out.
using PageSink = std::function<void(ReportPage &&page)>;

// A field's value as a report prints it: by the number pattern, a date in the short
// date form, other numbers plainly, texts as they are.
QString FormatReportValue(const BandItem &item, const QVariant &value);

// The report before its pages: title, paper and orientation.
LaidOutReport ReportFrame(const ReportDefinition &report);

// The rows of the report's query with the vehicle filter applied.
QList<QSqlRecord> ReadReportRows(const ReportDefinition &report, QSqlDatabase db);
// The number of rows of the report's query before the vehicle filter: never fewer
// than the report shows.
int CountReportRows(const ReportDefinition &report, QSqlDatabase db);

// Lays the rows out into pages. A cancelled layout has no pages.
LaidOutReport LayoutReport(const ReportDefinition &report, const QList<QSqlRecord> &rows,
                           const LayoutProgress &progress = {});
// Lays the report out while its query is read, each row once, keeping neither rows
// nor pages: a page goes to sink as soon as it is complete, so that a report of
// thousands of pages prints in the memory of one. progress is told the rows done of
// total (CountReportRows). Returns false when progress cancelled; the pages handed
// over until then stay with the sink.
bool LayoutReportPages(const ReportDefinition &report, QSqlDatabase db, const PageSink &sink,
                       const LayoutProgress &progress = {}, int total = 0);

// Text lines of a memo item in its width and font.
QStringList WrapText(const QString &text, const BandItem &item);
// Height of one line of an item's font.
double LineHeight(const BandItem &item);
