/*
 * Checks the text functions one by one against tables of inputs and expected results. Each _data
 * slot fills the table for the slot it is named after, which fetches one row at a time, calls a
 * single function and compares the result. The rows concentrate on the edges: null and empty
 * values, missing tokens, numbers without digits, cuts inside a character and bytes in two
 * encodings. The class has no fields, so the rows share no state and may run in any order or
 * alone.
 */
#include "TextUtils.h"

#include <QTest>

// Columns are found by name and type: a QFETCH has to repeat both exactly as addColumn gave them,
// or the row stops with a failed assertion. A new column therefore means a change in both slots of
// a pair.
class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void nthToken_data();
    void nthToken();
    void replaceChar_data();
    void replaceChar();
    void escapeText_data();
    void escapeText();
    void flattenText_data();
    void flattenText();
    void joinLines_data();
    void joinLines();
    void stripAccents_data();
    void stripAccents();
    void safeFileName_data();
    void safeFileName();
    void cleanNumber_data();
    void cleanNumber();
    void textToInt_data();
    void textToInt();
    void cutText_data();
    void cutText();
    void countChar_data();
    void countChar();
    void fixUtf8Accents_data();
    void fixUtf8Accents();
};

void TestTextUtils::nthToken_data()
{
    // A plain literal streamed into a QString column is read as UTF-8, so the accented rows depend
    // on this source being saved as UTF-8.
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    // Tokens are counted from 1 and neighbouring delimiters are not merged: "a  b" splits into
    // "a", an empty token and "b", so the third is "b".
    QTest::newRow("two blanks, third token") << " " << "a  b" << 3 << "b";
    QTest::newRow("two blanks, empty second token") << " " << "a  b" << 2 << "";
    QTest::newRow("first token") << " " << "a  b" << 1 << "a";
    // Numbers below 1 and beyond the last token give an empty text, just as an empty token does,
    // so a caller can't tell these cases apart.
    QTest::newRow("zero") << " " << "a b" << 0 << "";
    QTest::newRow("negative") << " " << "a b" << -1 << "";
    QTest::newRow("beyond the last") << ";" << "x;y;z" << 4 << "";
    QTest::newRow("semicolons") << ";" << "x;y;z" << 2 << "y";
    // The delimiters are a set of single characters, not one longer separator: the comma ends "a"
    // and the semicolon ends "b".
    QTest::newRow("several delimiters") << ",;" << "a,b;c" << 3 << "c";
    QTest::newRow("trimmed") << "|" << " a |  b  " << 2 << "b";
    QTest::newRow("empty text") << " " << "" << 1 << "";
    QTest::newRow("accented letters") << ";" << "árvíz;tűrő" << 2 << "tűrő";
    QTest::newRow("leading delimiter") << ";" << ";x" << 1 << "";
}

void TestTextUtils::nthToken()
{
    QFETCH(QString, delimiters);
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(NthToken(delimiters, text, n), expected);
}

void TestTextUtils::replaceChar_data()
{
    // A QVariant column takes no bare literal, so the values in its rows are wrapped in QVariant
    // explicitly.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QChar>("oldChar");
    QTest::addColumn<QChar>("newChar");
    QTest::addColumn<QString>("expected");

    // QCOMPARE takes a null and an empty QString as equal, so this row doesn't settle which of the
    // two comes back.
    QTest::newRow("null") << QVariant() << QChar('.') << QChar(',') << "";
    QTest::newRow("every occurrence") << QVariant("1.234.5") << QChar('.') << QChar(',') << "1,234,5";
    QTest::newRow("none") << QVariant("abc") << QChar('x') << QChar('y') << "abc";
    // The number becomes "1.5" first, with a point whatever the locale, and only then is the point
    // replaced.
    QTest::newRow("number value") << QVariant(1.5) << QChar('.') << QChar(',') << "1,5";
    // These letters don't fit in a char, so they are written as UTF-16 literals.
    QTest::newRow("accented") << QVariant("ő-ő") << QChar(u'ő') << QChar(u'ö') << "ö-ö";
}

