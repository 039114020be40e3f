// The SQL console: queries into the result grid, scripts in one transaction, files,
// export, and the editor's looks. A real database and INI file from the test bed.
#include "core/Database.h"
#include "DelimitedExport.h"
#include "FlottixResources.h"
#include "FullDisk.h"
#include "Globals.h"
#include "Ini.h"
#include "QueryDataset.h"
#include "core/QueryResultModel.h"
#include "SqlEditor.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "Tfrm_SQL.h"

#include <Qsci/qscilexersql.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// These two texts repeat what the console shows, since its own constants are local to its source.
// A change of wording there has to be made here too.
const QString Done = QStringLiteral("SQL futtatás kész.");
const QString Undone = QStringLiteral("\r\n\r\nAz utasítások visszavonva, az adatbázis nem változott.");

// The engine's own words for a table that is not there: the console shows them as
// they come.
QString NoSuchTable(const QString &table)
{
    // Callers compare only the beginning of the message, because an engine may add more after
    // these words, such as the position in the statement.
    if (TestBed::RunEngine() == DbEngine::PostgreSQL)
        return QStringLiteral("ERROR:  relation \"%1\" does not exist").arg(table);
    return QStringLiteral("no such table: ") + table;
}

// Rows of the marka table the tests work on, by name.
int Brands(const QString &name)
{
    // The name is bound as a value, so a brand such as "A;B" needs no quoting of its own.
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM marka WHERE marka_nev = :n"),
                  {{QStringLiteral("n"), name}})
        .toInt();
}

QAction *Action(QWidget *window, const char *name)
{
    // A missing action gives null, and the tests use the result at once. The warning then tells
    // which name was wrong before the test breaks off.
    auto *action = window->findChild<QAction *>(QLatin1String(name));
    if (!action)
        qWarning() << "no action" << name;
    return action;
}

// Answers the next file dialog: checks its title and folder, then chooses path.
void ChooseFile(const QString &title, const QString &folder, const QString &path, bool *seen)
{
    // Has to be set up before the action is triggered, because the dialog's exec() does not return
    // until it is answered. The values are copied into the handler, but seen is a pointer, so its
    // target must live until the dialog has closed.
    WhenModalShown([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                   [=](QWidget *w) {
                       // The outcome is only noted here and checked by the caller after the dialog
                       // is gone, so that a wrong title still lets the dialog be answered instead
                       // of leaving it open.
                       auto *dialog = qobject_cast<QFileDialog *>(w);
                       *seen = dialog->windowTitle() == title
                               && dialog->directory().absolutePath() == QDir(folder).absolutePath()
                               && dialog->defaultSuffix() == QLatin1String("sql");
                       // selectFile leaves the name field alone while it has the focus.
                       dialog->selectFile(path);
                       // "fileNameEdit" is the field of Qt's own file dialog, so this works with
                       // that dialog and not with the platform's native one.
                       dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
                       // QFileDialog declares accept() protected while QDialog has it public, so
                       // the cast is needed to call it. The call is virtual and still runs
                       // QFileDialog's version.
                       static_cast<QDialog *>(dialog)->accept();  // QFileDialog::accept checks the name
                   });
}

}  // namespace

// Each test function, and each data row of it, runs between init() and cleanup() with a new test
// bed and a new console, so no row depends on what an earlier one left in the database.
class TestSqlConsole : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void queryShowsResult_data();
    void queryShowsResult();
    void queryError();
    void scriptRunsInOrder();
    void statementWithoutSemicolonIsNotRun_data();
    void statementWithoutSemicolonIsNotRun();
    void semicolonInQuotedText();
    void selectionRunsAlone_data();
    void selectionRunsAlone();
    void typedOverSelectionRunsWhatIsTyped_data();
    void typedOverSelectionRunsWhatIsTyped();
    void keyboardSelectionRunsAlone();
    void failingStatementUndoesTheScript();
    void lostDatabaseGoesToTheProgram_data();
    void lostDatabaseGoesToTheProgram();
    void scriptMayNotEndItsTransaction_data();
    void scriptMayNotEndItsTransaction();
    void exportOnlyWithOpenResult();
    void exportWritesTheResult();
    void exportWritesStoredDatesAsDates();
    void storedDateForms_data();
    void storedDateForms();
    void saveAndOpen_data();
    void saveAndOpen();
    void saveOnFullDiskKeepsTheOlderFile();
    void typedTextIsKeptUnlessGivenUp_data();
    void typedTextIsKeptUnlessGivenUp();
    void editorLooks();
    void closingSavesBounds();

private:
    // Declared before the console, so the console is destroyed first here as well, as cleanup()
    // does it explicitly.
    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<Tfrm_SQL> m_console;
};

