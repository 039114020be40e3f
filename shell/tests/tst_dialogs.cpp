/*
 * Finds the child widgets of two dialogs by object name, types and clicks in them, and then
 * compares what reached the tables, the global state G(), the INI file and the recorded messages.
 * Before a test runs, init() builds a new TestBed and copies its connection into m_db; cleanup()
 * drops that copy before the bed. The dialogs work on m_db and row() reads back through the same
 * connection, so the checks see what OK stored. The data-driven tests get their inputs and
 * expected results from the _data() function of the same name.
 */
#include "ShellTestSupport.h"

#include "core/Database.h"
#include "ErrorHandler.h"
#include "ErrorSink.h"
#include "Ini.h"
#include "NumericEdit.h"
#include "core/OwnerData.h"
#include "Tfrm_Beallit.h"
#include "Tfrm_Main.h"
#include "Tfrm_Reg.h"
#include "overview/FuelFlags.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

// The settings and owner data dialogs, driven on a real database.
class TestDialogs : public QObject
{
    Q_OBJECT
public:
    // The string is left unnamed because nothing in this class reads it.
    explicit TestDialogs(const QString &) {}

private slots:
    void init();
    void cleanup();

    void settingsShowsCurrentValues();
    void settingsOkStoresEverything();
    void settingsCancelChangesNothing();
    void settingsOkOnEmptyTableCreatesTheRow();
    void settingsFolderPickers();
    void settingsInvalidIntervalReachesHandler();
    void settingsTabOrderFollowsTheRows();
    void settingsOverviewShowsIni();
    void settingsOverviewThresholds_data();
    void settingsOverviewThresholds();

    void ownerFieldsAndSizes();
    void ownerTaxNumberStoredAsDigits();
    void ownerTaxNumberCases_data();
    void ownerTaxNumberCases();
    void ownerDialogEditsFirstRowInNameOrder();
    void ownerOkUpdatesCaptionAtOnce();
    void ownerCancelKeepsStoredRow();
    void ownerFailedPostKeepsDialogOpen();

private:
    QVariantList row(const QString &sql);
    // Rebuilt by init(), so neither a changed settings row nor a recorded message carries over
    // into the next test.
    std::unique_ptr<TestBed> m_bed;
    // A QSqlDatabase is a handle: its copies share one connection. This copy therefore has to be
    // let go before the connection itself can be closed.
    QSqlDatabase m_db;
};

// Qt Test calls init() and cleanup() around each test function, and around each data row of the
// data-driven ones.
void TestDialogs::init()
{
    m_bed = std::make_unique<TestBed>();
    G().IsAdmin = true;
    m_db = m_bed->db();
    // Refused input is checked by the text the user would read, so errors have to run through the
    // application's real handler into m_bed->messages.
    SetAppErrorHandler(HandleAppError);
}

// The handle is cleared before the bed goes, as Qt counts a connection as in use while a
// QSqlDatabase copy of it is alive.
void TestDialogs::cleanup()
{
    SetAppErrorHandler(nullptr);
    m_db = QSqlDatabase();
    m_bed.reset();
}

namespace {

// The names of count widgets that Tab visits from first on.
QStringList TabChain(QWidget *first, int count)
{
    // The list begins with first itself, whatever its focus policy. Only the policy is looked at,
    // not whether a widget is visible or enabled, so the helper works on a dialog that was never
    // shown. The focus chain is a ring: a count larger than the number of Tab stops would repeat
    // names.
    QStringList order;
    QWidget *w = first;
    for (int i = 0; i < count; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        // Labels and containers sit in the same ring and are stepped over. The bit test also
        // accepts StrongFocus and WheelFocus, which contain TabFocus, but not ClickFocus. The loop
        // ends because the ring holds at least one Tab stop.
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
    }
    return order;
}

}  // namespace

