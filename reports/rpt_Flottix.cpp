/*
 * Lays out one data block per vehicle, followed by a row for each of its mandatory items. Unlike a
 * report made of plain columns, the constructor computes the position of each label and value
 * itself, moving a running y down the vehicle header and deriving the band's height from it. One
 * joined query feeds both levels: the vehicle's own fields repeat on each of its item rows, and
 * grouping by jarmu prints them once. ShowReport builds the definition and passes it to RunReport.
 */
#include "rpt_Flottix.h"

#include "core/Database.h"
#include "NumberFormat.h"
#include "ReportLayout.h"
#include "ReportParts.h"
#include "ReportRunner.h"
#include "core/Schema.h"

namespace {

// The vehicle is named by jarmu.jarmu: a bare jarmu would be ambiguous beside
// jarmu_kotelezo.jarmu. Names sort in the Hungarian order; vehicles of one brand and
// one (or no) registration number stay apart by their key, so that each prints once.
QString Sql()
{
    // COLLATE affects only the sort term it follows, so it is repeated after each of the three
    // name columns; the numeric keys go without it.
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(HuCollation);
    // The outer joins keep a vehicle that has no mandatory items: it yields one row with empty
    // item columns, so its sheet still appears. In the WHERE clause the second condition switches
    // the first one off when the number is -1.
    return QStringLiteral(
               "SELECT jarmu.*, marka.marka_nev, marka.kep, dolgozo.dolgozo_nev, benzin.benzin_nev,"
               " ugyfel.ugyfel_nev, jarmutip.jarmutip_nev, kotelezo.kotelezo_nev, jarmu_kotelezo.datum,"
               " jarmu_kotelezo.dat_lejar"
               " FROM jarmu"
               " LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"
               " LEFT OUTER JOIN dolgozo ON (jarmu.dolgozo = dolgozo.dolgozo)"
               " LEFT OUTER JOIN benzin ON (jarmu.benzin = benzin.benzin)"
               " LEFT OUTER JOIN ugyfel ON (jarmu.ugyfel = ugyfel.ugyfel)"
               " LEFT OUTER JOIN jarmutip ON (jarmu.jarmutip = jarmutip.jarmutip)"
               " LEFT OUTER JOIN jarmu_kotelezo ON (jarmu.jarmu = jarmu_kotelezo.jarmu)"
               " LEFT OUTER JOIN kotelezo ON (jarmu_kotelezo.kotelezo = kotelezo.kotelezo)"
               " WHERE (jarmu.jarmu = :pjarmu) OR (:pjarmu2 = -1)"
               " ORDER BY marka.marka_nev")
           + collate + QStringLiteral(", jarmu.rendszam") + collate
           + QStringLiteral(", jarmu.jarmu, kotelezo.kotelezo_nev") + collate
           + QStringLiteral(", jarmu_kotelezo.kotelezo;");
}

// A label and its value take 38 + 57 = 95, exactly half of the 190 that the two columns fill.
constexpr double PairLine = 4.5;
constexpr double LabelWidth = 38;
constexpr double ValueWidth = 57;
constexpr double BlockTop = LogoSize + 4;

// One entry of the data block. The format defaults to Text, so an entry may leave it out; label
// and field point to string literals, which live as long as the program.
struct Pair
{
    const char *label;
    const char *field;
    enum Format { Text, Date, Amount, Decimal } format = Text;
};

BandItem Label(double x, double y, const QString &text)
{
    return PairLabel(QRectF(x, y, LabelWidth - 1, PairLine), text);
}

// Text sets neither the date flag nor a mask, so the field keeps the settings it got from
// MakeField and inLines.
BandItem Value(double x, double y, double width, const Pair &pair)
{
    BandItem item = BandItem::MakeField(QRectF(x, y, width, PairLine), QLatin1String(pair.field)).inLines();
    if (pair.format == Pair::Date)
        item.date = true;
    else if (pair.format == Pair::Amount)
        item.mask = QLatin1String(IntegerMask);
    else if (pair.format == Pair::Decimal)
        item.mask = QLatin1String(DecimalMask);
    return item;
}

}  // namespace

