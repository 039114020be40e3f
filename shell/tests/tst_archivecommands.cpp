/*
 * Drives archiving, restoring and the start of the maintenance tool through a real main window and
 * checks files, messages and records afterwards. Each test gets a fresh bed from init(), starts a
 * window with startMain() and only then adds vehicles, because the default connection comes with
 * the window's start. Answers to dialogs are prepared before a command is triggered, since the
 * trigger returns only after the dialog has closed. Results are read from the recorded messages,
 * from the unpacked archives and from the record a fake tool leaves behind.
 */
#include "ShellTestSupport.h"

#include "archive/Archive.h"
#include "ArchiveCommands.h"
#include "core/Database.h"
#include "ErrorHandler.h"
#include "MaintenanceLaunch.h"
#include "Tfrm_Main.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>

namespace {

// Runs unzip with arguments; returns its exit code.
int Unzip(const QStringList &arguments)
{
    // The result is -1 when unzip cannot be started or runs longer than a minute, so a comparison
    // with 0 fails in those cases too.
    QProcess unzip;
    unzip.start("unzip", arguments);
    return unzip.waitForFinished(60000) ? unzip.exitCode() : -1;
}

QStringList Plates(QSqlDatabase db)
{
    // Ordering by key gives the plates in the order they were added, which is the order the
    // expected lists use.
    QSqlQuery query = Database::Query(db, "SELECT rendszam FROM jarmu ORDER BY jarmu");
    QStringList plates;
    while (query.next())
        plates.append(query.value(0).toString());
    return plates;
}

// The plates of the database an archive holds.
QStringList PlatesInArchive(const QString &zip)
{
    QTemporaryDir unpacked;
    // The failure is returned as if it were a plate, so the comparison in the test prints the
    // reason.
    if (Unzip({"-q", zip, "-d", unpacked.path()}) != 0)
        return {"unzip failed"};
    QStringList plates;
    {
        // The inner block ends the life of this handle before Close() removes the connection; Qt
        // warns about a connection still in use when a handle is left. The temporary folder is
        // deleted last, on return.
        QSqlDatabase copy = Database::Open(unpacked.path(), "archive-copy");
        plates = Plates(copy);
    }
    Database::Close("archive-copy");
    return plates;
}

}  // namespace

class TestArchiveCommands : public QObject
{
    Q_OBJECT
public:
    // The main macro passes the temporary data folder to every test class; these tests take their
    // folders from the bed instead, so the argument is ignored.
    explicit TestArchiveCommands(const QString &) {}

private slots:
    void init();
    void cleanup();

    void archiveSavesTheProposedFile();
    void secondArchiveOfTheDayReplacesTheFirst();
    void cancelledSaveChangesNothing();
    void archiveFailureIsShown();
    void restoreBringsBackTheArchive();
    void declinedRestoreChangesNothing();
    void damagedArchiveIsRefused();
    void cardThatCannotSaveStopsTheRestore();
    void maintenanceStartsTheToolAndCloses();
    void missingToolShowsNothing();
    void damagedIndexStartsTheTool();
    void cardThatCannotSaveKeepsTheToolBack();

private:
    std::unique_ptr<Tfrm_Main> startMain();
    int addVehicle(const QString &plate);
    // Accepts the archive save dialog with the name it proposes.
    void acceptProposedName();
    // Picks file in the restore dialog.
    void pickArchive(const QString &file);
    // A fake maintenance tool in a program folder of its own, writing its arguments,
    // its working folder and whether the INI file existed when it started.
    QString installFakeTool();
    QString toolRecord() const { return G().ProgramFolder + "/called.txt"; }
    void makeCardUnsavable(Tfrm_Main &main);

    // Held by pointer so that init() can build a new bed for each test and cleanup() can destroy
    // it.
    std::unique_ptr<TestBed> m_bed;
    // The archive path expected for today, <BaseFolder>/Archiv/yyyyMMdd.zip. An explicit archive
    // proposes this name, and a restore keeps the replaced database under it.
    QString m_dated;
};