// Gives the columns of the first result row in SELECT order and ignores further rows. Without a
// row the list is empty, so a comparison with expected values fails, while value(0) on it gives an
// invalid QVariant instead of stopping the test.
QVariantList TestDialogs::row(const QString &sql)
{
    QSqlQuery query = Database::Query(m_db, sql);
    QVariantList values;
    if (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i);
    }
    return values;
}

void TestDialogs::settingsShowsCurrentValues()
{
    // Opposite values, so two check boxes wired to each other's setting would be noticed. They are
    // set before the dialog is built because the boxes are read right after construction, without
    // show().
    G().FullScreenStart = false;
    G().StartupWarning = true;
    Tfrm_Beallit dialog(m_db);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Beállítások"));
    QCOMPARE(dialog.objectName(), QStringLiteral("frm_Beallit"));
    QVERIFY(!dialog.findChild<QCheckBox *>("cbTeljesKep")->isChecked());
    QVERIFY(dialog.findChild<QCheckBox *>("cbFigyelmeztet")->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>("cbVanbelep")->isChecked());
    QVERIFY(dialog.findChild<QCheckBox *>("cbVanbelep")->isEnabled());
    QCOMPARE(dialog.findChild<QLineEdit *>("edUtvonal")->text(), G().DatabaseFolder);
    QCOMPARE(dialog.findChild<QLineEdit *>("edMentesUtvonal")->text(), G().BackupFolder);
    // Nothing in this test writes these two numbers: they come from the row in the bed's database.
    // The cost norm is shown with a decimal comma and two decimals.
    QCOMPARE(dialog.findChild<QLineEdit *>("edArchivnap")->text(), QStringLiteral("5"));
    QCOMPARE(dialog.findChild<QLineEdit *>("edKtgnorma")->text(), QStringLiteral("15,00"));
}

void TestDialogs::settingsOkStoresEverything()
{
    // A second database in its own folder, because the new path is expected to be taken over as
    // one that holds a database.
    QTemporaryDir other;
    Database::CreateNew(other.path());
    Tfrm_Beallit dialog(m_db);
    dialog.findChild<QCheckBox *>("cbTeljesKep")->setChecked(false);
    dialog.findChild<QCheckBox *>("cbFigyelmeztet")->setChecked(true);
    dialog.findChild<QCheckBox *>("cbVanbelep")->setChecked(true);
    dialog.findChild<QLineEdit *>("edUtvonal")->setText(other.path());
    dialog.findChild<QLineEdit *>("edMentesUtvonal")->setText("/backup/here");
    auto *napok = dialog.findChild<QLineEdit *>("edArchivnap");
    napok->clear();
    // Typed key by key, since setText() would bypass the filtering of keys: 1 is taken, x is
    // dropped, 4 is taken, which leaves 14.
    QTest::keyClicks(napok, "1x4");  // only digits get through
    QCOMPARE(napok->text(), QStringLiteral("14"));
    // Entered with a decimal comma; the table must hold the number 16.5, not the text.
    dialog.findChild<QLineEdit *>("edKtgnorma")->setText("16,5");
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!G().FullScreenStart);
    QVERIFY(G().StartupWarning);
    // Two locations are kept apart here: the configured one follows the edit box, while
    // DatabaseFolder goes on naming the database that is open now.
    QCOMPARE(G().configuredLocation().folder, other.path());  // it holds a database
    QCOMPARE(G().DatabaseFolder, m_bed->filePath("Data"));     // the open one
    QCOMPARE(G().BackupFolder, QStringLiteral("/backup/here"));
    // The check box is stored as a letter: "I" when ticked, and "N" when not, as the test on the
    // empty table shows.
    QCOMPARE(row("SELECT vanbelep, archivnap FROM beallit;"), (QVariantList{"I", 14}));
    // Compared as a double, so the type in which the driver returns the column does not matter;
    // 16.5 has an exact binary form.
    QCOMPARE(row("SELECT ktgnorma FROM beallit;").value(0).toDouble(), 16.5);
    // The running program keeps its connection; the INI file is written at exit only.
    QVERIFY(m_db.isOpen());
    QCOMPARE(m_db.databaseName(), Database::FilePath(m_bed->filePath("Data")));
    QCOMPARE(m_bed->messages.texts(), QStringList{"Az új adatbázist a program a következő indításkor nyitja meg."});
    QVERIFY(!QFile::exists(G().IniFileName));
}

