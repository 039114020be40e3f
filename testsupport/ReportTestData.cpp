/*
 * Fills the test database with owners, brands, vehicles and their records, lays reports out from
 * it and judges the resulting pages. Rows go in through the TestBed, and lookup rows come before
 * the rows that hold their keys. LayOut then reads the default database, so the data must be in
 * place before it is called. The laid-out pages can be checked for texts that are too wide, off
 * the page or overlapping, searched by item name, or compared line by line with a stored reference
 * file.
 */
#include "ReportTestData.h"

#include "core/Database.h"
#include "ReportFonts.h"
#include "TestBed.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTest>

ReportTestData::ReportTestData(TestBed &bed) : m_bed(bed)
{
}

// Clearing the table first leaves exactly one owner row, so a later call replaces the owner
// instead of adding a second one.
void ReportTestData::setOwner(const QString &name, const QString &postcode, const QString &town,
                              const QString &address, const QString &phone, const QString &taxNumber)
{
    m_bed.clear(QStringLiteral("tulajdonos"));
    m_bed.insert(QStringLiteral("tulajdonos"),
                 {{QStringLiteral("tulajdonos"), name},
                  {QStringLiteral("irsz"), postcode},
                  {QStringLiteral("varos"), town},
                  {QStringLiteral("cim"), address},
                  {QStringLiteral("telefon"), phone},
                  {QStringLiteral("adoszam"), taxNumber}});
}

// The returned key belongs to the brand; logo is only stored in its kep field.
int ReportTestData::addBrand(const QString &name, int logo)
{
    return addNamed(QStringLiteral("marka"), QStringLiteral("marka_nev"), name, {{QStringLiteral("kep"), logo}});
}

// The brand is looked up by its name, so it must have been added before. Its key replaces any
// marka value in fields, and the plate likewise replaces any rendszam.
int ReportTestData::addVehicle(const QString &plate, const QString &brand, const QVariantMap &fields)
{
    QVariantMap values = fields;
    values.insert(QStringLiteral("marka"), m_bed.keyOf(QStringLiteral("marka"), QStringLiteral("marka_nev"), brand));
    return addNamed(QStringLiteral("jarmu"), QStringLiteral("rendszam"), plate, values);
}

// The key is found by searching for the name after the insert, so a name should occur once in its
// table; with duplicates the key could be that of another row.
int ReportTestData::addNamed(const QString &table, const QString &nameField, const QString &name,
                             const QVariantMap &fields)
{
    QVariantMap values = fields;
    values.insert(nameField, name);
    m_bed.insert(table, values);
    return m_bed.keyOf(table, nameField, name);
}

void ReportTestData::add(const QString &table, const QVariantMap &values)
{
    m_bed.insert(table, values);
}

// The small, ordinary fleet: two brands with one vehicle each and no further records. The keys
// stay in opel and suzuki for tests that add records of their own.
void ReportTestData::addFleet()
{
    setOwner(QStringLiteral("Kovács és Társa Kft."), QStringLiteral("1111"), QStringLiteral("Budapest"),
             QStringLiteral("Fő utca 1."), QStringLiteral("06 1 234 5678"));
    addBrand(QStringLiteral("Opel Teszt"), 3);
    addBrand(QStringLiteral("Suzuki Teszt"), 5);
    opel = addVehicle(QStringLiteral("ABC-123"), QStringLiteral("Opel Teszt"));
    suzuki = addVehicle(QStringLiteral("XYZ-987"), QStringLiteral("Suzuki Teszt"));
}

// The owner as set by addFleet, with postcode and town joined in one line. A change to the owner
// there has to be repeated here; the owner of addWideFleet does not match these lines.
QStringList ReportTestData::OwnerLines()
{
    return {QStringLiteral("Kovács és Társa Kft."), QStringLiteral("1111, Budapest"), QStringLiteral("Fő utca 1."),
            QStringLiteral("06 1 234 5678")};
}

