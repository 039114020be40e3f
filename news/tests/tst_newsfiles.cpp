/*
 * Table-driven checks of functions that turn downloaded bytes or single field values into results,
 * with no server, window or file involved. Each _data function fills the rows that Qt Test then
 * feeds one by one to the test function of the same name, whose QFETCH names and types must match
 * the columns. Many rows hold damaged input, which has to be skipped or refused without losing the
 * good data around it.
 */
#include "NewsFeed.h"
#include "ProgramCatalogue.h"

#include <QTest>

// The readers of the downloaded news and catalogue files, and the catalogue's
// calculated columns.
class TestNewsFiles : public QObject
{
    Q_OBJECT
private slots:
    void parseNews_data();
    void parseNews();
    void parseCatalogue_data();
    void parseCatalogue();
    void shortDescription_data();
    void shortDescription();
    void freeText_data();
    void freeText();
    void webAddress_data();
    void webAddress();
};

void TestNewsFiles::parseNews_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");

    QTest::newRow("news") << QByteArray("57|Új verzió|Szöveg") << true << 57 << "Új verzió" << "Szöveg";
    // Only the line break at the end of the body is trimmed; the one between the two lines stays
    // as \r\n.
    QTest::newRow("body on lines") << QByteArray("58|Cím|első sor\r\nmásik sor\r\n") << true << 58 << "Cím"
                                   << "első sor\r\nmásik sor";
    QTest::newRow("blanks around the fields") << QByteArray(" 9 | Cím | Test ") << true << 9 << "Cím" << "Test";
    QTest::newRow("number only") << QByteArray("12") << true << 12 << "" << "";
    // These bytes are not valid UTF-8, so the title comes out right only if the reader falls back
    // to a single-byte code page. A character that is no hex digit must follow each escape, or the
    // compiler would take it into the escape.
    QTest::newRow("old code page") << QByteArray("7|\xC1rv\xEDzt\xFBr\xF5|x") << true << 7
                                   << QString::fromUtf8("Árvíztűrő") << "x";
    QTest::newRow("no news") << QByteArray("0") << false << 0 << "" << "";
    // The number alone decides: 0 means no news even when title and body are filled in.
    QTest::newRow("zero with fields") << QByteArray("0|Cím|Szöveg") << false << 0 << "" << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << "" << "";
    QTest::newRow("empty number") << QByteArray("|Cím|Szöveg") << false << 0 << "" << "";
    QTest::newRow("error page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << false << 0 << ""
                                << "";
    QTest::newRow("number with text") << QByteArray("57a|Cím|Szöveg") << false << 0 << "" << "";
    QTest::newRow("negative") << QByteArray("-3|Cím|Szöveg") << false << 0 << "" << "";
    QTest::newRow("fraction") << QByteArray("5.5|Cím|Szöveg") << false << 0 << "" << "";
    // Above 2,147,483,647, the largest 32-bit int, so the number must be refused rather than
    // wrapped round.
    QTest::newRow("too large") << QByteArray("99999999999|Cím|Szöveg") << false << 0 << "" << "";
}

void TestNewsFiles::parseNews()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QFETCH(int, number);
    QFETCH(QString, title);
    QFETCH(QString, body);

    const std::optional<NewsItem> news = ParseNews(bytes);
    QCOMPARE(news.has_value(), shown);
    // Without a value there is nothing to dereference, so the number, title and body columns of
    // such rows are only placeholders.
    if (!shown)
        return;
    QCOMPARE(news->number, number);
    QCOMPARE(news->title, title);
    QCOMPARE(news->body, body);
}

