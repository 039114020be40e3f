/*
 * Builds and shows a monthly trip log: one group per vehicle and calendar month, with the odometer
 * readings at its start and end and the kilometres split into business and private. The readings
 * are collected by a query of their own before the report runs, since the group header needs a
 * value that may come from a later trip. While the report runs, the calculate function looks them
 * up by a key of vehicle and month and adds them to each row. The same key serves as the group
 * field, so lookup and grouping cannot drift apart.
 */
#include "rpt_UtnyilvHavi.h"

#include "core/Database.h"
#include "Dates.h"
#include "NumberFormat.h"
#include "ReportParts.h"
#include "ReportRunner.h"
#include "Tfrm_Idoszak.h"
#include "TripSettlement.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace {

// The driver is the trip's own.
const char *const Sql = "SELECT utnyilv.*, dolgozo.dolgozo_nev, jarmu.rendszam, marka.marka_nev, marka.kep"
                        " FROM utnyilv"
                        " LEFT OUTER JOIN jarmu ON (utnyilv.jarmu = jarmu.jarmu)"
                        " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
                        " LEFT OUTER JOIN dolgozo ON (utnyilv.dolgozo = dolgozo.dolgozo)"
                        " WHERE (utnyilv.datum BETWEEN :d1 AND :d2)"
                        " ORDER BY utnyilv.jarmu, utnyilv.datum, utnyilv.utnyilv;";

// The readings of a vehicle's month: the departure of its first trip that has one and
// the arrival of its last trip that has one (each null when no trip has it).
struct MonthReadings
{
    QVariant opening;
    QVariant closing;
};

using MonthKey = QString;

// Vehicle 4 in March 2024 gives "4/2024-03". The year keeps the same month of two years apart, and
// the vehicle separates neighbouring groups when one vehicle's last month is the next one's first.
MonthKey KeyOf(const QVariant &vehicle, const QDate &date)
{
    return vehicle.toString() + QLatin1Char('/') + date.toString(QStringLiteral("yyyy-MM"));
}

// Walks through the trips by vehicle and date, so the first departure found is kept and each later
// arrival replaces the one before. Trips with departure and arrival of (none, 120), (120, 150) and
// (150, none) give 120 as opening and 150 as closing. Only trips within the period count: if it
// begins in mid-month, the opening reading is that of the first trip from then on. All vehicles
// are read, whichever one the report is for.
QHash<MonthKey, MonthReadings> ReadMonthReadings(QSqlDatabase db, const QDate &from, const QDate &to)
{
    QHash<MonthKey, MonthReadings> months;
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT jarmu, datum, kmora_indul, kmora_erkez FROM utnyilv"
                       " WHERE (datum BETWEEN :d1 AND :d2)"
                       " ORDER BY jarmu, datum, utnyilv;"),
        {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}});
    while (query.next()) {
        // The index operator creates the entry on the first trip of a month, with both readings
        // null, and returns the same entry for the later ones.
        MonthReadings &month = months[KeyOf(query.value(0), query.value(1).toDate())];
        if (month.opening.isNull() && !query.isNull(2))
            month.opening = query.value(2).toLongLong();
        if (!query.isNull(3))
            month.closing = query.value(3).toLongLong();
    }
    return months;
}

// The field has to be appended first, because setValue by name ignores a name the record does not
// have. The name must also be new to the row, as setValue would otherwise change the earlier
// field. A null value leaves the field null.
void AddField(QSqlRecord &row, const QString &name, QMetaType::Type type, const QVariant &value)
{
    row.append(QSqlField(name, QMetaType(type)));
    row.setValue(name, value);
}

}  // namespace

