/*
 * Lists the refuellings of a period by vehicle and adds to each row a figure the database does not
 * deliver, the consumption. The query supplies litres and the distance between the two odometer
 * readings; the calculate hook installed by the constructor turns them into the extra field
 * fogyasztas, which a detail column then prints like a field of the query. Run asks for the
 * period, ShowReport builds the definition and runs it.
 */
#include "rpt_Fogyaszt.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

#include <QSqlField>

namespace {

// megtettkm is closing minus opening reading and becomes NULL when either of them is NULL. Within
// a vehicle the rows follow the key fogyaszt, so a refuelling entered late stands after the
// earlier entries whatever its date.
const char *const Sql =
    "SELECT fogyaszt.fogyaszt, fogyaszt.jarmu, jarmu.rendszam, marka.marka_nev, marka.kep, fogyaszt.datum,"
    " fogyaszt.kmora_nyito, fogyaszt.kmora_zaro, fogyaszt.kmora_zaro - fogyaszt.kmora_nyito AS megtettkm,"
    " fogyaszt.benzin, fogyaszt.szlaszam, benzin.benzin_nev, fogyaszt.liter, fogyaszt.ear, fogyaszt.ar"
    " FROM fogyaszt"
    " LEFT OUTER JOIN jarmu ON (fogyaszt.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN benzin ON (fogyaszt.benzin = benzin.benzin)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " WHERE (fogyaszt.datum BETWEEN :d1 AND :d2)"
    " ORDER BY fogyaszt.jarmu, fogyaszt.fogyaszt;";

}  // namespace

TqrFogyaszt::TqrFogyaszt(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    StartVehicleReport(m_report, QStringLiteral("Tankolások"), QStringLiteral("Tankolások"),
                       Sql, vehicle, from, to);
    // The field has to be appended first, because setValue by name does nothing for a field the
    // record lacks. Consumption is static, so the lambda captures nothing and does not depend on
    // this object's address.
    m_report.calculate = [](QSqlRecord &row) {
        row.append(QSqlField(QStringLiteral("fogyasztas"), QMetaType(QMetaType::Double)));
        row.setValue(QStringLiteral("fogyasztas"),
                     Consumption(row.value(QStringLiteral("liter")), row.value(QStringLiteral("megtettkm"))));
    };

    const QString decimal = QLatin1String(DecimalMask);
    // Odometer readings in the display format, as everywhere else.
    const QString reading = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // The ten widths add up to 190, and the alignments pair with the columns by position, so both
    // lists must be changed together.
    const QList<ReportColumn> columns = Columns(
        {{"Dátum", 19.75},
         {"Km.órától", 17.75},
         {"Km.óráig", 17.75},
         {"Megt. km", 14.75},
         {"üzemanyag", 18},
         {"Bizonylat", 15.25},
         {"Liter", 19.5},
         {"Liter/100km", 18.75},
         {"Egységár", 15.75},
         {"ár", 32.75}},
        {left, right, right, right, left, left, right, right, right, right});

    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));
    m_report.bands.append(VehicleGroupHeaderBand());

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("kmora_nyito")).withMask(reading),
        ColumnField(columns[2], QStringLiteral("kmora_zaro")).withMask(reading),
        ColumnField(columns[3], QStringLiteral("megtettkm")).withMask(QStringLiteral("########0")),
        ColumnField(columns[4], QStringLiteral("benzin_nev")),
        ColumnField(columns[5], QStringLiteral("szlaszam")),
        ColumnField(columns[6], QStringLiteral("liter")).withMask(decimal),
        ColumnField(columns[7], QStringLiteral("fogyasztas")).withMask(QStringLiteral("### #####0.00")),
        ColumnField(columns[8], QStringLiteral("ear")).withMask(decimal),
        ColumnField(columns[9], QStringLiteral("ar")).withMask(decimal).withBold(),
    };
    m_report.bands.append(detail);

    // Only litres and cost are summed, since adding up unit prices or litres per 100 km would give
    // a meaningless figure. Each band takes a single mask for its sums, so both print with the
    // decimal one.
    const QList<QPair<ReportColumn, QString>> sums = {{columns[6], QStringLiteral("liter")},
                                                      {columns[9], QStringLiteral("ar")}};
    m_report.bands.append(TotalsBand(BandKind::GroupFooter, QStringLiteral("Összesen"), sums, decimal));
    m_report.bands.append(TotalsBand(BandKind::Summary, QStringLiteral("Mindösszesen"), sums, decimal));
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrFogyaszt")));
}

double TqrFogyaszt::Consumption(const QVariant &litres, const QVariant &km)
{
    const double distance = km.toDouble();
    const double liter = litres.toDouble();
    return distance != 0 ? liter / (distance / 100) : liter;
}

void TqrFogyaszt::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    const TqrFogyaszt report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrFogyaszt::Run(int vehicle, bool print, QWidget *parent)
{
    QDate from;
    QDate to;
    // Both dates are still invalid before this call, so they may be used only when it returns
    // true.
    if (AskReportPeriod(1, from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
