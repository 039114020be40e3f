/*
 * Checks how typed text becomes numbers and dates, and how numbers become text again. Qt Test
 * pairs slots by name: a slot ending in _data fills a table, then the slot without that ending
 * runs once for each row and reads the columns by name and type. ParseNumber and
 * NumberValidator::Check get separate tables, because text that may stand while it is typed need
 * not be a finished number. The edit text test joins them, feeding the output of FormatEditNumber
 * back through both. FormatMasked, ParseDateText and InvalidDateMessage are checked on their own.
 */
#include "Dates.h"
#include "NumberFormat.h"
#include "NumberValidator.h"

#include <QtTest>

#include <cfloat>

// The one way numbers and dates are typed and shown.
class TestNumbersDates : public QObject
{
    Q_OBJECT

private slots:
    void parseNumber_data();
    void parseNumber();
    void typingRule_data();
    void typingRule();
    void displayText_data();
    void displayText();
    void editText_data();
    void editText();
    void parseDate_data();
    void parseDate();
    void dateMessageNamesField();
};

// The expected variant carries three outcomes, so a box left empty can be told from one holding
// bad text. Blanks between digits are dropped, and both comma and point work as the decimal sign,
// but only one of them may occur: "1,2.3" is refused.
void TestNumbersDates::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QVariant>("value");  // invalid: refused; null: empty
    const QVariant refused;
    QTest::newRow("int plus") << "+5" << true << QVariant(5);
    QTest::newRow("int minus") << "-5" << true << QVariant(-5);
    QTest::newRow("int ten digits") << "1234567890" << true << QVariant(1234567890);
    // Ten digits are not enough to be accepted: 9999999999 lies above the int maximum of
    // 2147483647, while 1234567890 lies below it.
    QTest::newRow("int beyond 32 bits") << "9999999999" << true << refused;
    // 2147483648 does not fit an int before the minus is applied, hence the LL literal and the
    // cast back.
    QTest::newRow("int lowest") << "-2147483648" << true << QVariant(int(-2147483648LL));
    QTest::newRow("int blanks") << "12 500" << true << QVariant(12500);
    QTest::newRow("int no-break blank") << QString("12\u00a0500") << true << QVariant(12500);
    QTest::newRow("int lone sign") << "-" << true << refused;
    QTest::newRow("int letters") << "abc" << true << refused;
    QTest::newRow("int decimal") << "7,5" << true << refused;
    // A variant built from a type alone is valid but null, which is what empty text must give.
    QTest::newRow("int empty") << "" << true << QVariant(QMetaType(QMetaType::Int));
    QTest::newRow("float comma") << "7,5" << false << QVariant(7.5);
    QTest::newRow("float point") << "7.5" << false << QVariant(7.5);
    QTest::newRow("float many decimals") << "1,1234567" << false << QVariant(1.1234567);
    QTest::newRow("float grouped") << "23 535,36" << false << QVariant(23535.36);
    QTest::newRow("float plus") << "+5" << false << QVariant(5.0);
    QTest::newRow("float leading comma") << ",5" << false << QVariant(0.5);
    QTest::newRow("float trailing point") << "5." << false << QVariant(5.0);
    QTest::newRow("float two separators") << "1,2.3" << false << refused;
    QTest::newRow("float lone sign") << "-" << false << refused;
    QTest::newRow("float lone comma") << "," << false << refused;
    QTest::newRow("float exponent") << "1e5" << false << refused;
    QTest::newRow("float empty") << "  " << false << QVariant(QMetaType(QMetaType::Double));
}

// Validity and nullness are compared first, since an invalid variant also reports itself as null.
// Type and value are compared only for a real number, so the type of an empty result is not
// checked here.
void TestNumbersDates::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QFETCH(QVariant, value);
    const QVariant parsed = ParseNumber(text, integer);
    QCOMPARE(parsed.isValid(), value.isValid());
    QCOMPARE(parsed.isNull(), value.isNull());
    if (value.isValid() && !value.isNull()) {
        QCOMPARE(parsed.typeId(), integer ? QMetaType::Int : QMetaType::Double);
        QCOMPARE(parsed.toDouble(), value.toDouble());
    }
}

