/*
 * Drives the settings dialog, the program start and the password loop against SQLite folders, a
 * PostgreSQL test server and addresses where no server answers. Each test makes the TestBed it
 * needs, which records the messages shown, then compares those messages with the state in G(), the
 * INI file and the open connections. Tests that meet a modal dialog register a WhenModalNamed
 * handler first, because the call that shows the dialog returns only after it is closed. The named
 * connection "check" is shared between tests and is closed in cleanup() before the bed goes.
 */
#include "ShellTestSupport.h"

#include "Config.h"
#include "core/Database.h"
#include "DbSettings.h"
#include "Ini.h"
#include "core/OpenWithPassword.h"
#include "core/OwnerData.h"
#include "Tfrm_Beallit.h"
#include "Tfrm_Main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>

// Choosing the database: the connection in the settings dialog, the start on a server
// or with a database that cannot be opened, and the password asked at start.
class TestDbConnection : public QObject
{
    Q_OBJECT
public:
    explicit TestDbConnection(const QString &) {}

private slots:
    void cleanup();

    // These fill a Tfrm_Beallit made directly on the open database, so no program start is
    // involved and G() must be set up by the bed helpers.
    void settingsSwitchesToEmptyServer();
    void settingsUnreachableServerKeepsDialogOpen();
    void settingsFolderWithoutDatabaseRefused();
    void settingsFolderWithDatabaseTaken();
    void settingsWrongFieldNamed_data();
    void settingsWrongFieldNamed();

    // These write the connection to the INI file and then construct Tfrm_Main, whose constructor
    // does the whole start.
    void startOnConfiguredServer();
    void startWithUnreachableServerShowsSettings();
    void startFixedInSettingsGoesOn();
    void startWithFolderWithoutDatabaseShowsSettings();

    // These call OpenWithPassword directly, with an opener and an asker passed in. That lets a
    // refusal be staged without a server that demands a password.
    void passwordAskedAndUsed();
    void passwordAskedAgainAfterRefusal();
    void passwordCancelled();
    void otherFailuresAskNothing();

private:
    bool startSqliteBed();
    bool startServerBed();
    void prepareProgramStart();
    QByteArray iniBytes() const;
    // Types location into the connection fields of parent.
    static void typeServer(QWidget *parent, const DbLocation &location);

    // Stays null in passwordAskedAgainAfterRefusal and otherFailuresAskNothing, which need neither
    // recorded messages nor folders.
    std::unique_ptr<TestBed> m_bed;
};

// Qt Test runs this after each test function and each data row, also when a check failed or the
// test was skipped, so leftovers do not reach the next one.
void TestDbConnection::cleanup()
{
    // passwordAskedAndUsed leaves this connection open, and a failed check can return before a
    // test closes its own. It goes first, while the bed's database still exists.
    Database::Close("check");
    m_bed.reset();
}

// A bed with its SQLite database already open. No Tfrm_Main sets up G() in the settings tests, so
// the administrator flag is set by hand.
bool TestDbConnection::startSqliteBed()
{
    m_bed = std::make_unique<TestBed>();
    G().IsAdmin = true;
    return m_bed->isValid();
}

// An empty database on the test server; G() as a start would leave it, with the
// running program on an SQLite database of its own.
bool TestDbConnection::startServerBed()
{
    // The bed is kept even when it is not valid, since the caller prints its problem() after a
    // false return.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    if (!m_bed->isValid())
        return false;
    // The default connection must be SQLite here: the switch test proves that the running program
    // stays on it while the server is only noted for the next start.
    const QString folder = m_bed->filePath("Data");
    Database::CreateNew(folder);
    Database::Open(folder);
    G().DatabaseFolder = folder;
    G().BackupFolder = m_bed->filePath("Archiv");
    G().IsAdmin = true;
    return true;
}

// The program's own folders in the bed, as tst_mainwindow starts it.
void TestDbConnection::prepareProgramStart()
{
    // Each start test calls this before it writes the connection to open and before it creates
    // Tfrm_Main.
    QVERIFY(PrepareProgramFolders(*m_bed));
}