void TestTextUtils::replaceChar()
{
    QFETCH(QVariant, value);
    QFETCH(QChar, oldChar);
    QFETCH(QChar, newChar);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceChar(value, oldChar, newChar), expected);
}

// The literals are escaped once for C++ as well: "C:\\dir" holds one backslash and its expected
// result two. For a backslash followed by LF the result is three backslashes and an n. Replacing
// the break first would give four, as the backslash of the new mark would be doubled too.
void TestTextUtils::escapeText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("plain") << QVariant("abc") << "abc";
    QTest::newRow("backslash") << QVariant("C:\\dir") << "C:\\\\dir";
    QTest::newRow("CR LF") << QVariant("a\r\nb") << "a\\r\\nb";
    QTest::newRow("LF only") << QVariant("a\nb") << "a\\nb";
    // The backslash is doubled before the line breaks are written with one.
    QTest::newRow("backslash before break") << QVariant("\\\n") << "\\\\\\n";
}

void TestTextUtils::escapeText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(EscapeText(value), expected);
}

void TestTextUtils::flattenText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << QVariant() << "";
    // Unlike EscapeText, this writes CR as a backslash and an n and drops LF, so a CR LF pair
    // leaves one mark instead of two.
    QTest::newRow("CR LF") << QVariant("a\r\nb") << "a\\nb";
    // With no CR there is no mark, and the two lines run together.
    QTest::newRow("LF removed") << QVariant("a\nb") << "ab";
    QTest::newRow("CR alone") << QVariant("a\rb") << "a\\nb";
    // Backslashes of the text itself are doubled, which keeps a typed backslash and n apart from
    // the mark of a line break.
    QTest::newRow("backslash") << QVariant("a\\b") << "a\\\\b";
}

void TestTextUtils::flattenText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(FlattenText(value), expected);
}

// The results fit a separator put after every line and one character then cut from the end: "a;b;"
// becomes "a;b". With ", " as separator, "a, b, " loses only its blank and keeps the comma.
void TestTextUtils::joinLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    // A final break adds no empty line, so this gives the same as the next row, which has none.
    QTest::newRow("CR LF, final break") << "a\r\nb\r\n" << ";" << "a;b";
    QTest::newRow("LF, no final break") << "a\nb" << ";" << "a;b";
    // A CR alone also ends a line, so two in a row enclose an empty one and both separators stay.
    QTest::newRow("empty line kept") << "a\r\rb" << ";" << "a;;b";
    QTest::newRow("single line") << "single" << "\t" << "single";
    QTest::newRow("empty text") << "" << ";" << "";
    // Only the last character goes, even of a longer separator.
    QTest::newRow("two-character separator") << "a\nb" << ", " << "a, b,";
}

void TestTextUtils::joinLines()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(JoinLines(text, separator), expected);
}

void TestTextUtils::stripAccents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capitals") << "ÁÉÍÓŐÖÚŰÜ" << "AEIOOOUUU";
    QTest::newRow("small") << "áéíóőöúűü" << "aeiooouuu";
    QTest::newRow("sentence") << "Árvíztűrő tükörfúrógép" << "Arvizturo tukorfurogep";
    // Only the Hungarian accented letters are replaced. The õ with a tilde is a different letter
    // from ő and stays as it is.
    QTest::newRow("other letters unchanged") << "Çaõß€" << "Çaõß€";
    QTest::newRow("empty") << "" << "";
}

void TestTextUtils::stripAccents()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripAccents(text), expected);
}