void TestDialogs::settingsCancelChangesNothing()
{
    // A copy by value: a reference to G() would change along with it and the comparisons below
    // could not fail.
    const AppState before = G();
    Tfrm_Beallit dialog(m_db);
    dialog.findChild<QCheckBox *>("cbTeljesKep")->setChecked(false);
    dialog.findChild<QLineEdit *>("edUtvonal")->setText("/elsewhere");
    dialog.findChild<QLineEdit *>("edArchivnap")->setText("30");
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnMegsem"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(G().FullScreenStart, before.FullScreenStart);
    QCOMPARE(G().DatabaseFolder, before.DatabaseFolder);
    // 5 is the interval the bed's database starts with, not the 30 typed above.
    QCOMPARE(row("SELECT archivnap FROM beallit;"), QVariantList{5});
}

void TestDialogs::settingsOkOnEmptyTableCreatesTheRow()
{
    // With no row left, a plain UPDATE would match nothing and still report success, so the dialog
    // has to insert. COUNT(*) being 1 proves that it did, and that it inserted once.
    Database::Exec(m_db, "DELETE FROM beallit;");
    Tfrm_Beallit dialog(m_db);
    dialog.findChild<QLineEdit *>("edArchivnap")->setText("7");
    dialog.accept();
    QCOMPARE(row("SELECT COUNT(*), vanbelep, archivnap FROM beallit;"), (QVariantList{1, "N", 7}));
}

void TestDialogs::settingsFolderPickers()
{
    // Declared before the dialog because the picker lambda keeps a reference to it.
    QStringList asked;
    Tfrm_Beallit dialog(m_db);
    // Stands in for the folder dialog, which would wait for a user. It notes the title and the
    // starting folder it was given. The title of the backup picker contains "mentés" and gets an
    // empty string, meaning cancelled; the other one gets "/picked".
    dialog.setFolderPicker([&asked](QWidget *, const QString &title, const QString &current) {
        asked << title + "|" + current;
        return title.contains("mentés") ? QString() : QStringLiteral("/picked");
    });
    dialog.findChild<QPushButton *>("btnUtvonal")->click();
    dialog.findChild<QPushButton *>("btnMentesUtvonal")->click();
    QCOMPARE(asked, (QStringList{"Adatbázis mappa választás|" + G().DatabaseFolder,
                                 "Adatbázis mentés mappa választás|" + G().BackupFolder}));
    QCOMPARE(dialog.findChild<QLineEdit *>("edUtvonal")->text(), QStringLiteral("/picked"));
    // A cancelled picker leaves the field as it was.
    QCOMPARE(dialog.findChild<QLineEdit *>("edMentesUtvonal")->text(), G().BackupFolder);
}

void TestDialogs::settingsInvalidIntervalReachesHandler()
{
    Tfrm_Beallit dialog(m_db);
    // Set directly, past the filtering of typed keys, so that a lone minus sign reaches the check
    // made on OK.
    dialog.findChild<QLineEdit *>("edArchivnap")->setText("-");
    dialog.accept();
    // A QDialog starts with result 0, which equals Rejected. The value therefore shows that
    // accept() did not finish the dialog, not that somebody cancelled it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));  // still open, not accepted
    // Refused as every number box refuses a number that is none, naming the field.
    QCOMPARE(m_bed->messages.texts(),
             QStringList{"Mentés gyakorisága (nap): érvénytelen szám, például 12 500"});
    QCOMPARE(row("SELECT archivnap FROM beallit;"), QVariantList{5});
}