void TestSqlConsole::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    G().IsAdmin = true;
    // The tests count on exactly these rows: three brands, each with kep 1. Another brand or value
    // here changes the expected counts in many of them.
    m_bed->clear(QStringLiteral("marka"));
    for (const QString &name : {QStringLiteral("Audi"), QStringLiteral("Fiat"), QStringLiteral("Skoda")})
        m_bed->insert(QStringLiteral("marka"),
                      {{QStringLiteral("marka_nev"), name}, {QStringLiteral("kep"), 1}});
    m_console = std::make_unique<Tfrm_SQL>();
}

void TestSqlConsole::cleanup()
{
    // The console goes before the bed whose database it uses.
    m_console.reset();
    // An error that reached the bed fails the test even if the test did not look at it. One that
    // expects an error has to empty the list itself, as lostDatabaseGoesToTheProgram does.
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join('\n')));
    m_bed.reset();
}

void TestSqlConsole::queryShowsResult_data()
{
    QTest::addColumn<QString>("text");
    // The rows cover what may surround the first word: blanks and lower case, a closing semicolon,
    // and a comment with a semicolon in it that must not cut the text.
    QTest::newRow("lower case after blanks") << "  \n   select marka_nev, kep from marka order by marka_nev";
    QTest::newRow("upper case with semicolon") << "SELECT marka_nev, kep FROM marka ORDER BY marka_nev;";
    QTest::newRow("after a comment") << "-- brands; by name\nselect marka_nev, kep from marka order by marka_nev";
}

void TestSqlConsole::queryShowsResult()
{
    QFETCH(QString, text);
    // Keyboard focus and the F5 shortcut need an active window, so this test shows the console
    // while many others only trigger the action.
    QVERIFY(ShowActive(*m_console));
    auto *tabs = m_console->findChild<QTabWidget *>("pcSQL");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("SQL"));
    QVERIFY(m_console->editor()->hasFocus());

    m_console->editor()->setText(text);
    QTest::keyClick(m_console->editor(), Qt::Key_F5);

    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Eredmény"));
    auto *grid = m_console->findChild<QTableView *>("grdEredmeny");
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->columnCount(), 2);
    // Ordered by name, the three brands put Skoda in the last row, index 2.
    QCOMPARE(grid->model()->index(2, 0).data().toString(), QStringLiteral("Skoda"));
    // The width ResultColumnWidth sets in the console, whatever the columns hold.
    for (int column = 0; column < 2; ++column)
        QCOMPARE(grid->columnWidth(column), 64);
    QVERIFY(!grid->horizontalHeader()->sectionsClickable());
    // A query that succeeds speaks through its result alone; the closing message belongs to
    // scripts.
    QVERIFY(m_bed->messages.records.isEmpty());
    QCOMPARE(m_console->editor()->text(), text);
}

void TestSqlConsole::queryError()
{
    // There is no semicolon, yet the engine's error is expected and not the warning about one,
    // because a SELECT does not pass through the script checks.
    m_console->editor()->setText(QStringLiteral("select * from nincs_ilyen"));
    Action(m_console.get(), "aFuttat")->trigger();
    QCOMPARE(m_bed->messages.texts().size(), 1);
    QVERIFY2(m_bed->messages.texts().first().startsWith("SQL hiba:\r\n" + NoSuchTable("nincs_ilyen")),
             qPrintable(m_bed->messages.texts().first()));
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
    auto *tabs = m_console->findChild<QTabWidget *>("pcSQL");
    // The tab changes only on success, so after an error the user still has the text to correct in
    // front.
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("SQL"));
    QVERIFY(!m_console->queryOpen());
    QCOMPARE(m_console->editor()->text(), QStringLiteral("select * from nincs_ilyen"));
}

void TestSqlConsole::scriptRunsInOrder()
{
    auto *bar = m_console->findChild<QProgressBar *>("pbFuttat");
    // isHidden() tells whether the bar itself was hidden. isVisible() would be false in any case
    // here, as this test does not show the console.
    QVERIFY(bar->isHidden());
    QList<int> steps;
    connect(bar, &QProgressBar::valueChanged, this, [&steps](int value) { steps << value; });
    // The DELETE finds the row only after the UPDATE has renamed it.
    m_console->editor()->setText(
        QStringLiteral("UPDATE marka SET marka_nev = 'Régi' WHERE marka_nev = 'Audi';\n"
                       "DELETE FROM marka WHERE marka_nev = 'Régi';\n"));
    Action(m_console.get(), "aFuttat")->trigger();

    QCOMPARE(m_bed->messages.texts(), QStringList{Done});
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Üzenet"));
    // In the other order the DELETE would find nothing and the UPDATE would leave one "Régi",
    // making the sum 1.
    QCOMPARE(Brands("Audi") + Brands("Régi"), 0);
    QCOMPARE(m_bed->count("marka"), 2);
    QCOMPARE(bar->maximum(), 2);
    // Connected before the run, the list also holds the 0 the bar is set to at the start, followed
    // by one step for each statement.
    QCOMPARE(steps, (QList<int>{0, 1, 2}));
    QVERIFY(bar->isHidden());
    QVERIFY(!m_console->queryOpen());
}