// The raw bytes let a test prove that nothing at all was written, down to the formatting. A file
// that cannot be opened gives an empty array, the same as an empty file.
QByteArray TestDbConnection::iniBytes() const
{
    QFile file(G().IniFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills the four connection fields but no password. The values go in as key presses, so the fields
// react as they do to a user; settingsWrongFieldNamed uses setText instead.
void TestDbConnection::typeServer(QWidget *parent, const DbLocation &location)
{
    // The engine is found by the enum value stored with the entry, so a changed caption in the
    // list does not break the helper.
    auto *motor = parent->findChild<QComboBox *>("cbMotor");
    motor->setCurrentIndex(motor->findData(int(DbEngine::PostgreSQL)));
    const QList<QPair<const char *, QString>> fields = {{"edKiszolgalo", location.host},
                                                        {"edPort", QString::number(location.port)},
                                                        {"edNev", location.database},
                                                        {"edFelhasznalo", location.user}};
    for (const auto &[name, value] : fields) {
        auto *edit = parent->findChild<QLineEdit *>(name);
        // Key presses add to what is there: without clearing, a port field holding 5432 would not
        // end up as 5439.
        edit->clear();
        QTest::keyClicks(edit, value);
    }
}

namespace {
// A PostgreSQL location for tests that must not reach a server. A host that starts with a slash is
// taken by libpq as the folder of a Unix socket, so a folder without one fails at once and without
// the network. The tests that pass a host name use openers that never connect.
DbLocation NoServer(const QString &socketFolder)
{
    DbLocation location;
    location.engine = DbEngine::PostgreSQL;
    location.host = socketFolder;
    location.port = 5439;
    location.database = "flotta";
    location.user = "kovacs";
    return location;
}

// The server's message for a connection without the password it wants.
[[noreturn]] void RefuseWithoutPassword(const DbLocation &location, bool wrong)
{
    // Both texts carry the kind Connection, the same as an unreachable server in
    // otherFailuresAskNothing, where no question may come. The kind alone therefore cannot decide
    // whether to ask. Being noreturn, the function can also end a lambda that has to return a
    // QSqlDatabase.
    throw DbError(QStringLiteral("Nem sikerült kapcsolódni az adatbázis-kiszolgálóhoz (%1): %2")
                      .arg(location.displayName(),
                           wrong ? QStringLiteral("FATAL:  password authentication failed for user \"flottix\"")
                                 : QStringLiteral("fe_sendauth: no password supplied")),
                  DbError::Kind::Connection);
}
}  // namespace

// Follows one switch through its stages: taken in the dialog, noted for the next start, undone,
// taken again and written to the INI file.
void TestDbConnection::settingsSwitchesToEmptyServer()
{
    if (const QString why = TestBed::Unavailable(DbEngine::PostgreSQL); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(startServerBed(), qPrintable(m_bed->problem()));
    const DbLocation server = m_bed->location();
    {
        // Shows the starting point, so that the tables found later must come from the dialog. The
        // block ends the life of the handle before the connection is closed, as Qt requires when a
        // connection is removed.
        QSqlDatabase empty = Database::Connect(server, "check");
        QVERIFY(Database::TableNames(empty).isEmpty());
    }
    Database::Close("check");

    Tfrm_Beallit dialog(Database::Default());
    typeServer(&dialog, server);
    // A setting stored in the database rather than in the INI file; below it shows which of the
    // two databases received it.
    dialog.findChild<QCheckBox *>("cbVanbelep")->setChecked(true);
    Click(&dialog, "btnOK");

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_bed->messages.texts(),
             QStringList{"Az új adatbázist a program a következő indításkor nyitja meg."});
    m_bed->messages.records.clear();
    // The new database got the tables and the rows of a new installation.
    {
        QSqlDatabase db = Database::Connect(server, "check");
        QVERIFY(Database::TableNames(db).contains("beallit"));
        QSqlQuery rows = Database::Query(db, "SELECT COUNT(*) FROM tulajdonos");
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);
    }
    Database::Close("check");
    // The running program keeps its database; the shared row went there.
    QCOMPARE(Database::Default().driverName(), QStringLiteral("QSQLITE"));
    QSqlQuery row = Database::Query(Database::Default(), "SELECT vanbelep FROM beallit");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("I"));
    // The program's commands stay on the open database; the next start opens the new one.
    QCOMPARE(G().databaseLocation().engine, DbEngine::SQLite);
    // Two questions are kept apart from here on: databaseLocation() gives the database that is
    // open, configuredLocation() the one the next start will open. They differ until the program
    // restarts.
    QCOMPARE(G().DatabaseFolder, m_bed->filePath("Data"));
    QVERIFY(G().configuredLocation().sameDatabase(server));
    QCOMPARE(G().configuredLocation().folder, m_bed->filePath("Data"));  // kept for a switch back

    // Shown again, the dialog holds the new one; switched back, nothing is left for the
    // next start.
    {
        Tfrm_Beallit again(Database::Default());
        QCOMPARE(again.findChild<QLineEdit *>("edNev")->text(), server.database);
        auto *motor = again.findChild<QComboBox *>("cbMotor");
        // Choosing the open database again has to empty NextDatabase rather than store a second
        // copy of the same location.
        motor->setCurrentIndex(motor->findData(int(DbEngine::SQLite)));
        again.accept();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QVERIFY(!G().NextDatabase);
        QVERIFY(G().configuredLocation().sameDatabase(G().databaseLocation()));
        // Sets NextDatabase once more, as the steps below dereference it and expect the server in
        // the INI file.
        Tfrm_Beallit toServer(Database::Default());
        typeServer(&toServer, server);
        toServer.accept();
        QCOMPARE(toServer.result(), int(QDialog::Accepted));
    }

    // Written at exit, without a password.
    G().NextDatabase->password = "Nem-Irjuk-Ki";
    // The password is planted in both places that hold a server location, so that neither can leak
    // into the file unnoticed.
    G().DatabaseServer.password = "Sem-Ezt";
    WriteConfig(QRect(0, 0, 640, 400));
    const QByteArray ini = iniBytes();
    // The line end belongs to the pattern: it makes the whole value match, where a longer name
    // with the same beginning would otherwise pass.
    QVERIFY(ini.contains("Motor=PostgreSQL\n"));
    QVERIFY(ini.contains("Nev=" + server.database.toUtf8() + "\n"));
    QVERIFY(!ini.contains("Nem-Irjuk-Ki"));
    QVERIFY(!ini.contains("Sem-Ezt"));
    QVERIFY(ReadDbLocation().sameDatabase(server));
}

