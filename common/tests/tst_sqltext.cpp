/*
 * Checks the helpers that build or change SQL as text: quoted literals, search conditions, and the
 * ORDER BY and WHERE lines of a query kept as a list of lines. Expected results are compared
 * character by character, down to brackets and blanks. Quoting is also tried on a real in-memory
 * SQLite database, which shows that the literal is read as one value and not merely that it looks
 * right. The two line replacers change the list they are given and return the joined text too, so
 * both results are compared.
 */
#include "SqlText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    void sqlQuoteEscaped_data();
    void sqlQuoteEscaped();
    void literalIsOneValueForSqlite_data();
    void literalIsOneValueForSqlite();
    void buildSearchFilter_data();
    void buildSearchFilter();
    void replaceOrderBy_data();
    void replaceOrderBy();
    void replaceWhere_data();
    void replaceWhere();
};

void TestSqlText::sqlQuoteEscaped_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("quote doubled") << QVariant("O'Brien") << "'O''Brien'";
    // The backslash is doubled for databases that take it as an escape sign. SQLite does not and
    // would read both, so the SQLite table below holds no backslash.
    QTest::newRow("backslash doubled") << QVariant("C:\\adat") << "'C:\\\\adat'";
    // A null value becomes an empty text literal, not the SQL word NULL.
    QTest::newRow("null") << QVariant() << "''";
    QTest::newRow("line breaks escaped") << QVariant("a\r\nb") << "'a\\r\\nb'";
    QTest::newRow("number") << QVariant(5) << "'5'";
    // Each of the two quotes is doubled, which makes four, and the enclosing pair makes six.
    QTest::newRow("only quotes") << QVariant("''") << "''''''";
    // Half a surrogate pair has no valid UTF-8 form, so it is left out. The quote behind it must
    // still be doubled: the opening quote and the doubled one make three in a row.
    QTest::newRow("lone high surrogate before a quote dropped")
        << QVariant(QString(QChar(0xD83D)) + "' OR 1=1 --") << "''' OR 1=1 --'";
    QTest::newRow("lone low surrogate dropped") << QVariant(QString(QChar(0xDE00)) + "'x") << "'''x'";
    QTest::newRow("high surrogate at the end dropped") << QVariant("a" + QString(QChar(0xD83D))) << "'a'";
    // A complete pair is one character and stays. Dropping surrogates without looking at their
    // neighbour would lose it.
    QTest::newRow("pair kept") << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80'"))  // U+1F600
                               << QString::fromUtf8("'\xF0\x9F\x98\x80'''");
    // A NUL may be taken as the end of the text, which would cut the statement before its closing
    // quote.
    QTest::newRow("NUL dropped") << QVariant(QString("a") + QChar(0) + "'b") << "'a''b'";
}

// What SQLite itself reads from the literal: one value, the text as quoted (less
// what cannot be carried), whatever the text holds.
void TestSqlText::literalIsOneValueForSqlite_data()
{
    QTest::addColumn<QString>("text");
    // What SQLite should give back: the same text without NUL characters and lone surrogates.
    QTest::addColumn<QString>("stored");

    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("quote") << "O'Brien" << "O'Brien";
    QTest::newRow("lone high surrogate before a quote")
        << QString(QChar(0xD83D)) + "' OR 1=1 --" << "' OR 1=1 --";
    QTest::newRow("lone low surrogate before a quote") << QString(QChar(0xDC00)) + "') --" << "') --";
    // The first half is not followed by a low surrogate and neither is the second, so both go and
    // just the quote is left.
    QTest::newRow("two high surrogates") << QString(QChar(0xD83D)) + QChar(0xD83D) + "'" << "'";
    QTest::newRow("pair before a quote") << smile + "' OR 1=1" << smile + "' OR 1=1";
    QTest::newRow("NUL before a quote") << QString(QChar(0)) + "' OR 1=1 --" << "' OR 1=1 --";
}