// Puts long texts and large numbers into the fields that reports print, so that a column too
// narrow for its contents shows up in LayoutFaults. It can follow addFleet: the owner is replaced,
// while the other vehicles stay.
void ReportTestData::addWideFleet()
{
    setOwner(QStringLiteral("Dél-alföldi Mezőgazdasági Termelő és Szolgáltató Szövetkezet Kft."),
             QStringLiteral("6800"), QStringLiteral("Hódmezővásárhely"),
             QStringLiteral("Szentesi út 123/B. II. emelet 14. ajtó"),
             QStringLiteral("+36 62 123 4567 / 116"), QStringLiteral("12345678206"));
    addBrand(QStringLiteral("Mercedes-Benz Haszonjármű"), 7);
    addBrand(QStringLiteral("Škoda Octavia Combi Style"), 9);
    // The keys returned from here on are stored in the vehicles and their records below, so these
    // lookup rows have to be inserted first.
    const int fuel = addNamed(
        QStringLiteral("benzin"), QStringLiteral("benzin_nev"), QStringLiteral("Prémium dízel EN 590 téli"),
        {{QStringLiteral("ear"), 1234.56}, {QStringLiteral("kategoria"), QStringLiteral("GAZOLAJ")}});
    // The official diesel price of the month of the records.
    m_bed.clear(QStringLiteral("navar"));
    // Year and month agree with the dates of the refuellings further down, 31 December 2026. The
    // table was emptied first, so this is its only price row.
    add(QStringLiteral("navar"), {{QStringLiteral("ev"), 2026},
                                  {QStringLiteral("honap"), 12},
                                  {QStringLiteral("esz95"), 1299.99},
                                  {QStringLiteral("gazolaj"), 1234.56}});
    const int driver = addNamed(
        QStringLiteral("dolgozo"), QStringLiteral("dolgozo_nev"),
        QStringLiteral("Szentgyörgyvölgyi-Kovácsházi Erzsébet Anna Mária"),
        {{QStringLiteral("lakcim"),
          QStringLiteral("6800 Hódmezővásárhely, Szentesi út 123/B. II. emelet 14. ajtó, "
                         "hátsó kapu")},
         {QStringLiteral("szulhely"), QStringLiteral("Balatonfüred-Balatonarács")},
         {QStringLiteral("anya"), QStringLiteral("Kisfaludy-Szabó Ilona M.")},
         {QStringLiteral("adoazon"), QStringLiteral("8412345678")}});
    const int keeper = addNamed(QStringLiteral("ugyfel"), QStringLiteral("ugyfel_nev"),
                                QStringLiteral("Magyar Közúti Fuvarozó és Logisztikai Zártkörű Rt."));
    const int type = addNamed(QStringLiteral("jarmutip"), QStringLiteral("jarmutip_nev"),
                              QStringLiteral("Tehergépkocsi 3,5 t-n túl"));
    const QString longWords = QStringLiteral(
        "A jobb hátsó ajtó zárja nehezen nyílik, a csomagtérben elsősegélydoboz, elakadásjelző háromszög, "
        "láthatósági mellények, vonókötél és pótkerék; a téli gumik a telephelyen, a raktár második polcán.");
    // Both vehicles share these values, since addVehicle works on a copy and sets just the plate
    // and the brand. The price is 2147483647, the largest 32-bit integer, with ten digits.
    QVariantMap fields = {
        {QStringLiteral("tipus"), QStringLiteral("Sprinter 516 CDI hosszú")},
        {QStringLiteral("alvazszam"), QStringLiteral("WDB9066331S123456-ELSŐ-FORGALMI-ENGEDÉLY-SZERINT")},
        {QStringLiteral("motorszam"), QStringLiteral("OM651955-30-123456789-CSERE-MOTOR-2024")},
        {QStringLiteral("kmora"), 1234567},
        {QStringLiteral("kmora_alap"), 1000000},
        {QStringLiteral("ar"), 2147483647},
        {QStringLiteral("cm3"), 2143},
        {QStringLiteral("szin"), QStringLiteral("bordóvörös")},
        {QStringLiteral("evjarat"), 2019},
        {QStringLiteral("fogynormal"), 12.75},
        {QStringLiteral("ktgnorma1ft"), 15.0},
        {QStringLiteral("ktgnorma2ft"), 1234.56},
        {QStringLiteral("dat_indul"), QDate(2019, 12, 31)},
        {QStringLiteral("dat_ert"), QDate(2026, 12, 31)},
        {QStringLiteral("benzin"), fuel},
        {QStringLiteral("dolgozo"), driver},
        {QStringLiteral("ugyfel"), keeper},
        {QStringLiteral("jarmutip"), type},
        {QStringLiteral("gumimeret"), QStringLiteral("235/65R16C 121R")},
        {QStringLiteral("nyariteli"), QStringLiteral("négyévszak")},
        {QStringLiteral("megjegyzes"), longWords},
        {QStringLiteral("tartozek"), longWords}};
    const int first = addVehicle(QStringLiteral("MXR-123456"), QStringLiteral("Mercedes-Benz Haszonjármű"),
                                 fields);
    const int second = addVehicle(QStringLiteral("WWW-999999"), QStringLiteral("Škoda Octavia Combi Style"),
                                  fields);

    const int insurance = addNamed(QStringLiteral("kotelezo"), QStringLiteral("kotelezo_nev"),
                                   QStringLiteral("Kötelező gépjármű-felelősségbiztosítás"),
                                   {{QStringLiteral("honap"), 12}});
    const int inspection = addNamed(QStringLiteral("kotelezo"), QStringLiteral("kotelezo_nev"),
                                    QStringLiteral("Műszaki vizsga és környezetvédelmi felülvizsgálat"),
                                    {{QStringLiteral("honap"), 24}});
    const int service = addNamed(QStringLiteral("muvelet"), QStringLiteral("muvelet_nev"),
                                 QStringLiteral("Vezérműszíj, vízpumpa és feszítőgörgő cseréje"));
    const int workshop = addNamed(QStringLiteral("szerviz"), QStringLiteral("szerviz_nev"),
                                  QStringLiteral("Hódmezővásárhelyi Autójavító és Gumiszerviz Bt."));
    // The long text twice over, so that a memo needs more room than the vehicle's own remarks.
    const QString memo = longWords + QLatin1Char(' ') + longWords;
    const QDate done(2026, 12, 28);
    const QDate due(2026, 12, 31);
    // Larger than 2147483647, so it does not fit a 32-bit integer. The repairs and the other costs
    // below are given exactly that limit instead.
    const double amount = 2197022310.4;
    // Counts on across both vehicles, 0 and 1 for the first, 2 and 3 for the second; the odometer
    // readings of the journeys are computed from it.
    int row = 0;
    for (const int vehicle : {first, second}) {
        // Two vehicles with two items each make four rows in either table. The row in
        // jarmu_kotelezo and its counterpart in jarmu_kotelezo_datum agree in dates and amount,
        // and just the latter carries the memo.
        for (const int item : {insurance, inspection}) {
            add(QStringLiteral("jarmu_kotelezo"), {{QStringLiteral("jarmu"), vehicle},
                                                   {QStringLiteral("kotelezo"), item},
                                                   {QStringLiteral("datum"), done},
                                                   {QStringLiteral("dat_lejar"), due},
                                                   {QStringLiteral("ar"), amount}});
            add(QStringLiteral("jarmu_kotelezo_datum"), {{QStringLiteral("jarmu"), vehicle},
                                                         {QStringLiteral("kotelezo"), item},
                                                         {QStringLiteral("datum"), done},
                                                         {QStringLiteral("dat_lejar"), due},
                                                         {QStringLiteral("ar"), amount},
                                                         {QStringLiteral("megjegyzes"), memo}});
        }
        // Due 120000 km after the service, at 1354567. As with the items above, the second table
        // repeats the values and adds the memo.
        add(QStringLiteral("jarmu_muvelet"), {{QStringLiteral("jarmu"), vehicle},
                                              {QStringLiteral("muvelet"), service},
                                              {QStringLiteral("datum"), done},
                                              {QStringLiteral("dat_lejar"), due},
                                              {QStringLiteral("km"), 1234567},
                                              {QStringLiteral("km_lejar"), 1354567},
                                              {QStringLiteral("ar"), amount}});
        add(QStringLiteral("jarmu_muvelet_datum"), {{QStringLiteral("jarmu"), vehicle},
                                                    {QStringLiteral("muvelet"), service},
                                                    {QStringLiteral("datum"), done},
                                                    {QStringLiteral("dat_lejar"), due},
                                                    {QStringLiteral("km"), 1234567},
                                                    {QStringLiteral("km_lejar"), 1354567},
                                                    {QStringLiteral("ar"), amount},
                                                    {QStringLiteral("megjegyzes"), memo}});
        // Two rounds for each vehicle give four rows in each of the tables filled here, so a
        // report of one vehicle has more than a single line.
        for (int i = 0; i < 2; ++i, ++row) {
            add(QStringLiteral("fogyaszt"),
                {{QStringLiteral("jarmu"), vehicle},
                 {QStringLiteral("datum"), due},
                 {QStringLiteral("kmora_nyito"), 1234567},
                 {QStringLiteral("kmora_zaro"), 1299999},
                 {QStringLiteral("benzin"), fuel},
                 {QStringLiteral("szlaszam"), QStringLiteral("MOL/2026/118345-SZÁMLA-01")},
                 {QStringLiteral("liter"), 9999.99},
                 {QStringLiteral("ear"), 1234.56},
                 {QStringLiteral("ar"), amount}});
            add(QStringLiteral("javit"),
                {{QStringLiteral("jarmu"), vehicle},
                 {QStringLiteral("szerviz"), workshop},
                 {QStringLiteral("datum"), due},
                 {QStringLiteral("rovid"),
                  QStringLiteral("Fékbetét, féktárcsa és fékfolyadék cseréje az első és a hátsó "
                                 "tengelyen")},
                 {QStringLiteral("leiras"), memo},
                 {QStringLiteral("ar"), 2147483647}});
            add(QStringLiteral("autopalya"),
                {{QStringLiteral("jarmu"), vehicle},
                 {QStringLiteral("datum_tol"), due},
                 {QStringLiteral("datum_ig"), QDate(2027, 12, 31)},
                 {QStringLiteral("megj"), QStringLiteral("Éves országos D2 matrica")},
                 {QStringLiteral("ar"), amount}});
            add(QStringLiteral("egyeb"),
                {{QStringLiteral("jarmu"), vehicle},
                 {QStringLiteral("datum"), due},
                 {QStringLiteral("rovid"),
                  QStringLiteral("Parkolási díj és behajtási engedély a belvárosi rakodóhelyre "
                                 "egész évre")},
                 {QStringLiteral("leiras"), memo},
                 {QStringLiteral("ar"), 2147483647}});
            add(QStringLiteral("utnyilv"),
                {{QStringLiteral("jarmu"), vehicle},
                 {QStringLiteral("datum"), due},
                 {QStringLiteral("dolgozo"), driver},
                 {QStringLiteral("kihez"), QStringLiteral("Élelmiszerlánc-biztonsági Hivatal")},
                 {QStringLiteral("honnan_varos"), QStringLiteral("Hódmezővásárhely")},
                 {QStringLiteral("honnan_cim"), QStringLiteral("Szentesi út 123/B. II. emelet 14.")},
                 {QStringLiteral("hova_varos"), QStringLiteral("Székesfehérvár-Csala")},
                 {QStringLiteral("hova_cim"), QStringLiteral("Berényi út 72-100. C épület porta")},
                 {QStringLiteral("km"), 99999},
                 {QStringLiteral("cel"),
                  QStringLiteral(
                      "Éves karbantartási szerződés egyeztetése és átvételi jegyzőkönyv aláírása")},
                 {QStringLiteral("kmora_indul"), 1234567 + 99999 * row},
                 {QStringLiteral("kmora_erkez"), 1234567 + 99999 * (row + 1)},
                 {QStringLiteral("maganut"), row % 2 ? QStringLiteral("I") : QStringLiteral("N")}});
        }
        const QList<QPair<int, QString>> totals = {
            {0, QStringLiteral("Üzemanyag, javítás, kötelező tételek, egyéb ktg.")},
            {1, QStringLiteral("Kötelező gépjármű-felelősségbiztosítás díjai")}};
        // Each vehicle gets one line in block 0 and one in block 1, all with tipus 1 and the same
        // large amount.
        for (const auto &[block, caption] : totals) {
            add(QStringLiteral("tmpossz"), {{QStringLiteral("tipus"), 1},
                                            {QStringLiteral("jarmu"), vehicle},
                                            {QStringLiteral("blokk"), block},
                                            {QStringLiteral("cim"), caption},
                                            {QStringLiteral("ar"), amount}});
        }
    }
}

