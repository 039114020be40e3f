/*
 * Drives the real maintenance window against temporary databases and checks its messages, progress
 * and effect on the data. init() gives each test a bed with a new SQLite database and an INI file
 * that points to it; useServer() swaps that for a PostgreSQL bed where a test needs one. record()
 * takes the place of the message boxes, notes what was shown with the state of the bar, and
 * answers questions with m_answer. Folder, transfer and login dialogs are replaced through the
 * window's setters. A usual test builds the window, clicks a button, then compares the notes and
 * the tables.
 */
#include "archive/Archive.h"
#include "core/Database.h"
#include "jobs/DatabaseTransfer.h"
#include "DbConnectionFields.h"
#include "core/DbError.h"
#include "DbSettings.h"
#include "FlottixResources.h"
#include "Folders.h"
#include "Globals.h"
#include "Ini.h"
#include "JobFaults.h"
#include "Messages.h"
#include "ParadoxFixture.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"
#include "TestBed.h"
#include "Upd_Attoltes.h"
#include "Upd_AttoltesEredmeny.h"
#include "Upd_Belepes.h"
#include "Upd_Main.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A message box as the window showed it, with the status line and bar of that moment.
struct Shown
{
    // Status and bar are copied while the message is up. Read after the click they would only show
    // the idle window.
    MessageRecord record;
    QString status;
    int bar = 0;
    int barMaximum = 0;
};

// Searches all levels below parent by object name and type. The result is null when nothing
// matches, so renaming a widget breaks the tests that look for it here.
template <typename T>
T *Child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// Types the server fields of location into the connection fields under parent.
void TypeServerFields(QWidget *parent, const DbLocation &location)
{
    // Only these four fields are typed. The folder, the SSL mode and the password of location are
    // left out, so a test that needs them sets them itself.
    const QList<QPair<const char *, QString>> typed = {{"edKiszolgalo", location.host},
                                                       {"edPort", QString::number(location.port)},
                                                       {"edNev", location.database},
                                                       {"edFelhasznalo", location.user}};
    for (const auto &[name, text] : typed) {
        QLineEdit *edit = Child<QLineEdit>(parent, name);
        // Typing adds to what a field already holds: 6543 typed into a field with 5432 would read
        // 54326543.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each test and each data row. A slot ending in _data supplies the rows of the test it is
// named after.
class TestUpdWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void folderFromIni_data();
    void folderFromIni();
    void upgradeOnCurrentDatabase();
    void maintenanceReportsAndReturnsToIdle();
    void missingFolder();
    void folderWithoutDatabase();
    void iniNeverWritten();
    void closeButton();
    void paradoxImport_data();
    void paradoxImport();
    void transferToServerAndBack();
    void transferRefusedOrCancelled_data();
    void transferRefusedOrCancelled();
    void transferToUnreachableServerKeepsItsFields();
    void serverFromIni();
    void serverFieldProblem_data();
    void serverFieldProblem();
    void jobsOnServer_data();
    void jobsOnServer();
    void administratorLogin_data();
    void administratorLogin();
    void unreadableLoginSetting_data();
    void unreadableLoginSetting();
    void busyDatabase_data();
    void busyDatabase();

private:
    // Must be called before the first click, or the messages of that click are not noted.
    void record(Tfrm_UpdMain &window);
    // One job shown as done: its message with the bar at steps of steps, then the
    // window idle again.
    void checkDone(Tfrm_UpdMain &window, const QString &message, int steps);
    // A bed whose own database is one on the test server (empty, or with the tables of
    // a new installation); false (skipped) without a server.
    bool useServer(TestBed::Start start = TestBed::Start::WithoutDatabase);
    // The checksum of every table of location.
    QMap<QString, QString> checksums(const DbLocation &location);

    // Replaced for every test and data row, so no database or INI file carries over from one to
    // the next.
    std::unique_ptr<TestBed> m_bed;
    // The folder of the SQLite database that the window finds in the INI file.
    QString m_data;
    // In the order shown. Tests that click several buttons clear it in between when they count
    // messages.
    QList<Shown> m_shown;
    // init() does not reset it, so it keeps its value from one test to the next; a test that
    // expects a question sets it first.
    bool m_answer = false;  // to AskYesNo
};

void TestUpdWindow::initTestCase()
{
    // Done once, before any window is built: the logo is loaded from these resources.
    InitFlottixResources();
}

void TestUpdWindow::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    QVERIFY(m_bed->isValid());
    AppState &g = G();
    // folderFromIni relies on this: without an INI file the default database folder is expected
    // inside the bed's folder.
    g.ProgramFolder = m_bed->folder();
    m_data = m_bed->filePath("Adatok");
    Database::CreateNew(m_data);
    // The window reads its location in its constructor, so the INI file has to be complete before
    // a test builds one.
    QVERIFY(IniWriteTextTo(g.IniFileName, "Adatbazis", "Utvonal", m_data));
    m_shown.clear();
}

void TestUpdWindow::cleanup()
{
    // Qt Test calls this after a failed test too, so the bed is given up in either case.
    m_bed.reset();
}

void TestUpdWindow::record(Tfrm_UpdMain &window)
{
    // The responder keeps a reference to the window and reads its widgets at each message, so no
    // message may come once that window is gone.
    SetMessageResponder([this, &window](const MessageRecord &message) {
        auto *bar = Child<QProgressBar>(&window, "pbFolyamat");
        m_shown.append({message, Child<QLabel>(&window, "lblStatus")->text(), bar->value(), bar->maximum()});
        return m_answer;
    });
}

