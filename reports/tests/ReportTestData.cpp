/*
 * Fills the test database with an owner, brands and vehicles, and lays out reports so that tests
 * can compare the printed texts. Rows go in through the TestBed and their keys are looked up again
 * by name. A test adds its records first, then builds the report and calls LayOut, and finally
 * reads the page with Texts or TextsBeside.
 */
#include "ReportTestData.h"

#include "Database.h"
#include "TestBed.h"

ReportTestData::ReportTestData(TestBed &bed) : m_bed(bed)
{
}

void ReportTestData::setOwner(const QString &name, const QString &postcode, const QString &town,
                              const QString &address, const QString &phone, const QString &taxNumber)
{
    // Emptying the table first leaves a single owner row, so a second call replaces the owner.
    m_bed.clear(QStringLiteral("tulajdonos"));
    m_bed.insert(QStringLiteral("tulajdonos"),
                 {{QStringLiteral("tulajdonos"), name},
                  {QStringLiteral("irsz"), postcode},
                  {QStringLiteral("varos"), town},
                  {QStringLiteral("cim"), address},
                  {QStringLiteral("telefon"), phone},
                  {QStringLiteral("adoszam"), taxNumber}});
}

int ReportTestData::addBrand(const QString &name, int logo)
{
    return addNamed(QStringLiteral("marka"), QStringLiteral("marka_nev"), name, {{QStringLiteral("kep"), logo}});
}

int ReportTestData::addVehicle(const QString &plate, const QString &brand, const QVariantMap &fields)
{
    QVariantMap values = fields;
    // Looks the brand up by name, so it must have been added before. A "marka" given in fields is
    // overwritten.
    values.insert(QStringLiteral("marka"), m_bed.keyOf(QStringLiteral("marka"), QStringLiteral("marka_nev"), brand));
    return addNamed(QStringLiteral("jarmu"), QStringLiteral("rendszam"), plate, values);
}

int ReportTestData::addNamed(const QString &table, const QString &nameField, const QString &name,
                             const QVariantMap &fields)
{
    QVariantMap values = fields;
    values.insert(nameField, name);
    m_bed.insert(table, values);
    // The key is found through the name, so a test should use a name that is not yet in the table.
    return m_bed.keyOf(table, nameField, name);
}

void ReportTestData::add(const QString &table, const QVariantMap &values)
{
    m_bed.insert(table, values);
}

void ReportTestData::addFleet()
{
    setOwner(QStringLiteral("Kovács és Társa Kft."), QStringLiteral("1111"), QStringLiteral("Budapest"),
             QStringLiteral("Fő utca 1."), QStringLiteral("06 1 234 5678"));
    addBrand(QStringLiteral("Opel Teszt"), 3);
    addBrand(QStringLiteral("Suzuki Teszt"), 5);
    // The brands above have to exist by now; the keys are kept for the tests to refer to.
    opel = addVehicle(QStringLiteral("ABC-123"), QStringLiteral("Opel Teszt"));
    suzuki = addVehicle(QStringLiteral("XYZ-987"), QStringLiteral("Suzuki Teszt"));
}

QStringList ReportTestData::OwnerLines()
{
    // Must agree with the values addFleet passes to setOwner, with postcode and town joined as the
    // page header prints them.
    return {QStringLiteral("Kovács és Társa Kft."), QStringLiteral("1111, Budapest"), QStringLiteral("Fő utca 1."),
            QStringLiteral("06 1 234 5678")};
}

LaidOutReport LayOut(const ReportDefinition &report)
{
    // The rows are read at this moment, so records added after the report was built still count.
    // The owner block was already read when the report was constructed.
    return LayoutReport(report, ReadReportRows(report, Database::Default()));
}

QStringList Texts(const ReportPage &page, const QString &name)
{
    QStringList texts;
    for (const PageItem &item : page.named(name))
        texts.append(item.text);
    return texts;
}

QStringList TextsBeside(const ReportPage &page, const QString &text, const QString &name)
{
    const PageItem *anchor = page.find(text);
    QStringList texts;
    // A text that is not on the page gives an empty list, so the test fails on its comparison and
    // not on a null pointer.
    if (!anchor)
        return texts;
    for (const PageItem &item : page.named(name)) {
        // Positions are computed as floating point, hence the tolerance: tops at 40.000 and 40.004
        // count as one line, 40.5 does not.
        if (qAbs(item.rect.top() - anchor->rect.top()) < 0.01)
            texts.append(item.text);
    }
    return texts;
}
