/*
 * Builds and shows one list of current service operations over all vehicles, ordered by due date.
 * As the rows of different vehicles mix, there is no group band; the brand, the plate and the
 * present odometer reading are columns of each row instead. ShowReport constructs the report and
 * passes its definition to RunReport.
 */
#include "rpt_SzervizLejar.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// The due date is the sole sort key, so operations due on the same day come in no fixed order. The
// outer joins keep an operation whose vehicle or brand is not found, with nulls in those fields.
const char *const Sql =
    "SELECT jarmu_muvelet.jarmu, jarmu_muvelet.muvelet, muvelet.muvelet_nev, jarmu_muvelet.datum,"
    " jarmu_muvelet.dat_lejar, jarmu_muvelet.km, jarmu_muvelet.km_lejar, jarmu_muvelet.ar, jarmu.marka,"
    " marka.marka_nev, marka.kep, jarmu.rendszam, jarmu.kmora"
    " FROM jarmu_muvelet"
    " LEFT OUTER JOIN muvelet ON (jarmu_muvelet.muvelet = muvelet.muvelet)"
    " LEFT OUTER JOIN jarmu ON (jarmu_muvelet.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " ORDER BY jarmu_muvelet.dat_lejar;";

// The detail text is a size smaller than in the other reports: the list is wide.
constexpr double DetailSize = ReportFontSize - 1;

}  // namespace

TqrSzervizLejar::TqrSzervizLejar(QSqlDatabase db)
{
    // Title, heading and statement are set directly, without StartVehicleReport, because this list
    // takes neither a vehicle nor a period.
    m_report.title = QStringLiteral("Szervíz");
    m_report.heading = QStringLiteral("Szerviz lejáratok");
    m_report.sql = QLatin1String(Sql);

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // Eight columns share a total width of 190, the same as the six of the per-vehicle service
    // list; the operation name gives up room for this, 38 here against 55 there.
    const QList<ReportColumn> columns = Columns({{"Márka", 24},
                                                 {"Rendszám", 21},
                                                 {"Szervíz tétel", 38},
                                                 {"Legutóbb", 21},
                                                 {"Esedékes", 21},
                                                 {"Km.óra most", 21},
                                                 {"Km.óra esed.", 21},
                                                 {"Várható ár", 23}},
                                                {left, left, left, left, left, right, right, right});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), QString(), columns));

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("marka_nev")),
        ColumnField(columns[1], QStringLiteral("rendszam")),
        ColumnField(columns[2], QStringLiteral("muvelet_nev")),
        ColumnField(columns[3], QStringLiteral("datum")).asDate(),
        ColumnField(columns[4], QStringLiteral("dat_lejar")).asDate().withBold(),
        ColumnField(columns[5], QStringLiteral("kmora")).withMask(amount),
        ColumnField(columns[6], QStringLiteral("km_lejar")).withMask(amount).withBold(),
        ColumnField(columns[7], QStringLiteral("ar")).withMask(amount),
    };
    // The size is set in one pass once the list is complete, so that it reaches every field, the
    // bold ones too. It has to happen before the append below, which stores a copy of the band.
    for (BandItem &item : detail.items)
        item.fontSize = DetailSize;
    m_report.bands.append(detail);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrSzervíz")));
}

void TqrSzervizLejar::ShowReport(bool print, QWidget *parent)
{
    const TqrSzervizLejar report(Database::Default());
    RunReport(report.definition(), Database::Default(), print, parent);
}