void TestUpdWindow::checkDone(Tfrm_UpdMain &window, const QString &message, int steps)
{
    // Exactly one message is allowed, so a job that reports twice fails. A failed QCOMPARE returns
    // from this helper only; the calling test goes on, but counts as failed.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().record.caption, QString("Üzenet"));
    QCOMPARE(m_shown.first().record.text, message);
    QCOMPARE(m_shown.first().barMaximum, steps);
    // The bar was full when the message appeared, and the last two lines find the window idle now.
    // Together they pin the order: message first, finishJob() after it.
    QCOMPARE(m_shown.first().bar, steps);
    QCOMPARE(Child<QLabel>(&window, "lblStatus")->text(), QString());
    QCOMPARE(Child<QProgressBar>(&window, "pbFolyamat")->value(), 1);
}

void TestUpdWindow::layout()
{
    Tfrm_UpdMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Fixes the version text along with the caption; it changes together with VersionText().
    QCOMPARE(window.windowTitle(), QString("Flottix program adatbázis karbantartás V4.3.0.155"));
    QCOMPARE(Child<QPushButton>(&window, "btnKarbantartas")->text(), QString("Karbantartás"));
    QCOMPARE(Child<QPushButton>(&window, "btnVerziovaltas")->text(), QString("Verzióváltás"));
    QCOMPARE(Child<QPushButton>(&window, "btnParadoxImport")->text(), QString("Importálás Paradox adatbázisból"));
    QCOMPARE(Child<QPushButton>(&window, "btnBezaras")->text(), QString("Bezárás"));
    QCOMPARE(Child<QPushButton>(&window, "btnAttoltesPostgres")->text(), QString("Áttöltés PostgreSQL-re"));
    QCOMPARE(Child<QPushButton>(&window, "btnAttoltesSqlite")->text(), QString("Áttöltés SQLite fájlba"));
    // This name does not come from the connection fields: the window gives it to the label that is
    // the folder field's buddy.
    QCOMPARE(Child<QLabel>(&window, "lblUtvonal")->text(), QString("Adatbázis elérési útvonala"));
    QVERIFY(Child<QLabel>(&window, "lblFigyelem")->text().contains("RENDSZERGAZDA"));
    // A wrong resource path would give an empty pixmap without any error, so the logo is checked
    // here.
    QVERIFY(!Child<QLabel>(&window, "imgLogo")->pixmap().isNull());

    auto *help = Child<QPlainTextEdit>(&window, "memoSugo");
    QVERIFY(help->isReadOnly());
    QCOMPARE(help->focusPolicy(), Qt::NoFocus);
    const QStringList lines = help->toPlainText().split('\n');
    // Ten lines, the empty ones included; the window computes the height of the box from the same
    // list.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(0), QString("Lépések, ha új verziót kíván telepíteni:"));
    QCOMPARE(lines.at(1), QString());
    QCOMPARE(lines.at(9), QString("2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."));
    QVERIFY(QFontInfo(help->font()).fixedPitch());

    QCOMPARE(Child<QLabel>(&window, "lblStatus")->text(), QString());
    auto *bar = Child<QProgressBar>(&window, "pbFolyamat");
    // The bar starts at 1, and that is also the value other tests expect after a job.
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->value(), 1);
    // A fixed-size window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
}

void TestUpdWindow::folderFromIni_data()
{
    QTest::addColumn<bool>("configured");
    QTest::newRow("configured") << true;
    QTest::newRow("not configured") << false;
}

void TestUpdWindow::folderFromIni()
{
    QFETCH(bool, configured);
    // The file has to go before the window is built, because the location is read only in the
    // constructor.
    if (!configured)
        QVERIFY(QFile::remove(G().IniFileName));
    Tfrm_UpdMain window;
    QCOMPARE(Child<QLineEdit>(&window, "edUtvonal")->text(), configured ? m_data : DefaultDatabaseFolder());
    QCOMPARE(DefaultDatabaseFolder(), m_bed->filePath("Data"));
}

void TestUpdWindow::upgradeOnCurrentDatabase()
{
    Tfrm_UpdMain window;
    record(window);
    Child<QPushButton>(&window, "btnVerziovaltas")->click();
    // 43 is both the bar's maximum and its value at the message. The text has no archive line,
    // unlike in jobsOnServer, where the upgrade had something to change.
    checkDone(window, QStringLiteral("Verzióváltás kész"), 43);
}

void TestUpdWindow::maintenanceReportsAndReturnsToIdle()
{
    Tfrm_UpdMain window;
    record(window);
    Child<QPushButton>(&window, "btnKarbantartas")->click();
    // The server run in jobsOnServer expects the same text and the same 29 steps.
    checkDone(window, QStringLiteral("Indexek újraépítése kész."), 29);
}

void TestUpdWindow::missingFolder()
{
    Tfrm_UpdMain window;
    record(window);
    Child<QLineEdit>(&window, "edUtvonal")->setText(m_bed->filePath("nincs"));
    for (const char *button : {"btnKarbantartas", "btnVerziovaltas"}) {
        // Emptied for each button, so the count of one below holds for each job on its own.
        m_shown.clear();
        Child<QPushButton>(&window, button)->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().record.caption, QString("Hiba"));
        QCOMPARE(m_shown.first().record.text, QString("Nem létező adatbázis mappa."));
    }
}

void TestUpdWindow::folderWithoutDatabase()
{
    // The folder exists but holds no database file, a different case from missingFolder: here the
    // message has to name the file.
    QDir().mkpath(m_bed->filePath("ures"));
    Tfrm_UpdMain window;
    record(window);
    QLineEdit *folder = Child<QLineEdit>(&window, "edUtvonal");
    folder->clear();
    QTest::keyClicks(folder, m_bed->filePath("ures"));
    Child<QPushButton>(&window, "btnKarbantartas")->click();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().record.caption, QString("Hiba"));
    QVERIFY(m_shown.first().record.text.contains(Database::FileName));
    // finishJob() also runs after a caught error, so no status text may be left behind.
    QCOMPARE(Child<QLabel>(&window, "lblStatus")->text(), QString());
}

