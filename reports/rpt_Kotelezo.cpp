/*
 * Lists the mandatory items held in jarmu_kotelezo by vehicle, with the last and the next date of
 * each. It has no period, so ShowReport is the sole entry and goes straight from building the
 * definition to running it. There are no totals bands either: the detail is followed directly by
 * the page footer.
 */
#include "rpt_Kotelezo.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// Within a vehicle the items are sorted by due date. The outer joins keep an item whose name,
// vehicle or brand cannot be found, with those columns empty.
const char *const Sql =
    "SELECT jarmu_kotelezo.jarmu, jarmu_kotelezo.kotelezo, kotelezo.kotelezo_nev, jarmu_kotelezo.datum,"
    " jarmu_kotelezo.dat_lejar, jarmu_kotelezo.ar, jarmu.marka, marka.marka_nev, marka.kep, jarmu.rendszam"
    " FROM jarmu_kotelezo"
    " LEFT OUTER JOIN kotelezo ON (jarmu_kotelezo.kotelezo = kotelezo.kotelezo)"
    " LEFT OUTER JOIN jarmu ON (jarmu_kotelezo.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " ORDER BY jarmu_kotelezo.jarmu, jarmu_kotelezo.dat_lejar;";

}  // namespace

TqrKotelezo::TqrKotelezo(QSqlDatabase db, int vehicle)
{
    StartVehicleReport(m_report, QStringLiteral("Kötelező tételek"), QStringLiteral("Kötelező tételek"),
                       Sql, vehicle);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const QList<ReportColumn> columns = Columns({{"Kötelező tétel", 80}, {"Legutóbb", 35}, {"Esedékes", 35}, {"Várható ár", 40}}, {left, left, left, right});
    // The empty string stands where the reports with a period pass their PeriodLine.
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), QString(), columns));
    m_report.bands.append(VehicleGroupHeaderBand());

    ReportBand detail = DetailBand();
    // The due date is the bold value here, not the price, which is only an expected one.
    detail.items = {
        ColumnField(columns[0], QStringLiteral("kotelezo_nev")),
        ColumnField(columns[1], QStringLiteral("datum")).asDate(),
        ColumnField(columns[2], QStringLiteral("dat_lejar")).asDate().withBold(),
        ColumnField(columns[3], QStringLiteral("ar")).withMask(amount),
    };
    m_report.bands.append(detail);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrJavit")));
}

void TqrKotelezo::ShowReport(int vehicle, bool print, QWidget *parent)
{
    const TqrKotelezo report(Database::Default(), vehicle);
    RunReport(report.definition(), Database::Default(), print, parent);
}