// A refused connection must leave everything as it was: G(), the database row, the INI file and
// the typed fields.
void TestDbConnection::settingsUnreachableServerKeepsDialogOpen()
{
    QVERIFY(startSqliteBed());
    const AppState before = G();
    // The temporary folder exists but its subfolder "nincs" does not, so there is certainly no
    // socket to connect to.
    QTemporaryDir noSocket;
    const DbLocation nowhere = NoServer(noSocket.path() + "/nincs");

    Tfrm_Beallit dialog(Database::Default());
    typeServer(&dialog, nowhere);
    // Two further changes, one bound for the database and one for G(). If the dialog stored
    // anything before testing the connection, one of the checks below would see it.
    dialog.findChild<QCheckBox *>("cbVanbelep")->setChecked(true);
    // Set to the opposite of the current value, so that it is a real change whatever the default
    // is.
    dialog.findChild<QCheckBox *>("cbTeljesKep")->setChecked(!before.FullScreenStart);
    dialog.accept();

    // The dialog is never shown here, and a QDialog starts with the result Rejected. The value
    // thus means that accept() stopped before accepting.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));  // still open
    const QStringList texts = m_bed->messages.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith("Adatbázis megnyitása sikertelen\r\nNem sikerült kapcsolódni az "
                                 "adatbázis-kiszolgálóhoz ("),
             qPrintable(texts[0]));
    QVERIFY(texts[0].contains(nowhere.host));
    // A server out of reach is an expected case: it is told in a message and does not count as a
    // program error.
    QVERIFY(m_bed->errors.isEmpty());
    // Nothing taken, nothing lost.
    QVERIFY(G().databaseLocation().sameDatabase(before.databaseLocation()));
    QVERIFY(!G().NextDatabase);
    QCOMPARE(G().FullScreenStart, before.FullScreenStart);
    QSqlQuery row = Database::Query(Database::Default(), "SELECT vanbelep FROM beallit");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("N"));
    QCOMPARE(dialog.findChild<QLineEdit *>("edKiszolgalo")->text(), nowhere.host);
    QCOMPARE(dialog.findChild<QLineEdit *>("edNev")->text(), QStringLiteral("flotta"));
    QCOMPARE(dialog.findChild<QLineEdit *>("edPort")->text(), QStringLiteral("5439"));
    QCOMPARE(dialog.findChild<QLineEdit *>("edFelhasznalo")->text(), QStringLiteral("kovacs"));
    QVERIFY(dialog.findChild<QCheckBox *>("cbVanbelep")->isChecked());
    // The trial connection must be removed after a failure too, or its name would stay registered
    // with Qt.
    QVERIFY(!QSqlDatabase::contains("FlottixSettingsCheck"));
    QVERIFY(!QFile::exists(G().IniFileName));
}

