// Cutting SQL text into statements: where a ";" ends one and where it does not.
#include "SqlScript.h"

#include <QTest>

// Checks four free functions that read SQL as plain text: SplitSqlScript, IsQueryText,
// StatementKeyword and TransactionControl. Qt Test calls each _data slot before the slot that
// shares its name, then runs that slot once per row, so a new case needs only a new row. The rows
// share no state, and no database is opened.
class TestSqlScript : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void queryText_data();
    void queryText();
    void keyword_data();
    void keyword();
    void transactionControl_data();
    void transactionControl();
};

void TestSqlScript::split_data()
{
    // Names and types here must match the QFETCH lines in split(), and rows stream their values in
    // this column order. Qt stores a streamed string literal as a QString, so plain literals fit.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("rest");

    // A statement keeps its semicolon and the blanks before it: the newline after the first ";"
    // opens the second statement.
    QTest::newRow("two statements") << "UPDATE a SET b = 1;\nDELETE FROM a;"
                                    << QStringList{"UPDATE a SET b = 1;", "\nDELETE FROM a;"} << "";
    // Text that no ";" ends is not a statement; it comes back unchanged in rest.
    QTest::newRow("no final semicolon") << "UPDATE a SET b = 1" << QStringList{} << "UPDATE a SET b = 1";
    QTest::newRow("text after the last")
        << "UPDATE a SET b = 1;\nDELETE FROM a" << QStringList{"UPDATE a SET b = 1;"} << "\nDELETE FROM a";
    QTest::newRow("semicolon in quoted text")
        << "INSERT INTO a VALUES ('x;y'); DELETE FROM a;"
        << QStringList{"INSERT INTO a VALUES ('x;y');", " DELETE FROM a;"} << "";
    // The pair '' must leave the scan inside the quoted text, or the ";" after "it''s" would cut
    // the statement in two.
    QTest::newRow("doubled apostrophe")
        << "UPDATE a SET n = 'it''s; here';" << QStringList{"UPDATE a SET n = 'it''s; here';"} << "";
    QTest::newRow("double-quoted name")
        << "SELECT \"a;b\" FROM t;" << QStringList{"SELECT \"a;b\" FROM t;"} << "";
    QTest::newRow("bracketed name") << "SELECT [a;b] FROM t;" << QStringList{"SELECT [a;b] FROM t;"} << "";
    QTest::newRow("back-quoted name") << "SELECT `a;b` FROM t;" << QStringList{"SELECT `a;b` FROM t;"} << "";
    QTest::newRow("line comment") << "-- first; second\nDELETE FROM a;"
                                  << QStringList{"-- first; second\nDELETE FROM a;"} << "";
    // A trailing comment stays in rest, and its own ";" ends nothing.
    QTest::newRow("line comment at the end")
        << "DELETE FROM a; -- done; really" << QStringList{"DELETE FROM a;"} << " -- done; really";
    QTest::newRow("block comment") << "DELETE /* a; b */ FROM a;" << QStringList{"DELETE /* a; b */ FROM a;"}
                                   << "";
    QTest::newRow("block comment over lines")
        << "/* one;\ntwo; */ DELETE FROM a;" << QStringList{"/* one;\ntwo; */ DELETE FROM a;"} << "";
    // If the apostrophe in the comment opened a quote, both semicolons would be swallowed and the
    // whole text would land in rest.
    QTest::newRow("apostrophe in a comment")
        << "-- it's\nDELETE FROM a;\nDELETE FROM b;"
        << QStringList{"-- it's\nDELETE FROM a;", "\nDELETE FROM b;"} << "";
    // The reverse case: a "--" taken for a comment here would run to the end of the text, as no
    // newline follows, and lose both statements.
    QTest::newRow("comment marks in quoted text")
        << "UPDATE a SET n = '--';UPDATE a SET n = '/*';"
        << QStringList{"UPDATE a SET n = '--';", "UPDATE a SET n = '/*';"} << "";
    QTest::newRow("minus and slash are no comment")
        << "UPDATE a SET n = 4 - 2 / 1;" << QStringList{"UPDATE a SET n = 4 - 2 / 1;"} << "";
    // The open quote hides the ";", so the DELETE behind it never becomes a statement of its own.
    QTest::newRow("unclosed quote runs nothing")
        << "UPDATE a SET n = 'x; DELETE FROM a;" << QStringList{} << "UPDATE a SET n = 'x; DELETE FROM a;";
    // Four semicolons each close a piece of only blanks or comments. Such pieces are dropped, not
    // moved to rest.
    QTest::newRow("empty statements left out") << ";\n ; -- nothing\n; /* none */ ;" << QStringList{} << "";
    QTest::newRow("empty text") << "" << QStringList{} << "";
}