TqrUtnyilvHavi::TqrUtnyilvHavi(QSqlDatabase db, int vehicle, const QDate &from, const QDate &to)
{
    m_report.orientation = QPageLayout::Landscape;
    StartVehicleReport(m_report, QStringLiteral("Útnyilvántartás havi"),
                       QStringLiteral("Útnyilvántartás havi"), Sql, vehicle, from, to);
    // One group per vehicle and calendar month.
    m_report.groupField = QStringLiteral("honap");
    // The calculate function outlives this constructor, so it holds the readings through a shared
    // pointer; a reference to a local table would dangle. Copies of the definition share the one
    // constant table.
    const auto readings = std::make_shared<const QHash<MonthKey, MonthReadings>>(
        ReadMonthReadings(db, from, to));
    // Runs on a row of the statement and adds the fields the bands below refer to. A month without
    // an entry gives null readings. The private mark is "igen" for the stored value "I" and blank
    // for anything else, null included.
    m_report.calculate = [readings](QSqlRecord &row) {
        const QDate date = row.value(QStringLiteral("datum")).toDate();
        const MonthKey key = KeyOf(row.value(QStringLiteral("jarmu")), date);
        const MonthReadings month = readings->value(key);
        AddField(row, QStringLiteral("honap"), QMetaType::QString, key);
        AddField(row, QStringLiteral("honap_nev"), QMetaType::QString,
                 MonthText(date.year(), date.month()));
        AddField(row, QStringLiteral("nyito_kmora"), QMetaType::LongLong, month.opening);
        AddField(row, QStringLiteral("zaro_kmora"), QMetaType::LongLong, month.closing);
        AddBusinessAndPrivateKm(row);
        AddField(row, QStringLiteral("magan"), QMetaType::QString,
                 row.value(QStringLiteral("maganut")).toString() == QLatin1String("I")
                     ? QStringLiteral("igen")
                     : QString());
    };

    const QString amount = QLatin1String(IntegerMask);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // The widths add up to 277, the same as in the other landscape trip log.
    const QList<ReportColumn> columns = Columns({{"Dátum", 20},
                                                 {"Az út célja", 52},
                                                 {"Honnan", 47},
                                                 {"Hová", 47},
                                                 {"Km", 16},
                                                 {"Km.óra indulás", 22},
                                                 {"Km.óra érkezés", 22},
                                                 {"Magánút", 14},
                                                 {"Gk.vezető", 37}},
                                                {left, left, left, left, right, right, right, left, left});
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), PeriodLine(from, to), columns));

    // The month and its opening reading at the right of the brand and plate.
    ReportBand group = VehicleGroupHeaderBand();
    const double pairsBottom = AddPairs(
        group, 150, 1.5, 55, 40,
        {{QStringLiteral("Hónap"), QStringLiteral("honap_nev")},
         {QStringLiteral("Km.óra a hónap elején"), QStringLiteral("nyito_kmora"), amount}});
    // Keeps at least the height the band came with, so that brand, plate and logo still fit when
    // the month's two lines end higher up.
    group.height = std::max(group.height, pairsBottom + 1.5);
    m_report.bands.append(group);

    // Town and, on a second line under it, the street address of both ends.
    ReportBand detail = DetailBand();
    detail.height = 2 * RowHeight;
    detail.items = {
        ColumnField(columns[0], QStringLiteral("datum")).asDate(),
        ColumnField(columns[1], QStringLiteral("cel")),
        ColumnField(columns[2], QStringLiteral("honnan_varos")),
        ColumnField(columns[2], QStringLiteral("honnan_cim"), RowHeight),
        ColumnField(columns[3], QStringLiteral("hova_varos")),
        ColumnField(columns[3], QStringLiteral("hova_cim"), RowHeight),
        ColumnField(columns[4], QStringLiteral("km")).withMask(amount),
        ColumnField(columns[5], QStringLiteral("kmora_indul")).withMask(amount),
        ColumnField(columns[6], QStringLiteral("kmora_erkez")).withMask(amount),
        ColumnField(columns[7], QStringLiteral("magan")),
        ColumnField(columns[8], QStringLiteral("dolgozo_nev")),
    };
    m_report.bands.append(detail);

    // The month's kilometres, business and private apart, and its closing reading.
    ReportBand footer;
    footer.kind = BandKind::GroupFooter;
    // The three sums stand one RowHeight apart under the kilometre column: the total, then its
    // business and private parts, which AddBusinessAndPrivateKm works out for each row.
    AddGroupSumLine(footer, 0.5, QStringLiteral("Összesen"), columns[4], QStringLiteral("km"));
    AddGroupSumLine(footer, 0.5 + RowHeight, QStringLiteral("ebből üzleti"), columns[4],
                    QStringLiteral("uzleti_km"));
    AddGroupSumLine(footer, 0.5 + 2 * RowHeight, QStringLiteral("ebből magán"), columns[4],
                    QStringLiteral("magan_km"));
    // The closing reading under the arrival readings.
    const double closingY = 0.5 + 3 * RowHeight;
    footer.items.append(
        PairLabel(QRectF(0.75, closingY, 60, RowHeight), QStringLiteral("Km.óra a hónap végén")));
    // This is a plain field and not a sum: every row of the month carries the same closing
    // reading, so adding them up would multiply it by the number of trips.
    footer.items.append(
        ColumnField(columns[6], QStringLiteral("zaro_kmora"), closingY).withMask(amount).withBold());
    // Comes to four rows plus 1.5: 0.5 above the first line and 1 below the last. Another line in
    // the footer has to move closingY too.
    footer.height = closingY + RowHeight + 1;
    m_report.bands.append(footer);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrUtnyilvHavi")));
}

void TqrUtnyilvHavi::ShowReport(int vehicle, bool print, const QDate &from, const QDate &to, QWidget *parent)
{
    const TqrUtnyilvHavi report(Database::Default(), vehicle, from, to);
    RunReport(report.definition(), Database::Default(), print, parent);
}

void TqrUtnyilvHavi::Run(int vehicle, bool print, QWidget *parent)
{
    // The range of last month, reckoned from today, is the preset the dialog opens with. The two
    // dates are changeable copies, so the report gets whatever the user settles on, and nothing is
    // shown when the dialog returns false.
    auto [from, to] = QuickPeriodRange(QuickPeriod::LastMonth, QDate::currentDate());
    if (AskPeriod(from, to, parent))
        ShowReport(vehicle, print, from, to, parent);
}