// A folder that exists but holds no database file is refused, with the full path of the expected
// file in the message; no new database is created there.
void TestDbConnection::settingsFolderWithoutDatabaseRefused()
{
    QVERIFY(startSqliteBed());
    const QString before = G().DatabaseFolder;
    QTemporaryDir empty;
    Tfrm_Beallit dialog(Database::Default());
    dialog.findChild<QLineEdit *>("edUtvonal")->setText(empty.path());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_bed->messages.texts(),
             QStringList{"Adatbázis megnyitása sikertelen\r\nAz adatbázis fájl nem található: "
                         + QDir::toNativeSeparators(Database::FilePath(empty.path()))});
    QCOMPARE(G().DatabaseFolder, before);
    QCOMPARE(dialog.findChild<QLineEdit *>("edUtvonal")->text(), empty.path());
}

// The counterpart of the refused folder: the file is created before the dialog sees the path, so
// the choice is accepted for the next start.
void TestDbConnection::settingsFolderWithDatabaseTaken()
{
    QVERIFY(startSqliteBed());
    QTemporaryDir other;
    Database::CreateNew(other.path());
    Tfrm_Beallit dialog(Database::Default());
    dialog.findChild<QLineEdit *>("edUtvonal")->setText(other.path());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(G().configuredLocation().folder, other.path());
    QCOMPARE(G().configuredLocation().engine, DbEngine::SQLite);
    // The running program stays on its database, and so do its commands.
    QCOMPARE(G().DatabaseFolder, m_bed->filePath("Data"));
    QCOMPARE(Database::Default().databaseName(), Database::FilePath(m_bed->filePath("Data")));
}

// Each row breaks just one field and leaves the others good, so the message and the focused field
// can only come from that one. The port 70000 is a whole number but lies above the limit of 65535.
void TestDbConnection::settingsWrongFieldNamed_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("host") << "" << "5432" << "flotta" << "Az adatbázis-kiszolgáló nincs megadva." << "edKiszolgalo";
    QTest::newRow("port") << "localhost" << "70000" << "flotta" << "A port 1 és 65535 közötti egész szám legyen."
                          << "edPort";
    QTest::newRow("database") << "localhost" << "5432" << "" << "Az adatbázis neve nincs megadva." << "edNev";
}

// Runs once for each row of the data function above.
void TestDbConnection::settingsWrongFieldNamed()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QVERIFY(startSqliteBed());
    Tfrm_Beallit dialog(Database::Default());
    // Focus is given only in an active window, so unlike most dialogs here this one has to be
    // shown.
    QVERIFY(ShowActive(dialog));
    auto *motor = dialog.findChild<QComboBox *>("cbMotor");
    motor->setCurrentIndex(motor->findData(int(DbEngine::PostgreSQL)));
    // setText bypasses any validator on the field, so the bad value surely reaches the check in
    // accept().
    dialog.findChild<QLineEdit *>("edKiszolgalo")->setText(host);
    dialog.findChild<QLineEdit *>("edPort")->setText(port);
    dialog.findChild<QLineEdit *>("edNev")->setText(database);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_bed->messages.texts(), QStringList{message});
    // The focus may arrive only after events are processed, hence the retrying compare. With no
    // focused widget the name is empty and the compare goes on waiting.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), field);
    // The engine chosen in the dialog must not have reached G() when a field was refused.
    QCOMPARE(G().DatabaseServer.engine, DbEngine::SQLite);
}