void TestSqlText::literalIsOneValueForSqlite()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    const QString name = QStringLiteral("literal");
    {
        // The database and query objects live in this inner block, because they must be gone
        // before removeDatabase is called; otherwise Qt warns that the connection is still in use.
        // Each row opens a new empty database under the same name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("CREATE TABLE t (v TEXT)"));
        // Two rows that no pattern in the table matches, so a condition that went wrong shows up
        // as a count above 0.
        QVERIFY(query.exec("INSERT INTO t VALUES ('a'), ('b')"));
        QVERIFY2(query.exec("SELECT " + SqlQuoteEscaped(text) + " AS x"), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        // Had a quote ended the literal early, the rest would have been read as SQL, giving an
        // error or further columns.
        QCOMPARE(query.record().count(), 1);
        QCOMPARE(query.value(0).toString(), stored);
        // As a search pattern it matches none of the rows.
        QVERIFY(query.exec("SELECT COUNT(*) FROM t WHERE v LIKE " + SqlQuoteEscaped("%" + text + "%")));
        QVERIFY(query.next());
        // COUNT(*) gives one row even when nothing matches, so next() succeeds and the number
        // itself has to be compared. A pattern broken open by " OR 1=1" would count both rows.
        QCOMPARE(query.value(0).toInt(), 0);
    }
    // Frees the name for the next row of the table.
    QSqlDatabase::removeDatabase(name);
}

void TestSqlText::sqlQuoteEscaped()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(SqlQuoteEscaped(value), expected);
}

void TestSqlText::buildSearchFilter_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withAnd");
    QTest::addColumn<QString>("expected");

    const QString fields = QStringLiteral("programok_nev;kategoria");
    // The group for one word: every field is tried and one match is enough. The groups of several
    // words are joined with AND, so each word must be found in some field.
    const QString abc = QStringLiteral("((programok_nev LIKE '%abc%') OR (kategoria LIKE '%abc%'))");
    const QString de = QStringLiteral("((programok_nev LIKE '%de%') OR (kategoria LIKE '%de%'))");

    QTest::newRow("one word") << fields << "abc" << false
                              << "(((programok_nev LIKE '%abc%') OR (kategoria LIKE '%abc%')))";
    QTest::newRow("two words")
        << fields << "abc de" << false
        << "(((programok_nev LIKE '%abc%') OR (kategoria LIKE '%abc%')) AND "
           "((programok_nev LIKE '%de%') OR (kategoria LIKE '%de%')))";
    // The leading blank and AND let the result be appended directly to an existing condition.
    QTest::newRow("with AND") << fields << "abc" << true << " AND (" + abc + ")";
    QTest::newRow("comma and semicolon as blanks") << fields << "abc,de" << false
                                                   << "(" + abc + " AND " + de + ")";
    QTest::newRow("repeated blanks skipped") << fields << "abc  ;de" << false
                                             << "(" + abc + " AND " + de + ")";
    QTest::newRow("blanks only") << fields << "   " << false << "";
    // Without a usable word the result is empty even when AND is asked for, so the caller is not
    // left with an AND that has nothing behind it.
    QTest::newRow("commas only") << fields << ",,," << true << "";
    QTest::newRow("semicolons only") << fields << " ; ;" << false << "";
    QTest::newRow("empty") << fields << "" << true << "";
    // Only the first six positions between separators are looked at, and empty ones count. Six
    // blanks use them all up, so abc in the seventh is not seen; with five blanks, two rows below,
    // it is the sixth and is found.
    QTest::newRow("every word beyond the sixth position") << fields << "      abc" << false << "";
    QTest::newRow("beyond the sixth position, with AND") << fields << ",,,,,,abc" << true << "";
    QTest::newRow("word at the sixth position") << fields << "     abc" << false << "(" + abc + ")";
    // The same limit with real words: h is the seventh and is left out.
    QTest::newRow("seventh word ignored")
        << "f" << "a b c d e g h" << false
        << "(((f LIKE '%a%')) AND ((f LIKE '%b%')) AND ((f LIKE '%c%')) AND ((f LIKE '%d%'))"
           " AND ((f LIKE '%e%')) AND ((f LIKE '%g%')))";
    // Words pass into the pattern with their quotes doubled, as in SqlQuoteEscaped.
    QTest::newRow("quote in a word") << "nev" << "O'Br" << false << "(((nev LIKE '%O''Br%')))";
    QTest::newRow("accented word") << "nev" << "Kő" << false << "(((nev LIKE '%Kő%')))";

    // Sixteen fields go in but the expected text is built from fifteen, so f16 must be missing
    // from the result.
    QStringList sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.append(QStringLiteral("f%1").arg(i));
    QStringList pieces;
    for (int i = 1; i <= 15; ++i)
        pieces.append(QStringLiteral("(f%1 LIKE '%x%')").arg(i));
    QTest::newRow("at most fifteen fields") << sixteen.join(';') << "x" << false
                                            << "((" + pieces.join(" OR ") + "))";
}

