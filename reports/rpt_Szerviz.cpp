/*
 * Builds and shows the list of current service operations, grouped by vehicle. The constructor
 * fills the report definition from top to bottom: statement, page header, vehicle header, detail
 * row and page footer. ShowReport builds one such report and hands its definition to RunReport,
 * which prints or previews it.
 */
#include "rpt_Szerviz.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// The vehicle comes first in the sort because the vehicle header needs the rows of one vehicle
// side by side; the due date orders them within it. The outer joins keep an operation in the
// result when its name, vehicle or brand is not found, with nulls in those fields.
const char *const Sql =
    "SELECT jarmu_muvelet.jarmu, jarmu_muvelet.muvelet, muvelet.muvelet_nev, jarmu_muvelet.datum,"
    " jarmu_muvelet.dat_lejar, jarmu_muvelet.km, jarmu_muvelet.km_lejar, jarmu_muvelet.ar, jarmu.marka,"
    " marka.marka_nev, marka.kep, jarmu.rendszam, jarmu.kmora"
    " FROM jarmu_muvelet"
    " LEFT OUTER JOIN muvelet ON (jarmu_muvelet.muvelet = muvelet.muvelet)"
    " LEFT OUTER JOIN jarmu ON (jarmu_muvelet.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " ORDER BY jarmu_muvelet.jarmu, jarmu_muvelet.dat_lejar;";

}  // namespace

TqrSzerviz::TqrSzerviz(QSqlDatabase db, int vehicle)
{
    StartVehicleReport(m_report, QStringLiteral("Szervíz"), QStringLiteral("Szerviz"), Sql, vehicle);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // The widths add up to 190, so a wider column has to take its room from another one.
    const QList<ReportColumn> columns = Columns({{"Szervíz tétel", 55}, {"Legutóbb", 24}, {"Esedékes", 24}, {"Km.óra legutóbb", 29}, {"Km.óra esedékes", 29}, {"Várható ár", 29}}, {left, left, left, right, right, right});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), QString(), columns));
    m_report.bands.append(VehicleOdometerGroupHeaderBand());

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("muvelet_nev")),
        ColumnField(columns[1], QStringLiteral("datum")).asDate(),
        ColumnField(columns[2], QStringLiteral("dat_lejar")).asDate().withBold(),
        ColumnField(columns[3], QStringLiteral("km")).withMask(amount),
        ColumnField(columns[4], QStringLiteral("km_lejar")).withMask(amount).withBold(),
        ColumnField(columns[5], QStringLiteral("ar")).withMask(amount),
    };
    m_report.bands.append(detail);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrSzervíz")));
}

void TqrSzerviz::ShowReport(int vehicle, bool print, QWidget *parent)
{
    const TqrSzerviz report(Database::Default(), vehicle);
    RunReport(report.definition(), Database::Default(), print, parent);
}
