/*
 * Checks the logic behind the master-data browsers through direct calls, with no dialog shown:
 * column widths worked out from fractions, the character that may start a search, the field a
 * search runs on, and the row a search finds. Each _data function declares the columns that the
 * test of the same name fetches, so the names and types in addColumn and QFETCH must agree. The
 * two row-search tests open a DbTable on their own BrowserTestBed; the others use no table. A
 * search without a match gives -1, while a text that is no number raises AppError on a numeric
 * field.
 */
#include "AppError.h"
#include "BrowserLogic.h"
#include "BrowserDef.h"
#include "GridUtils.h"
#include "tst_browsers_support.h"

#include <QtTest>

class TestBrowsersLogic : public QObject
{
    Q_OBJECT

private slots:
    void fractionWidths_data();
    void fractionWidths();
    void searchStartChar_data();
    void searchStartChar();
    void searchFieldFollowsOrder();
    void findSearchRow_data();
    void findSearchRow();
    void findSearchRowRefusesNonNumbers_data();
    void findSearchRowRefusesNonNumbers();
};

void TestBrowsersLogic::fractionWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<QList<int>>("widths");

    // (245 - 40) x 0.25 = 51.25 and x 0.15 = 30.75: the fraction is dropped.
    QTest::newRow("truncated") << 245 << QList<double>{0.25, 0.15, 0.15, 0.25, 0.25}
                               << QList<int>{51, 30, 30, 51, 51};
    QTest::newRow("single column") << 333 << QList<double>{1.0} << QList<int>{293};
    // Of 440 pixels 400 are shared out: 400 x 0.67 = 268 and 400 x 0.33 = 132, so nothing is left
    // over.
    QTest::newRow("two columns") << 440 << QList<double>{0.67, 0.33} << QList<int>{268, 132};
    QTest::newRow("no rule") << 500 << QList<double>{} << QList<int>{};
    // 30 - 40 leaves -10 to share; the widths must then be 0, not -5 each.
    QTest::newRow("narrower than 40") << 30 << QList<double>{0.5, 0.5} << QList<int>{0, 0};
}

void TestBrowsersLogic::fractionWidths()
{
    QFETCH(int, width);
    QFETCH(QList<double>, fractions);
    QFETCH(QList<int>, widths);
    // The rows give the full width; the 40 pixels that the columns may not use come off here,
    // before the fractions apply.
    QCOMPARE(ColumnWidths(width - 40, fractions, Rounding::Down), widths);
}

void TestBrowsersLogic::searchStartChar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("start");

    QTest::newRow("capital A") << "A" << "a";
    QTest::newRow("small z") << "z" << "z";
    QTest::newRow("digit 0") << "0" << "0";
    QTest::newRow("digit 9") << "9" << "9";
    QTest::newRow("á") << QStringLiteral("á") << QStringLiteral("á");
    QTest::newRow("Ő") << QStringLiteral("Ő") << QStringLiteral("ő");
    QTest::newRow("Ű") << QStringLiteral("Ű") << QStringLiteral("ű");
    QTest::newRow("ü") << QStringLiteral("ü") << QStringLiteral("ü");
    QTest::newRow("É") << QStringLiteral("É") << QStringLiteral("é");
    // An accented letter alone is not enough: ä is refused although á and ü are accepted.
    QTest::newRow("German ä") << QStringLiteral("ä") << QString();
    QTest::newRow("minus") << "-" << QString();
    QTest::newRow("space") << " " << QString();
    QTest::newRow("plus") << "+" << QString();
    QTest::newRow("two characters") << "ab" << QString();
    QTest::newRow("nothing") << "" << QString();
}

void TestBrowsersLogic::searchStartChar()
{
    QFETCH(QString, typed);
    QFETCH(QString, start);
    const QChar c = SearchStartChar(typed);
    // A null QChar means that the text starts no search. It is turned into an empty string first,
    // because QString(QChar()) would hold one NUL character and never equal the empty expectation.
    QCOMPARE(c.isNull() ? QString() : QString(c), start);
}

void TestBrowsersLogic::searchFieldFollowsOrder()
{
    BrowserDef def;
    // With no searchField set, the search runs on the order field itself; once set, searchField
    // wins over the order passed in.
    QCOMPARE(def.searchFieldFor("telefon"), QString("telefon"));
    def.searchField = "marka_nev";
    QCOMPARE(def.searchFieldFor("marka"), QString("marka_nev"));
}