// Calls QTest::qVerify directly because the QVERIFY macro returns without a value, which this
// function cannot do. Faults therefore fail the test, but the report is still returned and the
// caller carries on with it.
LaidOutReport LayOut(const ReportDefinition &report)
{
    LaidOutReport out = LayoutReport(report, ReadReportRows(report, Database::Default()));
    const QStringList faults = LayoutFaults(out, report.margin);
    QTest::qVerify(faults.isEmpty(), "LayoutFaults(out, report.margin).isEmpty()",
                   qPrintable(faults.join('\n')), __FILE__, __LINE__);
    return out;
}

namespace {

// Where a text item's text stands when it is drawn, in millimetres.
QRectF Ink(const PageItem &item)
{
    const QFontMetricsF metrics(ReportFont(item.fontSize, item.bold, item.italic), MeasureDevice());
    const double width = metrics.horizontalAdvance(item.text) * MillimetresPerMeasureDot;
    const double height = metrics.height() * MillimetresPerMeasureDot;
    double x = item.rect.left();
    if (item.align & Qt::AlignRight)
        x = item.rect.right() - width;
    else if (item.align & Qt::AlignHCenter)
        x = item.rect.center().x() - width / 2;
    return QRectF(x, item.rect.top(), width, height);
}

// Pages count from 0 in the code and from 1 in the message. Text and name are filled in by one arg
// call, so a percent sign with a digit inside the text is not taken for a placeholder.
QString Describe(int page, const PageItem &item)
{
    return QStringLiteral("page %1, \"%2\" (%3)").arg(page + 1).arg(item.text, item.name);
}

}  // namespace

