// The columns of a fuel-card statement guessed from its header and remembered per
// layout, and its lines read: dates, times and numbers in the forms statements use.
#include "ReadRow.h"
#include "TestBed.h"
#include "statement/StatementColumns.h"
#include "statement/StatementLine.h"

#include <QtTest>

namespace {

using F = StatementColumns;

}  // namespace

// The tests follow a statement line from the outside in: a header becomes a column mapping, the
// date and number parsers turn cell text into values, and StatementLine::Read() joins the two into
// a line or an error text. No state is shared between them, so there is no init() or cleanup().
class TestStatementLines : public QObject
{
    Q_OBJECT

private slots:
    void guessedColumns_data();
    void guessedColumns();
    void rememberedPerLayout();
    void dates_data();
    void dates();
    void numbers_data();
    void numbers();
    void lineRead();
    void lineErrors_data();
    void lineErrors();
};

void TestStatementLines::guessedColumns_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("columns");
    // Where net and gross columns stand side by side, the gross ones are taken: UnitPrice is 7 and
    // not 6, Gross is 10 and not 8. The VAT column belongs to no field and is left out of the
    // text.
    QTest::newRow("Hungarian company") << QStringList(
        {"Tranzakció dátuma", "Tranzakció ideje", "Rendszám", "Kártyaszám", "Termék megnevezése",
         "Mennyiség (l)", "Nettó egységár", "Bruttó egységár", "Nettó összeg", "ÁFA összeg", "Bruttó összeg",
         "Számlaszám", "Kút neve", "Km-óra állás"})
                                       << "Date=0;Time=1;Registration=2;CardNumber=3;Product=4;Litres=5;"
                                          "UnitPrice=7;Gross=10;Invoice=11;Station=12;Odometer=13";
    // The text lists the fields in a fixed order, not in the order of the header: Registration=2
    // comes before CardNumber=1. Column numbers start from 0.
    QTest::newRow("English company, capitals, date with time")
        << QStringList({"TRANSACTION DATE", "CARD NO", "LICENSE PLATE", "PRODUCT", "QUANTITY", "UNIT PRICE",
                        "GROSS AMOUNT", "STATION", "MILEAGE", "INVOICE NO"})
        << "Date=0;Registration=2;CardNumber=1;Product=3;Litres=4;UnitPrice=5;Gross=6;Invoice=9;Station=7;"
           "Odometer=8";
    // "datum/ido" is taken as the date alone, and no Time field is set for it. The time is then
    // expected in the same cell as the date.
    QTest::newRow("short names without accents")
        << QStringList({"datum/ido", "rendszam", "aru", "liter", "ar", "osszeg", "km", "kut"})
        << "Date=0;Registration=1;Product=2;Litres=3;UnitPrice=4;Gross=5;Station=7;Odometer=6";
    // The first of two equal names gets the field, and the second stays unused instead of
    // replacing it. Names that are not known are passed over without an error.
    QTest::newRow("a name twice and unknown names")
        << QStringList({"Dátum", "Sorszám", "Dátum", "Megjegyzés"}) << "Date=0";
}

void TestStatementLines::guessedColumns()
{
    QFETCH(QStringList, header);
    QFETCH(QString, columns);
    QCOMPARE(F::Guess(header).toText(), columns);
    // The text form must give the same mapping when read back, since a remembered layout depends
    // on it. The header's size is passed as the limit for valid column numbers.
    QCOMPARE(F::FromText(columns, int(header.size())), F::Guess(header));
}

// A mapping the user changed comes back for a statement of the same layout (names
// compared as the guess compares them), not for another one; a stored column beyond
// the header is dropped.
void TestStatementLines::rememberedPerLayout()
{
    // Started without a database, since remembering a layout does not need one.
    TestBed bed(TestBed::Start::WithoutDatabase);
    const QStringList header{"Dátum", "Rendszám", "Liter", "Összeg", "Megjegyzés"};
    F columns = F::ForHeader(header);
    QCOMPARE(columns.toText(), QStringLiteral("Date=0;Registration=1;Litres=2;Gross=3"));
    columns.setColumn(F::Station, 4);
    // Column 2 belonged to Litres. A column serves one field at a time, so giving it to Gross
    // takes it away from Litres, which then disappears from the text.
    columns.setColumn(F::Gross, 2);
    QCOMPARE(columns.toText(), QStringLiteral("Date=0;Registration=1;Gross=2;Station=4"));
    columns.remember(header);

    QCOMPARE(F::ForHeader({"DATUM", "rendszám", "liter", "ÖSSZEG", "megjegyzés"}), columns);
    // With one column fewer it is a different layout, so the mapping is guessed anew and the
    // changes made above do not apply.
    QCOMPARE(F::ForHeader({"Dátum", "Rendszám", "Liter", "Összeg"}).toText(),
             QStringLiteral("Date=0;Registration=1;Litres=2;Gross=3"));
    // With three columns the valid numbers are 0 to 2, so Gross=2 stays and Station=4 is dropped.
    QCOMPARE(F::FromText(columns.toText(), 3).toText(), QStringLiteral("Date=0;Registration=1;Gross=2"));
    // A bad part is skipped by itself: an unknown field name, a column that is not a number, a
    // negative one and an empty part. The good part after them is still read.
    QCOMPARE(F::FromText(QStringLiteral("Datum=0;Litres=x;Gross=-1;;Station=1"), 3).toText(),
             QStringLiteral("Station=1"));
}