void TestSqlConsole::statementWithoutSemicolonIsNotRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The brands still in the table afterwards, in the order in which the test collects them.
    QTest::addColumn<QStringList>("left");
    const QString delete_ = QStringLiteral("DELETE FROM marka WHERE marka_nev = '%1'");
    const QString named = QStringLiteral("Nem futott le: %1\r\n(Egy utasítás a záró \";\" jellel fut le.)");
    const QString longName = QStringLiteral("Kiskunfélegyházi Mezőgazdasági Szolgáltató Zrt. ").repeated(8);
    // The statements before it are not run either: a script runs whole or not at all.
    QTest::newRow("the last of two") << delete_.arg("Audi") + ";\n" + delete_.arg("Fiat")
                                     << named.arg(delete_.arg("Fiat"))
                                            + "\r\nA parancsok együtt futnak, ezért egyik sem futott le."
                                     << QStringList{"Audi", "Fiat", "Skoda"};
    // The blanks before the statement and the line end after it are missing from the expected
    // message, as the text is trimmed before it is quoted.
    QTest::newRow("a single statement")
        << "  UPDATE marka SET marka_nev = 'Régi'\n"
        << named.arg("UPDATE marka SET marka_nev = 'Régi'") << QStringList{"Audi", "Fiat", "Skoda"};
    // The name part is 48 characters repeated 8 times, 384 in all. With the 30 characters before
    // it and the closing quote the statement has 415, so the message keeps the first 300, which is
    // 270 of the name, and adds the ellipsis.
    QTest::newRow("a long one quoted in part")
        << "UPDATE marka SET marka_nev = '" + longName + "'"
        << named.arg(("UPDATE marka SET marka_nev = '" + longName).left(300) + " …")
        << QStringList{"Audi", "Fiat", "Skoda"};
    // Only comments follow the semicolon here, so nothing is left over and the script runs: Audi
    // is deleted, and the names in the comments change nothing.
    QTest::newRow("a comment after the last")
        << delete_.arg("Audi") + "; -- Fiat marad\n/* és a Skoda */" << Done << QStringList{"Fiat", "Skoda"};
    // The semicolon stands inside the comment and ends no statement, so there is neither something
    // to run nor something to name.
    QTest::newRow("only a comment") << "-- DELETE FROM marka;\n"
                                    << "Nincs futtatható SQL utasítás."
                                    << QStringList{"Audi", "Fiat", "Skoda"};
    QTest::newRow("empty") << ""
                           << "Nincs futtatható SQL utasítás." << QStringList{"Audi", "Fiat", "Skoda"};
}

// Text after the last ";" is never run and never passed over in silence; nor is the
// rest of its script run without it.
void TestSqlConsole::statementWithoutSemicolonIsNotRun()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    m_console->editor()->setText(text);
    Action(m_console.get(), "aFuttat")->trigger();
    // Comparing the whole list also proves that there was just one message, with no success
    // message after a warning.
    QCOMPARE(m_bed->messages.texts(), QStringList{message});
    QCOMPARE(m_bed->messages.records.first().caption,
             message == Done ? QStringLiteral("Üzenet") : QStringLiteral("Figyelmeztetés"));
    // A brand is listed when exactly one row has its name, so a deleted, renamed or doubled one is
    // missing from the list.
    QStringList brands;
    for (const QString &name : {QStringLiteral("Audi"), QStringLiteral("Fiat"), QStringLiteral("Skoda")})
        if (Brands(name) == 1)
            brands << name;
    QCOMPARE(brands, left);
    // A refused script returns before the bar is shown, and a finished one hides it again, so one
    // check fits every row.
    QVERIFY(m_console->findChild<QProgressBar *>("pbFuttat")->isHidden());
    QCOMPARE(m_console->editor()->text(), text);
}

void TestSqlConsole::semicolonInQuotedText()
{
    // Three semicolons here must not cut: one in the line comment, one in the quoted name and one
    // in the block comment. The comments stay part of the statement that follows them.
    m_console->editor()->setText(QStringLiteral("-- a brand; with a semicolon\n"
                                                "INSERT INTO marka (marka_nev) VALUES ('A;B');\n"
                                                "/* ; */ DELETE FROM marka WHERE marka_nev = 'Fiat';"));
    Action(m_console.get(), "aFuttat")->trigger();
    QCOMPARE(m_bed->messages.texts(), QStringList{Done});
    QCOMPARE(Brands("A;B"), 1);
    QCOMPARE(Brands("Fiat"), 0);
    // The bar's maximum is the number of statements, so 2 shows directly how the text was cut.
    QCOMPARE(m_console->findChild<QProgressBar *>("pbFuttat")->maximum(), 2);
}

