/*
 * Follows an error text from its classification into an ErrorRule to what the user gets: a log
 * line alone, a message with advice, or a question that opens a report address when accepted.
 * Texts have the form "window.action-message"; with no action recorded, the part before the hyphen
 * is empty, which is why many samples begin with "-". Some tests call ClassifyError() directly,
 * others go through HandleAppError(), ReportAppError() or a thrown exception. init() provides a
 * folder and recorders but no database, so the tests that need one create it and close its
 * connections themselves.
 */
#include "ShellTestSupport.h"

#include "AppError.h"
#include "core/Database.h"
#include "ErrorHandler.h"
#include "ErrorSink.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <QUrlQuery>

class TestErrorHandler : public QObject
{
    Q_OBJECT
public:
    // The argument is not used by this class.
    explicit TestErrorHandler(const QString &) {}

private slots:
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void previewWindowRule();
    void sqliteOwnMessagesAreRecognised();
    void errorBeforeAnyActionBeginsWithDash();
    void logOnlyErrorsShowNothing();
    void adviceWithoutQuestion_data();
    void adviceWithoutQuestion();
    void codePageShowsAdviceThenQuestion();
    void deletedDatabaseFileIsNamed();
    void fullDiskIsNamed();
    void reportQuestionOpensEncodedAddress();
    void reportDeclinedOpensNothing();
    void unhandledExceptionReachesTheHandler();

private:
    QStringList logLines() const;
    std::unique_ptr<TestBed> m_bed;
    // Collects the addresses that the handler opens, so a test can count and take apart what a
    // browser would have received.
    std::unique_ptr<UrlRecorder> m_urls;
};

void TestErrorHandler::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    // The damaged-index rule starts the maintenance tool from here: there is none.
    G().ProgramFolder = m_bed->folder();
    m_urls = std::make_unique<UrlRecorder>();
    SetAppErrorHandler(HandleAppError);
}

// The handler is taken out first, so that a late error cannot reach recorders that are already
// gone.
void TestErrorHandler::cleanup()
{
    SetAppErrorHandler(nullptr);
    m_urls.reset();
    m_bed.reset();
}