void TestDialogs::settingsTabOrderFollowsTheRows()
{
    Tfrm_Beallit dialog(m_db);
    // Qt builds the focus chain in the order in which widgets are created unless setTabOrder()
    // changes it, so rearranging the dialog's construction can break this.
    QCOMPARE(TabChain(dialog.findChild<QCheckBox *>("cbTeljesKep"), 3),
             (QStringList{"cbTeljesKep", "cbVanbelep", "cbFigyelmeztet"}));
}

// The overview's tab shows what the INI file holds, the defaults where it holds nothing.
void TestDialogs::settingsOverviewShowsIni()
{
    // Written before the dialog is built, since the boxes are read straight after construction.
    // MedianSzazalek and FigyeltNap get no entry, so their boxes show the defaults 30 and 90.
    QVERIFY(IniWriteInt("Attekintes", "NapiKm", 2400));
    QVERIFY(IniWriteBool("Attekintes", "Mutat", false));
    Tfrm_Beallit dialog(m_db);
    QVERIFY(!dialog.findChild<QCheckBox *>("cbAttekintesMutat")->isChecked());
    QCOMPARE(dialog.findChild<QLineEdit *>("edNapiKm")->text(), QStringLiteral("2 400"));
    QCOMPARE(dialog.findChild<QLineEdit *>("edMedianSzazalek")->text(), QStringLiteral("30"));
    QCOMPARE(dialog.findChild<QLineEdit *>("edFigyeltNap")->text(), QStringLiteral("90"));
    // The thresholds' boxes beside the interval and the general cost norm.
    QCOMPARE(dialog.findChildren<NumericEdit *>().size(), 2 + int(FlagSettingKeys().size()));
    // The switch is written on OK; the thresholds as they were.
    dialog.findChild<QCheckBox *>("cbAttekintesMutat")->setChecked(true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(OverviewShownSetting());
    QCOMPARE(IniReadInt("Attekintes", "NapiKm", -1), 2400);
    // The fallback -1 tells a missing entry from a written default: had OK saved the untouched
    // box, 30 would come back here.
    QCOMPARE(IniReadInt("Attekintes", "MedianSzazalek", -1), -1);
}

// The first column is the INI key, which is also the box's object name without its "ed" prefix.
// Accepted and refused rows share one table; an empty refusal decides which half of the test runs.
void TestDialogs::settingsOverviewThresholds_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");  // empty: stored
    // The value in force after OK: the typed number when it was accepted, otherwise the default,
    // as nothing was written.
    QTest::addColumn<int>("stored");
    QTest::newRow("a percentage") << "MedianSzazalek"
                                  << "45"
                                  << "" << 45;
    // Zero is a value like others here and must not be taken for an empty box.
    QTest::newRow("zero per cent") << "ArSzazalek"
                                   << "0"
                                   << "" << 0;
    QTest::newRow("thousands blank") << "NapiKm"
                                     << "2 500"
                                     << "" << 2500;
    // Exactly on the lower bound; the next row is one below it and is refused.
    QTest::newRow("the fewest refuellings for a median") << "MedianTankolas"
                                                         << "3"
                                                         << "" << 3;
    QTest::newRow("too few refuellings for a median")
        << "MedianTankolas"
        << "2"
        << "A saját medián tankolásainak száma: 3 és 1000 közötti egész számot adjon meg." << 10;
    // A blank box gets the message about the range, unlike the lone minus sign in the last row,
    // which gets the one about an invalid number.
    QTest::newRow("blank") << "NormaSzazalek"
                           << ""
                           << "Fogyasztás a norma felett (%): 0 és 1000 közötti egész számot adjon meg."
                           << 20;
    QTest::newRow("negative") << "TankolasNelkulNap"
                              << "-5"
                              << "Tankolás nélkül legfeljebb (nap): 1 és 3650 közötti egész számot adjon meg."
                              << 45;
    // One above the upper bound of 3650. The default 90 stays in force.
    QTest::newRow("beyond its bound")
        << "FigyeltNap"
        << "3651"
        << "Az utolsó ennyi nap tankolásait figyeli: 1 és 3650 közötti egész számot adjon meg." << 90;
    QTest::newRow("no number") << "NapiKm"
                               << "-"
                               << "Legnagyobb hihető napi futás (km): érvénytelen szám, például 12 500"
                               << 1500;
}