void TestStatementLines::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("when");
    // A date without a time is read as midnight of that day, so the result is a valid date and
    // time either way.
    const QDateTime day(QDate(2026, 11, 3), QTime(0, 0));
    const QDateTime atSeven(QDate(2026, 11, 3), QTime(7, 42));
    QTest::newRow("Hungarian") << "2026.11.03" << day;
    QTest::newRow("Hungarian with blanks") << "2026. 11. 03." << day;
    QTest::newRow("Hungarian short") << "2026.11.3" << day;
    QTest::newRow("ISO") << "2026-11-03" << day;
    QTest::newRow("compact") << "20261103" << day;
    // With points, the day may also come first; the four-digit year at the end tells the two
    // orders apart.
    QTest::newRow("day first") << "03.11.2026" << day;
    QTest::newRow("slashes") << "2026/11/03" << day;
    QTest::newRow("Hungarian with time") << "2026. 11. 03. 7:42" << atSeven;
    QTest::newRow("ISO with T and seconds") << "2026-11-03T07:42:00" << atSeven;
    QTest::newRow("workbook date and time") << "2026-11-03 07:42:00.000" << atSeven;
    // A date or hour that does not exist gives an invalid QDateTime and is not carried over, for
    // example to 2 March.
    QTest::newRow("no such day") << "2026.02.30" << QDateTime();
    QTest::newRow("no such hour") << "2026.11.03 25:00" << QDateTime();
    // With slashes only the year-first form is read. 11/03/2026 could mean 3 November or 11 March,
    // so it is refused instead of guessed.
    QTest::newRow("American") << "11/03/2026" << QDateTime();
    QTest::newRow("text") << "tegnap" << QDateTime();
}

void TestStatementLines::dates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, when);
    // Invalid QDateTime values compare equal in Qt, so the rows that expect a refusal need no
    // separate check.
    QCOMPARE(ParseStatementDateTime(text), when);
}

void TestStatementLines::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QVariant>("value");
    // Three results are possible: a number, a null double for an empty cell, and an invalid
    // QVariant for text that is not a number. The caller can thus tell a missing value from a
    // wrong one.
    QTest::newRow("decimal comma") << "45,52" << false << QVariant(45.52);
    QTest::newRow("decimal point") << "45.52" << false << QVariant(45.52);
    QTest::newRow("thousands blanks and unit") << "1 234 567 890,25 Ft" << false << QVariant(1234567890.25);
    QTest::newRow("no-break blanks") << "27\u00A0899,21" << false << QVariant(27899.21);
    // A separator that occurs more than once can only divide thousands, while the single point in
    // 45.52 is a decimal one.
    QTest::newRow("points for thousands") << "1.234.567" << false << QVariant(1234567.0);
    // When both separators occur, the last one marks the decimals; this row and the next show it
    // in both directions.
    QTest::newRow("point thousands, comma decimals") << "27.899,21" << false << QVariant(27899.21);
    QTest::newRow("comma thousands, point decimals") << "27,899.21" << false << QVariant(27899.21);
    QTest::newRow("price per litre") << "612,90 Ft/l" << false << QVariant(612.9);
    QTest::newRow("dash for no fillers") << "4 990.-" << false << QVariant(4990.0);
    QTest::newRow("odometer") << "184 512 km" << true << QVariant(184512);
    QTest::newRow("empty") << "" << false << QVariant(QMetaType(QMetaType::Double));
    QTest::newRow("letters") << "sok" << false << QVariant();
    // A whole number was asked for, so the decimals make the text invalid; it is not rounded or
    // cut to 184512.
    QTest::newRow("odometer with decimals") << "184512,5" << true << QVariant();
}

void TestStatementLines::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QFETCH(QVariant, value);
    const QVariant parsed = ParseStatementNumber(text, integer);
    // Both checks are needed: an invalid QVariant is null as well, so isNull() alone would not
    // tell a bad number from an empty cell. The values are compared only when there is a number to
    // compare.
    QCOMPARE(parsed.isValid(), value.isValid());
    QCOMPARE(parsed.isNull(), value.isNull());
    if (value.isValid() && !value.isNull())
        QCOMPARE(parsed, value);
}