// Reads the log afresh on each call, so a test can call it again after another error. A log that
// cannot be opened gives an empty list, the same as an empty one. Skipping empty parts keeps the
// line break at the end of the file from counting as one more line.
QStringList TestErrorHandler::logLines() const
{
    QFile log(ErrorLogPath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestErrorHandler::rules_data()
{
    QTest::addColumn<QString>("message");
    // Carried as an int, which Qt Test can store and print without ErrorRule being declared to the
    // meta-type system.
    QTest::addColumn<int>("rule");
    QTest::newRow("list index") << "frm_X.aUj-List index out of bounds (3)" << int(ErrorRule::LogOnly);
    QTest::newRow("focus") << "-Cannot focus a disabled or invisible window" << int(ErrorRule::LogOnly);
    QTest::newRow("clipboard") << "-Cannot open clipboard" << int(ErrorRule::LogOnly);
    QTest::newRow("printer") << "-Printer selected is not valid" << int(ErrorRule::InvalidPrinter);
    QTest::newRow("no default printer") << "-There is no default printer currently selected"
                                        << int(ErrorRule::InvalidPrinter);
    // The texts around the known phrase vary, here with a table name, so a rule has to match part
    // of a message and not the whole.
    QTest::newRow("index") << "-Index is out of date. Table: jarmu" << int(ErrorRule::IndexOutOfDate);
    QTest::newRow("report component") << "-A component named qrLabel1 already exists"
                                      << int(ErrorRule::ReportComponent);
    QTest::newRow("float") << "-'x' is not a valid floating point value for field 'ar'"
                           << int(ErrorRule::InvalidValue);
    // The phrase and the number in parentheses point to different rules. The expected result fixes
    // their order: the invalid value is tested before the connection.
    QTest::newRow("invalid value before connection") << "-Invalid input value (2003)" << int(ErrorRule::InvalidValue);
    QTest::newRow("connection") << "-Lost connection (2013)" << int(ErrorRule::ConnectionLost);
    QTest::newRow("deadlock") << "-Deadlock (1213)" << int(ErrorRule::DatabaseAccess);
    QTest::newRow("code page") << "-Illegal mix of collations (1267)" << int(ErrorRule::CodePage);
    // SQLite's own texts, as Qt hands them over (the engine's text, then Qt's).
    QTest::newRow("damaged file") << "frm_Jarmu.aUj-database disk image is malformed Unable to fetch row"
                                  << int(ErrorRule::IndexOutOfDate);
    QTest::newRow("no database file") << "-file is not a database Unable to execute statement"
                                      << int(ErrorRule::IndexOutOfDate);
    QTest::newRow("no database file, older wording") << "-file is encrypted or is not a database"
                                                     << int(ErrorRule::IndexOutOfDate);
    QTest::newRow("locked") << "frm_Jarmu.aUj-database is locked Unable to fetch row"
                            << int(ErrorRule::DatabaseHeld);
    QTest::newRow("busy") << "-database is busy" << int(ErrorRule::DatabaseHeld);
    // Again two phrases in one text: "database is locked" alone gives DatabaseHeld, as in the rows
    // above.
    QTest::newRow("invalid value before held") << "-Invalid input value; database is locked"
                                               << int(ErrorRule::InvalidValue);
    QTest::newRow("full disk") << "frm_Fogyaszt.aMent-database or disk is full Unable to fetch row"
                               << int(ErrorRule::DiskFull);
    QTest::newRow("full disk, the system's words")
        << "-Flottix.ini: No space left on device" << int(ErrorRule::DiskFull);
    QTest::newRow("read-only file")
        << "frm_Jarmu.aMent-attempt to write a readonly database Unable to fetch row"
        << int(ErrorRule::ReadOnlyFile);
    QTest::newRow("file missing") << "-unable to open database file Error opening database"
                                  << int(ErrorRule::FileMissing);
    // A genuine engine message that no rule covers falls through to Unknown.
    QTest::newRow("other") << "-no such table: jarmu" << int(ErrorRule::Unknown);
    // Differs from the "index" row by its small first letter, so a comparison that ignores case
    // would break this row.
    QTest::newRow("case matters") << "-index is out of date" << int(ErrorRule::Unknown);
    // "Printer index out of range" alone leads to the printer advice; the log-only phrase has to
    // be tested earlier for this result.
    QTest::newRow("log-only wins over printer") << "-Cannot focus; Printer index out of range"
                                                << int(ErrorRule::LogOnly);
}

void TestErrorHandler::rules()
{
    QFETCH(QString, message);
    QFETCH(int, rule);
    // The window name is the same for all rows, so the text alone decides; previewWindowRule()
    // covers the window's part.
    QCOMPARE(int(ClassifyError(message, "frm_Main")), rule);
}

void TestErrorHandler::previewWindowRule()
{
    // The text matches no rule, which leaves the window name to decide.
    QCOMPARE(ClassifyError("-whatever", "QRStandardPreview"), ErrorRule::PreviewPrinter);
    // The log-only rule still comes first.
    QCOMPARE(ClassifyError("-Cannot focus", "QRStandardPreview"), ErrorRule::LogOnly);
}

// The texts the engine really gives for a damaged file and for a database another
// connection holds.
void TestErrorHandler::sqliteOwnMessagesAreRecognised()
{
    const QString garbage = m_bed->folder() + "/damaged";
    // The folder has to exist first, as QFile creates a file but not the path to it.
    QVERIFY(QDir().mkpath(garbage));
    QFile file(Database::FilePath(garbage));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Long enough to be read as a database, but without the header that SQLite expects at the
    // start of a file.
    file.write(QByteArray(8192, 'x'));
    file.close();
    try {
        QSqlDatabase db = Database::Open(garbage, "damaged");
        // SQLite reads a file's header when it first needs it, so opening alone may succeed. The
        // query forces the read, and the try block covers both calls.
        Database::Query(db, "SELECT COUNT(*) FROM sqlite_master;");
        QFAIL("a file of garbage opened as a database");
    } catch (const DbError &error) {
        // The hyphen is added to give the text the form it has when no action was recorded.
        QCOMPARE(ClassifyError("-" + error.message(), "frm_Main"), ErrorRule::IndexOutOfDate);
    }
    // The handle was local to the try block and is gone by now, so the connection can be removed.
    Database::Close("damaged");

    const QString shared = m_bed->folder() + "/shared";
    Database::CreateNew(shared);
    // Two named connections to the same file, because SQLite's locks work between connections; a
    // single one would not block itself.
    QSqlDatabase holder = Database::Open(shared, "holder");
    QSqlDatabase waiter = Database::Open(shared, "waiter");
    // Makes the waiter fail at once instead of retrying until a timeout runs out.
    Database::Exec(waiter, "PRAGMA busy_timeout=0");
    // Takes the exclusive lock immediately, without waiting for a first write, so the very next
    // read by the waiter runs into it.
    Database::Exec(holder, "BEGIN EXCLUSIVE");
    try {
        Database::Query(waiter, "SELECT COUNT(*) FROM beallit;");
        QFAIL("read a database that another connection holds exclusively");
    } catch (const DbError &error) {
        // Held: the user reads the advice itself, without the error report.
        QCOMPARE(error.kind(), DbError::Kind::Busy);
        QVERIFY(error.showsAsMessage());
        // Here the exception already carries the advice in place of the engine's "database is
        // locked", so it can be shown as it stands.
        QCOMPARE(error.message(), ErrorAdvice(ErrorRule::DatabaseHeld));
    }
    // Ends the transaction and frees the lock. The two handles are then cleared before Close(), as
    // a live copy would keep the connection in use.
    Database::Exec(holder, "ROLLBACK");
    holder = QSqlDatabase();
    waiter = QSqlDatabase();
    Database::Close("holder");
    Database::Close("waiter");
}

void TestErrorHandler::errorBeforeAnyActionBeginsWithDash()
{
    ReportAppError(AppError("Cannot focus a disabled window"));
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    // date time " : " window " - " message, and the message starts with "-".
    QVERIFY2(lines[0].contains(" :  - -Cannot focus a disabled window"), qPrintable(lines[0]));
    QVERIFY(lines[0].endsWith(" - -Cannot focus a disabled window"));

    RecordAction("frm_Jarmu", "aUj");
    ReportAppError(AppError("Cannot focus again"));
    // With an action recorded, "frm_Jarmu.aUj" fills the place before the hyphen that was empty
    // above.
    QVERIFY(logLines().last().endsWith(" - frm_Jarmu.aUj-Cannot focus again"));
}

void TestErrorHandler::logOnlyErrorsShowNothing()
{
    for (int i = 0; i < 3; ++i)
        HandleAppError("-List index out of bounds (" + QString::number(i) + ")");
    // Three errors give three lines: errors that stay silent on screen are still logged one by
    // one.
    QCOMPARE(logLines().size(), 3);
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_urls->urls.isEmpty());
}

void TestErrorHandler::adviceWithoutQuestion_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("advice");
    // The same double match as in rules_data(), now seen from the user's side: the advice about
    // the value appears, not the one about the connection.
    QTest::newRow("rule order: invalid value before connection")
        << "-Invalid input value (2003)" << "Érvénytelen érték, ESC, majd add meg az újat.";
    QTest::newRow("index")
        << "-Index is out of date" << "Adatbázis probléma, indítsa az adatbázis karbantartót.";
    QTest::newRow("connection")
        << "-(2006) gone away"
        << "Internet kapcsolat megszakadt. Ellenőrizze, majd a program újraindítása szükséges.";
    // The number in parentheses is enough by itself, with no words around it.
    QTest::newRow("deadlock") << "-(1213)" << "Adatbázis elérés probléma (1213), a program újraindítása szükséges.";
    QTest::newRow("damaged file")
        << "-database disk image is malformed" << "Adatbázis probléma, indítsa az adatbázis karbantartót.";
    // Neighbouring literals join into one string, so the blank at the end of a piece belongs to
    // the expected text.
    QTest::newRow("full disk") << "-database or disk is full"
                               << "Nincs elég hely a lemezen, a változás nem került az adatbázisba. "
                                  "Szabadítson fel helyet az adatbázis "
                                  "lemezén, majd próbálja újra.";
    QTest::newRow("read-only file") << "-attempt to write a readonly database"
                                    << "Az adatbázis fájl csak olvasható, a változás nem került az "
                                       "adatbázisba. Ellenőrizze, hogy a fájl és a "
                                       "mappája írható-e, majd indítsa újra a programot.";
    QTest::newRow("file missing") << "-unable to open database file"
                                  << "Az adatbázis fájl nem található: törölték, áthelyezték, vagy a "
                                     "hálózati meghajtója nem érhető el. "
                                     "Ellenőrizze, majd indítsa újra a programot.";
    QTest::newRow("held database")
        << "-database is locked Unable to fetch row"
        << "Az adatbázist most egy másik program vagy munkaállomás használja. Várjon egy kicsit, majd próbálja újra.";
    QTest::newRow("printer") << "-Printer index out of range"
                             << "Érvénytelen nyomtató: Rendszer menü / Beállítások alatt válasszon ki érvényes "
                                "nyomtatót, és indítsa újra a programot.";
}