// An empty list means that no fault was found. One item can add several entries, because width,
// page area and overlaps are tested independently.
QStringList LayoutFaults(const LaidOutReport &report, double margin)
{
    // In millimetres, against rounding in the measured sizes: in a column 20 wide, a text of 20.01
    // passes and one of 20.05 is reported.
    constexpr double Tolerance = 0.02;
    QStringList faults;
    // The paper less its margin on all four sides: 210 by 297 with a margin of 10 leaves 10 to 200
    // across and 10 to 287 down.
    const QRectF area(margin, margin, report.paperSize.width() - 2 * margin,
                      report.paperSize.height() - 2 * margin);
    for (int p = 0; p < report.pages.size(); ++p) {
        // Begins empty on each page, since texts on different pages cannot cover each other. The
        // pointers refer to items of the report, which is not changed while they are in use.
        QList<QPair<const PageItem *, QRectF>> drawn;
        for (const PageItem &item : report.pages.at(p).items) {
            if (item.kind != PageItem::Text || item.text.isEmpty())
                continue;
            const QRectF ink = Ink(item);
            if (ink.width() > item.rect.width() + Tolerance)
                faults.append(Describe(p, item)
                              + QStringLiteral(": %1 mm wide in %2 mm")
                                    .arg(ink.width(), 0, 'f', 2)
                                    .arg(item.rect.width(), 0, 'f', 2));
            if (!area.adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance).contains(ink))
                faults.append(Describe(p, item) + QStringLiteral(": outside the page"));
            // Compares with the earlier texts only, so each overlapping pair is reported once;
            // three texts on one spot give three faults.
            for (const auto &[other, otherInk] : std::as_const(drawn)) {
                // The rectangle is shrunk first so that neighbours may touch: if the other text
                // ends at 20.00, one starting at 19.99 counts from 20.01 and passes, while one
                // starting at 19.95 is reported.
                if (ink.adjusted(Tolerance, Tolerance, -Tolerance, -Tolerance).intersects(otherInk))
                    faults.append(Describe(p, item) + QStringLiteral(" over ") + Describe(p, *other));
            }
            // Added after the comparison, or the text would be found to overlap itself.
            drawn.append({&item, ink});
        }
    }
    return faults;
}