void TestSqlConsole::selectionRunsAlone_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("brands");
    // Line 0 deletes Audi, line 1 deletes Fiat, line 2 is a query.
    QTest::newRow("the query") << 2 << true << 3;
    // Deleting only Fiat leaves Audi and Skoda, hence 2.
    QTest::newRow("the second statement") << 1 << false << 2;
}

void TestSqlConsole::selectionRunsAlone()
{
    QFETCH(int, line);
    QFETCH(bool, result);
    QFETCH(int, brands);
    SqlEditor *editor = m_console->editor();
    editor->setText(QStringLiteral("DELETE FROM marka WHERE marka_nev = 'Audi';\n"
                                   "DELETE FROM marka WHERE marka_nev = 'Fiat';\n"
                                   "select marka_nev from marka"));
    editor->setSelection(line, 0, line, editor->lineLength(line));
    Action(m_console.get(), "aFuttat")->trigger();
    QCOMPARE(m_console->queryOpen(), result);
    QCOMPARE(m_bed->count("marka"), brands);
    QCOMPARE(Brands("Audi"), 1);
}

void TestSqlConsole::typedOverSelectionRunsWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fiatPicture");
    // 7 appears only if the typed statement ran; otherwise Fiat keeps the 1 that init() stored.
    const QString update = QStringLiteral("UPDATE marka SET kep = 7 WHERE marka_nev = 'Fiat'");
    QTest::newRow("a statement") << update + ";" << Done << 7;
    // There is no complete statement before it, so the message lacks the added line about
    // statements running together.
    QTest::newRow("without its semicolon")
        << update << "Nem futott le: " + update + "\r\n(Egy utasítás a záró \";\" jellel fut le.)" << 1;
}

// Ctrl+A and typing replace the old text: what the editor then holds is what runs
// (the replaced selection was still taken for one, and nothing ran).
void TestSqlConsole::typedOverSelectionRunsWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, fiatPicture);
    QVERIFY(ShowActive(*m_console));
    SqlEditor *editor = m_console->editor();
    editor->setText(QStringLiteral("DELETE FROM marka;"));
    // Sent as key presses, because typing over a selection is the very case tested; setting the
    // text from code would not go through it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), typed);
    QTest::keyClick(editor, Qt::Key_F5);
    QCOMPARE(m_bed->messages.texts(), QStringList{message});
    // The replaced text would have emptied the table, so three brands left prove that it did not
    // run.
    QCOMPARE(m_bed->count("marka"), 3);
    QCOMPARE(Scalar(QStringLiteral("SELECT kep FROM marka WHERE marka_nev = 'Fiat'")).toInt(), fiatPicture);
}

// A selection made with the keyboard runs alone.
void TestSqlConsole::keyboardSelectionRunsAlone()
{
    QVERIFY(ShowActive(*m_console));
    SqlEditor *editor = m_console->editor();
    editor->setText(QStringLiteral("DELETE FROM marka WHERE marka_nev = 'Audi';\nDELETE FROM marka;"));
    editor->setCursorPosition(0, 0);
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_F5);
    QCOMPARE(m_bed->messages.texts(), QStringList{Done});
    // The second line would delete every brand; two left show that only the selected line ran.
    QCOMPARE(m_bed->count("marka"), 2);
    QCOMPARE(Brands("Audi"), 0);
}

void TestSqlConsole::failingStatementUndoesTheScript()
{
    // The first two statements succeed, the third fails on a missing table and the fourth must not
    // be reached. The script therefore tests both the undoing and the stopping.
    m_console->editor()->setText(QStringLiteral("UPDATE marka SET kep = 9;\n"
                                                "DELETE FROM marka WHERE marka_nev = 'Audi';\n"
                                                "INSERT INTO nincs_ilyen VALUES (1);\n"
                                                "DELETE FROM marka;\n"));
    Action(m_console.get(), "aFuttat")->trigger();

    QCOMPARE(m_bed->messages.texts().size(), 1);
    const QString message = m_bed->messages.texts().first();
    QVERIFY2(message.startsWith("SQL hiba:\r\n" + NoSuchTable("nincs_ilyen")) && message.endsWith(Undone),
             qPrintable(message));
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
    // All three checks look at work the first two statements had already done: Audi is back and no
    // row keeps the 9.
    QCOMPARE(m_bed->count("marka"), 3);
    QCOMPARE(Brands("Audi"), 1);
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM marka WHERE kep = 9")).toInt(), 0);
    auto *bar = m_console->findChild<QProgressBar *>("pbFuttat");
    QVERIFY(!bar->isHidden());
    // The third statement failed before its step, so the bar stands at 2 and stays visible.
    QCOMPARE(bar->value(), 2);
    // The console is usable again and the database is not left in a transaction.
    m_console->editor()->setText(QStringLiteral("DELETE FROM marka WHERE marka_nev = 'Fiat';"));
    Action(m_console.get(), "aFuttat")->trigger();
    QCOMPARE(m_bed->messages.texts().last(), Done);
    QCOMPARE(Brands("Fiat"), 0);
    // SQLite refuses to begin a transaction inside an open one, so a successful begin shows that
    // none was left behind. It is rolled back at once to leave the connection as it was.
    QVERIFY(Database::Default().transaction());
    QVERIFY(Database::Default().rollback());
}

