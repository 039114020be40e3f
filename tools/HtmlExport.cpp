/*
 * Turns a dataset's records into the lines of an HTML table page and saves them as one block of
 * bytes. The constructor pairs each usable column with the index of its dataset field, in two
 * lists that run in step. lines() walks both lists by position for the headings, the record rows
 * and the totals; write() encodes what lines() returns and hands it to SafeFile.
 */
#include "HtmlExport.h"

#include "Conversions.h"
#include "NumberFormat.h"
#include "SafeFile.h"
#include "TextUtils.h"
#include "Windows1250.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

#include <cmath>

namespace {

// Tests single flags, so a horizontal alignment combined with a vertical one, such as AlignRight |
// AlignVCenter, still matches. Left alignment gives an empty prefix.
QString AlignmentPrefix(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("<p align=\"right\">");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("<p align=\"center\">");
    return {};
}

}  // namespace

// Keeps m_columns and m_fields the same length: a column is added to both or to neither. Field
// indexes are looked up once here, so the dataset must keep its field order until the page is
// written.
HtmlExport::HtmlExport(const ExportDataset &data, const QList<HtmlColumn> &columns, int gridWidth)
    : m_data(data), m_gridWidth(gridWidth)
{
    const QList<ExportField> fields = data.fields();
    for (const HtmlColumn &column : columns) {
        if (column.field.isEmpty())
            continue;
        for (int f = 0; f < fields.size(); ++f) {
            if (fields.at(f).name.compare(column.field, Qt::CaseInsensitive) == 0) {
                m_columns.append(column);
                m_fields.append(f);
                break;
            }
        }
    }
}

QList<HtmlColumn> HtmlExport::GridColumns(const QTableView *grid, const QStringList &fields, const QStringList &masks)
{
    QList<HtmlColumn> columns;
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        HtmlColumn column;
        // QList::value() gives an empty string past the end of a shorter list, and the constructor
        // later drops a column whose field is empty.
        column.field = fields.value(c);
        column.caption = model->headerData(c, Qt::Horizontal).toString();
        column.width = grid->columnWidth(c);
        column.alignment = Qt::Alignment(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        column.mask = masks.value(c);
        columns.append(column);
    }
    return columns;
}

int HtmlExport::WidthPercent(int width, int gridWidth)
{
    if (gridWidth <= 0)
        return 0;
    // With the default rounding mode, 125 of 1000 pixels is 12.5 and gives 12, while 375 is 37.5
    // and gives 38.
    return int(std::nearbyint(double(width) * 100.0 / double(gridWidth)));
}

QString HtmlExport::Escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Goes by whole code points, not UTF-16 units, so a character stored as a surrogate pair
    // becomes one reference: U+1F600 is written with the single number 128512.
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&': out += QStringLiteral("&amp;"); break;
        case U'<': out += QStringLiteral("&lt;"); break;
        case U'>': out += QStringLiteral("&gt;"); break;
        case U'"': out += QStringLiteral("&quot;"); break;
        default:
            if (Windows1250Byte(c) < 0)
                out += QStringLiteral("&#%1;").arg(uint(c));
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QStringList HtmlExport::lines(const QString &title, const QString &subtitle, const QString &sumList)
{
    QStringList sums;
    // " Price ;;QTY" becomes "price" and "qty". Names are lower-cased to match the
    // column.field.toLower() tests below, and those past the fiftieth are dropped.
    for (const QString &name : sumList.split(u';', Qt::SkipEmptyParts)) {
        if (sums.size() < 50 && !name.trimmed().isEmpty())
            sums.append(name.trimmed().toLower());
    }
    QList<double> totals(m_columns.size(), 0.0);

    // The charset named in the page has to match the encoding write() uses; changing only one
    // would garble accented letters such as the first one of the count line.
    QStringList out = {
        "<html>", "", "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
        "<title>" + Escape(title) + "</title>",
        "<meta name=\"GENERATOR\" content=\"Brimsol Bt. Zeva2Ravu\">", "</head>", "", "<body>",
        "<p><strong><font face=\"Verdana\" size=\"2\">" + Escape(title) + "</font></strong></p>",
        "<p><strong><font face=\"Verdana\" size=\"1\">" + Escape(subtitle) + "</font></strong></p>",
        "<div align=\"center\"><center>", "",
        "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">"};

    const auto headingCell = [this](const HtmlColumn &column, const QString &text) {
        return "    <td width=\"" + QString::number(WidthPercent(column.width, m_gridWidth))
               + "%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
               + AlignmentPrefix(column.alignment) + text + "</strong></font></td>";
    };

    out << "  <tr>";
    for (const HtmlColumn &column : std::as_const(m_columns))
        out << headingCell(column, Escape(column.caption));
    out << "  </tr>";

    int count = 0;
    const int rows = m_data.recordCount();
    for (int row = 0; row < rows; ++row) {
        ++count;
        // 25 records give calls at 10 and 20, with none at the end.
        if (count % 10 == 0 && m_progress)
            m_progress(count);
        out << "  <tr>";
        for (int c = 0; c < m_columns.size(); ++c) {
            const HtmlColumn &column = m_columns.at(c);
            // The total adds up value() while the cell prints text(), so a display text set for
            // the field does not enter the sum.
            if (sums.contains(column.field.toLower()))
                totals[c] += NullToFloat(m_data.value(row, m_fields.at(c)));
            out << "    <td width=\"" + QString::number(WidthPercent(column.width, m_gridWidth))
                       + "%\"><font face=\"Verdana\" size=\"1\">" + AlignmentPrefix(column.alignment)
                       + Escape(m_data.text(row, m_fields.at(c))) + "</font></td>";
        }
        out << "  </tr>";
    }

    // Any name in sumList brings the row, even one that matches no column. Columns that are not
    // totalled still get an empty cell, which keeps the others under their headings.
    if (!sums.isEmpty()) {
        out << "  <tr>";
        for (int c = 0; c < m_columns.size(); ++c) {
            const HtmlColumn &column = m_columns.at(c);
            QString total;
            if (sums.contains(column.field.toLower()))
                total = column.mask.isEmpty() ? FormatPlainNumber(totals.at(c), false)
                                              : FormatMasked(totals.at(c), column.mask);
            out << headingCell(column, Escape(total));
        }
        out << "  </tr>";
    }

    out << "</table>" << "</center></div>" << ""
        << "<p><font face=\"Verdana\" size=\"1\">Összesen " + QString::number(count) + " sor.</font></p>" << ""
        << "<p><font face=\"Verdana\" size=\"1\">"
               + QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) + "</font></p>"
        << "" << "<p><font face=\"Courier New\" size=\"1\">Flottix 1.0.0.1</font></p>" << "" << "</body>"
        << "</html>";
    return out;
}

void HtmlExport::write(const QString &fileName, const QString &title, const QString &subtitle,
                       const QString &sumList)
{
    const QStringList page = lines(title, subtitle, sumList);
    QByteArray bytes;
    for (const QString &line : page)
        bytes += ToWindows1250(line) + "\r\n";
    const QString folder = QFileInfo(fileName).absolutePath();
    QDir().mkpath(folder);  // a folder that cannot be made is named by SafeFile's message
    SafeFile::WriteWhole(fileName, bytes);
}