QStringList Texts(const ReportPage &page, const QString &name)
{
    QStringList texts;
    for (const PageItem &item : page.named(name))
        texts.append(item.text);
    return texts;
}

// Keeps the order of the pages, and within a page the order in which its items are listed.
QStringList AllTexts(const LaidOutReport &out, const QString &name)
{
    QStringList texts;
    for (const ReportPage &page : out.pages)
        texts += Texts(page, name);
    return texts;
}

// Finds the values standing in the same row as a given text. A text that is not on the page gives
// an empty list, just as a row without such items does.
QStringList TextsBeside(const ReportPage &page, const QString &text, const QString &name)
{
    const PageItem *anchor = page.find(text);
    QStringList texts;
    if (!anchor)
        return texts;
    for (const PageItem &item : page.named(name)) {
        // Rows are told apart by the top edges of the rectangles, with 0.01 mm allowed for
        // rounding. An item in the row that is set lower than the anchor is therefore left out.
        if (qAbs(item.rect.top() - anchor->rect.top()) < 0.01)
            texts.append(item.text);
    }
    return texts;
}

QStringList PageLines(const LaidOutReport &out)
{
    QStringList lines;
    for (int i = 0; i < out.pageCount(); ++i) {
        // Written for a page without texts as well, so an additional empty page also shows as a
        // difference from the reference.
        lines.append(QStringLiteral("=== %1. oldal").arg(i + 1));
        // A wrapped text is one text joined by blanks; a memo's own line breaks stay
        // visible in its line.
        for (const QString &text : out.page(i).texts())
            lines.append(QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")));
    }
    return lines;
}

// An empty result means agreement. In writing mode the file is replaced without any comparison, so
// such a run says nothing about whether the report has changed.
QString ReferenceDifference(const LaidOutReport &out, const QString &file)
{
    const QStringList lines = PageLines(out);
    if (qEnvironmentVariable("FLOTTIX_WRITE_REFERENCES") == QLatin1String("1")) {
        // A new reference may belong in a folder that does not exist yet, and opening a file does
        // not create one.
        QDir().mkpath(QFileInfo(file).path());
        QFile written(file);
        if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || written.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
            return QStringLiteral("cannot write %1: %2").arg(file, written.errorString());
        return QString();
    }
    QFile reference(file);
    if (!reference.open(QIODevice::ReadOnly))
        return QStringLiteral("no reference file %1 (FLOTTIX_WRITE_REFERENCES=1 writes it): %2")
            .arg(file, reference.errorString());
    // The written file ends with a newline, so splitting "a\nb\n" gives a, b and an empty piece.
    // Just that one piece is removed below; an empty text that really is the last line stays.
    QStringList expected = QString::fromUtf8(reference.readAll()).split(QLatin1Char('\n'));
    if (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    // The first differing lines and a few after them, then how many more differ.
    constexpr int Shown = 5;
    QStringList shown;
    int differing = 0;
    for (qsizetype i = 0; i < qMax(expected.size(), lines.size()); ++i) {
        // The shorter side is filled up with a marker, so missing or additional lines at the end
        // are reported too.
        const QString want = i < expected.size() ? expected.at(i) : QStringLiteral("<no line>");
        const QString got = i < lines.size() ? lines.at(i) : QStringLiteral("<no line>");
        if (want == got)
            continue;
        // Counting goes on after the limit so that the closing line can give the rest: with 8
        // differences, 5 are shown and 3 more are mentioned.
        if (++differing <= Shown)
            shown.append(
                QStringLiteral("  line %1:\n    expected: %2\n    actual:   %3").arg(i + 1).arg(want, got));
    }
    if (differing == 0)
        return QString();
    if (differing > Shown)
        shown.append(QStringLiteral("  ... and %1 more differing lines").arg(differing - Shown));
    return QStringLiteral("%1 differs from the laid-out pages (FLOTTIX_WRITE_REFERENCES=1 writes it anew "
                          "when the report changed on purpose):\n%2")
        .arg(file, shown.join(QLatin1Char('\n')));
}