// Invalid means the text can't stand in the box at all, Intermediate that it may become a number
// with further typing or correction.
void TestNumbersDates::typingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<int>("state");
    QTest::newRow("int sign") << "+5" << true << int(QValidator::Acceptable);
    QTest::newRow("int ten digits") << "1234567890" << true << int(QValidator::Acceptable);
    // An eleventh digit is blocked at once, whereas the ten digits of 9999999999 are only
    // Intermediate although ParseNumber refuses them.
    QTest::newRow("int eleven digits") << "12345678901" << true << int(QValidator::Invalid);
    QTest::newRow("int out of range") << "9999999999" << true << int(QValidator::Intermediate);
    QTest::newRow("int blanks") << "12 500" << true << int(QValidator::Acceptable);
    QTest::newRow("int comma") << "1,5" << true << int(QValidator::Invalid);
    QTest::newRow("int letters") << "abc" << true << int(QValidator::Invalid);
    // A lone minus has to be let through, or "-5" could not be typed from its first character.
    // ParseNumber still refuses it as a finished value.
    QTest::newRow("int minus") << "-" << true << int(QValidator::Intermediate);
    QTest::newRow("float many decimals") << "1,1234567" << false << int(QValidator::Acceptable);
    QTest::newRow("float point") << "7.5" << false << int(QValidator::Acceptable);
    QTest::newRow("float sign in middle") << "7-5" << false << int(QValidator::Invalid);
    QTest::newRow("float two separators") << "7,5,1" << false << int(QValidator::Invalid);
    // The digit limit of whole numbers does not hold for floats: fourteen digits before the comma
    // are accepted.
    QTest::newRow("float long") << "12345678901234,5" << false << int(QValidator::Acceptable);
}

void TestNumbersDates::typingRule()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QFETCH(int, state);
    QCOMPARE(int(NumberValidator::Check(text, integer)), state);
}

// Masks are written with a point and blanks, while the text shows a decimal comma. Digits beyond
// the places of the mask must not be lost or left ungrouped.
void TestNumbersDates::displayText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    const QString whole = QString::fromLatin1(IntegerMask);
    const QString decimal = QString::fromLatin1(DecimalMask);
    QTest::newRow("nine digits") << QVariant(197022310) << whole << "197 022 310";
    // 2197022310 is above the int maximum, so the value travels as qlonglong.
    QTest::newRow("ten digits") << QVariant(qlonglong(2197022310)) << whole << "2 197 022 310";
    QTest::newRow("ten digits negative") << QVariant(qlonglong(-2147483648)) << whole << "-2 147 483 648";
    QTest::newRow("ten digits decimals") << QVariant(2197022310.4) << decimal << "2 197 022 310,40";
    QTest::newRow("ten digits decimals negative")
        << QVariant(-2197022310.4) << decimal << "-2 197 022 310,40";
    QTest::newRow("thirteen digits") << QVariant(1234567890123.0) << decimal << "1 234 567 890 123,00";
    QTest::newRow("twelve digits") << QVariant(qlonglong(123456789012)) << whole << "123 456 789 012";
    // The mask has six whole places and one decimal. The seventh digit goes in front as its own
    // group, and the tie in 1234567.25 rounds up to ,3.
    QTest::newRow("seven digits short mask") << QVariant(1234567.25) << "### ##0.0"
                                             << "1 234 567,3";
    QTest::newRow("small negative") << QVariant(-7.5) << decimal << "-7,50";
    QTest::newRow("zero") << QVariant(0) << whole << "0";
    // Grouping comes from the blank in the mask. Without one, even the digits beyond the mask are
    // written together.
    QTest::newRow("ungrouped mask stays ungrouped") << QVariant(qlonglong(12345678901)) << "########0"
                                                    << "12345678901";
}

void TestNumbersDates::displayText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QCOMPARE(FormatMasked(value, mask), text);
}