void TestSqlConsole::lostDatabaseGoesToTheProgram_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");  // a query: SQLite still reads the file it opened
    // No brand starts with kep 4, so the count at the end shows whether anything of the UPDATE got
    // through.
    QTest::newRow("script") << "UPDATE marka SET kep = 4 WHERE marka_nev = 'Audi';" << false;
    QTest::newRow("query") << "select marka_nev from marka" << true;
}

// The database lost under the console (the file gone from its folder, the server's
// connection ended): the error goes to the program's handler, which says so and
// connects again, not into the console's own "SQL hiba" box.
void TestSqlConsole::lostDatabaseGoesToTheProgram()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QVERIFY(m_bed->loseDatabase());
    m_console->editor()->setText(text);
    Action(m_console.get(), "aFuttat")->trigger();
    // No message box of the console may appear, in any of the cases; the error is expected in the
    // bed's list instead.
    QCOMPARE(m_bed->messages.texts(), QStringList());
    // Only the query on SQLite succeeds without its database: then there is no error and a result
    // is open. The script on SQLite and both rows on PostgreSQL give one error and no result.
    const bool read = reads && TestBed::RunEngine() == DbEngine::SQLite;
    QCOMPARE(m_bed->errors.size(), read ? 0 : 1);
    QCOMPARE(m_console->queryOpen(), read);
    QVERIFY(Database::MainConnectionLost());
    // These errors were expected. Left in the list they would fail the test in cleanup().
    m_bed->errors.clear();

    // The database has to be back before the connection is made again; the counts below need both.
    QVERIFY(m_bed->bringBackDatabase());
    QVERIFY(Database::Reconnect(Database::Default()));
    QCOMPARE(m_bed->count("marka"), 3);
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM marka WHERE kep = 4")).toInt(), 0);
}

void TestSqlConsole::scriptMayNotEndItsTransaction_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("commit") << "COMMIT;";
    QTest::newRow("end") << "end transaction;";
    // Case, comments and doubled blanks must not hide the word: the comment becomes blanks, the
    // rest is trimmed, and the first word is compared in upper case.
    QTest::newRow("rollback after a comment") << "-- undo\nrollback;";
    QTest::newRow("begin") << "BEGIN;";
    QTest::newRow("start transaction") << "start  transaction;";
    QTest::newRow("abort") << "ABORT;";
    // PREPARE is refused only with TRANSACTION as the next word. The comment between them reads as
    // blanks, so the second word is still found.
    QTest::newRow("prepare transaction") << "PREPARE /* two-phase */ TRANSACTION 'x';";
}

void TestSqlConsole::scriptMayNotEndItsTransaction()
{
    QFETCH(QString, statement);
    // The forbidden statement stands between two valid ones, so a check made only as each
    // statement comes up would have run the first DELETE already.
    m_console->editor()->setText("DELETE FROM marka WHERE marka_nev = 'Audi';\n" + statement
                                 + "\nDELETE FROM marka WHERE marka_nev = 'Fiat';");
    Action(m_console.get(), "aFuttat")->trigger();
    QCOMPARE(m_bed->messages.texts().size(), 1);
    QVERIFY2(m_bed->messages.texts().first().startsWith("SQL hiba:\r\nA parancsok egy tranzakcióban futnak"),
             qPrintable(m_bed->messages.texts().first()));
    // Still three brands: not even the DELETE before the forbidden statement ran.
    QCOMPARE(m_bed->count("marka"), 3);
}

