#pragma once

#include "ReportLayout.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TestBed;

// The known small fleet the report tests lay their reports out on, in the database
// of a TestBed: the owner row, brands with their logo numbers and vehicles; each test
// adds the records its report lists. Also reads the texts off laid-out pages.
class ReportTestData
{
public:
    explicit ReportTestData(TestBed &bed);

    // The owner of every page header; the tax number only where a report shows it.
    void setOwner(const QString &name, const QString &postcode, const QString &town, const QString &address,
                  const QString &phone, const QString &taxNumber = QString());
    // The key of a new brand.
    int addBrand(const QString &name, int logo);
    // The key of a new vehicle of a brand added before; fields holds its other values.
    int addVehicle(const QString &plate, const QString &brand, const QVariantMap &fields = {});
    // The key of a new row of a master table whose key is named as the table, e.g.
    // addNamed("dolgozo", "dolgozo_nev", "Kiss Zoltán", {{"lakcim", ...}}).
    int addNamed(const QString &table, const QString &nameField, const QString &name,
                 const QVariantMap &fields = {});
    // A row of any table.
    void add(const QString &table, const QVariantMap &values);

    // The usual fleet: owner "Kovács és Társa Kft." of "1111, Budapest", brands
    // "Opel Teszt" (logo 3) and "Suzuki Teszt" (logo 5), vehicles "ABC-123" (opel)
    // and "XYZ-987" (suzuki).
    void addFleet();
    // The owner block the usual owner prints.
    static QStringList OwnerLines();
    // A fleet of the widest values a report meets: an owner name of 66 characters, the
    // longest item, workshop, service and driver names, invoice numbers and addresses
    // the fields hold, towns such as "Hódmezővásárhely", 10-digit amounts and 7-digit
    // odometer readings, two vehicles with a record of every kind in 2026 (a private
    // trip among them), the official fuel price of December 2026.
    void addWideFleet();

    int opel = 0;
    int suzuki = 0;

private:
    TestBed &m_bed;
};

// The report laid out on its rows read from the default connection. Every page is
// checked by LayoutFaults: a fault fails the test that laid it out.
LaidOutReport LayOut(const ReportDefinition &report);
// What is wrong with the drawing of the laid-out pages, one line each: two texts over
// each other, a text wider than its item (a figure column too narrow, a text neither
// cut nor wrapped), a text outside the page's margins. Empty when nothing is.
QStringList LayoutFaults(const LaidOutReport &report, double margin);
// The texts of the items of a name on a page, in the order they were placed.
QStringList Texts(const ReportPage &page, const QString &name);
// The texts of the items of a name on every page.
QStringList AllTexts(const LaidOutReport &out, const QString &name);
// The text items of a name that stand on the same line as the item showing text.
QStringList TextsBeside(const ReportPage &page, const QString &text, const QString &name);
// The texts of the laid-out pages as the lines of a reference file: a line naming each
// page, then its texts top to bottom and left to right, one a line.
QStringList PageLines(const LaidOutReport &out);
// Compares the page lines of out with the reference file: empty when they agree, else
// the first lines that differ, numbered as in the file. With FLOTTIX_WRITE_REFERENCES=1
// in the environment the file is written anew instead (when a report changes on
// purpose; the change then shows in the file's history).
QString ReferenceDifference(const LaidOutReport &out, const QString &file);