void TestSqlText::buildSearchFilter()
{
    QFETCH(QString, fields);
    QFETCH(QString, text);
    QFETCH(bool, withAnd);
    QFETCH(QString, expected);
    QCOMPARE(BuildSearchFilter(fields, text, withAnd), expected);
}

void TestSqlText::replaceOrderBy_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("quote");
    QTest::addColumn<QStringList>("expected");

    // The keyword is in small letters here: the line is found whatever the case, and written back
    // in capitals.
    const QStringList query{"SELECT *", "FROM jarmu", "order by rendszam;"};
    QTest::newRow("replaced") << query << "tipus" << false
                              << QStringList{"SELECT *", "FROM jarmu", "ORDER BY tipus;"};
    // Double quotes mark the field as an identifier, where single quotes would make it a text
    // constant.
    QTest::newRow("quoted field") << query << "tipus" << true
                                  << QStringList{"SELECT *", "FROM jarmu", "ORDER BY \"tipus\";"};
    // The line has to begin with ORDER at its very first character. ReplaceWhere differs: it also
    // finds indented lines.
    QTest::newRow("indented ORDER line ignored")
        << QStringList{"SELECT *", "FROM jarmu", "  ORDER BY rendszam;"} << "tipus" << false
        << QStringList{"SELECT *", "FROM jarmu", "  ORDER BY rendszam;"};
    // The search stops at the first hit. The new line ends in a semicolon even though the old one
    // had none.
    QTest::newRow("only the first")
        << QStringList{"SELECT * FROM a", "ORDER BY x", "UNION", "ORDER BY y"} << "z" << false
        << QStringList{"SELECT * FROM a", "ORDER BY z;", "UNION", "ORDER BY y"};
    // Nothing is appended when there is no line to replace, so the query keeps its order.
    QTest::newRow("no ORDER line") << QStringList{"SELECT *", "FROM jarmu;"} << "tipus" << false
                                   << QStringList{"SELECT *", "FROM jarmu;"};
}

void TestSqlText::replaceOrderBy()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, field);
    QFETCH(bool, quote);
    QFETCH(QStringList, expected);
    // QFETCH makes lines a local copy, so the call may change it without touching the table.
    const QString text = ReplaceOrderBy(lines, field, quote);
    QCOMPARE(lines, expected);
    // The returned text has line breaks between the lines but none after the last.
    QCOMPARE(text, expected.join('\n'));
}

void TestSqlText::replaceWhere_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<QStringList>("expected");

    const QStringList twoWheres{"SELECT * FROM a", "where x=1", "UNION", "  WHERE y=2", "ORDER BY 1;"};
    QTest::newRow("first only") << twoWheres << "z=3" << true
                                << QStringList{"SELECT * FROM a", "WHERE z=3", "UNION", "  WHERE y=2",
                                               "ORDER BY 1;"};
    // The whole line is replaced, its indentation included: "  WHERE y=2" becomes "WHERE z=3".
    // With firstOnly set, the same line stays exactly as it was.
    QTest::newRow("every WHERE line, indented too")
        << twoWheres << "z=3" << false
        << QStringList{"SELECT * FROM a", "WHERE z=3", "UNION", "WHERE z=3", "ORDER BY 1;"};
    QTest::newRow("no WHERE line") << QStringList{"SELECT *", "FROM a;"} << "z=3" << false
                                   << QStringList{"SELECT *", "FROM a;"};
}

void TestSqlText::replaceWhere()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, condition);
    QFETCH(bool, firstOnly);
    QFETCH(QStringList, expected);
    // As with ReplaceOrderBy, the list is changed in place and the joined text returned; the two
    // must agree.
    const QString text = ReplaceWhere(lines, condition, firstOnly);
    QCOMPARE(lines, expected);
    QCOMPARE(text, expected.join('\n'));
}

QTEST_MAIN(TestSqlText)
#include "tst_sqltext.moc"
