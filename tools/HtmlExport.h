#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QTableView;

// One column of the grid an HTML page is made of.
struct HtmlColumn
{
    QString field;        // the field it shows; empty: the column is skipped
    QString caption;
    int width = 0;        // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    QString mask;         // display mask of a number field (totals); empty for none
};

// Writes the rows of a grid as an HTML page: title, subtitle, a table of the
// columns with an optional totals row, the row count, the time and the program.
// Values are HTML-escaped; the page is Windows-1250 and a character the code page
// cannot hold is written as a numeric character reference.
class HtmlExport
{
public:
    // The cell text of a row and column as the grid shows it, and the value a total adds.
    using Text = std::function<QString(int row, int column)>;
    using Value = std::function<QVariant(int row, int column)>;
    // After every tenth row, with the count so far.
    using Progress = std::function<void(int done)>;

    HtmlExport(const QList<HtmlColumn> &columns, int gridWidth, int rowCount, Text text, Value value);
    // The columns of a grid view: captions and alignment from its model's header,
    // widths from the view; fields as given per column.
    static QList<HtmlColumn> GridColumns(const QTableView *grid, const QStringList &fields,
                                         const QStringList &masks = {});

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    int rowCount() const { return m_rowCount; }

    // The page's lines; sumList names the fields to total, separated by ';'.
    QStringList lines(const QString &title, const QString &subtitle, const QString &sumList);
    // Writes the lines to the file (CR LF, Windows-1250), creating missing folders.
    // Throws FileError when it cannot; the older file then stays.
    void write(const QString &fileName, const QString &title, const QString &subtitle, const QString &sumList);

    // The width share of a column: width / gridWidth * 100, halves to even.
    static int WidthPercent(int width, int gridWidth);
    // Text for the page: & < > " escaped, characters outside Windows-1250 as &#N;.
    static QString Escape(const QString &text);

private:
    QList<HtmlColumn> m_columns;
    int m_gridWidth;
    int m_rowCount;
    Text m_text;
    Value m_value;
    Progress m_progress;
};