void TestUpdWindow::iniNeverWritten()
{
    QFile ini(G().IniFileName);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();
    {
        // The block destroys the window before the INI file is read again, so a write on closing
        // or in a destructor would be noticed as well.
        Tfrm_UpdMain window;
        record(window);
        window.show();
        // The added slash leads to the same folder but is a different text from the one in the INI
        // file. A window that saved its location would therefore change the file.
        Child<QLineEdit>(&window, "edUtvonal")->setText(m_data + "/");
        Child<QPushButton>(&window, "btnKarbantartas")->click();
        QCOMPARE(m_shown.last().record.text, QString("Indexek újraépítése kész."));
        window.close();
    }
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
}

void TestUpdWindow::closeButton()
{
    Tfrm_UpdMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Child<QPushButton>(&window, "btnBezaras")->click();
    // Polls for a while, so the test does not depend on the window being hidden by the time
    // click() returns.
    QTRY_VERIFY(!window.isVisible());
}

void TestUpdWindow::paradoxImport_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("shown");
    // The last column is only the beginning of the last message, since what follows depends on
    // paths and on the other tables. An empty text means that no message is expected.
    QTest::newRow("imported") << "old" << "Importálás kész.\r\njarmu: 2 sor beolvasva, 2 sor írva";
    QTest::newRow("damaged file") << "damaged" << "A következő file nem olvasható:";
    QTest::newRow("cancelled") << "" << "";
}

void TestUpdWindow::paradoxImport()
{
    QFETCH(QString, picked);
    QFETCH(QString, shown);
    const QString old = m_bed->filePath("regi");
    QVERIFY(QDir().mkpath(old));
    // The second row has the key 9 and letters outside ASCII, so the table holds neither
    // consecutive keys nor plain text only.
    QVERIFY(fixture::WriteTable(old + "/jarmu.DB", {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}},
                                {{1, "ABC-123"}, {9, "ŐŰ-999"}}));
    if (picked == "damaged") {
        // Cut inside its record block.
        QFile file(old + "/jarmu.DB");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The header's length is in bytes 2 and 3, low byte first. Bytes 00 and 08 give 2048, so
        // the file is cut to 2056 bytes: the header is whole, but only 8 bytes of the block
        // remain.
        const QByteArray header = file.read(4);
        file.close();
        QVERIFY(file.resize((quint8(header[2]) | (quint8(header[3]) << 8)) + 8));
    }
    Tfrm_UpdMain window;
    QString askedFrom;
    // Stands in for the folder dialog and notes the start folder it was given, which has to be the
    // window's database folder.
    window.setFolderPicker([&](QWidget *, const QString &, const QString &current) {
        askedFrom = current;
        return picked.isEmpty() ? QString() : old;
    });
    record(window);
    m_answer = true;
    Child<QPushButton>(&window, "btnParadoxImport")->click();
    QCOMPARE(askedFrom, m_data);
    if (shown.isEmpty()) {
        QVERIFY(m_shown.isEmpty());
    } else {
        // The folder has no brand or refuelling table: asked first (and answered yes).
        QCOMPARE(m_shown.size(), picked == "old" ? 2 : 1);
        if (picked == "old") {
            QVERIFY2(m_shown.first().record.text.startsWith("A régi adatbázis mappájából hiányzik: "),
                     qPrintable(m_shown.first().record.text));
            QVERIFY(m_shown.first().record.question);
            // Tables left out are asked about with the warning icon; the window keeps the plain
            // question icon for ImportQuestion::Replace.
            QCOMPARE(m_shown.first().record.icon, QMessageBox::Warning);
        }
        QVERIFY2(m_shown.last().record.text.startsWith(shown), qPrintable(m_shown.last().record.text));
        QCOMPARE(m_shown.last().record.caption, QString(picked == "old" ? "Üzenet" : "Hiba"));
    }
    QCOMPARE(Child<QLabel>(&window, "lblStatus")->text(), QString());
    QCOMPARE(Child<QProgressBar>(&window, "pbFolyamat")->value(), 1);
    // The database is read directly instead of trusting the messages: two rows after the import,
    // none after the damaged file or a cancelled picker.
    QSqlDatabase db = Database::Open(m_data, "upd-check");
    {
        QSqlQuery query = Database::Query(db, "SELECT COUNT(*), MAX(jarmu) FROM jarmu");
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), picked == "old" ? 2 : 0);
    }
    // The query has ended with its block, and this drops the last handle. Only then can the
    // connection be closed without Qt's warning that it is still in use.
    db = QSqlDatabase();
    Database::Close("upd-check");
}

bool TestUpdWindow::useServer(TestBed::Start start)
{
    // A machine without a test server is no failure: false comes back and the caller skips.
    if (!TestBed::Unavailable(DbEngine::PostgreSQL).isEmpty())
        return false;
    // Without the reset the new bed would be set up while the old one still exists, as the
    // assignment destroys the old one last.
    m_bed.reset();
    m_bed = std::make_unique<TestBed>(start, DbEngine::PostgreSQL);
    if (!m_bed->isValid())
        return false;
    // The new bed gets an SQLite database and an INI entry too, so the window still starts on a
    // folder unless the test writes a server into the INI file.
    m_data = m_bed->filePath("Adatok");
    Database::CreateNew(m_data);
    return IniWriteTextTo(G().IniFileName, "Adatbazis", "Utvonal", m_data);
}