void TestNewsFiles::parseCatalogue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Counts the lines read, including those that give no entry, so it can be larger than the
    // number of entries.
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("entries");  // "number|name|link|download|category|free|description"

    const QByteArray one = "1|Flottix|https://a.example/f|https://a.example/f.zip|Jármű|I|Flotta";
    // The apostrophe must come through unchanged; the reader does no quoting.
    const QByteArray two = "2|Számla|https://a.example/s|https://a.example/s.zip|Pénzügy|N|O'Brien számlái";
    const QString oneText = QString::fromUtf8(one);
    const QString twoText = QString::fromUtf8(two);

    QTest::newRow("two lines") << one + "\n" + two << 2 << QStringList{oneText, twoText};
    QTest::newRow("last line break makes no line") << one + "\r\n" + two + "\r\n" << 2
                                                   << QStringList{oneText, twoText};
    QTest::newRow("one line") << one + "\n" << 1 << QStringList{oneText};
    QTest::newRow("empty") << QByteArray() << 0 << QStringList{};
    // The empty line between the two records is counted, which gives 3 lines but 2 entries.
    QTest::newRow("blank line skipped") << one + "\n\n" + two << 3 << QStringList{oneText, twoText};
    // The number field must be an integer as a whole: "1; DROP TABLE programok" is not read as 1,
    // nor "2.5" as 2. Four lines give two entries.
    QTest::newRow("number not an integer skipped")
        << one + "\n1; DROP TABLE programok|X|||||\n2.5|Y|||||\n" + two << 4 << QStringList{oneText, twoText};
    // An entry has seven fields, so a line with the number alone is joined back as "4" and six
    // separators.
    QTest::newRow("missing fields are empty") << QByteArray("3|Csak név\n4") << 2
                                              << QStringList{"3|Csak név|||||", "4||||||"};
    QTest::newRow("fields beyond the seventh ignored") << QByteArray("5|a|b|c|d|I|e|f|g\n") << 1
                                                       << QStringList{"5|a|b|c|d|I|e"};
    QTest::newRow("error page") << QByteArray("<html>\n<body>Hiba</body>\n</html>\n") << 3 << QStringList{};
}

void TestNewsFiles::parseCatalogue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineCount);
    QFETCH(QStringList, entries);

    const CatalogueList list = ParseCatalogue(bytes);
    QCOMPARE(list.lineCount, lineCount);
    QStringList read;
    // Joins the fields in the order of the input line, so a complete line must come back exactly
    // as it was written.
    for (const CatalogueEntry &e : list.entries)
        read << QStringList{QString::number(e.number), e.name, e.link, e.downloadLink, e.category, e.free,
                            e.description}
                    .join('|');
    QCOMPARE(read, entries);
}

void TestNewsFiles::shortDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown");

    // The different last character shows that the 67th one survives the cut.
    const QString sixtySeven = QString(66, 'a') + 'b';
    QTest::newRow("67 characters whole") << sixtySeven << sixtySeven;
    QTest::newRow("68 characters cut") << sixtySeven + 'c' << sixtySeven + "...";
    // The text has 70 characters. The first 67 are 60 letters and 7 blanks, and the blanks are
    // dropped before the dots are added.
    QTest::newRow("cut then trimmed") << QString(60, 'a') + QString(7, ' ') + "xyz" << QString(60, 'a') + "...";
    QTest::newRow("short") << "Flotta" << "Flotta";
    QTest::newRow("empty") << "" << "";
    // U+0151 takes two bytes in UTF-8, so counting bytes would give 134 and cut a text that fits.
    QTest::newRow("accented letters count once")
        << QString(67, QChar(0x0151)) << QString(67, QChar(0x0151));
}

void TestNewsFiles::shortDescription()
{
    QFETCH(QString, description);
    QFETCH(QString, shown);
    QCOMPARE(ShortDescription(description), shown);
}

void TestNewsFiles::freeText_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("shown");
    QTest::newRow("I") << "I" << "Igen";
    QTest::newRow("N") << "N" << "Nem";
    QTest::newRow("empty") << "" << "Nem";
    // The comparison is case-sensitive: a lower case "i" counts as not free, like an empty flag.
    QTest::newRow("lower case i") << "i" << "Nem";
}

void TestNewsFiles::freeText()
{
    QFETCH(QString, flag);
    QFETCH(QString, shown);
    QCOMPARE(FreeText(flag), shown);
}

void TestNewsFiles::webAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("https") << "https://www.example.com/flottix.php" << true;
    QTest::newRow("http") << "http://example.com/" << true;
    // URL schemes are case-insensitive, so this one must be accepted like "https".
    QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true;
    QTest::newRow("local file") << "file:///usr/bin/xterm" << false;
    QTest::newRow("path") << "/usr/bin/xterm" << false;
    QTest::newRow("mail") << "mailto:a@example.com" << false;
    // The scheme is right but the host between the second and third slash is empty, which is
    // enough to refuse it.
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestNewsFiles::webAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(IsWebAddress(address), web);
}

// Starts only a QCoreApplication, so the functions tested here must not need widgets or a display.
QTEST_GUILESS_MAIN(TestNewsFiles)
#include "tst_newsfiles.moc"