void TestErrorHandler::adviceWithoutQuestion()
{
    QFETCH(QString, message);
    QFETCH(QString, advice);
    HandleAppError(message);
    // The list must match as a whole: a question after the advice, as in
    // codePageShowsAdviceThenQuestion(), would add a second text and fail here.
    QCOMPARE(m_bed->messages.texts(), QStringList{advice});
    QCOMPARE(m_bed->messages.records[0].caption, QStringLiteral("Hiba"));
    QCOMPARE(m_bed->messages.records[0].icon, QMessageBox::Critical);
    // Showing advice does not replace the log entry.
    QCOMPARE(logLines().size(), 1);
}

// The file deleted under the open program: SQLite calls the write one to a read-only
// file; the advice names what happened.
void TestErrorHandler::deletedDatabaseFileIsNamed()
{
    // Set because the bed starts without a database, and the message expected below is the one for
    // the program's own file.
    G().DatabaseFolder = m_bed->filePath("Data");
    Database::CreateNew(G().DatabaseFolder);
    QSqlDatabase db = Database::Open(G().DatabaseFolder);
    // The file is removed while its connection stays open, which POSIX systems allow. The handle
    // still works, but the name no longer leads to the file.
    QVERIFY(QFile::remove(Database::FilePath(G().DatabaseFolder)));
    QString message;
    try {
        Database::Exec(db, "INSERT INTO jarmu (rendszam) VALUES ('TÖR-001')");
        QFAIL("the write to a deleted file succeeded");
    } catch (const DbError &error) {
        // Copied out because the exception ends with the catch block, while the text is needed for
        // two checks after it.
        message = error.message();
    }
    HandleAppError("frm_Jarmu.aMent-" + message);
    // The program's own database: the user reads that its file is gone from its place,
    // and may have it connected again; any other file gets the missing-file advice.
    QCOMPARE(m_bed->messages.texts().size(), 1);
    QVERIFY2(m_bed->messages.texts().first().startsWith("Az adatbázis fájl nem érhető el a helyén"),
             qPrintable(m_bed->messages.texts().first()));
    // The engine's text alone still classifies as a read-only file. The message about the missing
    // file therefore depends on more than ClassifyError() of that text.
    QCOMPARE(ClassifyError(message, "frm_Jarmu"), ErrorRule::ReadOnlyFile);
    db = QSqlDatabase();
    Database::Close();
}