// The bed's server database starts without tables, so the start has to create them as well as
// connect.
void TestDbConnection::startOnConfiguredServer()
{
    if (const QString why = TestBed::Unavailable(DbEngine::PostgreSQL); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    prepareProgramStart();
    // The folder is written beside the server data to give the start a place where it could
    // wrongly create an SQLite file; its absence is checked at the end.
    QVERIFY(WriteDbLocation([this] {
        DbLocation location = m_bed->location();
        location.folder = G().BaseFolder + "/Data";
        return location;
    }()));

    auto main = std::make_unique<Tfrm_Main>();
    QVERIFY(!main->startFailed());
    QCOMPARE(m_bed->messages.texts(), QStringList());
    QCOMPARE(Database::Default().driverName(), QStringLiteral("QPSQL"));
    QCOMPARE(Database::Default().databaseName(), m_bed->location().database);
    QVERIFY(Database::TableNames(Database::Default()).contains("jarmu"));
    QVERIFY(G().IsAdmin);
    QCOMPARE(main->windowTitle(), "Flottix: [" + ReadOwnerName(Database::Default()) + "]");
    // No SQLite database was made beside it.
    QVERIFY(!QFile::exists(G().BaseFolder + "/Data/" + Database::FileName));
    main->close();
}

// The start fails, the settings open, a second try fails too and the user cancels: the program
// must report failure and leave the INI file untouched.
void TestDbConnection::startWithUnreachableServerShowsSettings()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    prepareProgramStart();
    QTemporaryDir noSocket;
    const DbLocation nowhere = NoServer(noSocket.path() + "/nincs");
    QVERIFY(WriteDbLocation(nowhere));
    // Taken after the location was written, so any later difference comes from the start itself.
    const QByteArray before = iniBytes();

    QStringList seen;
    WhenModalNamed("frm_Beallit", [&seen](QWidget *settings) {
        // Read before anything is typed, so the list compared below still has "kovacs" from the
        // INI file and not "nagy.eva".
        seen << settings->findChild<QComboBox *>("cbMotor")->currentText()
             << settings->findChild<QLineEdit *>("edKiszolgalo")->text()
             << settings->findChild<QLineEdit *>("edNev")->text()
             << settings->findChild<QLineEdit *>("edFelhasznalo")->text()
             << settings->findChild<QLineEdit *>("edPort")->text();
        QVERIFY(settings->findChild<QLabel *>("lblNincsAdatbazis"));
        // This box stands for a column of beallit, which cannot be read or stored while no
        // database is open.
        QVERIFY(!settings->findChild<QCheckBox *>("cbVanbelep")->isEnabled());
        QVERIFY(!settings->findChild<QLineEdit *>("edArchivnap")->isEnabled());
        // OK with the same server: tried again, refused again, the dialog stays with
        // what was typed.
        auto *user = settings->findChild<QLineEdit *>("edFelhasznalo");
        // A user name unlike the stored one shows that the dialog keeps the typed text and does
        // not load the INI values again.
        user->clear();
        QTest::keyClicks(user, "nagy.eva");
        Click(settings, "btnOK");
        QVERIFY(settings->isVisible());
        QCOMPARE(user->text(), QStringLiteral("nagy.eva"));
        QCOMPARE(settings->findChild<QLineEdit *>("edNev")->text(), QStringLiteral("flotta"));
        // Cancelling ends the modal dialog and lets the constructor return with startFailed() set.
        Click(settings, "btnMegsem");
    });
    auto main = std::make_unique<Tfrm_Main>();
    QVERIFY(main->startFailed());
    QCOMPARE(seen, (QStringList{"PostgreSQL kiszolgáló", nowhere.host, "flotta", "kovacs", "5439"}));
    const QStringList texts = m_bed->messages.texts();
    // One message for the first try at start and one for the try made by OK; cancelling adds none.
    QCOMPARE(texts.size(), 2);
    for (const QString &text : texts)
        QVERIFY2(text.startsWith("Adatbázis megnyitása sikertelen\r\nNem sikerült kapcsolódni az "
                                 "adatbázis-kiszolgálóhoz ("),
                 qPrintable(text));
    QVERIFY(m_bed->errors.isEmpty());
    main->close();
    // Destroyed before the file is read, so that anything written on closing or in the destructor
    // would be seen as well.
    main.reset();
    QCOMPARE(iniBytes(), before);  // a failed start writes nothing
}