void TestBrowsersLogic::findSearchRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("found");  // empty: no row

    // Rows of a new installation, ordered by their names or numbers.
    QTest::newRow("prefix") << "muvelet" << "muvelet_nev" << "muvelet_nev" << "lev"
                            << "muvelet_nev" << QStringLiteral("Levegőszűrő csere");
    QTest::newRow("Hungarian capital") << "muvelet" << "muvelet_nev" << "muvelet_nev"
                                       << QStringLiteral("ÜZEM") << "muvelet_nev"
                                       << QStringLiteral("Üzemanyagszűrő csere");
    QTest::newRow("empty text: first row") << "muvelet" << "muvelet_nev" << "muvelet_nev" << ""
                                           << "muvelet_nev" << QStringLiteral("Fékbetét ellenőrzés");
    QTest::newRow("no match") << "muvelet" << "muvelet_nev" << "muvelet_nev" << "xyz"
                              << "muvelet_nev" << QString();
    QTest::newRow("integer exact") << "muvelet" << "km" << "km" << "30000" << "muvelet_nev"
                                   << QStringLiteral("Levegőszűrő csere");
    // "3" begins 30000, yet finds nothing: a number is compared as a whole, unlike the name
    // fields, where a prefix is enough.
    QTest::newRow("integer no prefix match") << "muvelet" << "km" << "km" << "3" << "muvelet_nev"
                                             << QString();
    QTest::newRow("integer with blanks") << "muvelet" << "km" << "km" << " 90000 "
                                         << "muvelet_nev" << QStringLiteral("Vezérlés csere");
    QTest::newRow("months") << "kotelezo" << "honap" << "honap" << "60" << "kotelezo_nev"
                            << QStringLiteral("Elsősegélydoboz");
    QTest::newRow("price") << "benzin" << "ear" << "ear" << "630" << "benzin_nev"
                           << QStringLiteral("Gázolaj");
    // Comma and point both serve as decimal sign, and the value is compared, not the text: "330,0"
    // finds the price 330.
    QTest::newRow("price with comma") << "benzin" << "ear" << "ear" << "330,0" << "benzin_nev"
                                      << QStringLiteral("LPG/Autógáz");
    QTest::newRow("price with point") << "benzin" << "ear" << "ear" << "690.00" << "benzin_nev"
                                      << QStringLiteral("Benzin 100");
}

void TestBrowsersLogic::findSearchRow()
{
    QFETCH(QString, table);
    QFETCH(QString, order);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, nameField);
    QFETCH(QString, found);

    // Declared before the table so that it is destroyed after it.
    BrowserTestBed bed;
    DbTable rows(table);
    // The order decides which row an empty text finds, as that search returns the first one.
    rows.orderBy(order);
    rows.open();
    const int row = FindSearchRow(rows, field, text);
    // The found row is checked by its name, so a row's number in the chosen order need not be
    // known here.
    if (found.isEmpty())
        QCOMPARE(row, -1);
    else
        QCOMPARE(rows.value(row, nameField).toString(), found);
}

void TestBrowsersLogic::findSearchRowRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("letters in km") << "muvelet" << "km" << "abc";
    // A comma is accepted in a price but not in a whole-number field such as ido.
    QTest::newRow("fraction in ido") << "muvelet" << "ido" << "1,5";
    QTest::newRow("sign only in honap") << "kotelezo" << "honap" << "-";
    QTest::newRow("letters in ear") << "benzin" << "ear" << "6x";
}

void TestBrowsersLogic::findSearchRowRefusesNonNumbers()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, text);

    BrowserTestBed bed;
    DbTable rows(table);
    rows.orderBy(field);
    rows.open();
    try {
        // A call that returns normally runs into QFAIL, so the test passes only by way of the
        // AppError handler.
        FindSearchRow(rows, field, text);
        QFAIL("no error for a text that is not a number");
    } catch (const AppError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Invalid input value: '") + text + "' is not a valid number");
    }
}

QTEST_MAIN(TestBrowsersLogic)
#include "tst_browsers_logic.moc"