// A database that cannot grow (the engine's page limit stands for the full disk): the
// failure is one of storage, and its advice says so.
void TestErrorHandler::fullDiskIsNamed()
{
    G().DatabaseFolder = m_bed->filePath("Data");
    Database::CreateNew(G().DatabaseFolder);
    QSqlDatabase db = Database::Open(G().DatabaseFolder);
    QSqlQuery pages = Database::Query(db, "PRAGMA page_count");
    QVERIFY(pages.next());
    // The limit equals the present size, so free room inside existing pages can still be used but
    // no page can be added.
    Database::Exec(db, "PRAGMA max_page_count = " + QString::number(pages.value(0).toInt()));
    // Ends the SELECT, of which one row was read, so that no open statement remains while the
    // inserts run.
    pages = QSqlQuery();
    try {
        // The text has 39 characters, so 50 repeats make 1950 per row. The free room is used up
        // after some inserts, and the thousand rounds are just an upper bound.
        for (int i = 0; i < 1000; ++i)
            Database::Exec(db, "INSERT INTO javit (jarmu, leiras) VALUES (1, :l)",
                           {{"l", QString("Fékbetét és féktárcsa csere, Kecskemét ").repeated(50)}});
        QFAIL("the database grew past its limit");
    } catch (const DbError &error) {
        // The kind is checked apart from the text, as code that catches a DbError can tell a
        // storage failure by it without reading the message.
        QCOMPARE(error.kind(), DbError::Kind::Storage);
        HandleAppError("frm_Javit.aMent-" + error.message());
    }
    // Exactly one message, equal to the advice for a full disk, so no report question follows.
    QCOMPARE(m_bed->messages.texts(), QStringList{ErrorAdvice(ErrorRule::DiskFull)});
    db = QSqlDatabase();
    Database::Close();
}

