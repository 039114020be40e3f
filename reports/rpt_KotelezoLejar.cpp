/*
 * Lists mandatory items of all vehicles as one flat list by due date, either complete or up to a
 * cut-off date. The constructor picks one of two queries and then builds the same bands for both.
 * No group field or vehicle header is set, so brand and registration number are ordinary columns
 * in each row. The two ShowReport overloads differ only in whether they pass a date on.
 */
#include "rpt_KotelezoLejar.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"

namespace {

// Both queries must return the same field names, because one detail band serves them both.
const char *const AllItemsSql =
    "SELECT jarmu_kotelezo.jarmu, jarmu_kotelezo.kotelezo, kotelezo.kotelezo_nev, jarmu_kotelezo.datum,"
    " jarmu_kotelezo.dat_lejar, jarmu_kotelezo.ar, jarmu.marka, marka.marka_nev, jarmu.rendszam"
    " FROM jarmu_kotelezo"
    " LEFT OUTER JOIN kotelezo ON (jarmu_kotelezo.kotelezo = kotelezo.kotelezo)"
    " LEFT OUTER JOIN jarmu ON (jarmu_kotelezo.jarmu = jarmu.jarmu)"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
    " ORDER BY jarmu_kotelezo.dat_lejar;";

// The comparison includes the cut-off day itself: with 31 March an item due on 31 March is listed
// and one due on 1 April is not. An item without a due date fails the comparison, so it appears
// only in the full list.
const char *const CutOffSql =
    "SELECT\n"
    " jarmu_kotelezo.jarmu,\n"
    " jarmu_kotelezo.kotelezo,\n"
    " kotelezo.kotelezo_nev,\n"
    " jarmu_kotelezo.datum,\n"
    " jarmu_kotelezo.dat_lejar,\n"
    " jarmu_kotelezo.ar,\n"
    " jarmu.marka,\n"
    " marka.marka_nev,\n"
    " jarmu.rendszam\n"
    "FROM jarmu_kotelezo\n"
    " LEFT OUTER JOIN kotelezo ON (jarmu_kotelezo.kotelezo = kotelezo.kotelezo)\n"
    " LEFT OUTER JOIN jarmu ON (jarmu_kotelezo.jarmu = jarmu.jarmu)\n"
    " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)\n"
    "WHERE jarmu_kotelezo.dat_lejar <= :pdat\n"
    "ORDER BY jarmu_kotelezo.dat_lejar;";

}  // namespace

TqrKotelezoLejar::TqrKotelezoLejar(QSqlDatabase db, const QDate &cutOff)
{
    m_report.title = QStringLiteral("Kötelező tételek");
    m_report.heading = QStringLiteral("Kötelező tételek lejárata");
    // The parameter is set only together with the query that contains :pdat; the full list has no
    // placeholder to bind.
    if (cutOff.isValid()) {
        m_report.sql = QLatin1String(CutOffSql);
        m_report.params = {{QStringLiteral("pdat"), cutOff}};
    } else {
        m_report.sql = QLatin1String(AllItemsSql);
    }

    const Qt::Alignment left = Qt::AlignLeft;
    const QList<ReportColumn> columns =
        Columns({{"Márka", 30}, {"Rendszám", 25}, {"Kötelező tétel", 55}, {"Legutóbb", 25}, {"Esedékes", 25},
                 {"Várható ár", 30}},
                {left, left, left, left, left, Qt::AlignRight});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), QString(), columns));

    ReportBand detail = DetailBand();
    detail.items = {
        ColumnField(columns[0], QStringLiteral("marka_nev")),
        ColumnField(columns[1], QStringLiteral("rendszam")),
        ColumnField(columns[2], QStringLiteral("kotelezo_nev")),
        ColumnField(columns[3], QStringLiteral("datum")).asDate(),
        ColumnField(columns[4], QStringLiteral("dat_lejar")).asDate().withBold(),
        ColumnField(columns[5], QStringLiteral("ar")).withMask(QLatin1String(IntegerMask)),
    };
    m_report.bands.append(detail);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrJavit")));
}

void TqrKotelezoLejar::ShowReport(bool print, QWidget *parent)
{
    // The constructor's default date is invalid, which selects the full list.
    const TqrKotelezoLejar report(Database::Default());
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrKotelezoLejar::ShowReport(bool print, const QDate &cutOff, QWidget *parent)
{
    // An invalid cutOff is not refused here: it gives the full list as well.
    const TqrKotelezoLejar report(Database::Default(), cutOff);
    RunReport(report.definition(), Database::Default(), print, parent);
}