QMap<QString, QString> TestUpdWindow::checksums(const DbLocation &location)
{
    // A map is ordered by table name, so two databases compare equal whatever order they list
    // their tables in.
    QMap<QString, QString> sums;
    {
        // The block ends the handle before the connection is closed. FindTable() is dereferenced
        // unchecked, so the function is meant for databases that hold only tables of the schema.
        QSqlDatabase db = Database::Connect(location, "upd-check");
        for (const QString &table : Database::TableNames(db))
            sums.insert(table, ChecksumTable(db, *FindTable(table)).sha256);
    }
    Database::Close("upd-check");
    return sums;
}

// The tool's database to the server and back into a new folder: the dialog asks the
// target, the user confirms, the bar runs, the result table shows every table equal.
void TestUpdWindow::transferToServerAndBack()
{
    if (!useServer())
        QSKIP("no PostgreSQL test server");
    const DbLocation server = m_bed->location();
    {
        QSqlDatabase db = Database::Open(m_data, "upd-fill");
        // Enough rows for a number with a thousands group in the result table and for a long run
        // of the bar. The accented names and the NULL field have to survive the move for the
        // checksums to agree.
        for (int i = 0; i < 1234; ++i)
            Database::Exec(db, "INSERT INTO dolgozo (dolgozo_nev, telefon) VALUES (:n, NULL)",
                           {{"n", QString("Árvíztűrő Ödön %1").arg(i)}});
    }
    Database::Close("upd-fill");
    // Taken before the window exists; both directions of the move are measured against it.
    const QMap<QString, QString> original = checksums(DbLocation::SQLiteFolder(m_data));

    Tfrm_UpdMain window;
    record(window);
    m_answer = true;
    DbLocation askedSource;
    // The real dialog is filled and its OK button clicked, but exec() is not run. The outcome is
    // therefore read from result().
    window.setTransferAsker([&](Tfrm_UpdAttoltes &dialog) {
        askedSource = dialog.source();
        auto *target = dialog.findChild<DbConnectionFields *>("dbCel");
        target->setLocation(server);
        QLineEdit *name = target->findChild<QLineEdit *>("edNev");
        name->clear();
        // The name is typed again key by key, so the dialog also sees an edit like a user's and
        // not only a location set from code.
        QTest::keyClicks(name, server.database);
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    Child<QPushButton>(&window, "btnAttoltesPostgres")->click();
    QCOMPARE(askedSource.engine, DbEngine::SQLite);
    QCOMPARE(askedSource.folder, m_data);
    // The confirmation is the only message of a successful move, as the outcome appears in a
    // table.
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown.first().record.question);
    QCOMPARE(m_shown.first().record.text,
             "Az adatbázis áttöltése\r\ninnen: " + m_data + "\r\nide: " + server.displayName() + "\r\nFolytatja?");

    // The table is opened without blocking, so it is already there, as a child of the window, when
    // click() returns.
    auto *result = window.findChild<Tfrm_UpdAttoltesEredmeny *>("frm_UpdAttoltesEredmeny");
    QVERIFY(result);
    QVERIFY(result->isVisible());
    auto *grid = result->findChild<QTableWidget *>("grdEredmeny");
    QCOMPARE(grid->rowCount(), original.size());
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Forrás sorai"));
    // Column 0 holds the table's name, 1 and 2 the row counts, 3 and 4 the two checksums and 5 the
    // verdict. The checksum cells show 16 characters, hence left(16) of the full value.
    for (int row = 0; row < grid->rowCount(); ++row) {
        QCOMPARE(grid->item(row, 5)->text(), QString("igen"));
        QCOMPARE(grid->item(row, 3)->text(), grid->item(row, 4)->text());
        QCOMPARE(grid->item(row, 3)->text(), original.value(grid->item(row, 0)->text()).left(16));
        if (grid->item(row, 0)->text() == "dolgozo") {
            QCOMPARE(grid->item(row, 1)->text(), QString("1 234"));
            QCOMPARE(grid->item(row, 2)->text(), QString("1 234"));
        }
    }
    QVERIFY(result->findChild<QLabel *>("lblOsszegzes")->text().contains("minden tábla sorainak száma"));
    QCOMPARE(Child<QLabel>(&window, "lblStatus")->text(), QString());
    auto *bar = Child<QProgressBar>(&window, "pbFolyamat");
    QCOMPARE(bar->value(), 1);
    // finishJob() resets the value but not the maximum, so the length of the last run can still be
    // read. It has to be above 2 * 1234 = 2468.
    QVERIFY(bar->maximum() > 2 * 1234);
    result->findChild<QPushButton *>("btnBezaras")->click();
    // The table deletes itself after closing, once events are processed. Waiting for it makes sure
    // that the later search finds the second move's table, not this one.
    QTRY_VERIFY(!window.findChild<Tfrm_UpdAttoltesEredmeny *>());

    // Back into a new folder: the source is the server.
    const QString back = m_bed->filePath("Vissza");
    m_shown.clear();
    bool engineFixed = false;
    window.setTransferAsker([&](Tfrm_UpdAttoltes &dialog) {
        auto *source = dialog.findChild<DbConnectionFields *>("dbForras");
        // The window works on a folder, so its server fields do not lead to the test server and
        // the source is set here.
        source->setLocation(server);
        auto *target = dialog.findChild<DbConnectionFields *>("dbCel");
        // The button has already decided the target's engine, so the dialog must not let it be
        // changed.
        engineFixed = !target->findChild<QComboBox *>("cbMotor")->isEnabled();
        // No clear() is needed: for a move into a file the window empties the target folder, and
        // the typed path stands alone.
        QTest::keyClicks(target->findChild<QLineEdit *>("edUtvonal"), back);
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    Child<QPushButton>(&window, "btnAttoltesSqlite")->click();
    QVERIFY(engineFixed);
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(window.findChild<Tfrm_UpdAttoltesEredmeny *>());
    // The full checksums of all tables survive the round trip. The next line shows that reading
    // the server as a source left it unchanged.
    QCOMPARE(checksums(DbLocation::SQLiteFolder(back)), original);
    QCOMPARE(checksums(server), original);
}

void TestUpdWindow::transferRefusedOrCancelled_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("shown");
    // The last column is the beginning of the last message. In the row that is not confirmed this
    // is the question itself, because nothing follows a no.
    QTest::newRow("folder holds a database") << "Foglalt" << true << "A cél mappában már van adatbázis fájl:";
    QTest::newRow("no folder typed") << "" << true << "Cél: Az adatbázis elérési útvonala nincs megadva.";
    QTest::newRow("not confirmed") << "Uj" << false << "Az adatbázis áttöltése";
    // Adatok is the folder of the window's own database, which is also set as the source, so both
    // ends are the same.
    QTest::newRow("same database") << "Adatok" << true << "A forrás és a cél ugyanaz az adatbázis.";
}

// A refused move shows why and writes nothing; a cancelled one does nothing.
void TestUpdWindow::transferRefusedOrCancelled()
{
    QFETCH(QString, target);
    QFETCH(bool, confirm);
    QFETCH(QString, shown);
    const QString occupied = m_bed->filePath("Foglalt");
    Database::CreateNew(occupied);
    const QMap<QString, QString> before = checksums(DbLocation::SQLiteFolder(m_data));
    Tfrm_UpdMain window;
    record(window);
    m_answer = confirm;
    window.setTransferAsker([&](Tfrm_UpdAttoltes &dialog) {
        dialog.findChild<DbConnectionFields *>("dbForras")->setLocation(DbLocation::SQLiteFolder(m_data));
        // The empty row types nothing, so OK is clicked with no target folder and the message
        // comes from the dialog stage.
        if (!target.isEmpty())
            QTest::keyClicks(dialog.findChild<DbConnectionFields *>("dbCel")->findChild<QLineEdit *>("edUtvonal"),
                             m_bed->filePath(target));
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    Child<QPushButton>(&window, "btnAttoltesSqlite")->click();
    QVERIFY(!m_shown.isEmpty());
    QVERIFY2(m_shown.last().record.text.startsWith(shown), qPrintable(m_shown.last().record.text));
    QVERIFY(!window.findChild<Tfrm_UpdAttoltesEredmeny *>());
    // Answering no must not even create the target folder. In the other rows Uj is never typed, so
    // the check holds there anyway.
    QVERIFY(!QFileInfo::exists(m_bed->filePath("Uj")));
    QCOMPARE(checksums(DbLocation::SQLiteFolder(m_data)), before);
    QCOMPARE(Child<QLabel>(&window, "lblStatus")->text(), QString());

    // Asked again, the dialog holds what was typed.
    DbLocation asked;
    // Returns false, so the second click only looks at what the dialog was opened with and starts
    // no move.
    window.setTransferAsker([&](Tfrm_UpdAttoltes &dialog) {
        asked = dialog.target();
        return false;
    });
    Child<QPushButton>(&window, "btnAttoltesSqlite")->click();
    QCOMPARE(asked.engine, DbEngine::SQLite);
    // Also holds for the row without a folder, whose first dialog was not accepted: the window
    // stores the fields before it looks at the result.
    QCOMPARE(asked.folder, target.isEmpty() ? QString() : m_bed->filePath(target));
}

// A move to a server that refuses it (here: none listens) shows why, and the dialog
// opens again with every server field as typed, the source's folder too.
void TestUpdWindow::transferToUnreachableServerKeepsItsFields()
{
    QTemporaryDir noSocket;
    DbLocation server;
    server.engine = DbEngine::PostgreSQL;
    // A host that begins with a slash is a socket directory to the PostgreSQL client. This one
    // does not exist, so the connection fails without any network and without depending on a
    // server on the machine.
    server.host = noSocket.path() + "/nincs";
    server.port = 6543;
    server.database = "flottix_kecskemet";
    server.user = "flottakezelo";
    server.sslMode = "prefer";
    Tfrm_UpdMain window;
    record(window);
    m_answer = true;
    window.setTransferAsker([&](Tfrm_UpdAttoltes &dialog) {
        dialog.findChild<DbConnectionFields *>("dbForras")->setLocation(DbLocation::SQLiteFolder(m_data));
        auto *target = dialog.findChild<DbConnectionFields *>("dbCel");
        // Typed instead of set, because the test is about fields a user filled in being kept.
        TypeServerFields(target, server);
        auto *mode = target->findChild<QComboBox *>("cbSslMod");
        // The SSL mode is a list, so it is chosen by its stored value; TypeServerFields() does not
        // cover it.
        mode->setCurrentIndex(mode->findData(server.sslMode));
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    Child<QPushButton>(&window, "btnAttoltesPostgres")->click();
    QVERIFY(!m_shown.isEmpty());
    // The last message is checked because the confirmation comes before it.
    QVERIFY2(m_shown.last().record.text.startsWith("Nem sikerült kapcsolódni az adatbázis-kiszolgálóhoz"),
             qPrintable(m_shown.last().record.text));
    QVERIFY(!window.findChild<Tfrm_UpdAttoltesEredmeny *>());

    DbLocation askedSource;
    DbLocation askedTarget;
    // The second dialog only notes its fields. The source must still be the folder and the target
    // the server, each on its own side.
    window.setTransferAsker([&](Tfrm_UpdAttoltes &dialog) {
        askedSource = dialog.source();
        askedTarget = dialog.target();
        return false;
    });
    Child<QPushButton>(&window, "btnAttoltesPostgres")->click();
    QCOMPARE(askedSource.engine, DbEngine::SQLite);
    QCOMPARE(askedSource.folder, m_data);
    QCOMPARE(askedTarget.engine, DbEngine::PostgreSQL);
    QVERIFY(askedTarget.sameDatabase(server));
}

// The INI's server is preselected; the Paradox import, which fills a database folder,
// is off for it and says why, and back on for the folder.
void TestUpdWindow::serverFromIni()
{
    // Starting from a folder location keeps the folder filled while the engine is a server. The
    // folder field is compared with it further down.
    DbLocation configured = DbLocation::SQLiteFolder(m_data);
    configured.engine = DbEngine::PostgreSQL;
    configured.host = "db.example.hu";
    configured.port = 5433;
    configured.database = "flottix_ceg";
    configured.user = "flotta";
    configured.sslMode = "verify-full";
    QVERIFY(WriteDbLocationTo(G().IniFileName, configured));
    Tfrm_UpdMain window;
    auto *fields = Child<DbConnectionFields>(&window, "dbAdatbazis");
    QVERIFY(fields);
    const DbLocation shown = fields->location();
    QCOMPARE(shown.engine, DbEngine::PostgreSQL);
    QCOMPARE(shown.host, configured.host);
    QCOMPARE(shown.port, configured.port);
    QCOMPARE(shown.database, configured.database);
    QCOMPARE(shown.user, configured.user);
    QCOMPARE(shown.sslMode, configured.sslMode);
    QCOMPARE(Child<QLineEdit>(&window, "edUtvonal")->text(), m_data);
    auto *import = Child<QPushButton>(&window, "btnParadoxImport");
    QVERIFY(!import->isEnabled());
    // A disabled button gives no reason by itself, so the tooltip has to name the engine the
    // import needs.
    QVERIFY(import->toolTip().contains("SQLite"));

    auto *engine = Child<QComboBox>(&window, "cbMotor");
    // Choosing the other engine makes the fields report a change, and the window answers by
    // updating the import button.
    engine->setCurrentIndex(engine->findData(int(DbEngine::SQLite)));
    QVERIFY(import->isEnabled());
    QVERIFY(import->toolTip().isEmpty());
}

void TestUpdWindow::serverFieldProblem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("no database name") << "edNev" << "Az adatbázis neve nincs megadva.";
    QTest::newRow("no server") << "edKiszolgalo" << "Az adatbázis-kiszolgáló nincs megadva.";
}

// A server field left empty is named in a message and focused; no job runs.
void TestUpdWindow::serverFieldProblem()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    DbLocation configured = DbLocation::SQLiteFolder(m_data);
    configured.engine = DbEngine::PostgreSQL;
    // Both fields are filled here and the test empties just one, so each row has exactly one
    // problem to report.
    configured.host = "localhost";
    configured.database = "flottix";
    QVERIFY(WriteDbLocationTo(G().IniFileName, configured));
    Tfrm_UpdMain window;
    window.show();
    window.activateWindow();
    // A widget has focus only in an active window; without the wait, hasFocus() below could fail
    // for that reason alone.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    record(window);
    auto *empty = Child<QLineEdit>(&window, qPrintable(field));
    empty->clear();
    for (const char *button : {"btnKarbantartas", "btnVerziovaltas"}) {
        m_shown.clear();
        // The focus is moved away first. Finding it in the empty field afterwards shows that the
        // window put it there for this click.
        Child<QPushButton>(&window, button)->setFocus();
        Child<QPushButton>(&window, button)->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().record.caption, QString("Hiba"));
        QCOMPARE(m_shown.first().record.text, message);
        QCOMPARE(m_shown.first().status, QString());
        // 100 is the maximum from the window's constructor. Any job that had started would have
        // replaced it through start().
        QCOMPARE(m_shown.first().barMaximum, 100);
        QVERIFY(empty->hasFocus());
    }
    QCOMPARE(Child<QProgressBar>(&window, "pbFolyamat")->value(), 1);
}

void TestUpdWindow::jobsOnServer_data()
{
    QTest::addColumn<bool>("fromIni");
    QTest::newRow("configured in the INI") << true;
    QTest::newRow("chosen in the window") << false;
}

// The maintenance and the upgrade on a server's database report as on a database
// file; the maintenance brings back a dropped index.
void TestUpdWindow::jobsOnServer()
{
    QFETCH(bool, fromIni);
    // The server's database must already have its tables, because the jobs run on it directly.
    if (!useServer(TestBed::Start::WithDatabase))
        QSKIP("no PostgreSQL test server");
    DbLocation server = m_bed->location();
    // Neither way of choosing the server carries a password, so the expected location has none
    // either.
    server.password.clear();
    // The folder goes into the INI file together with the server, as the window has one even while
    // a server is chosen.
    server.folder = m_data;
    if (fromIni)
        QVERIFY(WriteDbLocationTo(G().IniFileName, server));
    // Dropped through the bed's own connection, and the next line makes sure it is gone. Otherwise
    // its presence after the maintenance would prove nothing.
    Database::Exec(m_bed->db(), "DROP INDEX marka__idx_marka_nev");
    QVERIFY(!Database::IndexNames(m_bed->db(), "marka").contains("marka__idx_marka_nev"));

    Tfrm_UpdMain window;
    record(window);
    auto *fields = Child<DbConnectionFields>(&window, "dbAdatbazis");
    if (fromIni) {
        QCOMPARE(fields->location().engine, DbEngine::PostgreSQL);
        QCOMPARE(fields->location().database, server.database);
    } else {
        // With no server in the INI file the window opens on the folder, and the engine is
        // switched before the server fields are typed.
        QCOMPARE(fields->location().engine, DbEngine::SQLite);
        auto *engine = Child<QComboBox>(&window, "cbMotor");
        engine->setCurrentIndex(engine->findData(int(DbEngine::PostgreSQL)));
        TypeServerFields(&window, server);
    }
    QVERIFY(!Child<QPushButton>(&window, "btnParadoxImport")->isEnabled());

    Child<QPushButton>(&window, "btnKarbantartas")->click();
    // Requires exactly one message, so m_shown is cleared before the upgrade is clicked.
    checkDone(window, QStringLiteral("Indexek újraépítése kész."), 29);
    QVERIFY(Database::IndexNames(m_bed->db(), "marka").contains("marka__idx_marka_nev"));

    // A field of an older version missing: the upgrade archives the server's database
    // into the archive folder beside the INI file, then adds the field.
    Database::Exec(m_bed->db(), "ALTER TABLE dolgozo DROP COLUMN lakcim");
    // A server has no database folder for its archives, so the name is built from the bed's folder
    // and today's date.
    const QString archive = ArchiveFileName(ArchiveFolder(m_bed->folder()), QDate::currentDate());
    m_shown.clear();
    Child<QPushButton>(&window, "btnVerziovaltas")->click();
    // As something had to be changed, the message has a second line with the archive's path. The
    // 43 steps are those of an upgrade with nothing to do.
    checkDone(window, "Verzióváltás kész\r\nMentés a változtatások előtt: " + archive, 43);
    QVERIFY(QFileInfo(archive).size() > 0);
    QVERIFY(Database::FieldNames(m_bed->db(), "dolgozo").contains("lakcim"));
}

void TestUpdWindow::administratorLogin_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    const QString notAdmin =
        "Ezt a műveletet csak rendszergazda végezheti el: a(z) „szabó.kata” felhasználó nem "
        "rendszergazda.";
    const QString invalid = "Érvénytelen felhasználó, vagy jelszó";
    // An empty refusal stands for two outcomes: with a user name the job runs, without one the
    // login was cancelled and nothing is shown.
    QTest::newRow("upgrade by an administrator") << "btnVerziovaltas"
                                                 << "kovács.jános"
                                                 << "Titok-ő1"
                                                 << "";
    QTest::newRow("upgrade by a user") << "btnVerziovaltas"
                                       << "szabó.kata"
                                       << "alma" << notAdmin;
    // Only the case of the first letter differs from the stored password, so the row also shows
    // that case counts.
    QTest::newRow("upgrade, wrong password") << "btnVerziovaltas"
                                             << "kovács.jános"
                                             << "titok-ő1" << invalid;
    QTest::newRow("upgrade, login cancelled") << "btnVerziovaltas"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("import by an administrator") << "btnParadoxImport"
                                                << "kovács.jános"
                                                << "Titok-ő1"
                                                << "";
    QTest::newRow("import by a user") << "btnParadoxImport"
                                      << "szabó.kata"
                                      << "alma" << notAdmin;
    QTest::newRow("transfer by a user") << "btnAttoltesPostgres"
                                        << "szabó.kata"
                                        << "alma" << notAdmin;
}

// The database asks for a login: the jobs that replace or move every table run only
// after an administrator logged in; the index rebuild stays open to everyone.
void TestUpdWindow::administratorLogin()
{
    QFETCH(QString, button);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    {
        QSqlDatabase db = Database::Open(m_data, "upd-users");
        // Switches on the login question. New databases do not ask for one, which is why the other
        // tests get by without a login.
        Database::Exec(db, "UPDATE beallit SET vanbelep = 'I'");
        // The two users differ in the administrator field; both passwords are stored as hashes,
        // the form the login compares with.
        Database::Exec(
            db,
            "INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda, torzsszerkeszt) "
            "VALUES ('kovács.jános', 'Kovács János', :admin, 'I', 'I'), "
            "('szabó.kata', 'Szabó Kata', :user, 'N', 'I')",
            {{"admin", HashPassword("Titok-ő1")}, {"user", HashPassword("alma")}});
    }
    Database::Close("upd-users");
    const QString old = m_bed->filePath("regi");
    QVERIFY(QDir().mkpath(old));
    QVERIFY(fixture::WriteTable(old + "/jarmu.DB", {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}},
                                {{1, "ABC-123"}}));

    Tfrm_UpdMain window;
    record(window);
    m_answer = true;
    window.setFolderPicker([&](QWidget *, const QString &, const QString &) { return old; });
    // Accepts the dialog as it opened. The target can stay unfilled, since the source's login is
    // refused before the target is connected to.
    window.setTransferAsker([](Tfrm_UpdAttoltes &) { return true; });
    int asked = 0;
    window.setLoginAsker([&](Tfrm_UpdBelepes &dialog) {
        ++asked;
        if (user.isEmpty())
            return false;
        Child<QLineEdit>(&dialog, "edFelhasznalo")->setText(user);
        Child<QLineEdit>(&dialog, "edJelszo")->setText(password);
        // accept() either closes the dialog as accepted or returns after its message. As exec() is
        // not running, a refused login ends here with a result other than Accepted instead of
        // waiting for another try.
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });

    // Run first on the same database: the rebuild must finish with the login question never asked.
    Child<QPushButton>(&window, "btnKarbantartas")->click();
    QCOMPARE(asked, 0);
    QCOMPARE(m_shown.last().record.text, QString("Indexek újraépítése kész."));
    m_shown.clear();

    Child<QPushButton>(&window, qPrintable(button))->click();
    // Asked exactly once per job, and in the cancelled row as well.
    QCOMPARE(asked, 1);
    QStringList texts;
    for (const Shown &shown : m_shown)
        texts.append(shown.record.text);
    // The job may run only if nothing was refused and a user was typed: true for the administrator
    // rows, false for the others.
    const bool ran = refusal.isEmpty() && !user.isEmpty();
    if (!refusal.isEmpty())
        QVERIFY2(texts.contains(refusal), qPrintable(texts.join('|')));
    if (button == "btnVerziovaltas")
        QCOMPARE(texts.contains("Verzióváltás kész"), ran);
    if (button == "btnParadoxImport") {
        QCOMPARE(texts.filter("Importálás kész.").size(), ran ? 1 : 0);
        // The messages could be right and the data wrong, so the row count is read too: one row
        // after the administrator's import, none after a refused one.
        QSqlDatabase db = Database::Open(m_data, "upd-check");
        {
            QSqlQuery query = Database::Query(db, "SELECT COUNT(*) FROM jarmu");
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), ran ? 1 : 0);
        }
        db = QSqlDatabase();
        Database::Close("upd-check");
    }
    // A job that did not run shows its refusal, if any, and nothing more; the transfer also asks
    // its confirmation beforehand. The transfer row gives 1 + 1 = 2, the cancelled upgrade 0.
    if (!ran)
        QCOMPARE(texts.size(), (refusal.isEmpty() ? 0 : 1) + (button == "btnAttoltesPostgres" ? 1 : 0));
}