// Corrects a single wrong field in the settings; the start must then go on in the same run without
// a restart.
void TestDbConnection::startFixedInSettingsGoesOn()
{
    if (const QString why = TestBed::Unavailable(DbEngine::PostgreSQL); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    prepareProgramStart();
    const DbLocation server = m_bed->location();
    DbLocation wrong = server;
    wrong.port = 1;  // no server listens there
    QVERIFY(WriteDbLocation(wrong));

    WhenModalNamed("frm_Beallit", [&server](QWidget *settings) {
        auto *port = settings->findChild<QLineEdit *>("edPort");
        port->clear();
        QTest::keyClicks(port, QString::number(server.port));
        Click(settings, "btnOK");
    });
    auto main = std::make_unique<Tfrm_Main>();
    QVERIFY(!main->startFailed());
    // Only the first try failed, so a second message would mean that the corrected port was
    // refused too.
    QCOMPARE(m_bed->messages.texts().size(), 1);
    QCOMPARE(Database::Default().driverName(), QStringLiteral("QPSQL"));
    QVERIFY(Database::TableNames(Database::Default()).contains("beallit"));
    // The connection that opened is in the INI file at once.
    QVERIFY(ReadDbLocation().sameDatabase(server));
    // Closed only after the INI file was read: a write at exit would otherwise hide a missing
    // write at start.
    main->close();
}

// The SQLite form of the same recovery: the INI file names an empty folder, and the settings are
// given one with a database in it.
void TestDbConnection::startWithFolderWithoutDatabaseShowsSettings()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    prepareProgramStart();
    QTemporaryDir empty;
    QTemporaryDir other;
    Database::CreateNew(other.path());
    IniWriteText("Adatbazis", "Utvonal", empty.path());

    WhenModalNamed("frm_Beallit", [&](QWidget *settings) {
        auto *folder = settings->findChild<QLineEdit *>("edUtvonal");
        QCOMPARE(folder->text(), empty.path());
        folder->setText(other.path());
        Click(settings, "btnOK");
    });
    auto main = std::make_unique<Tfrm_Main>();
    QVERIFY(!main->startFailed());
    QCOMPARE(m_bed->messages.texts().size(), 1);
    QCOMPARE(Database::Default().databaseName(), Database::FilePath(other.path()));
    QCOMPARE(IniReadText("Adatbazis", "Utvonal", ""), other.path());
    main->close();
}

// The test server trusts its local user, so it never demands a password itself: the
// refusal comes from the opener here, the connection after it is real.
void TestDbConnection::passwordAskedAndUsed()
{
    if (const QString why = TestBed::Unavailable(DbEngine::PostgreSQL); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    // A copy that can be changed, because OpenWithPassword stores the accepted password in the
    // location it is given.
    DbLocation location = m_bed->location();
    QStringList prompts;
    WhenModalNamed("frm_DbJelszo", [&prompts](QWidget *dialog) {
        // Every label of the dialog is collected, so the compare below also proves that the prompt
        // is the only one.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            prompts << label->text();
        auto *edit = dialog->findChild<QLineEdit *>("edText");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "Titok-99");
        Click(dialog, "btnOK");
    });
    int attempts = 0;
    QString passwordUsed;
    const bool opened = OpenWithPassword(
        location,
        [&](const DbLocation &target) {
            ++attempts;
            // The first attempt arrives with no password and is refused; the second brings
            // "Titok-99" and goes on to the real server.
            if (target.password.isEmpty())
                RefuseWithoutPassword(target, false);
            // Opened under its own name to leave the default connection alone. Open() also creates
            // the tables in the empty database, which the last check relies on.
            QSqlDatabase db = Database::Open(target, "check");
            passwordUsed = db.password();
            return db;
        },
        AskDbPassword);
    QVERIFY(opened);
    QCOMPARE(attempts, 2);
    QCOMPARE(prompts, QStringList{"Jelszó a(z) " + location.displayName() + " adatbázishoz:"});
    QCOMPARE(passwordUsed, QStringLiteral("Titok-99"));  // handed to the driver
    QCOMPARE(location.password, QStringLiteral("Titok-99"));  // kept for the run
    // The display name appears in prompts and messages, so it must not contain the password.
    QVERIFY(!location.displayName().contains("Titok"));
    // The false keeps Qt from opening a closed connection, so the tables can only be listed if the
    // opener's connection is still open.
    QVERIFY(Database::TableNames(QSqlDatabase::database("check", false)).contains("beallit"));
}