// OK writes a changed threshold to the INI file; one out of its bounds is refused,
// naming it, with the focus on its box on the overview's tab, and nothing is written.
void TestDialogs::settingsOverviewThresholds()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(int, stored);
    Tfrm_Beallit dialog(m_db);
    // The dialog has to be visible for the focus check below, since a hidden window's box cannot
    // become the application's focus widget.
    dialog.show();
    auto *edit = dialog.findChild<QLineEdit *>("ed" + box);
    // Stops a row with a misspelt key here, before the pointer is used.
    QVERIFY(edit);
    edit->setText(typed);
    dialog.accept();
    if (refusal.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_bed->messages.texts(), QStringList());
        QCOMPARE(IniReadInt("Attekintes", box, -1), stored);
        // Only what changed is written.
        QCOMPARE(IniReadInt("Attekintes", "FigyeltNap", -1), -1);
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m_bed->messages.texts(), QStringList{refusal});
        QCOMPARE(dialog.findChild<QTabWidget *>("PageControl1")->currentWidget()->objectName(),
                 QStringLiteral("tsAttekintes"));
        // Focus arrives with the activation of the window, which needs the event loop, so the
        // check is retried for a while instead of being made once.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QVERIFY(!QFile::exists(G().IniFileName));
    }
    // What the overview reads now.
    const auto threshold = std::find_if(
        FlagSettingKeys().cbegin(), FlagSettingKeys().cend(),
        [&box](const FlagSettingKey &k) { return box == QLatin1String(k.key); });
    // The key entry carries a pointer to member, and .* picks the field of the freshly read
    // settings that belongs to this box. This covers reading as well: a refused row must give the
    // default here.
    QCOMPARE(ReadFlagSettings().*threshold->member, stored);
}

void TestDialogs::ownerFieldsAndSizes()
{
    Tfrm_Reg dialog(m_db);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Felhasználói adatok"));
    // Object names without their "ed" prefix, each with the longest text its box takes. The tax
    // number has tests of its own below.
    const QList<QPair<QString, int>> fields = {{"tulajdonos", 100}, {"telefon", 25}, {"mobil", 25},
                                               {"fax", 25},         {"irsz", 5},     {"varos", 25},
                                               {"cim", 50}};
    for (const auto &[name, size] : fields) {
        auto *edit = dialog.findChild<QLineEdit *>("ed" + name);
        // Ends the test with the name of the missing box before the pointer is used.
        QVERIFY2(edit, qPrintable(name));
        QCOMPARE(edit->maxLength(), size);
    }
    // Tab order follows the table: name first, tax number last, then the buttons.
    QCOMPARE(TabChain(dialog.findChild<QLineEdit *>("edtulajdonos"), 10),
             (QStringList{"edtulajdonos", "edtelefon", "edmobil", "edfax", "edirsz", "edvaros", "edcim",
                          "edadoszam", "btnOK", "btnMegsem"}));
}

void TestDialogs::ownerTaxNumberStoredAsDigits()
{
    Tfrm_Reg dialog(m_db);
    auto *tax = dialog.findChild<QLineEdit *>("edadoszam");
    tax->setFocus();
    // Typing goes in at the cursor, so it is moved to the start, with false to select nothing. The
    // eleven digits then fill the groups of 8, 1 and 2.
    tax->home(false);
    QTest::keyClicks(tax, "12345678901");
    QCOMPARE(tax->displayText(), QStringLiteral("12345678-9-01"));
    dialog.accept();
    // The hyphens belong to the display; the column gets the eleven digits alone.
    QCOMPARE(row("SELECT adoszam FROM tulajdonos;"), QVariantList{"12345678901"});

    // Read back, it shows with its hyphens again.
    Tfrm_Reg again(m_db);
    QCOMPARE(again.findChild<QLineEdit *>("edadoszam")->displayText(), QStringLiteral("12345678-9-01"));
}