void TestTextUtils::safeFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The colon and the blank after it give a dash each, hence the two dashes: runs are not
    // merged.
    QTest::newRow("vehicle name") << "Kék autó: 2024/05" << "Kek-auto--2024-05";
    QTest::newRow("every replaced sign") << "x !\"#%&'*+/:?@\\y" << "x--------------y";
    QTest::newRow("kept signs") << "a-b_c.d$e(f)" << "a-b_c.d$e(f)";
    // What is neither ASCII nor a Hungarian letter becomes an underscore, while the replaced ASCII
    // signs become dashes.
    QTest::newRow("non-Hungarian letters") << "Çaõß" << "_a__";
    QTest::newRow("euro sign") << "10€" << "10_";
    // The character takes two UTF-16 units but gives one underscore. The literal is split before
    // the b because b is a hexadecimal digit and would be read as part of the last escape.
    QTest::newRow("character outside the basic plane") << QString::fromUtf8("a\xF0\x9F\x9A\x97" "b") << "a_b";
    // Accents have to go before other letters are replaced, or the Ő would end as an underscore
    // and not as O.
    QTest::newRow("Hungarian letters") << "Őrült Ügyfél" << "Orult-Ugyfel";
}

void TestTextUtils::safeFileName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SafeFileName(text), expected);
}

void TestTextUtils::cleanNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The decimal comma is kept as a comma, not turned into a point.
    QTest::newRow("amount with unit") << "-1,5 Ft" << "-1,5";
    // The first separator stays and later ones are dropped without ending the number, so the
    // digits close up to "1.23".
    QTest::newRow("only the first point") << "1.2.3" << "1.23";
    QTest::newRow("inner minus dropped") << "1-2" << "12";
    // A minus counts as leading when nothing that is kept stands before it, so the dropped letter
    // doesn't matter.
    QTest::newRow("minus first once the letter is gone") << "a-1" << "-1";
    // A separator or a minus without digits is no number and gives an empty text.
    QTest::newRow("lone point") << "." << "";
    QTest::newRow("lone comma") << " , " << "";
    QTest::newRow("lone minus") << "Ft -" << "";
    // Comma and point share one place: after the comma, the point is dropped as a second
    // separator.
    QTest::newRow("first of comma and point") << "1,5.3" << "1,53";
    QTest::newRow("double minus") << "--1" << "-1";
    QTest::newRow("blanks inside") << "  12 345 km " << "12345";
    QTest::newRow("no digits") << "abc" << "";
    QTest::newRow("empty") << "" << "";
}

void TestTextUtils::cleanNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CleanNumber(text), expected);
}

void TestTextUtils::textToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("integer") << "42" << 42;
    // A fraction is neither rounded nor cut: the whole text gives 0, not 12 and not 125.
    QTest::newRow("decimal gives 0") << "12.5" << 0;
    QTest::newRow("decimal comma gives 0") << "12,5" << 0;
    QTest::newRow("negative with unit") << "-7 db" << -7;
    QTest::newRow("grouped") << "1 234 567" << 1234567;
    // 0 is also the answer for text that holds no usable whole number, so a caller can't tell it
    // from a real zero.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // 99,999,999,999 is above the int limit of 2,147,483,647. The result is 0, not the limit and
    // not a wrapped value.
    QTest::newRow("too large") << "99999999999" << 0;
}

void TestTextUtils::textToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(TextToInt(text), expected);
}

void TestTextUtils::cutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\x97");  // two UTF-16 units
    QTest::newRow("short enough") << "Győr" << 25 << "Győr";
    QTest::newRow("cut") << "Kecskemét" << 5 << "Kecsk";
    // The emoji takes units 25 and 26, so a cut at 25 would halve it. The cut moves back to 24,
    // and the result is shorter than allowed.
    QTest::newRow("emoji at position 25 is left out whole") << QString(24, 'x') + emoji + "y" << 25
                                                            << QString(24, 'x');
    // Here 23 letters and the two units of the emoji make exactly 25, so only the y is lost.
    QTest::newRow("emoji that fits stays") << QString(23, 'x') + emoji + "y" << 25 << QString(23, 'x') + emoji;
    // The accent is the fifth unit. A cut at 4 would leave a bare e, so the e goes with its accent
    // and three letters remain.
    QTest::newRow("letter with combining accent") << QString("abce") + QChar(0x0301) + "f" << 4 << "abc";
    QTest::newRow("nothing") << "abc" << 0 << "";
    // A tag character (two UTF-16 units) at the start: the grapheme rules see a boundary
    // between its two halves, the cut does not.
    QTest::newRow("tag character not halved") << QString::fromUtf8("\xF3\xA0\x80\xA0") + "xyz" << 1 << "";
}

