/*
 * Checks the conversions from database values and the date helpers against tables of cases. Qt
 * Test calls a function ending in _data first, then runs the test of the same name once for each
 * row it added, fetching the columns by name. The conversion tests pass a default that no row
 * holds as a genuine value, except that NullToIntText has a built-in one, so a fallback can be
 * told from a converted value. The tests share no state and can run in any order.
 */
#include "Conversions.h"
#include "Dates.h"

#include <QTest>

#include <cmath>

class TestConversionsDates : public QObject
{
    Q_OBJECT
private slots:
    void nullToStr_data();
    void nullToStr();
    void nullToInt_data();
    void nullToInt();
    void nullToFloat_data();
    void nullToFloat();
    void nullToInt64_data();
    void nullToInt64();
    void nullToIntText_data();
    void nullToIntText();
    void chooseVar();
    void yearMonthWeek_data();
    void yearMonthWeek();
    void currentYearRange_data();
    void currentYearRange();
    void addMonths_data();
    void addMonths();
    void formatDate_data();
    void formatDate();
};

// A database NULL arrives as a typed variant without a value.
static QVariant nullOf(QMetaType type)
{
    // Such a variant is valid but null, unlike QVariant(), which has no type; the tables cover
    // both because a conversion has to treat them alike.
    return QVariant(type);
}

void TestConversionsDates::nullToStr_data()
{
    QTest::addColumn<QVariant>("value");
    // Column names and types must match the QFETCH lines of the test exactly. String literals in
    // the rows are converted to QString.
    QTest::addColumn<QString>("expected");

    QTest::newRow("invalid") << QVariant() << "alap";
    QTest::newRow("null text field") << nullOf(QMetaType::fromType<QString>()) << "alap";
    QTest::newRow("null integer field") << nullOf(QMetaType::fromType<int>()) << "alap";
    QTest::newRow("text") << QVariant("abc") << "abc";
    // An empty text is a value of its own, so the default must not replace it.
    QTest::newRow("empty text is no null") << QVariant(QString("")) << "";
    QTest::newRow("integer") << QVariant(12) << "12";
}

void TestConversionsDates::nullToStr()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NullToStr(value, "alap"), expected);
}

void TestConversionsDates::nullToInt_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("invalid") << QVariant() << -1;
    QTest::newRow("null field") << nullOf(QMetaType::fromType<qlonglong>()) << -1;
    QTest::newRow("integer") << QVariant(42) << 42;
    QTest::newRow("64-bit integer") << QVariant(qlonglong(123456)) << 123456;
    // Text is parsed as a number, sign included.
    QTest::newRow("integer text") << QVariant("-17") << -17;
    QTest::newRow("text that is no number") << QVariant("abc") << -1;
    QTest::newRow("blank text") << QVariant("") << -1;
    // Outside the integer's range: the default, never a wrapped number.
    QTest::newRow("3 000 000 000") << QVariant(qlonglong(3000000000LL)) << -1;
    // Cut to 32 bits, this would turn into the plausible 1294967296, and the positive case above
    // into -1294967296.
    QTest::newRow("-3 000 000 000") << QVariant(qlonglong(-3000000000LL)) << -1;
    QTest::newRow("3 000 000 000 as text") << QVariant("3000000000") << -1;
    // The same amount comes as signed, text, floating point and unsigned, since each type can take
    // a different conversion path.
    QTest::newRow("3e9 as floating point") << QVariant(3e9) << -1;
    QTest::newRow("unsigned 3 000 000 000") << QVariant(qulonglong(3000000000ULL)) << -1;
    // Both limits are still accepted, so the range check has to be inclusive.
    QTest::newRow("largest integer") << QVariant(qlonglong(2147483647)) << 2147483647;
    QTest::newRow("smallest integer") << QVariant(qlonglong(-2147483648LL)) << int(-2147483648LL);
    // Truncation would give 41.
    QTest::newRow("floating point rounds") << QVariant(41.6) << 42;
    // NaN compares false with both limits, so a test that only looks for values too small or too
    // large would let it through.
    QTest::newRow("not a number") << QVariant(std::nan("")) << -1;
}

void TestConversionsDates::nullToInt()
{
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    // The default is -1 in every row, and no row contains -1 as a real value.
    QCOMPARE(NullToInt(value, -1), expected);
}

void TestConversionsDates::nullToInt64_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("null") << QVariant() << qint64(-1);
    QTest::newRow("beyond 32 bits") << QVariant(qlonglong(3000000000LL)) << qint64(3000000000LL);
    // Lies 14353 above the largest 32-bit integer, so text must not be parsed through an int.
    QTest::newRow("text beyond 32 bits") << QVariant("2147498000") << qint64(2147498000LL);
    // The 64-bit limit is about 9.2e18; converting a larger double to an integer is undefined in
    // C++, so the range has to be checked before the cast.
    QTest::newRow("floating point beyond 64 bits") << QVariant(1e30) << qint64(-1);
    // Leading digits are not enough: the whole text must be a number.
    QTest::newRow("text that is no number") << QVariant("12 km") << qint64(-1);
}

void TestConversionsDates::nullToInt64()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, expected);
    QCOMPARE(NullToInt64(value, -1), expected);
}