TqrFlottix::TqrFlottix(QSqlDatabase db, int vehicle)
{
    m_report.title = QStringLiteral("Jármű adatlap");
    m_report.heading = QStringLiteral("Jármű adatlap");
    m_report.sql = Sql();
    // The same number is bound under two names, one for each place in the query. With 7 only jarmu
    // 7 matches, as 7 = -1 is false; with -1 the second condition is true for every vehicle.
    m_report.params = {{QStringLiteral("pjarmu"), vehicle}, {QStringLiteral("pjarmu2"), vehicle}};
    m_report.groupField = QStringLiteral("jarmu");
    m_report.bands.append(PageHeaderBand(m_report, ReadOwnerBlock(db), QString(), {}));

    ReportBand group = VehicleGroupHeaderBand();
    // Beside the brand name's box, so that a long brand never runs into it.
    group.items.append(
        BandItem::MakeField(QRectF(LogoSize + 94, 1.5, 83, 6), QStringLiteral("jarmutip_nev")).withSize(10));
    // Label and value pairs in two columns, then the longer texts across the width.
    const QList<Pair> pairs = {
        {"Használatban", "dolgozo_nev"},      {"értékesítés dátuma", "dat_ert", Pair::Date},
        {"Típus", "tipus"},                   {"Ajánlott üzemanyag", "benzin_nev"},
        {"Alvázszám", "alvazszam"},           {"Használatba vétel", "dat_indul", Pair::Date},
        {"évjárat", "evjarat"},               {"Motorszám", "motorszam"},
        {"Km.óra induláskor", "kmora_alap", Pair::Amount}, {"Motortérfogat", "cm3"},
        {"Szín", "szin"},                     {"Km.óra most", "kmora", Pair::Amount},
        {"Beszerzési ár", "ar", Pair::Amount}, {"üzembentartó", "ugyfel_nev"},
        {"Fogyasztási norma", "fogynormal", Pair::Decimal}, {"Gumiméret", "gumimeret"},
        {"Szerelve", "nyariteli"},
    };
    const double right = 95;
    double y = BlockTop;
    // Even indexes go to the left column and odd ones to the right, and y moves down only after a
    // right cell or the last entry. The 17 entries take 9 lines, 9 * 4.5 = 40.5; without the test
    // for the last entry the first memo would print over "Szerelve".
    for (int i = 0; i < pairs.size(); ++i) {
        const double x = i % 2 == 0 ? 0 : right;
        // The labels hold accented letters in UTF-8, so they need fromUtf8; the field names are
        // plain ASCII and can go through QLatin1String.
        group.items.append(Label(x, y, QString::fromUtf8(pairs.at(i).label)));
        group.items.append(Value(x + LabelWidth, y, ValueWidth, pairs.at(i)));
        if (i % 2 == 1 || i + 1 == pairs.size())
            y += PairLine;
    }
    const double wide = ContentWidth(m_report) - LabelWidth;
    for (const Pair &memo : {Pair{"Megjegyzés", "megjegyzes"}, Pair{"Tartozékok", "tartozek"}}) {
        group.items.append(Label(0, y, QString::fromUtf8(memo.label)));
        group.items.append(Value(LabelWidth, y, wide, memo).wrapped());
        y += PairLine;
    }
    // Set only after the last line is placed: BlockTop + 40.5 for the pairs + 9 for the two memos
    // + 2 of space below.
    group.height = y + 2;
    group.beforePrint = PaintBrandLogo;
    m_report.bands.append(group);

    ReportBand detail = DetailBand();
    // The page header gets no columns, so the italic caption in each row tells what the three
    // values beside it are.
    detail.items = {
        BandItem::MakeText(QRectF(1, 0, 64, RowHeight), QStringLiteral("Kötelező tétel / utoljára / lejárat"))
            .named(QStringLiteral("label"))
            .withItalic(),
        BandItem::MakeField(QRectF(66, 0, 60, RowHeight), QStringLiteral("kotelezo_nev")).inLines(),
        BandItem::MakeField(QRectF(128, 0, 30, RowHeight), QStringLiteral("datum")).asDate(),
        BandItem::MakeField(QRectF(160, 0, 30, RowHeight), QStringLiteral("dat_lejar")).asDate(),
    };
    m_report.bands.append(detail);
    m_report.bands.append(PageFooterBand(m_report, QStringLiteral("QrFlottix")));
}

void TqrFlottix::ShowReport(int vehicle, bool print, QWidget *parent)
{
    const TqrFlottix report(Database::Default(), vehicle);
    RunReport(report.definition(), Database::Default(), print, parent);
}