void TestTextUtils::cutText()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, expected);
    const QString cut = CutText(text, length);
    QCOMPARE(cut, expected);
    // The limit counts UTF-16 units, not visible characters. A pair cut in half would show as a
    // high surrogate at the end, and an empty result is let through first because it has no last
    // character to look at.
    QVERIFY(cut.size() <= length);
    // Valid UTF-16, so valid UTF-8 once stored.
    QVERIFY(cut.isEmpty() || !cut.back().isHighSurrogate());
}

void TestTextUtils::countChar_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("parameters") << QChar('?') << "a=? and b=?" << 2;
    QTest::newRow("none") << QChar('?') << "abc" << 0;
    QTest::newRow("empty") << QChar('x') << "" << 0;
    // Only the small a in the middle is counted.
    QTest::newRow("case matters") << QChar('a') << "AaA" << 1;
}

void TestTextUtils::countChar()
{
    QFETCH(QChar, c);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(CountChar(c, text), expected);
}

void TestTextUtils::fixUtf8Accents_data()
{
    // The input is a byte array because its encoding is the question: the function has to find out
    // whether it holds UTF-8 or Windows-1250.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("UTF-8 Hungarian") << QString("Árvíztűrő tükörfúrógép ŐŰ").toUtf8()
                                     << "Árvíztűrő tükörfúrógép ŐŰ";
    QTest::newRow("plain ASCII") << QByteArray("Flottix 22") << "Flottix 22";
    // The bytes CC 81 are U+0301, an accent that follows its letter. Letter and accent are joined
    // into the single character á.
    QTest::newRow("combining acute a") << QByteArray("a\xCC\x81gy") << "ágy";
    QTest::newRow("combining acute E") << QByteArray("E\xCC\x81va") << "Éva";
    QTest::newRow("registered sign dropped") << QByteArray("Flottix\xC2\xAE") << "Flottix";
    QTest::newRow("trade mark sign dropped") << QByteArray("Prog\xE2\x84\xA2 x") << "Prog x";
    QTest::newRow("sound recording copyright dropped") << QByteArray("\xE2\x84\x97zene") << "zene";
    // The euro sign also takes three bytes beginning with E2, as the dropped trade mark sign does,
    // so signs are dropped by character and not by their first byte.
    QTest::newRow("euro sign kept") << QByteArray("5 \xE2\x82\xAC") << "5 €";
    // F5 can't occur in valid UTF-8, so the byte is read as Windows-1250, where it stands for ő.
    QTest::newRow("Windows-1250 o double acute") << QByteArray("\xF5") << "ő";
    QTest::newRow("Windows-1250 word") << QByteArray("\xE1rv\xEDzt\xFBr\xF5 \xD5\xDB")
                                       << "árvíztűrő ŐŰ";
    // C5 opens a two-byte UTF-8 character such as ő (C5 91), but nothing follows it. The whole
    // text is then read as Windows-1250, where FB is ű and C5 is Ĺ.
    QTest::newRow("truncated UTF-8 read as Windows-1250") << QByteArray("t\xFBr\xC5") << "tűrĹ";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestTextUtils::fixUtf8Accents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(FixUtf8Accents(bytes), expected);
}

// The program's exit code is 0 only when no check failed, which is what a test runner goes by.
QTEST_MAIN(TestTextUtils)
#include "tst_textutils.moc"