void TestErrorHandler::codePageShowsAdviceThenQuestion()
{
    HandleAppError("-Illegal mix (1267)");
    // This rule gives both: first the advice, then the question whether to send the error, in this
    // order.
    QCOMPARE(m_bed->messages.records.size(), 2);
    QCOMPARE(m_bed->messages.records[0].text,
             QStringLiteral("Helytelen adatbázis kódlap beállítás (1267). Jelezze rendszergazdájának."));
    QVERIFY(m_bed->messages.records[1].question);
    // The question quotes the error unchanged, hyphen included, between two line breaks, so the
    // user sees what would be sent.
    QCOMPARE(m_bed->messages.records[1].text,
             QStringLiteral("Kérem, az alábbi hibaüzenetet az OK gombra kattintva küldje el nekünk:\r\n"
                            "-Illegal mix (1267)\r\nNyomja meg az OK gombot!"));
}

void TestErrorHandler::reportQuestionOpensEncodedAddress()
{
    // The reply the recorder gives to questions; true stands for the OK button.
    m_bed->messages.answer = true;
    // Characters with a meaning in an address: a raw "&" would end the err value and start another
    // item, and a raw "#" would cut off the rest as a fragment. The "ő" tests a letter outside
    // ASCII.
    const QString message = QStringLiteral("frm_Jarmu.aUj-a & b = c?d #1 ő");
    HandleAppError(message);
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records[0].question);
    QCOMPARE(m_bed->messages.records[0].caption, QStringLiteral("Hiba"));
    QCOMPARE(m_bed->messages.records[0].icon, QMessageBox::Critical);

    QCOMPARE(m_urls->urls.size(), 1);
    const QUrl url = m_urls->urls[0];
    QCOMPARE(url.host(), QStringLiteral("flottix.example"));
    QCOMPARE(url.path(), QStringLiteral("/apperr.php"));
    const QUrlQuery query(url);
    const QStringList keys = {"app", "appnev", "ver", "form", "database", "client", "err"};
    QStringList actualKeys;
    // queryItems() keeps order and duplicates, so comparing the names also finds a parameter that
    // is repeated, added or moved.
    for (const auto &item : query.queryItems())
        actualKeys << item.first;
    QCOMPARE(actualKeys, keys);
    QCOMPARE(query.queryItemValue("app"), QStringLiteral("22"));
    QCOMPARE(query.queryItemValue("appnev"), QStringLiteral("Flottix-tst_errorhandler"));
    QCOMPARE(query.queryItemValue("ver"), QStringLiteral("22.0.0.177"));
    QCOMPARE(query.queryItemValue("database"), QStringLiteral("local"));
    QCOMPARE(query.queryItemValue("client"), QStringLiteral("free"));
    // The ampersand, blanks and the rest arrive unchanged once decoded.
    QCOMPARE(query.queryItemValue("err", QUrl::FullyDecoded), message);
}

void TestErrorHandler::reportDeclinedOpensNothing()
{
    // The question is still asked once; after a refusal no address may be opened.
    m_bed->messages.answer = false;
    HandleAppError("-something unexpected");
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_urls->urls.isEmpty());
}

void TestErrorHandler::unhandledExceptionReachesTheHandler()
{
    // An exception escaping an event handler is caught by the application object;
    // the program goes on.
    RecordAction("frm_Main", "aTest");
    bool reached = false;
    // Thrown from a timer callback, hence inside the event loop and outside any try block of this
    // test.
    QTimer::singleShot(0, [] { throw AppError("Cannot focus the grid"); });
    // Fires after the throwing timer. Its flag shows that the event loop went on working after the
    // exception.
    QTimer::singleShot(10, [&reached] { reached = true; });
    // Runs the event loop until the flag is set, which is also what lets both timers fire.
    QTRY_VERIFY(reached);
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    // The text went through the same path as a reported error: the recorded window and action
    // stand before the hyphen.
    QVERIFY(lines[0].endsWith(" - frm_Main.aTest-Cannot focus the grid"));
}

// The .moc include below has to stay after the class, since the generated code needs its full
// definition.
FLOTTIX_SHELL_TEST_MAIN(TestErrorHandler)
#include "moc_ShellTestSupport.cpp"
#include "tst_errorhandler.moc"