void TestStatementLines::lineRead()
{
    const QStringList header{"Dátum",    "Idő",    "Rendszám",   "Kártyaszám", "Termék", "Liter",
                             "Egységár", "Bruttó", "Számlaszám", "Kút",        "Km"};
    const F columns = F::Guess(header);
    // The date and the time come from separate cells and are joined into one value. The Bruttó
    // cell is blank, so the amount is worked out from the litres and the unit price and rounded to
    // two decimals. The plate and card number are kept as written; comparing them regardless of
    // form is left to the matcher.
    StatementLine line = StatementLine::Read(
        {12,
         {"2026.11.03", "7:42", "abc 123", "7081 2345 6789 0001", "Gázolaj", "45,52", "612,90", "",
          "MOL-2026/0001234567", "MOL 1234 Hódmezővásárhely, Szántó Kovács János utca 1.", "184 512"}},
        columns);
    QCOMPARE(line.error, QString());
    QCOMPARE(line.line, 12);
    QCOMPARE(line.when, QDateTime(QDate(2026, 11, 3), QTime(7, 42)));
    QCOMPARE(line.registration, QStringLiteral("abc 123"));
    QCOMPARE(line.cardNumber, QStringLiteral("7081 2345 6789 0001"));
    QCOMPARE(line.product, QStringLiteral("Gázolaj"));
    QCOMPARE(line.litres, 45.52);
    QCOMPARE(line.unitPrice, QVariant(612.9));
    QCOMPARE(line.gross, QVariant(27899.21));  // 45,52 × 612,90 = 27 899,208
    QCOMPARE(line.invoice, QStringLiteral("MOL-2026/0001234567"));
    QCOMPARE(line.odometer, QVariant(184512));

    // The unit price from the amount; a short row leaves the columns beyond it blank.
    line = StatementLine::Read(
        {13, {"2026-11-04 18:05", "", "", "7081 2345 6789 0002", "Benzin 95", "38,1", "", "22 818,09"}},
        columns);
    QCOMPARE(line.error, QString());
    QCOMPARE(line.when, QDateTime(QDate(2026, 11, 4), QTime(18, 5)));
    QCOMPARE(line.unitPrice, QVariant(598.9));
    QVERIFY(line.odometer.isNull());
    QVERIFY(line.invoice.isEmpty());
}

void TestStatementLines::lineErrors_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");
    // The errors name the line and the field by a fixed label, whatever the header calls it: the
    // column "Liter" is reported as "Mennyiség (liter)" and "Bruttó" as "Bruttó összeg". These
    // rows have four cells, so the fifth column, Bruttó, is blank and that alone is no error.
    QTest::newRow("no date") << QStringList({"", "", "ABC-123", "45"}) << "7. sor, Dátum: hiányzik";
    QTest::newRow("bad date") << QStringList({"2026.13.03", "", "ABC-123", "45"})
                              << "7. sor, Dátum: érvénytelen dátum (\"2026.13.03\"), például 2026.11.03";
    QTest::newRow("bad time") << QStringList({"2026.11.03", "7 óra", "ABC-123", "45"})
                              << "7. sor, Idő: érvénytelen időpont (\"7 óra\"), például 07:42";
    // Either a plate or a card number is enough for a line. The header used here has no card
    // column at all, so a blank plate leaves nothing to find the vehicle by.
    QTest::newRow("no vehicle") << QStringList({"2026.11.03", "", "", "45"})
                                << "7. sor, Rendszám: sem rendszám, sem kártyaszám nincs megadva";
    QTest::newRow("no litres") << QStringList({"2026.11.03", "", "ABC-123", ""})
                               << "7. sor, Mennyiség (liter): hiányzik";
    QTest::newRow("bad litres") << QStringList({"2026.11.03", "", "ABC-123", "negyven"})
                                << "7. sor, Mennyiség (liter): érvénytelen szám (\"negyven\")";
    // The text is a readable number, so it is refused for its sign and not for its form. The
    // message quotes the cell as it was written.
    QTest::newRow("negative amount") << QStringList({"2026.11.03", "", "ABC-123", "45", "-27 899"})
                                     << "7. sor, Bruttó összeg: negatív szám (\"-27 899\")";
}

void TestStatementLines::lineErrors()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    const F columns = F::Guess({"Dátum", "Idő", "Rendszám", "Liter", "Bruttó"});
    // The line number 7 given here is the one that the expected messages start with.
    QCOMPARE(StatementLine::Read({7, cells}, columns).error, error);
}

QTEST_MAIN(TestStatementLines)
#include "tst_statementlines.moc"