void TestUpdWindow::unreadableLoginSetting_data()
{
    QTest::addColumn<QString>("settings");  // the settings table the database holds
    QTest::addColumn<bool>("runs");
    // The table exists but has no vanbelep field, so the window takes the database for one without
    // a login.
    QTest::newRow("an older table without the login setting")
        << "CREATE TABLE beallit (beallit INTEGER PRIMARY KEY, tulajdonos TEXT)" << true;
    // Here the field exists, so the failed reading counts as an error and must not pass for no
    // login needed.
    QTest::newRow("a table that cannot be read as the settings")
        << "CREATE TABLE beallit (vanbelep TEXT); INSERT INTO beallit VALUES ('I')" << false;
}

// The login setting cannot be read: an older database that has none asks for no
// login; a settings table that fails to read stops the job with its message instead
// of letting it run without an administrator.
void TestUpdWindow::unreadableLoginSetting()
{
    QFETCH(QString, settings);
    QFETCH(bool, runs);
    {
        QSqlDatabase db = Database::Open(m_data, "upd-settings");
        Database::Exec(db, "DROP TABLE beallit");
        // Cuts the row's text into single statements, as each is executed on its own.
        for (const QString &statement : settings.split("; "))
            Database::Exec(db, statement);
    }
    Database::Close("upd-settings");

    Tfrm_UpdMain window;
    record(window);
    m_answer = true;
    int asked = 0;
    // This login would let anyone in. A count of zero therefore shows that both rows were decided
    // before the login question.
    window.setLoginAsker([&](Tfrm_UpdBelepes &) {
        ++asked;
        return true;
    });
    Child<QPushButton>(&window, "btnVerziovaltas")->click();
    QCOMPARE(asked, 0);
    QStringList texts;
    for (const Shown &shown : m_shown)
        texts.append(shown.record.text);
    QCOMPARE(texts.filter("Verzióváltás kész").size(), runs ? 1 : 0);
    if (!runs) {
        // One message only: the refusal comes before the upgrade is called, so the job adds
        // nothing of its own.
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith("A beállítások nem olvashatók"), qPrintable(texts.first()));
    }
}