void TestSqlConsole::exportOnlyWithOpenResult()
{
    QAction *exportAction = Action(m_console.get(), "aExport");
    // Takes the same way as the user, text first and then the action, so the state of the export
    // action comes from run() itself.
    const auto runText = [this](const QString &text) {
        m_console->editor()->setText(text);
        Action(m_console.get(), "aFuttat")->trigger();
    };
    QVERIFY(!exportAction->isEnabled());
    runText(QStringLiteral("select * from marka"));
    QVERIFY(exportAction->isEnabled());
    // Follows a successful query on purpose: a failed one must also take away the result that was
    // open before it.
    runText(QStringLiteral("select * from nincs_ilyen"));
    QVERIFY(!exportAction->isEnabled());
    runText(QStringLiteral("select * from marka"));
    QVERIFY(exportAction->isEnabled());
    // A script has no rows to export, so it ends the open result as well.
    runText(QStringLiteral("UPDATE marka SET kep = 2;"));
    QVERIFY(!exportAction->isEnabled());
}

void TestSqlConsole::exportWritesTheResult()
{
    // The semicolon in the name is also the separator of the exported file, so this row tests the
    // quoting too.
    m_bed->insert(QStringLiteral("marka"),
                  {{QStringLiteral("marka_nev"), QStringLiteral("Tűz; Gép")}, {QStringLiteral("kep"), 12}});
    // Dividing 12 by 8.0 gives the real number 1.5. With a plain 8 both engines would divide
    // integers and give 1, and the decimal comma would not be tested.
    m_console->editor()->setText(QStringLiteral("select marka_nev as nev, kep / 8.0 as fel from marka "
                                                "where kep = 12"));
    Action(m_console.get(), "aFuttat")->trigger();
    // The grid writes the real number as the program writes numbers.
    auto *grid = m_console->findChild<QTableView *>("grdEredmeny");
    const QModelIndex half = grid->model()->index(0, 1);
    // Asked of the grid for this very cell, so the test covers the delegate the console really
    // installed.
    auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(half));
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(half.data(), QLocale()), QStringLiteral("1,5"));
    const QString target = m_bed->filePath(QStringLiteral("eredmeny.csv"));
    bool shown = false;
    // Set up before the export is triggered, since that call returns only after the dialog has
    // closed. The handler can use the local variables by reference for the same reason.
    WhenModalNamed(QStringLiteral("frm_Export"), [&](QWidget *dialog) {
        shown = true;
        dialog->findChild<QLineEdit *>("edFilenev")->setText(target);
        Click(dialog, QStringLiteral("btnExport"));
        dialog->close();
    });
    Action(m_console.get(), "aExport")->trigger();
    QVERIFY(shown);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is in Windows-1250, where ű is the byte fb and é is e9. Every field ends with the
    // separator, the last one too, and lines end in CR LF. The escapes end where they should
    // because z and p are no hexadecimal digits.
    QCOMPARE(file.readAll(), QByteArray("nev;fel;\r\n\"T\xfbz; G\xe9p\";1,5;\r\n"));
}

// A result column of stored dates ("2024-02-29", blanks allowed) exports as the card
// writes dates; a column with other texts among them stays text.
void TestSqlConsole::exportWritesStoredDatesAsDates()
{
    m_bed->insert(QStringLiteral("marka"),
                  {{QStringLiteral("marka_nev"), QStringLiteral("Tűz; Gép")}, {QStringLiteral("kep"), 12}});
    m_bed->insert(QStringLiteral("marka"),
                  {{QStringLiteral("marka_nev"), QStringLiteral("Kovács Kft. márkaszerviz")},
                   {QStringLiteral("kep"), 13}});
    QueryResultModel model;
    // Each column is one case: datum holds a date in both rows, lejar an empty value and a date,
    // vegyes a date and a word. Sorting by kep puts the row with 12 first.
    QVERIFY(model.setQuery(QStringLiteral("select marka_nev as nev, '2024-02-29' as datum, "
                                          "case when kep = 12 then null else '2023-12-31' end as lejar, "
                                          "case when kep = 12 then '2024-02-29' else 'nincs' end as vegyes "
                                          "from marka where kep in (12, 13) order by kep"),
                           Database::Default()));
    QCOMPARE(model.rowCount(), 2);
    // The grid is left out here, so the kinds of the columns are found from the model alone.
    QueryDataset data(&model);
    QCOMPARE(data.fields().at(1).kind, ExportFieldKind::Date);
    QCOMPARE(data.fields().at(2).kind, ExportFieldKind::Date);
    // One value that is not a date is enough to make the whole column text.
    QCOMPARE(data.fields().at(3).kind, ExportFieldKind::Text);
    QCOMPARE(data.value(0, 1), QVariant(QDate(2024, 2, 29)));
    const QStringList lines = DelimitedExport(data, DelimitedOptions()).textLines();
    // In the first line the empty lejar shows as two separators side by side, and vegyes keeps its
    // hyphens although that value alone could be read as a date.
    QCOMPARE(lines, QStringList({"nev;datum;lejar;vegyes;", "\"Tűz; Gép\";2024.02.29;;2024-02-29;",
                                 "Kovács Kft. márkaszerviz;2024.02.29;2023.12.31;nincs;"}));
}