void TestDialogs::ownerTaxNumberCases_data()
{
    QTest::addColumn<QVariant>("stored");  // before the dialog opens
    QTest::addColumn<QString>("typed");    // typed from the start of the field; empty: untouched
    QTest::addColumn<QVariant>("expected");

    // An invalid QVariant stands for SQL NULL on both sides: pressing OK on an untouched field
    // must not turn NULL into an empty string or bare hyphens.
    QTest::newRow("empty, untouched stays empty") << QVariant() << QString() << QVariant();
    QTest::newRow("part typed: only its digits") << QVariant() << "1234" << QVariant("1234");
    QTest::newRow("whole number") << QVariant() << "12345678901" << QVariant("12345678901");
    QTest::newRow("stored number, untouched") << QVariant("12345678901") << QString()
                                              << QVariant("12345678901");
    // Hyphens typed by the user may not shift the digits: the result equals that of the row with
    // the whole number.
    QTest::newRow("hyphens typed are not stored") << QVariant() << "12345678-9-01"
                                                  << QVariant("12345678901");
    // The stored text has no digit in it, so saving leaves NULL.
    QTest::newRow("stored hyphens of an older version, untouched") << QVariant("--") << QString() << QVariant();
}

void TestDialogs::ownerTaxNumberCases()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);

    Database::Exec(m_db, "UPDATE tulajdonos SET adoszam = :a;", {{"a", stored}});
    Tfrm_Reg dialog(m_db);
    dialog.show();
    auto *tax = dialog.findChild<QLineEdit *>("edadoszam");
    // An empty typed column means that the field is left alone, not that it is cleared.
    if (!typed.isEmpty()) {
        tax->setFocus();
        tax->home(false);
        QTest::keyClicks(tax, typed);
    }
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QVariant saved = row("SELECT adoszam FROM tulajdonos;").value(0);
    // Null is compared on its own because toString() gives "" both for NULL and for an empty
    // string, which the next line could not tell apart.
    QCOMPARE(saved.isNull(), expected.isNull());
    QCOMPARE(saved.toString(), expected.toString());
}

// The dialog and the main caption both take the first owner in name order (Hungarian,
// case-insensitive): "Ábel" comes before "Zöld" although it was stored later and
// sorts after it byte by byte.
void TestDialogs::ownerDialogEditsFirstRowInNameOrder()
{
    // Runs before the INSERT because it has no WHERE clause and would rename the second owner too.
    Database::Exec(m_db, "UPDATE tulajdonos SET tulajdonos = 'Zöld Kft.', varos = 'Pécs';");
    // In UTF-8 "Á" begins with byte C3 and "Z" is 5A, so a plain byte order would put this row
    // last.
    Database::Exec(m_db, "INSERT INTO tulajdonos (tulajdonos, varos) VALUES ('Ábel Bt.', 'Eger');");
    QCOMPARE(ReadOwnerName(m_db), QStringLiteral("Ábel Bt."));

    Tfrm_Reg dialog(m_db);
    QCOMPARE(dialog.findChild<QLineEdit *>("edtulajdonos")->text(), QStringLiteral("Ábel Bt."));
    QCOMPARE(dialog.findChild<QLineEdit *>("edvaros")->text(), QStringLiteral("Eger"));
    dialog.findChild<QLineEdit *>("edvaros")->setText("Vác");
    dialog.accept();
    QCOMPARE(row("SELECT varos FROM tulajdonos WHERE tulajdonos = 'Ábel Bt.';"), QVariantList{"Vác"});
    // The other owner's town must be untouched, which shows that the update was limited to the row
    // on display.
    QCOMPARE(row("SELECT varos FROM tulajdonos WHERE tulajdonos = 'Zöld Kft.';"), QVariantList{"Pécs"});
}