void TestArchiveCommands::init()
{
    // The bed brings no database; the one the tests use is opened by the main window itself.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    ResolveFolders();
    G().BaseFolder = m_bed->folder() + "/Flottix";
    G().IniFileName = G().BaseFolder + "/Flottix.ini";
    G().WorkArea = QRect(0, 0, 1024, 700);
    // No real maintenance tool may ever start from a test.
    G().ProgramFolder = m_bed->filePath("program");
    QDir().mkpath(G().ProgramFolder);
    m_dated = G().BaseFolder + "/Archiv/" + QDate::currentDate().toString("yyyyMMdd") + ".zip";
}

void TestArchiveCommands::cleanup()
{
    // The window of a test is a local variable and is already destroyed here, so the bed's folder
    // goes after its user.
    m_bed.reset();
}

std::unique_ptr<Tfrm_Main> TestArchiveCommands::startMain()
{
    auto main = std::make_unique<Tfrm_Main>();
    // A window whose start failed is returned unshown, and the test's own checks then report it.
    if (!main->startFailed())
        main->showMain();
    return main;
}

int TestArchiveCommands::addVehicle(const QString &plate)
{
    Database::Exec(Database::Default(), "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES (:r, 1000, 1)",
                   {{"r", plate}});
    // The highest key is the new row's, as nothing else inserts between the two statements.
    return Scalar("SELECT MAX(jarmu) FROM jarmu").toInt();
}