// Only a real day written "yyyy-MM-dd" makes a date column; a text that looks
// like one but is no day keeps the column text, as it is.
void TestSqlConsole::storedDateForms_data()
{
    QTest::addColumn<QString>("stored");
    // Points between the parts mean that the value was taken as a date; a text equal to the stored
    // one means that it was not.
    QTest::addColumn<QString>("written");
    QTest::newRow("leap day") << "2024-02-29" << "2024.02.29";
    QTest::newRow("first day") << "0001-01-01" << "0001.01.01";
    QTest::newRow("three-digit year") << "0999-12-31" << "0999.12.31";
    QTest::newRow("last day") << "9999-12-31" << "9999.12.31";
    // 2023 is not a leap year, so the form is right but there is no such day.
    QTest::newRow("no leap day") << "2023-02-29" << "2023-02-29";
    QTest::newRow("month 13") << "2024-13-01" << "2024-13-01";
    QTest::newRow("day 0") << "2024-01-00" << "2024-01-00";
    // Qt's calendar has no year 0, while the year 1 above is accepted.
    QTest::newRow("year 0") << "0000-01-01" << "0000-01-01";
    // The sign after the 0 is a small letter l and not the digit 1.
    QTest::newRow("letter") << "2024-0l-01" << "2024-0l-01";
    QTest::newRow("slashes") << "2024/02/29" << "2024/02/29";
    QTest::newRow("time after") << "2024-02-29 10:00" << "2024-02-29 10:00";
}

void TestSqlConsole::storedDateForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QueryResultModel model;
    // The value is put into the statement as a quoted literal, so a new row must not contain an
    // apostrophe.
    QVERIFY(model.setQuery(QStringLiteral("select '%1' as datum").arg(stored), Database::Default()));
    QueryDataset data(&model);
    QCOMPARE(DelimitedExport(data, DelimitedOptions()).textLines(), QStringList({"datum;", written + u';'}));
}

// A full disk: the older file stays byte for byte, the text stays in the editor as
// not saved, and the message says why in Hungarian.
void TestSqlConsole::saveOnFullDiskKeepsTheOlderFile()
{
    FullDisk disk(256 * 1024);
    // Where such a disk cannot be set up the test is skipped with the reason, which says nothing
    // about the saving itself.
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.filePath("Költségek összesítése.sql");
    const QByteArray older = "select rendszam, sum(osszeg) from javit group by rendszam;\n";
    {
        // The block closes the file before the disk is filled and the console replaces it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    QString script;
    // Each line takes at least 71 bytes in UTF-8, so 3000 of them make more than 213,000, far
    // above the 16 * 1024 passed to fill(). The script is only saved and not run, so its column
    // names do not matter.
    for (int i = 0; i < 3000; ++i)
        script +=
            QStringLiteral("update marka set nev = 'Szentgotthárdi Üzemanyag %1' where marka = %1;\n").arg(i);
    m_console->editor()->setText(script);
    disk.fill(16 * 1024);
    bool seen = false;
    ChooseFile(QStringLiteral("SQL mentése"), Tfrm_SQL::SqlFolder(), path, &seen);
    // The file dialog's own question: replace the existing file.
    WhenModalShown([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                   [](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click(); });
    // Empties the list so that the count below covers the save alone.
    m_bed->messages.records.clear();
    Action(m_console.get(), "aMent")->trigger();
    QVERIFY(seen);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), older);
    QCOMPARE(m_bed->messages.records.size(), 1);
    const QString text = m_bed->messages.records.first().text;
    QVERIFY2(text.contains(QStringLiteral("nincs elég hely a lemezen")), qPrintable(text));
    QVERIFY(text.contains(path));
    // A failed save must leave the text marked as unsaved, or closing the console would drop it
    // without a question.
    QVERIFY(m_console->editor()->isModified());
    // The name is taken over only after a complete write.
    QVERIFY(m_console->fileName().isEmpty());
}

void TestSqlConsole::saveAndOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The same word in two encodings: ű is the two bytes c5 b1 in UTF-8 and the single byte fb in
    // Windows-1250. Both rows have to give the same text in the editor.
    QTest::newRow("UTF-8") << QByteArray("select 'T\xc5\xb1z' from marka;\n") << "select 'Tűz' from marka;\n";
    QTest::newRow("Windows-1250 of older files")
        << QByteArray("select 'T\xfbz' from marka;\n") << "select 'Tűz' from marka;\n";
}