void TestDialogs::ownerOkUpdatesCaptionAtOnce()
{
    // The main window's own connection is the one this test opened.
    m_db = QSqlDatabase();
    // Closed after the handle above is released, so that the main window can open the default
    // connection itself. m_db picks that one up afterwards, and row() and the dialog then share it
    // with the window.
    Database::Close();
    Tfrm_Main main;
    QVERIFY(!main.startFailed());
    m_db = Database::Default();

    Tfrm_Reg dialog(m_db);
    // The test makes this connection itself. The signal has to arrive while OK is handled, since
    // the caption is checked without running the event loop in between.
    QObject::connect(&dialog, &Tfrm_Reg::ownerChanged, &main, &Tfrm_Main::LoadOwnerTitle);
    auto *name = dialog.findChild<QLineEdit *>("edtulajdonos");
    name->setText(QStringLiteral("Őrház Fuvarozó Bt."));
    dialog.findChild<QLineEdit *>("edvaros")->setText(QStringLiteral("Győr"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(main.windowTitle(), QStringLiteral("Flottix: [Őrház Fuvarozó Bt.]"));
    // The name is the table's key, and it was changed. One row in the count shows that the owner
    // was renamed, not added a second time.
    QCOMPARE(row("SELECT COUNT(*), tulajdonos, varos FROM tulajdonos;"),
             (QVariantList{1, "Őrház Fuvarozó Bt.", "Győr"}));
    main.close();
}

void TestDialogs::ownerCancelKeepsStoredRow()
{
    // All columns are taken, so a change in a field this test does not type into would show as
    // well.
    const QVariantList before = row("SELECT * FROM tulajdonos;");
    Tfrm_Reg dialog(m_db);
    dialog.findChild<QLineEdit *>("edtulajdonos")->setText("Más");
    dialog.findChild<QLineEdit *>("edtelefon")->setText("+36 1 234 5678");
    dialog.findChild<QLineEdit *>("edcim")->setText("Fő utca 1.");
    // Sent to the dialog, not to a button: QDialog turns Escape into reject().
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(row("SELECT * FROM tulajdonos;"), before);
}

void TestDialogs::ownerFailedPostKeepsDialogOpen()
{
    // The owner's name is the table's key and cannot be blank.
    Tfrm_Reg dialog(m_db);
    // Shown because the checks below tell an open dialog from a closed one by isVisible().
    dialog.show();
    dialog.findChild<QLineEdit *>("edtulajdonos")->clear();
    dialog.findChild<QLineEdit *>("edtelefon")->setText("06 30 123 4567");
    dialog.accept();
    QCOMPARE(m_bed->messages.texts(), QStringList{"Hiba az adatok mentése során"});
    QVERIFY(dialog.isVisible());
    // Nothing typed is lost: fixing the name and pressing OK again saves both.
    QCOMPARE(dialog.findChild<QLineEdit *>("edtelefon")->text(), QStringLiteral("06 30 123 4567"));
    dialog.findChild<QLineEdit *>("edtulajdonos")->setText("Új Név Kft.");
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    // The phone number was typed before the failed attempt and not again, so finding it stored
    // proves that the second OK saved the kept input.
    QCOMPARE(row("SELECT tulajdonos, telefon FROM tulajdonos;"), (QVariantList{"Új Név Kft.", "06 30 123 4567"}));
}

// A class with Q_OBJECT that is defined in a .cpp file needs its .moc file included after the
// definition, or its meta-object code is missing at link time.
FLOTTIX_SHELL_TEST_MAIN(TestDialogs)
#include "moc_ShellTestSupport.cpp"
#include "tst_dialogs.moc"