// Traced: the empty password is refused and the asker is called with refused false; "próba-1" is
// refused and it is called with true; "próba-2" is accepted. That makes three tries and two
// questions.
void TestDbConnection::passwordAskedAgainAfterRefusal()
{
    DbLocation location = NoServer("db.example.hu");
    QList<bool> again;
    int answer = 0;
    const PasswordAsker ask = [&](const DbLocation &, bool refused, QString &password) {
        again << refused;
        password = QStringLiteral("próba-%1").arg(++answer);
        return true;
    };
    QStringList tried;
    const bool opened = OpenWithPassword(
        location,
        [&](const DbLocation &target) {
            tried << target.password;
            if (target.password != "próba-2")
                RefuseWithoutPassword(target, !target.password.isEmpty());
            // An invalid handle is enough here: an opener that returns without throwing counts as
            // a success.
            return QSqlDatabase();
        },
        ask);
    QVERIFY(opened);
    QCOMPARE(tried, (QStringList{"", "próba-1", "próba-2"}));  // one try per answer
    QCOMPARE(again, (QList<bool>{false, true}));
    QCOMPARE(location.password, QStringLiteral("próba-2"));
}

// Cancelling is the user's own choice, so it gives a plain false: no further attempt, no message
// and no stored password.
void TestDbConnection::passwordCancelled()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    DbLocation location = NoServer("db.example.hu");
    // The handler goes in before the call, since AskDbPassword blocks until the dialog is closed.
    WhenModalNamed("frm_DbJelszo", [](QWidget *dialog) { Click(dialog, "btnMegsem"); });
    int attempts = 0;
    const bool opened = OpenWithPassword(
        location,
        [&attempts](const DbLocation &target) -> QSqlDatabase {
            ++attempts;
            RefuseWithoutPassword(target, false);
        },
        AskDbPassword);
    QVERIFY(!opened);
    QCOMPARE(attempts, 1);
    QVERIFY(location.password.isEmpty());
    QVERIFY(m_bed->messages.records.isEmpty());
}

// Failures that a password cannot cure must leave OpenWithPassword as the original DbError,
// without a question.
void TestDbConnection::otherFailuresAskNothing()
{
    QTemporaryDir noSocket;
    DbLocation location = NoServer(noSocket.path());
    bool asked = false;
    // The assignment is also the return value: a call would be recorded and answered with true.
    const PasswordAsker ask = [&asked](const DbLocation &, bool, QString &) { return asked = true; };
    // Caught by hand because the kind is compared too; the SQLite case below needs only the type
    // of the exception.
    try {
        OpenWithPassword(location, [](const DbLocation &target) { return Database::Open(target, "check"); }, ask);
        QFAIL("no exception");
    } catch (const DbError &error) {
        QCOMPARE(error.kind(), DbError::Kind::Connection);
    }
    QVERIFY(!asked);
    // An SQLite folder's failure is no password question either.
    DbLocation folder = DbLocation::SQLiteFolder(noSocket.path());
    // The folder exists but holds no database file, so opening it throws.
    QVERIFY_THROWS_EXCEPTION(DbError, OpenWithPassword(folder, [](const DbLocation &target) {
                                 return Database::Open(target, "check");
                             }, ask));
    QVERIFY(!asked);
}

FLOTTIX_SHELL_TEST_MAIN(TestDbConnection)
#include "tst_dbconnection.moc"