void TestSqlConsole::saveAndOpen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString folder = G().BaseFolder + "/SQL";
    QCOMPARE(Tfrm_SQL::SqlFolder(), folder);

    // Saving writes the editor text as UTF-8 and names the file.
    m_console->editor()->setText(QStringLiteral("update marka set kep = 3;\n"));
    bool seen = false;
    ChooseFile(QStringLiteral("SQL mentése"), folder, folder + "/mentett.sql", &seen);
    Action(m_console.get(), "aMent")->trigger();
    QVERIFY(seen);
    QCOMPARE(m_console->fileName(), folder + "/mentett.sql");
    QFile saved(folder + "/mentett.sql");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Compared as bytes, so a byte order mark or changed line ends would be noticed.
    QCOMPARE(saved.readAll(), QByteArray("update marka set kep = 3;\n"));

    // "Új SQL file" empties the editor and keeps the file name.
    Action(m_console.get(), "aUj")->trigger();
    // The text was saved just before, so emptying the editor asks nothing; the check for no
    // messages at the end covers this as well.
    QVERIFY(m_console->editor()->text().isEmpty());
    QCOMPARE(m_console->fileName(), folder + "/mentett.sql");

    QFile other(folder + "/masik.sql");
    // The folder exists by now, because saving created it.
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(bytes);
    other.close();
    // The flag is still true from the save dialog and would hide an open dialog that was not
    // recognised.
    seen = false;
    ChooseFile(QStringLiteral("SQL megnyitás"), folder, other.fileName(), &seen);
    Action(m_console.get(), "aMegnyit")->trigger();
    QVERIFY(seen);
    QCOMPARE(m_console->editor()->text(), text);
    QCOMPARE(m_console->fileName(), other.fileName());
    QVERIFY(m_bed->messages.records.isEmpty());
}

void TestSqlConsole::typedTextIsKeptUnlessGivenUp_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("new kept") << "aUj" << false;
    QTest::newRow("new given up") << "aUj" << true;
    QTest::newRow("close kept") << "aBezar" << false;
    QTest::newRow("close given up") << "aBezar" << true;
}

void TestSqlConsole::typedTextIsKeptUnlessGivenUp()
{
    QFETCH(QString, action);
    QFETCH(bool, giveUp);
    QVERIFY(ShowActive(*m_console));
    QTest::keyClicks(m_console->editor(), QStringLiteral("delete from marka;"));
    // The answer the test bed gives to the question, set before the action that asks it.
    m_bed->messages.answer = giveUp;
    Action(m_console.get(), qPrintable(action))->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records.first().question);
    // The outcome shows in a different place for each action: closing hides the window, while a
    // new file empties the editor. In both, the answer no must change nothing.
    if (action == QLatin1String("aBezar"))
        QCOMPARE(m_console->isVisible(), !giveUp);
    else
        QCOMPARE(m_console->editor()->text().isEmpty(), giveUp);
    // The typed DELETE was never run, whichever answer was given.
    QCOMPARE(m_bed->count("marka"), 3);
}

void TestSqlConsole::editorLooks()
{
    SqlEditor *editor = m_console->editor();
    auto *lexer = qobject_cast<QsciLexerSQL *>(editor->lexer());
    // The lexer's colours are read below, so a missing or different lexer has to end the test
    // here.
    QVERIFY(lexer);
    const QColor green(0, 128, 0);
    for (int style : {QsciLexerSQL::Comment, QsciLexerSQL::CommentLine})
        QCOMPARE(lexer->color(style), green);
    QCOMPARE(lexer->color(QsciLexerSQL::Number), QColor(0, 0, 255));
    QCOMPARE(lexer->color(QsciLexerSQL::SingleQuotedString), QColor(255, 0, 0));
    QVERIFY(editor->marginLineNumbers(0));
    const QFontMetrics gutter(SqlEditor::GutterFont());
    // Only a lower limit, since the real width depends on the fonts of the machine; three digits
    // must fit.
    QVERIFY(editor->marginWidth(0) >= gutter.horizontalAdvance(QStringLiteral("000")));
    // family() gives the name that was asked for, so this holds even where the font is not
    // installed and another one is drawn.
    QVERIFY(SqlEditor::GutterFont().family().contains(QLatin1String("Courier")));
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETCARETLINEVISIBLE), 1L);
}

void TestSqlConsole::closingSavesBounds()
{
    QVERIFY(ShowActive(*m_console));
    // Differs from the 760 by 520 of the constructor, so the stored numbers can only come from
    // this change.
    m_console->resize(700, 450);
    Action(m_console.get(), "aBezar")->trigger();
    QVERIFY(!m_console->isVisible());
    // The default of 0 makes a missing entry fail the comparison.
    QCOMPARE(IniReadInt(QStringLiteral("frm_SQL"), QStringLiteral("Width"), 0), 700);
    QCOMPARE(IniReadInt(QStringLiteral("frm_SQL"), QStringLiteral("Height"), 0), 450);
}

// Makes the main function with its application object. The moc file included after it is needed
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSqlConsole)
#include "tst_sqlconsole.moc"
