/*
 * Turns one list into a printable report in two halves: a layout built from the list's field
 * descriptions, and the records converted to the value types that layout formats. Both walk
 * data.fields() in the same order and meet by field name, so a change to how a kind of field is
 * treated has to be made in both. ShowOverviewReport builds the two from the same data, lays them
 * out and opens the preview.
 */
#include "overview/rpt_Attekintes.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportPreview.h"
#include "ReportRunner.h"

#include <QDate>
#include <QSqlField>

namespace {

bool IsNumber(ExportFieldKind kind)
{
    return kind == ExportFieldKind::Integer || kind == ExportFieldKind::Float;
}

// A column's share of the width: the reasons most, other texts twice a number's.
double Share(const ExportField &field)
{
    // Checked by name before the kind. With a text, a date, a float and the reasons, the shares
    // are 2, 1, 1 and 9, 13 in all, so the reasons take 9/13 of the content width.
    if (field.name == QLatin1String("indoklas"))
        return 9;
    return field.kind == ExportFieldKind::Text ? 2 : 1;
}

}  // namespace

ReportDefinition OverviewReport(const ExportDataset &data, const QString &title, const OwnerBlock &owner)
{
    ReportDefinition report;
    report.title = QStringLiteral("Flotta áttekintés");
    report.heading = title;
    report.orientation = QPageLayout::Landscape;
    const QList<ExportField> fields = data.fields();
    // Summed before any column is made, because each width is a part of the whole; with no fields
    // the division below is never reached.
    double shares = 0;
    for (const ExportField &field : fields)
        shares += Share(field);
    QList<QPair<QString, double>> headings;
    QList<Qt::Alignment> aligns;
    for (const ExportField &field : fields) {
        headings.append({field.label, ContentWidth(report) * Share(field) / shares});
        aligns.append(IsNumber(field.kind) ? Qt::AlignRight : Qt::AlignLeft);
    }
    const QList<ReportColumn> columns = Columns(headings, aligns);
    report.bands.append(PageHeaderBand(report, owner, QString(), columns));
    ReportBand detail = DetailBand();
    for (int i = 0; i < fields.size(); ++i) {
        // columns.at(i) and fields.at(i) must describe the same field, so the headings and
        // alignments above need one entry per field in the same order.
        BandItem item = ColumnField(columns.at(i), fields.at(i).name);
        if (fields.at(i).kind == ExportFieldKind::Date)
            item.asDate();
        else if (fields.at(i).kind == ExportFieldKind::Integer)
            item.withMask(QLatin1String(IntegerMask));
        else if (fields.at(i).kind == ExportFieldKind::Float)
            item.withMask(QLatin1String(DecimalMask));
        else if (fields.at(i).name == QLatin1String("indoklas"))
            item.wrapped();
        detail.items.append(item);
    }
    report.bands.append(detail);
    report.bands.append(PageFooterBand(report, QStringLiteral("QrAttekintes")));
    return report;
}

QList<QSqlRecord> OverviewReportRows(const ExportDataset &data)
{
    const QList<ExportField> fields = data.fields();
    QList<QSqlRecord> rows;
    for (int record = 0; record < data.recordCount(); ++record) {
        QSqlRecord row;
        for (int f = 0; f < fields.size(); ++f) {
            QVariant value = data.value(record, f);
            // The report's date items get ISO text instead of a date value; a null date stays null
            // rather than becoming an empty string.
            if (fields.at(f).kind == ExportFieldKind::Date && !value.isNull())
                value = value.toDate().toString(Qt::ISODate);
            // Integers are declared as doubles too, and whatever is no number, dates included, as
            // text.
            QSqlField field(fields.at(f).name, IsNumber(fields.at(f).kind) ? QMetaType(QMetaType::Double)
                                                                           : QMetaType(QMetaType::QString));
            field.setValue(value);
            row.append(field);
        }
        rows.append(row);
    }
    return rows;
}

void ShowOverviewReport(const ExportDataset &data, const QString &title, QWidget *parent)
{
    const ReportDefinition report = OverviewReport(data, title, ReadOwnerBlock(Database::Default()));
    // The overview's lists are short: laid out at once.
    ShowReportPreview(LayoutReport(report, OverviewReportRows(data)), parent);
    GiveMemoryBack();
}