// Unlike display text, edit text treats the decimals of the mask as a minimum: 7.5 is padded to
// "7,50", but 1.1234567 keeps all seven decimals, so editing a value does not round it to the
// mask.
void TestNumbersDates::editText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("text");
    QTest::newRow("amount") << QVariant(12500) << IntegerMask << true << "12 500";
    QTest::newRow("norm") << QVariant(7.5) << DecimalMask << false << "7,50";
    QTest::newRow("more decimals kept") << QVariant(1.1234567) << DecimalMask << false << "1,1234567";
    QTest::newRow("grouped decimals kept") << QVariant(23535.125) << DecimalMask << false << "23 535,125";
    QTest::newRow("negative fraction") << QVariant(-0.125) << DecimalMask << false << "-0,125";
    QTest::newRow("float amount") << QVariant(38400.0) << IntegerMask << false << "38 400";
    QTest::newRow("float amount with fraction") << QVariant(1500.5) << IntegerMask << false << "1 500,5";
    // Neither factor is exact in binary, so the product may miss 23535.36 in its last bits. Those
    // bits must not show up as extra decimals.
    QTest::newRow("product without noise") << QVariant(38.4 * 612.9) << DecimalMask << false << "23 535,36";
    QTest::newRow("year as it is") << QVariant(2018) << QString() << true << "2018";
    QTest::newRow("plain float comma") << QVariant(38.4) << QString() << false << "38,4";
    // Very small and very large values are written out, as a box takes them back.
    QTest::newRow("small decimals kept") << QVariant(0.000001) << DecimalMask << false << "0,000001";
    QTest::newRow("negative small decimals kept") << QVariant(-0.000001) << DecimalMask << false << "-0,000001";
    // (digits beyond the mask stand in front, grouped as well)
    QTest::newRow("large float") << QVariant(1.5e20) << DecimalMask << false
                                 << "150 000 000 000 000 000 000,00";
    QTest::newRow("plain small float") << QVariant(0.00001) << QString() << false << "0,00001";
    QTest::newRow("plain large float") << QVariant(1.5e20) << QString() << false << "150000000000000000000";
    QTest::newRow("plain float to 15 digits") << QVariant(8.80011476873942417e223) << QString() << false
                                              << "880011476873942" + QString(209, u'0');
    // The largest double: its shortest digits written out (the 15-digit form would be
    // beyond it), never the noise of its exact binary expansion.
    const QString largest = "17976931348623157" + QString(292, u'0');
    QString largestGrouped = largest;
    // Working from the right end keeps the remaining positions valid, since an insert shifts only
    // what follows it. The 309 digits divide evenly by three, and stopping above 0 avoids a
    // leading blank.
    for (qsizetype i = largestGrouped.size() - 3; i > 0; i -= 3)
        largestGrouped.insert(i, u' ');
    QTest::newRow("largest float") << QVariant(DBL_MAX) << DecimalMask << false << largestGrouped + ",00";
    QTest::newRow("largest negative float") << QVariant(-DBL_MAX) << DecimalMask << false
                                            << "-" + largestGrouped + ",00";
    QTest::newRow("plain largest float") << QVariant(DBL_MAX) << QString() << false << largest;
    QTest::newRow("large float beyond 15 digits")
        << QVariant(1234567890123456789.0) << DecimalMask << false << "1 234 567 890 123 460 000,00";
    // Whole numbers and short decimals are written on a quicker path: the same text.
    QTest::newRow("plain whole float") << QVariant(38400.0) << QString() << false << "38400";
    QTest::newRow("plain whole float of 15 digits")
        << QVariant(999999999999999.0) << QString() << false << "999999999999999";
    // The sixteenth digit is rounded away: 1234567890123456 becomes 1234567890123460, with a zero
    // holding the place.
    QTest::newRow("plain whole float of 16 digits")
        << QVariant(1234567890123456.0) << QString() << false << "1234567890123460";
    QTest::newRow("plain decimals of 15 digits")
        << QVariant(-1234567890.12345) << QString() << false << "-1234567890,12345";
    // The sum is stored as about 0.30000000000000004, which is 0.3 at 15 digits.
    QTest::newRow("plain sum without noise") << QVariant(0.1 + 0.2) << QString() << false << "0,3";
    QTest::newRow("null") << QVariant() << DecimalMask << false << "";
}

void TestNumbersDates::editText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(bool, integer);
    QFETCH(QString, text);
    QCOMPARE(FormatEditNumber(value, mask, integer), text);
    // What a box shows reads back as the same value (to the 15 digits a double holds).
    if (!text.isEmpty()) {
        // The comparison is relative, because rounding to 15 digits can change the last bits. A
        // refused text would give 0 here and fail, as the values in the table are not zero. The
        // null row has no text and skips this step.
        QVERIFY(qFuzzyCompare(ParseNumber(text, integer).toDouble(), value.toDouble()));
        QCOMPARE(NumberValidator::Check(text, integer), QValidator::Acceptable);
    }
}

// The year comes first, and one kind of separator is used throughout. An invalid QDate stands for
// refused text.
void TestNumbersDates::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate may14(2018, 5, 14);
    QTest::newRow("Hungarian with blanks") << "2018. 05. 14." << may14;
    QTest::newRow("dotted") << "2018.05.14" << may14;
    QTest::newRow("short month") << "2018.5.14" << may14;
    QTest::newRow("compact") << "20180514" << may14;
    QTest::newRow("ISO") << "2018-05-14" << may14;
    QTest::newRow("trailing dot") << "2018.05.14." << may14;
    QTest::newRow("surrounding blanks") << " 2018.05.14 " << may14;
    QTest::newRow("leap day") << "2020.02.29" << QDate(2020, 2, 29);
    // The form is right but the day does not exist, as 2019 is no leap year. It is refused, not
    // moved to 1 March.
    QTest::newRow("no leap day") << "2019.02.29" << QDate();
    QTest::newRow("month 13") << "2023.13.45" << QDate();
    QTest::newRow("day first") << "14.05.2018" << QDate();
    // One-digit months need separators, as in "2018.5.14". The compact form takes all eight
    // digits, since seven don't show where the month ends.
    QTest::newRow("short compact") << "2018514" << QDate();
    QTest::newRow("mixed separators") << "2018-05.14" << QDate();
    QTest::newRow("words") << "tegnap" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestNumbersDates::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(ParseDateText(text), date);
}

// The field name leads the message, and the example date is in a form that ParseDateText accepts,
// as the dotted row shows.
void TestNumbersDates::dateMessageNamesField()
{
    QCOMPARE(InvalidDateMessage(QStringLiteral("Értékesítés dátuma")),
             QStringLiteral("Értékesítés dátuma: érvénytelen dátum, például 2018.05.14"));
}

// The moc output is included after the class because it needs the full definition, which exists
// only in this source.
QTEST_MAIN(TestNumbersDates)
#include "tst_numbers_dates.moc"
