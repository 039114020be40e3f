#pragma once

#include "ExportDataset.h"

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
    QString field;        // the dataset field shown; empty or not in it: skipped
    QString caption;
    int width = 0;        // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    QString mask;         // display mask of a number field (totals); empty for none
};

// Writes the records of a dataset as the HTML page of the grid that shows them: title,
// subtitle, a table of the columns (each cell the field's text as the grid shows it,
// ExportDataset::text) with an optional totals row of the fields' values, the row
// count, the time and the program. The dataset's current record is left alone.
// Values are HTML-escaped; the page is Windows-1250 and a character the code page
// cannot hold is written as a numeric character reference.
class HtmlExport
{
public:
    // After every tenth row, with the count so far.
    using Progress = std::function<void(int done)>;

    // The page lays the columns out on a grid gridWidth pixels wide; the export reads
    // data, which must outlive it.
    HtmlExport(const ExportDataset &data, const QList<HtmlColumn> &columns, int gridWidth);
    // The columns of a grid view: captions and alignment from its model's header,
    // widths from the view; fields as given per column.
    static QList<HtmlColumn> GridColumns(const QTableView *grid, const QStringList &fields,
                                         const QStringList &masks = {});

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    int rowCount() const { return m_data.recordCount(); }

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
    const ExportDataset &m_data;
    QList<HtmlColumn> m_columns;
    QList<int> m_fields;  // the dataset field of each column
    int m_gridWidth;
    Progress m_progress;
};