void TestSqlScript::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QFETCH(QString, rest);
    const SqlScript script = SplitSqlScript(text);
    // The comparison is exact, blanks included. A failed QCOMPARE leaves the slot, so rest is
    // compared only when the statements match.
    QCOMPARE(script.statements, statements);
    QCOMPARE(script.rest, rest);
}

void TestSqlScript::queryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("query");
    QTest::newRow("upper case") << "SELECT * FROM a" << true;
    QTest::newRow("lower case after blanks") << "  \n\t select * from a;" << true;
    QTest::newRow("mixed case") << "SeLeCt 1" << true;
    QTest::newRow("after comments") << "-- brands; all\n/* by name */ select * from a" << true;
    // The first word outside comments decides: here it is "update", although "select" stands
    // earlier in the text.
    QTest::newRow("select in a comment") << "-- select\nupdate a set b = 1;" << false;
    QTest::newRow("update") << "UPDATE a SET b = 1;" << false;
    // Only the start of the text counts; a later SELECT does not make it a query.
    QTest::newRow("select after a statement") << "DELETE FROM a; SELECT * FROM a;" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSqlScript::queryText()
{
    QFETCH(QString, text);
    QFETCH(bool, query);
    QCOMPARE(IsQueryText(text), query);
}

void TestSqlScript::keyword_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("keyword");
    // The keyword comes back in upper case, however it was written.
    QTest::newRow("plain") << "update a set b = 1;"
                           << "UPDATE";
    QTest::newRow("after blanks and a comment") << "\n  -- note; more\n  commit;"
                                                << "COMMIT";
    QTest::newRow("after a block comment") << "/* x */rollback;"
                                           << "ROLLBACK";
    // The underscore belongs to the word; cutting there would turn begin_x into BEGIN, which
    // transactionControl_data() also guards against.
    QTest::newRow("word with underscore") << "begin_x;"
                                          << "BEGIN_X";
    // With no word before the ";" the result is empty.
    QTest::newRow("none") << "  ;"
                          << "";
}

void TestSqlScript::keyword()
{
    QFETCH(QString, statement);
    QFETCH(QString, keyword);
    QCOMPARE(StatementKeyword(statement), keyword);
}

// The statements that would end the script's own transaction, on either engine.
void TestSqlScript::transactionControl_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("control");
    QTest::newRow("begin") << "begin;"
                           << "BEGIN";
    QTest::newRow("end transaction") << "end transaction"
                                     << "END";
    QTest::newRow("abort") << "ABORT"
                           << "ABORT";
    // The result is COMMIT alone; the words after it are not reported.
    QTest::newRow("commit prepared") << "commit prepared 'x'"
                                     << "COMMIT";
    // START counts only together with TRANSACTION. The two are joined by one space, whatever
    // blanks or comments stood between them.
    QTest::newRow("start transaction") << "-- go\n start\n transaction;"
                                       << "START TRANSACTION";
    QTest::newRow("prepare transaction") << "prepare /* 2pc */ transaction 'x'"
                                         << "PREPARE TRANSACTION";
    // PREPARE without TRANSACTION names a prepared statement, so the result is empty.
    QTest::newRow("prepared statement") << "prepare q as select 1"
                                        << "";
    // A savepoint is not reported, as setting one leaves the surrounding transaction open.
    QTest::newRow("savepoint") << "savepoint a"
                               << "";
    QTest::newRow("word with underscore") << "begin_x;"
                                          << "";
    QTest::newRow("start alone") << "start"
                                 << "";
    QTest::newRow("update") << "update a set b = 1"
                            << "";
}

void TestSqlScript::transactionControl()
{
    QFETCH(QString, statement);
    QFETCH(QString, control);
    QCOMPARE(TransactionControl(statement), control);
}

// Generates main() without an application object, which suffices for tests that need no event
// loop.
QTEST_APPLESS_MAIN(TestSqlScript)
#include "tst_sqlscript.moc"
