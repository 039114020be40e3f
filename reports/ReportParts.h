#pragma once

#include "ReportDefinition.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>

class QWidget;

// What every report shares: the page header with the heading, the owner block, the
// period line and the column headings; the vehicle group header with the brand logo;
// the page footer; the period question.

inline constexpr double LogoSize = 12.7;  // the 48 × 48 pixel logo box
inline constexpr double RowHeight = 5;    // a detail line

// A column of the detail band: where it stands, its heading and alignment.
struct ReportColumn
{
    double x = 0;
    double width = 0;
    QString heading;
    Qt::Alignment align = Qt::AlignLeft;
};

// A total printed under a column: the sum of field (or the count of rows when field
// is empty) in the pattern mask, followed by suffix.
struct ColumnTotal
{
    ReportColumn column;
    QString field;
    QString mask;
    QString suffix = QString();
};

// A label and value pair of a group header: the label and the field's value in its
// number pattern (none: as the data layer gives it).
struct FieldPair
{
    QString label;
    QString field;
    QString mask = QString();
};

// The owner block at the top right: the name in bold, then lines (text, bold).
struct OwnerBlock
{
    QString name;
    QList<QPair<QString, bool>> lines;
};

// The period line: "2024.01.05 - 2024.02.10 között".
QString PeriodLine(const QDate &from, const QDate &to);
// Postcode, a comma and a blank, and the town; an empty value counts as empty text.
QString OwnerCityLine(const QSqlRecord &owner);
// Name, postcode and town, street address and phone of the owner row.
OwnerBlock StandardOwnerBlock(const QSqlRecord &owner);
// The owner row of the database as the block shows it.
OwnerBlock ReadOwnerBlock(QSqlDatabase db);

// Width of the printable area of the report's page.
double ContentWidth(const ReportDefinition &report);
// Columns laid side by side from the left edge, in the widths given.
QList<ReportColumn> Columns(const QList<QPair<QString, double>> &headings, const QList<Qt::Alignment> &aligns);
// A field printed in a column of a band.
BandItem ColumnField(const ReportColumn &column, const QString &field, double y = 0);
// A column's heading (italic, named "column") at the height y of a band.
BandItem ColumnHeading(const ReportColumn &column, double y);
// The label of a label and value pair (italic, named "label").
BandItem PairLabel(const QRectF &rect, const QString &text);
// Pairs one under the other from (x, y), the labels labelWidth and the values
// valueWidth wide; returns the height under the last pair.
double AddPairs(ReportBand &band, double x, double y, double labelWidth, double valueWidth,
                const QList<FieldPair> &pairs);
// The sum of a field printed in a column of a band.
BandItem ColumnSum(const ReportColumn &column, const QString &field, const QString &mask, double y = 0);

// The head of a report of one vehicle or of all (vehicle -1), grouped by vehicle:
// footer title, heading, statement, the vehicle filter and, when from is valid, the
// period bound to :d1 and :d2.
void StartVehicleReport(ReportDefinition &report, const QString &title, const QString &heading, const QString &sql,
                        int vehicle, const QDate &from = {}, const QDate &to = {});
// A detail band of one row height with a line under every row.
ReportBand DetailBand();
// A memo on the second line of a detail row, from x across width, wrapped onto as
// many lines as it needs.
BandItem MemoLine(double x, double width, const QString &field);

// Heading, the bold subheading under it when given, owner block, the period line when
// given and the column headings (in italics) with a line under the header.
ReportBand PageHeaderBand(const ReportDefinition &report, const OwnerBlock &owner, const QString &periodLine,
                          const QList<ReportColumn> &columns, const QString &subheading = QString());
// Per vehicle: the brand logo (number kep) and beside it the brand name and under it
// the registration number, both bold and larger than the detail text.
ReportBand VehicleGroupHeaderBand();
// The vehicle group header with, at the right, the italic label "Kilométeróra állás
// jelenleg" and the vehicle's current odometer reading kmora in bold.
ReportBand VehicleOdometerGroupHeaderBand();
// Paints the brand logo of the row's kep (0 when null) on white into the picture
// item "logo".
void PaintBrandLogo(BandPrint &print);
// "Flottix", the page number, the print time, the title, the identifier and the
// maker's web address, on three lines.
ReportBand PageFooterBand(const ReportDefinition &report, const QString &identifier);
// A band with a bold caption at the left and bold sums under the given columns
// (group footer totals start again after printing).
ReportBand TotalsBand(BandKind kind, const QString &caption, const QList<QPair<ReportColumn, QString>> &sums,
                      const QString &mask);
// The same with a pattern of its own for each total; counts are named "count".
ReportBand TotalsBand(BandKind kind, const QString &caption, const QList<ColumnTotal> &totals);

// Asks the period of a report, from months before today to today. False when
// the user cancelled.
bool AskReportPeriod(int months, QDate &from, QDate &to, QWidget *parent);
// A bold caption at the left (named "caption") and the group sum of a field under a
// column (named "group_" and the field), whole numbers, at the height y of a band.
void AddGroupSumLine(ReportBand &band, double y, const QString &caption, const ReportColumn &column,
                     const QString &field);