void TestUpdWindow::busyDatabase_data()
{
    QTest::addColumn<bool>("writing");
    QTest::newRow("another program reading") << false;
    QTest::newRow("another program writing") << true;
}

// The sqlite3 shell holds the database in an open transaction: the upgrade and the
// maintenance each say so once, without "kész", and change nothing.
void TestUpdWindow::busyDatabase()
{
    QFETCH(bool, writing);
    {
        QSqlDatabase db = Database::Open(m_data, "upd-old");
        // With a table missing the upgrade has work to do. On a current database an unchanged file
        // would say nothing about the lock.
        Database::Exec(db, "DROP TABLE huk");
    }
    Database::Close("upd-old");
    const QString file = Database::FilePath(m_data);
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    // Taken before the other program opens the file and compared after it has left, so only the
    // two jobs could account for a difference.
    const QByteArray hash = QCryptographicHash::hash(before.readAll(), QCryptographicHash::Sha256);
    before.close();

    QProcess other;
    // A separate process is used so that the lock is held by another program, as it would be in
    // use. The sqlite3 shell has to be on the search path.
    other.start("sqlite3", {file});
    QVERIFY(other.waitForStarted());
    // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN takes none until something is
    // read, so the SELECT is needed to get the read lock and the open transaction keeps it.
    other.write(writing ? "BEGIN IMMEDIATE;\nUPDATE jarmu SET tipus = tipus;\n"
                        : "BEGIN;\nSELECT COUNT(*) FROM jarmu;\n");
    // The shell works through its input in its own time, so the test waits until the lock can
    // really be seen.
    QTRY_VERIFY(writing ? WriteLocked(m_data) : ReadLocked(m_data));

    Tfrm_UpdMain window;
    record(window);
    Child<QPushButton>(&window, "btnVerziovaltas")->click();
    Child<QPushButton>(&window, "btnKarbantartas")->click();
    // One message for each job, in the order of the clicks. The upgrade reports the busy database,
    // the maintenance a file it cannot delete.
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.at(0).record.text, DbError::busyMessage());
    QCOMPARE(m_shown.at(1).record.text, "A következő file nem törölhető, valószínüleg használatban van:\r\n"
                                            + QDir::toNativeSeparators(file));
    for (const Shown &shown : m_shown)
        QCOMPARE(shown.record.caption, QString("Hiba"));

    // The update is rolled back, so the other program itself leaves no change in the file's
    // contents.
    other.write("ROLLBACK;\n.quit\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished());
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(after.readAll(), QCryptographicHash::Sha256), hash);
    // The upgrade must stop before it archives: either no archive folder exists or it is empty.
    QVERIFY(!QFileInfo::exists(m_data + "/Archiv") || QDir(m_data + "/Archiv").isEmpty());
}

// Supplies main() with a GUI application, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestUpdWindow)
#include "tst_updwindow.moc"