void TestConversionsDates::nullToFloat_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");

    // The default 2.5 has a fraction, so a fallback that passed through an integer would show up
    // as 2 or 3.
    QTest::newRow("invalid") << QVariant() << 2.5;
    QTest::newRow("null field") << nullOf(QMetaType::fromType<double>()) << 2.5;
    QTest::newRow("real") << QVariant(41.25) << 41.25;
    QTest::newRow("integer") << QVariant(7) << 7.0;
    QTest::newRow("text") << QVariant("1.5") << 1.5;
    QTest::newRow("text that is no number") << QVariant("x") << 2.5;
}

void TestConversionsDates::nullToFloat()
{
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    QCOMPARE(NullToFloat(value, 2.5), expected);
}

void TestConversionsDates::nullToIntText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("invalid") << QVariant() << "0";
    QTest::newRow("null field") << nullOf(QMetaType::fromType<int>()) << "0";
    // The digits come without group separators.
    QTest::newRow("integer") << QVariant(1234567) << "1234567";
    QTest::newRow("negative text") << QVariant("-3") << "-3";
}

void TestConversionsDates::nullToIntText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NullToIntText(value), expected);
}

void TestConversionsDates::chooseVar()
{
    // True picks the second argument and false the third.
    QCOMPARE(ChooseVar(true, QVariant("I"), QVariant("N")), QVariant("I"));
    QCOMPARE(ChooseVar(false, QVariant("I"), QVariant("N")), QVariant("N"));
}

void TestConversionsDates::yearMonthWeek_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("week");

    // Week 1 holds the year's first Thursday; weeks begin on Monday.
    QTest::newRow("1 Jan 2021 in the last week of 2020") << QDate(2021, 1, 1) << 2021 << 1 << 53;
    QTest::newRow("Sunday 1 Jan 2023") << QDate(2023, 1, 1) << 2023 << 1 << 52;
    QTest::newRow("Monday 2 Jan 2023") << QDate(2023, 1, 2) << 2023 << 1 << 1;
    QTest::newRow("Monday 1 Jan 2024") << QDate(2024, 1, 1) << 2024 << 1 << 1;
    // A Monday whose Thursday is 2 January 2025, so the week is already 1 although year and month
    // are still those of December 2024.
    QTest::newRow("30 Dec 2024 in week 1 of 2025") << QDate(2024, 12, 30) << 2024 << 12 << 1;
    // Day 167 of the year, a Saturday: (167 - 6 + 10) / 7 is 24 in whole numbers.
    QTest::newRow("mid year") << QDate(2024, 6, 15) << 2024 << 6 << 24;
}

void TestConversionsDates::yearMonthWeek()
{
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, week);
    QCOMPARE(DateYear(date), year);
    QCOMPARE(DateMonth(date), month);
    QCOMPARE(DateWeek(date), week);
}

void TestConversionsDates::currentYearRange_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    QTest::newRow("mid year") << QDate(2024, 6, 15) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    // The first and last day of a year must stay in that year's range, so both ends are tried as
    // today.
    QTest::newRow("first day") << QDate(2023, 1, 1) << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    QTest::newRow("last day") << QDate(2023, 12, 31) << QDate(2023, 1, 1) << QDate(2023, 12, 31);
}

void TestConversionsDates::currentYearRange()
{
    QFETCH(QDate, today);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // The day is passed in, so the result does not depend on the clock.
    const auto range = CurrentYearRange(today);
    QCOMPARE(range.first, first);
    QCOMPARE(range.second, last);
}

void TestConversionsDates::addMonths_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");

    // A day the target month lacks becomes that month's last day and does not spill into the next:
    // 31 January gives 29 February, not 2 March.
    QTest::newRow("31 Jan + 1, leap year") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("31 Jan + 1, common year") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
    QTest::newRow("31 Mar - 1, leap year") << QDate(2024, 3, 31) << -1 << QDate(2024, 2, 29);
    QTest::newRow("31 May + 1") << QDate(2024, 5, 31) << 1 << QDate(2024, 6, 30);
    QTest::newRow("day kept") << QDate(2024, 1, 15) << 1 << QDate(2024, 2, 15);
    // November plus three passes December, so the year goes up by one, and day 30 is then limited
    // by the February of 2025, not of 2024.
    QTest::newRow("over the year end") << QDate(2024, 11, 30) << 3 << QDate(2025, 2, 28);
    QTest::newRow("29 Feb + 12") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
    // Going back two months from January has to borrow a year: month 1 - 2 = -1 means November
    // 2023, where 31 becomes 30.
    QTest::newRow("back over the year start") << QDate(2024, 1, 31) << -2 << QDate(2023, 11, 30);
    QTest::newRow("zero") << QDate(2024, 1, 31) << 0 << QDate(2024, 1, 31);
    // A whole number of years must leave the month alone, and August keeps its day 31.
    QTest::newRow("two years") << QDate(2022, 8, 31) << 24 << QDate(2024, 8, 31);
}

void TestConversionsDates::addMonths()
{
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(AddMonths(date, months), expected);
}

void TestConversionsDates::formatDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // Month and day are padded to two digits, which makes the texts sort in date order.
    QTest::newRow("leading zeros") << QDate(2024, 3, 5) << "2024.03.05";
    QTest::newRow("year end") << QDate(1999, 12, 31) << "1999.12.31";
    // An invalid date gives an empty text; the comparison does not tell a null QString from an
    // empty one.
    QTest::newRow("invalid date") << QDate() << "";
}

void TestConversionsDates::formatDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(FormatDate(date), expected);
}

// Generates main(), which runs the slots above; the moc output included after it is needed because
// the class is declared in this source file.
QTEST_MAIN(TestConversionsDates)
#include "tst_conversions_dates.moc"