void TestArchiveCommands::acceptProposedName()
{
    WhenModalNamed("sd1", [](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        // QFileDialog declares accept() protected while QDialog has it public; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
}

void TestArchiveCommands::pickArchive(const QString &file)
{
    WhenModalNamed("odVisszatolt", [file](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        // Typed into the name box, as a user does: selectFile() leaves the box as it is
        // while it has the focus, and whether it has it yet depends on timing.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        static_cast<QDialog *>(dialog)->accept();
    });
}

QString TestArchiveCommands::installFakeTool()
{
    const QString tool = G().ProgramFolder + "/Flottix_Upd";
    QFile script(tool);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The script records three lines: the argument count, the working folder, and "ini" or
    // "no-ini". It writes them to called.tmp and renames that at the end, so a test waiting for
    // called.txt cannot read a half-written record.
    script.write("#!/bin/sh\n"
                 "{ echo \"$#\"; pwd; if [ -f \"$FLOTTIX_TEST_INI\" ]; then echo ini; else echo no-ini; fi; } "
                 "> \"$(dirname \"$0\")/called.tmp\"\n"
                 "mv \"$(dirname \"$0\")/called.tmp\" \"$(dirname \"$0\")/called.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The started tool inherits this variable; it is how the script learns which INI file to look
    // for.
    qputenv("FLOTTIX_TEST_INI", G().IniFileName.toLocal8Bit());
    return tool;
}

void TestArchiveCommands::makeCardUnsavable(Tfrm_Main &main)
{
    main.OpenVehicleCard(addVehicle("ABC-123"));
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    // The trigger makes an UPDATE of jarmu fail with this text, while reading and inserting still
    // work. It is created after the vehicle is added and its card is open.
    Database::Exec(Database::Default(),
                   "CREATE TRIGGER no_update BEFORE UPDATE ON jarmu "
                   "BEGIN SELECT RAISE(ABORT, 'a rekord zárolva'); END;");
    // Changing a field gives the card something to save, so closing it runs into the trigger.
    main.mdiArea()->subWindowList().first()->widget()->findChild<QLineEdit *>("edSzin")->setText("kék");
}

void TestArchiveCommands::archiveSavesTheProposedFile()
{
    auto main = startMain();
    const int vehicle = addVehicle("ARC-001");
    // The repair is inserted before the card opens, so its table starts with one row; the same
    // count after archiving shows that the card did not lose its data.
    Database::Exec(Database::Default(), "INSERT INTO javit (jarmu, rovid) VALUES (:j, 'Fékbetét')", {{"j", vehicle}});
    main->OpenVehicleCard(vehicle);
    auto *card = main->mdiArea()->subWindowList().first()->widget();
    auto *repairs = card->findChild<QTableView *>("grdJavit");
    QVERIFY(repairs);
    QCOMPARE(repairs->model()->rowCount(), 1);

    // The folder must be absent now, otherwise the check inside the dialog would not prove that
    // the command created it.
    QVERIFY(!QFileInfo::exists(G().BaseFolder + "/Archiv"));
    WhenModalNamed("sd1", [this](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Adatbázis mentése"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{"ZIP archívumok (*.zip)"});
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("zip"));
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // The archive folder was created for it.
        QCOMPARE(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(G().BaseFolder + "/Archiv").canonicalFilePath());
        QCOMPARE(dialog->selectedFiles().size(), 1);
        QCOMPARE(QFileInfo(dialog->selectedFiles().first()).fileName(), QFileInfo(m_dated).fileName());
        static_cast<QDialog *>(dialog)->accept();
    });
    main->command("aRendszerArchival")->trigger();

    // It says where the archive is.
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records[0].caption, QStringLiteral("Üzenet"));
    QCOMPARE(m_bed->messages.records[0].text, ArchiveDoneMessage(m_dated));
    // The expected text above comes from the program's own function, so the path in it is checked
    // separately.
    QVERIFY(m_bed->messages.records[0].text.endsWith(QDir::toNativeSeparators(m_dated)));
    // With -t unzip only tests the archive's contents; exit code 0 means no errors were found.
    QCOMPARE(Unzip({"-t", m_dated}), 0);
    QCOMPARE(PlatesInArchive(m_dated), QStringList{"ARC-001"});
    // The program stays connected and the card keeps showing its records.
    QVERIFY(Database::Default().isOpen());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(repairs->model()->rowCount(), 1);
    QCOMPARE(repairs->model()->index(0, 0).isValid(), true);
}

void TestArchiveCommands::secondArchiveOfTheDayReplacesTheFirst()
{
    auto main = startMain();
    addVehicle("ELSO-1");
    acceptProposedName();
    main->command("aRendszerArchival")->trigger();
    QCOMPARE(PlatesInArchive(m_dated), QStringList{"ELSO-1"});

    // The second vehicle tells the two archives apart: a file left from the first run would list
    // ELSO-1 alone.
    addVehicle("MASO-2");
    acceptProposedName();
    main->command("aRendszerArchival")->trigger();
    // No question before replacing it: only the two closing messages.
    QCOMPARE(m_bed->messages.texts(), QStringList(2, ArchiveDoneMessage(m_dated)));
    QCOMPARE(QDir(G().BaseFolder + "/Archiv").entryList(QDir::Files), QStringList{QFileInfo(m_dated).fileName()});
    QCOMPARE(PlatesInArchive(m_dated), (QStringList{"ELSO-1", "MASO-2"}));
}

void TestArchiveCommands::cancelledSaveChangesNothing()
{
    auto main = startMain();
    const int vehicle = addVehicle("MEGSEM-1");
    main->OpenVehicleCard(vehicle);
    WhenModalNamed("sd1", [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    main->command("aRendszerArchival")->trigger();
    QVERIFY(m_bed->messages.records.isEmpty());
    // Only files are looked for, since the folder itself may have been created for the dialog
    // before it was cancelled.
    QVERIFY(QDir(G().BaseFolder + "/Archiv").entryList(QDir::Files).isEmpty());
    QVERIFY(Database::Default().isOpen());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
}

void TestArchiveCommands::archiveFailureIsShown()
{
    auto main = startMain();
    // The database folder the settings name now holds no database.
    const QString empty = m_bed->filePath("ures");
    QDir().mkpath(empty);
    // Only the setting moves to the empty folder; the connection opened at the start is left
    // alone. The archive command therefore fails on the missing file, not on the connection.
    G().DatabaseFolder = empty;
    acceptProposedName();
    main->command("aRendszerArchival")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records[0].caption, QStringLiteral("Hiba"));
    QVERIFY2(m_bed->messages.records[0].text.startsWith("Hiba az archiválás közben\r\nAz adatbázis fájl nem található"),
             qPrintable(m_bed->messages.records[0].text));
    // A failed run must not leave an archive under today's name.
    QVERIFY(!QFileInfo::exists(m_dated));
}

void TestArchiveCommands::restoreBringsBackTheArchive()
{
    auto main = startMain();
    Database::Exec(Database::Default(), "UPDATE tulajdonos SET tulajdonos = 'Régi Kft.'");
    addVehicle("REGI-1");
    const QString zip = m_bed->filePath("mentes.zip");
    // Written straight to a path outside the Archiv folder, so a file at m_dated can later come
    // only from the restore itself.
    WriteDatabaseArchive(G().DatabaseFolder, zip);

    Database::Exec(Database::Default(), "UPDATE tulajdonos SET tulajdonos = 'Új Kft.'");
    // The caption now shows the new owner; finding the old one after the restore proves that the
    // caption was read again.
    main->LoadOwnerTitle();
    main->OpenVehicleCard(addVehicle("UJ-2"));

    // The recorded message box answers the confirmation with yes; without that the command would
    // stop, as declinedRestoreChangesNothing shows.
    m_bed->messages.answer = true;
    pickArchive(zip);
    main->command("aRendszerVisszatolt")->trigger();

    QCOMPARE(m_bed->messages.records.size(), 2);
    QVERIFY(m_bed->messages.records[0].question);
    QCOMPARE(m_bed->messages.records[0].caption, QStringLiteral("Megerősítés"));
    QVERIFY(m_bed->messages.records[0].text.contains(QDir::toNativeSeparators(zip)));
    QCOMPARE(m_bed->messages.records[1].caption, QStringLiteral("Üzenet"));
    QCOMPARE(m_bed->messages.records[1].text,
             "Az adatbázis visszatöltése kész.\r\nA korábbi adatbázis mentése: " + QDir::toNativeSeparators(m_dated));

    // The archived records, the owner in the caption, the card closed.
    QCOMPARE(Plates(Database::Default()), QStringList{"REGI-1"});
    QCOMPARE(main->windowTitle(), QStringLiteral("Flottix: [Régi Kft.]"));
    QVERIFY(main->mdiArea()->subWindowList().isEmpty());
    // The replaced database was kept.
    QCOMPARE(PlatesInArchive(m_dated), (QStringList{"REGI-1", "UJ-2"}));
}

void TestArchiveCommands::declinedRestoreChangesNothing()
{
    auto main = startMain();
    addVehicle("REGI-1");
    const QString zip = m_bed->filePath("mentes.zip");
    WriteDatabaseArchive(G().DatabaseFolder, zip);
    // The card is open when the question comes and must still be there after a no: cards are
    // closed only once the restore is confirmed.
    main->OpenVehicleCard(addVehicle("UJ-2"));

    m_bed->messages.answer = false;
    pickArchive(zip);
    main->command("aRendszerVisszatolt")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records[0].question);
    QCOMPARE(Plates(Database::Default()), (QStringList{"REGI-1", "UJ-2"}));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    // Without a yes no copy of the current database is made either.
    QVERIFY(!QFileInfo::exists(m_dated));
}

void TestArchiveCommands::damagedArchiveIsRefused()
{
    auto main = startMain();
    addVehicle("MARAD-1");
    const QString zip = m_bed->filePath("serult.zip");
    {
        QFile file(zip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A run of 3000 equal letters has no ZIP structure, so the file exists and can be picked
        // but cannot be unpacked.
        file.write(QByteArray(3000, 'z'));
    }
    // Confirmed with yes, so the refusal has to come from the archive's contents and not from the
    // answer.
    m_bed->messages.answer = true;
    pickArchive(zip);
    main->command("aRendszerVisszatolt")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 2);
    QCOMPARE(m_bed->messages.records[1].caption, QStringLiteral("Hiba"));
    QVERIFY2(m_bed->messages.records[1].text.startsWith("Hiba a visszatöltés közben\r\n"),
             qPrintable(m_bed->messages.records[1].text));
    // The program is connected again, to the database as it was.
    QCOMPARE(Plates(Database::Default()), QStringList{"MARAD-1"});
    QVERIFY(!QFileInfo::exists(m_dated));
}

void TestArchiveCommands::cardThatCannotSaveStopsTheRestore()
{
    auto main = startMain();
    const QString zip = m_bed->filePath("mentes.zip");
    // The archive is valid and is written before the vehicle exists. If the restore went ahead,
    // ABC-123 would be missing from the plates checked at the end, so finding it shows that the
    // unsaved card stopped the restore.
    WriteDatabaseArchive(G().DatabaseFolder, zip);
    makeCardUnsavable(*main);

    m_bed->messages.answer = true;
    pickArchive(zip);
    main->command("aRendszerVisszatolt")->trigger();
    // The question, then the card's error; the card stays with what was typed.
    QCOMPARE(m_bed->messages.records.size(), 2);
    QVERIFY(m_bed->messages.records[1].text.contains("a rekord zárolva"));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(main->mdiArea()->subWindowList().first()->widget()->findChild<QLineEdit *>("edSzin")->text(),
             QStringLiteral("kék"));
    QCOMPARE(Plates(Database::Default()), QStringList{"ABC-123"});
    QVERIFY(!QFileInfo::exists(m_dated));
}

void TestArchiveCommands::maintenanceStartsTheToolAndCloses()
{
    QVERIFY(!installFakeTool().isEmpty());
    auto main = startMain();
    // The INI file must not exist yet; only then do its presence afterwards and the tool's "ini"
    // line prove that closing wrote it before the tool was started.
    QVERIFY(!QFile::exists(G().IniFileName));
    main->command("aKarbantart")->trigger();

    // Closed with its normal close step: configuration written, database released.
    QVERIFY(!main->isVisible());
    QVERIFY(QFile::exists(G().IniFileName));
    // With the connection released there is no default database, and asking for it throws.
    QVERIFY_THROWS_EXCEPTION(DbError, Database::Default());
    // The tool runs as a separate process, so its record appears some time after the command
    // returns; the check repeats for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(toolRecord()), 20000);
    QFile record(toolRecord());
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(record.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("0"));  // no arguments
    // Canonical paths are compared because pwd and the setting may name the same folder
    // differently, for example through a symbolic link.
    QCOMPARE(QFileInfo(lines[1]).canonicalFilePath(), QFileInfo(G().ProgramFolder).canonicalFilePath());
    // The tool found the configuration it reads the database folder from.
    QCOMPARE(lines[2], QStringLiteral("ini"));
    QVERIFY(m_bed->messages.records.isEmpty());
}

void TestArchiveCommands::missingToolShowsNothing()
{
    auto main = startMain();
    // No fake tool is installed here. The window still closes and writes its configuration, and
    // neither a message nor an error is recorded.
    QVERIFY(!QFile::exists(G().ProgramFolder + "/Flottix_Upd"));
    main->command("aKarbantart")->trigger();
    QVERIFY(!main->isVisible());
    QVERIFY(QFile::exists(G().IniFileName));
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
}

void TestArchiveCommands::damagedIndexStartsTheTool()
{
    QVERIFY(!installFakeTool().isEmpty());
    auto main = startMain();
    // The error handler below receives only a text, so the window to close has to be found without
    // being passed in.
    QCOMPARE(FindMainWindow(), main.get());
    HandleAppError("frm_Jarmu.aUj-Index is out of date. Table: jarmu");
    QCOMPARE(m_bed->messages.texts(), QStringList{"Adatbázis probléma, indítsa az adatbázis karbantartót."});
    QVERIFY(!main->isVisible());
    QVERIFY_THROWS_EXCEPTION(DbError, Database::Default());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(toolRecord()), 20000);
}

void TestArchiveCommands::cardThatCannotSaveKeepsTheToolBack()
{
    QVERIFY(!installFakeTool().isEmpty());
    auto main = startMain();
    makeCardUnsavable(*main);
    // The tool would find the database in use: it is not started.
    QVERIFY(!LaunchMaintenance(main.get()));
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records[0].text.contains("a rekord zárolva"));
    QVERIFY(main->isVisible());
    QVERIFY(Database::Default().isOpen());
    QCOMPARE(main->mdiArea()->subWindowList().first()->widget()->findChild<QLineEdit *>("edSzin")->text(),
             QStringLiteral("kék"));
}

// Expands to main(): it points the data home to a temporary folder and selects the offscreen
// platform before the application object is created, since Qt reads the platform at that moment.
FLOTTIX_SHELL_TEST_MAIN(TestArchiveCommands)
#include "moc_ShellTestSupport.cpp"
#include "tst_archivecommands.moc"
