/*
 * Tests how a database location is kept in the INI file, which TLS modes a host may use, how
 * server messages about passwords are told apart, and how the settings fields and the password
 * dialog behave. Each test starts from an empty temporary folder and a fresh application state, so
 * an INI file exists only once the test has written one. The table-driven tests take their rows
 * from the function of the same name ending in _data. Widgets are found by object name and combo
 * entries mostly by their item data, so renaming a widget breaks the tests at run time, not when
 * compiling.
 */
#include "DbConnectionFields.h"
#include "DbSettings.h"
#include "Folders.h"
#include "Globals.h"
#include "Ini.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestDbSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot of this name by itself before each test function and before each row of
    // a table-driven one.
    void init();

    void iniRoundTripKeepsNoPassword();
    void iniDefaults();
    void iniHandEditedValues_data();
    void iniHandEditedValues();

    void tlsRule_data();
    void tlsRule();
    void allowedSslMode_data();
    void allowedSslMode();
    void passwordRefusal_data();
    void passwordRefusal();

    void fieldsRoundTrip();
    void fieldsProblems_data();
    void fieldsProblems();
    void remoteHostOffersOnlyEncryption();
    void engineChoiceShowsItsFields();
    void folderPicker();
    void passwordAskedMasked();
    void passwordCancelled();

private:
    QByteArray iniBytes() const;
    // Owns the folder of the current test; QTemporaryDir deletes the folder with its contents when
    // it is replaced or destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDbSettings::init()
{
    // The new folder is made before the assignment destroys the old one, so two successive tests
    // do not get the same path.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The whole state is replaced, so nothing an earlier test or row left in it can decide the
    // outcome of the next. The INI path is only a name at this point; the file does not exist yet.
    G() = AppState{};
    G().BaseFolder = m_dir->path();
    G().IniFileName = m_dir->filePath("Flottix.ini");
}

// A file that cannot be opened gives empty bytes, so the exact comparison of the contents fails
// where it is made.
QByteArray TestDbSettings::iniBytes() const
{
    QFile file(G().IniFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample remote server shared by the tests. Its engine, host, port and TLS mode differ from
// the defaults that iniDefaults expects (6543 against 5432, for example), so a value lost on the
// way shows up. It carries no password; tests that need one add it.
static DbLocation ServerLocation()
{
    DbLocation location;
    location.engine = DbEngine::PostgreSQL;
    location.folder = "/srv/flottix";
    location.host = "db.example.hu";
    location.port = 6543;
    location.database = "flotta";
    location.user = "kovacs";
    location.sslMode = "verify-full";
    return location;
}

void TestDbSettings::iniRoundTripKeepsNoPassword()
{
    DbLocation location = ServerLocation();
    location.password = "Titkos-Jelszo-42";
    QVERIFY(WriteDbLocation(location));

    const QByteArray bytes = iniBytes();
    QVERIFY2(!bytes.contains("Titkos-Jelszo-42"), bytes.constData());
    // Lower-cased and cut to a fragment, this also catches the password in another case and a key
    // named after it.
    QVERIFY(!bytes.toLower().contains("jelsz"));
    QVERIFY(!bytes.toLower().contains("password"));
    // Compared byte for byte, so section, key names, their order and the line ends are all fixed
    // here; a new or renamed key needs this text changed too.
    QCOMPARE(bytes, QByteArray("[Adatbazis]\nMotor=PostgreSQL\nUtvonal=/srv/flottix\nKiszolgalo=db.example.hu\n"
                               "Port=6543\nNev=flotta\nFelhasznalo=kovacs\nSslMod=verify-full\n"));

    const DbLocation read = ReadDbLocation();
    // One side has a password and the other has none, so sameDatabase must not take the password
    // into account.
    QVERIFY(read.sameDatabase(location));
    QVERIFY(read.password.isEmpty());
    QVERIFY(!read.displayName().contains("Titkos"));
    QVERIFY(!location.displayName().contains("Titkos"));

    // Back to SQLite: the server keys stay for a later switch.
    location.engine = DbEngine::SQLite;
    // Only the engine differs from the first write; the location still carries its server values,
    // and they must reach the file although SQLite does not use them.
    QVERIFY(WriteDbLocationTo(G().IniFileName, location));
    const DbLocation again = ReadDbLocationFrom(G().IniFileName);
    QCOMPARE(again.engine, DbEngine::SQLite);
    QCOMPARE(again.folder, QStringLiteral("/srv/flottix"));
    QCOMPARE(again.host, QStringLiteral("db.example.hu"));
}

void TestDbSettings::iniDefaults()
{
    // No INI file exists here, so these are the values a first start gets.
    const DbLocation location = ReadDbLocation();
    QCOMPARE(location.engine, DbEngine::SQLite);
    QCOMPARE(location.folder, DefaultDatabaseFolder());
    QCOMPARE(location.port, 5432);
    QVERIFY(location.host.isEmpty());
    QVERIFY(location.sslMode.isEmpty());
    QVERIFY(!QFile::exists(G().IniFileName));  // reading writes nothing
}

void TestDbSettings::iniHandEditedValues_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("sslMode");
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<QString>("expectedSslMode");
    const int sqlite = int(DbEngine::SQLite);
    const int pg = int(DbEngine::PostgreSQL);
    // Odd values must end in a usable location. The engine name is matched without regard to case,
    // and an unknown one falls back to SQLite.
    QTest::newRow("lower case engine") << "postgresql" << "localhost" << "5433" << "disable" << pg << 5433 << "disable";
    QTest::newRow("unknown engine") << "Oracle" << "localhost" << "5432" << "" << sqlite << 5432 << "";
    // Two rules meet in the mode column: an unknown mode becomes empty, and a host that is not
    // local raises anything weaker than require, the empty mode included.
    QTest::newRow("remote without tls") << "PostgreSQL" << "db.example.hu" << "5432" << "disable" << pg << 5432
                                        << "require";
    QTest::newRow("remote default mode") << "PostgreSQL" << "10.1.2.3" << "5432" << "" << pg << 5432 << "require";
    QTest::newRow("unknown mode") << "PostgreSQL" << "/run/postgresql" << "5432" << "ssl=1 host=x" << pg << 5432 << "";
    // A port outside the valid range or not a number is replaced by 5432 and not clipped to the
    // nearest bound: 99999 does not become 65535.
    QTest::newRow("port too big") << "PostgreSQL" << "localhost" << "99999" << "prefer" << pg << 5432 << "prefer";
    QTest::newRow("port zero") << "PostgreSQL" << "localhost" << "0" << "prefer" << pg << 5432 << "prefer";
    QTest::newRow("port no number") << "PostgreSQL" << "localhost" << "öt" << "require" << pg << 5432 << "require";
}

void TestDbSettings::iniHandEditedValues()
{
    QFETCH(QString, motor);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, sslMode);
    QFETCH(int, engine);
    QFETCH(int, expectedPort);
    QFETCH(QString, expectedSslMode);
    // The keys are written one by one and not through WriteDbLocation, so values reach the reader
    // just as someone editing the file could have left them.
    IniWriteText("Adatbazis", "Motor", motor);
    IniWriteText("Adatbazis", "Kiszolgalo", host);
    IniWriteText("Adatbazis", "Port", port);
    IniWriteText("Adatbazis", "SslMod", sslMode);
    const DbLocation location = ReadDbLocation();
    QCOMPARE(int(location.engine), engine);
    QCOMPARE(location.host, host);
    QCOMPARE(location.port, expectedPort);
    QCOMPARE(location.sslMode, expectedSslMode);
}

void TestDbSettings::tlsRule_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("pgHost");      // the environment's PGHOST
    QTest::addColumn<QString>("pgHostAddr");  // the environment's PGHOSTADDR
    QTest::addColumn<bool>("local");
    QTest::newRow("empty") << ""
                           << ""
                           << "" << true;
    QTest::newRow("localhost") << "localhost"
                               << ""
                               << "" << true;
    QTest::newRow("LocalHost") << "LocalHost"
                               << ""
                               << "" << true;
    QTest::newRow("IPv4 loopback") << "127.0.0.1"
                                   << ""
                                   << "" << true;
    QTest::newRow("IPv6 loopback") << "::1"
                                   << ""
                                   << "" << true;
    QTest::newRow("socket folder") << "/run/postgresql"
                                   << ""
                                   << "" << true;
    QTest::newRow("blanks around") << " localhost "
                                   << ""
                                   << "" << true;
    QTest::newRow("name") << "db.example.hu"
                          << ""
                          << "" << false;
    QTest::newRow("address") << "192.168.1.10"
                             << ""
                             << "" << false;
    QTest::newRow("IPv6 address") << "fe80::1"
                                  << ""
                                  << "" << false;
    QTest::newRow("other loopback address") << "127.0.0.2"
                                            << ""
                                            << "" << false;
    // The whole name must match; a test for how the text begins would let this one pass as local.
    QTest::newRow("look-alike") << "localhost.example.hu"
                                << ""
                                << "" << false;
    // Without the leading slash libpq takes the text for a host name and not for a folder.
    QTest::newRow("relative folder") << "run/postgresql"
                                     << ""
                                     << "" << false;
    // libpq tries the hosts of a list in turn: one that is not local is reached when
    // those before it fail.
    QTest::newRow("list: missing socket, then an address") << "/nonexistent,127.0.0.2"
                                                           << ""
                                                           << "" << false;
    QTest::newRow("list: socket, then a name") << "/run/postgresql,db.example.hu"
                                               << ""
                                               << "" << false;
    QTest::newRow("list: name first") << "db.example.hu,localhost"
                                      << ""
                                      << "" << false;
    // The empty entry stands for the default socket and is local by itself; the name after it
    // makes the whole list remote.
    QTest::newRow("list: blank before a name") << ",db.example.hu"
                                               << ""
                                               << "" << false;
    QTest::newRow("list: all local") << "/run/postgresql,localhost, ::1,127.0.0.1"
                                     << ""
                                     << "" << true;
    // The comma at the end adds an empty entry, so this is a list of two local servers.
    QTest::newRow("list: socket and the default socket") << "/tmp/flottix,"
                                                         << ""
                                                         << "" << true;
    // PGHOSTADDR's addresses are connected to in place of the hosts' own.
    QTest::newRow("hostaddr: remote under localhost") << "localhost"
                                                      << ""
                                                      << "10.0.0.5" << false;
    QTest::newRow("hostaddr: loopback") << "localhost"
                                        << ""
                                        << "127.0.0.1" << true;
    // One remote address is enough, even when the hosts and the first address are local.
    QTest::newRow("hostaddr: list with a remote address") << "localhost,/tmp"
                                                          << ""
                                                          << "127.0.0.1,192.168.1.10" << false;
    QTest::newRow("hostaddr: list of loopbacks") << "localhost,localhost"
                                                 << ""
                                                 << "::1,127.0.0.1" << true;
    QTest::newRow("hostaddr: remote under a name") << "db.example.hu"
                                                   << ""
                                                   << "10.0.0.5" << false;
    // An empty host is PGHOST's.
    QTest::newRow("empty host: PGHOST remote") << ""
                                               << "db.example.hu"
                                               << "" << false;
    QTest::newRow("empty host: PGHOST a socket") << ""
                                                 << "/run/postgresql"
                                                 << "" << true;
    // The variable stands in for a missing host only; a given host is judged by itself.
    QTest::newRow("host given: PGHOST not used") << "localhost"
                                                 << "db.example.hu"
                                                 << "" << true;
}

// One rule for every host string, applied alike by the rule itself, the INI reader
// (a weaker mode in the file is read as require) and the settings dialog (only the
// encrypted modes offered, the note shown).
void TestDbSettings::tlsRule()
{
    QFETCH(QString, host);
    QFETCH(QString, pgHost);
    QFETCH(QString, pgHostAddr);
    QFETCH(bool, local);
    // The empty entry is the choice of no mode at all. Order matters, as the lists are compared
    // entry by entry with what the rule and the combo box return.
    const QStringList all = {"", "disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
    const QStringList encrypted = {"require", "verify-ca", "verify-full"};
    // The environment belongs to the whole process, so its values are put back for the tests that
    // follow. The guard also runs when a failed QCOMPARE leaves the function early.
    const QByteArray oldHost = qgetenv("PGHOST");
    const QByteArray oldHostAddr = qgetenv("PGHOSTADDR");
    const auto restore = qScopeGuard([&] {
        for (const auto &[name, value] :
             {std::pair{"PGHOST", oldHost}, std::pair{"PGHOSTADDR", oldHostAddr}}) {
            // qgetenv gives a null array for a variable that was not set and an empty one for a
            // variable set to nothing, so the two cases are restored differently.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    });
    // An empty column means the variable is not set. This has to come before the checks, which
    // depend on the environment as well as on the host.
    for (const auto &[name, value] : {std::pair{"PGHOST", pgHost}, std::pair{"PGHOSTADDR", pgHostAddr}}) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

    QCOMPARE(IsLocalServer(host), local);
    QCOMPARE(AllowedSslModes(host), local ? all : encrypted);

    IniWriteText("Adatbazis", "Motor", "PostgreSQL");
    IniWriteText("Adatbazis", "Kiszolgalo", host);
    IniWriteText("Adatbazis", "SslMod", "disable");
    // The same weak mode is stored for every row: a local host keeps disable, a remote one reads
    // back as require.
    QCOMPARE(ReadDbLocation().sslMode, local ? QStringLiteral("disable") : QStringLiteral("require"));

    DbConnectionFields fields;
    // A child widget reports itself visible only when its window is shown, so without this the
    // check of the note would fail for remote hosts.
    fields.show();
    DbLocation weak = ServerLocation();
    weak.host = host;
    weak.sslMode = "disable";
    fields.setLocation(weak);
    auto *mode = fields.findChild<QComboBox *>("cbSslMod");
    QStringList offered;
    // The item data is compared and not the visible text, so the captions may change freely.
    for (int i = 0; i < mode->count(); ++i)
        offered << mode->itemData(i).toString();
    QCOMPARE(offered, local ? all : encrypted);
    QCOMPARE(fields.findChild<QLabel *>("lblTls")->isVisible(), !local);
    // The widget was given disable; for a remote host it must hand back the raised mode and not
    // the one it was given.
    QCOMPARE(fields.location().sslMode, local ? QStringLiteral("disable") : QStringLiteral("require"));
}

void TestDbSettings::allowedSslMode_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("local disable") << "localhost" << "disable" << "disable";
    // No mode stays no mode on a local server. For a remote one it becomes require, because
    // libpq's own default, prefer, goes on without encryption when the server offers none.
    QTest::newRow("local default") << "/tmp" << "" << "";
    QTest::newRow("remote disable") << "db.example.hu" << "disable" << "require";
    QTest::newRow("remote prefer") << "db.example.hu" << "prefer" << "require";
    QTest::newRow("remote default") << "db.example.hu" << "" << "require";
    // Modes stronger than require are left alone; the rule raises a mode and does not lower one.
    QTest::newRow("remote verify-ca") << "db.example.hu" << "verify-ca" << "verify-ca";
    QTest::newRow("remote verify-full") << "db.example.hu" << "verify-full" << "verify-full";
    // Text that is no mode name yields the empty mode, even if it contains one.
    QTest::newRow("unknown") << "localhost" << "sslmode=disable" << "";
}

void TestDbSettings::allowedSslMode()
{
    QFETCH(QString, host);
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    QCOMPARE(AllowedSslMode(host, mode), expected);
}

void TestDbSettings::passwordRefusal_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refusal");
    QTest::addColumn<bool>("wrong");
    // The first two rows are both refusals, but only the second had a password to reject. Here the
    // server's words follow a Hungarian introduction, so they must be found inside a longer
    // message.
    QTest::newRow("no password") << "Nem sikerült kapcsolódni az adatbázis-kiszolgálóhoz (db:5432/f): "
                                    "fe_sendauth: no password supplied"
                                 << true << false;
    QTest::newRow("wrong password") << "connection to server at \"db\" (10.0.0.1), port 5432 failed: FATAL:  "
                                       "password authentication failed for user \"kovacs\""
                                    << true << true;
    // Failures that another password cannot cure are no refusals: a missing server, a missing
    // database, and a missing role even though the message names the user.
    QTest::newRow("no server") << "connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: "
                                  "No such file or directory"
                               << false << false;
    QTest::newRow("no database") << "FATAL:  database \"flotta\" does not exist" << false << false;
    QTest::newRow("no role") << "FATAL:  role \"kovacs\" does not exist" << false << false;
}

void TestDbSettings::passwordRefusal()
{
    QFETCH(QString, message);
    QFETCH(bool, refusal);
    QFETCH(bool, wrong);
    QCOMPARE(IsPasswordRefusal(message), refusal);
    QCOMPARE(IsWrongPassword(message), wrong);
}

void TestDbSettings::fieldsRoundTrip()
{
    DbConnectionFields fields;
    DbLocation location = ServerLocation();
    location.password = "Titkos";
    // A password goes in with the location, so that its absence from the one read back below means
    // something.
    fields.setLocation(location);
    QCOMPARE(fields.findChild<QComboBox *>("cbMotor")->currentText(), QStringLiteral("PostgreSQL kiszolgáló"));
    QCOMPARE(fields.findChild<QLineEdit *>("edKiszolgalo")->text(), QStringLiteral("db.example.hu"));
    QCOMPARE(fields.findChild<QLineEdit *>("edPort")->text(), QStringLiteral("6543"));
    QCOMPARE(fields.findChild<QLineEdit *>("edNev")->text(), QStringLiteral("flotta"));
    QCOMPARE(fields.findChild<QLineEdit *>("edFelhasznalo")->text(), QStringLiteral("kovacs"));
    // The mode is read as item data, which holds the libpq name that goes into the INI file.
    QCOMPARE(fields.findChild<QComboBox *>("cbSslMod")->currentData().toString(), QStringLiteral("verify-full"));
    QCOMPARE(fields.findChild<QLineEdit *>("edUtvonal")->text(), QStringLiteral("/srv/flottix"));
    const DbLocation back = fields.location();
    QVERIFY(back.sameDatabase(location));
    QVERIFY(back.password.isEmpty());  // the widget holds no password
    QVERIFY(fields.problem().isEmpty());
    QCOMPARE(fields.problemField(), nullptr);

    // The same widget is now given a SQLite location, which checks that the server shown before
    // does not linger in the engine or the folder.
    fields.setLocation(DbLocation::SQLiteFolder("/data/flottix"));
    QCOMPARE(fields.location().engine, DbEngine::SQLite);
    QCOMPARE(fields.location().folder, QStringLiteral("/data/flottix"));
    QVERIFY(fields.problem().isEmpty());
}

void TestDbSettings::fieldsProblems_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const int sqlite = int(DbEngine::SQLite);
    const int pg = int(DbEngine::PostgreSQL);
    // Blanks alone count as nothing entered, here as in the host and database rows below. An empty
    // message together with an empty field name means there is no problem.
    QTest::newRow("no folder") << sqlite << "  " << "" << "5432" << "" << "Az adatbázis elérési útvonala nincs megadva."
                               << "edUtvonal";
    // Only the fields of the chosen engine are checked: empty server fields do not matter to
    // SQLite, and the last row shows the same for an empty folder under PostgreSQL.
    QTest::newRow("sqlite ignores server") << sqlite << "/data" << "" << "" << "" << "" << "";
    QTest::newRow("no host") << pg << "" << " " << "5432" << "flotta" << "Az adatbázis-kiszolgáló nincs megadva."
                             << "edKiszolgalo";
    QTest::newRow("no port") << pg << "" << "localhost" << "" << "flotta"
                             << "A port 1 és 65535 közötti egész szám legyen." << "edPort";
    QTest::newRow("port zero") << pg << "" << "localhost" << "0" << "flotta"
                               << "A port 1 és 65535 közötti egész szám legyen." << "edPort";
    // 65536 is the first port too big and 0 the last too small; the rows with 65535 and 1 show
    // that both ends of the range are accepted.
    QTest::newRow("port too big") << pg << "" << "localhost" << "65536" << "flotta"
                                  << "A port 1 és 65535 közötti egész szám legyen." << "edPort";
    QTest::newRow("highest port") << pg << "" << "localhost" << "65535" << "flotta" << "" << "";
    QTest::newRow("lowest port") << pg << "" << "localhost" << "1" << "flotta" << "" << "";
    QTest::newRow("no database") << pg << "" << "localhost" << "5432" << "  " << "Az adatbázis neve nincs megadva."
                                 << "edNev";
    QTest::newRow("no folder needed") << pg << "" << "/run/postgresql" << "5432" << "flotta" << "" << "";
}

void TestDbSettings::fieldsProblems()
{
    QFETCH(int, engine);
    QFETCH(QString, folder);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(QString, message);
    QFETCH(QString, field);
    DbConnectionFields fields;
    auto *motor = fields.findChild<QComboBox *>("cbMotor");
    // The engine is looked up by item data, so the order of the entries does not matter here.
    motor->setCurrentIndex(motor->findData(engine));
    fields.findChild<QLineEdit *>("edUtvonal")->setText(folder);
    fields.findChild<QLineEdit *>("edKiszolgalo")->setText(host);
    // setText is not held back by an input validator, so values that could not be typed also reach
    // the check.
    fields.findChild<QLineEdit *>("edPort")->setText(port);
    fields.findChild<QLineEdit *>("edNev")->setText(database);
    QCOMPARE(fields.problem(), message);
    // With no problem there is no field; the null pointer is turned into an empty name to match
    // the table.
    QCOMPARE(fields.problemField() ? fields.problemField()->objectName() : QString(), field);
}

void TestDbSettings::remoteHostOffersOnlyEncryption()
{
    DbConnectionFields fields;
    fields.show();
    auto *motor = fields.findChild<QComboBox *>("cbMotor");
    motor->setCurrentIndex(1);
    auto *host = fields.findChild<QLineEdit *>("edKiszolgalo");
    auto *mode = fields.findChild<QComboBox *>("cbSslMod");
    auto *note = fields.findChild<QLabel *>("lblTls");
    // Typed key by key, the host passes through names that are not local, such as "l"; the full
    // list must be back once the word is complete.
    QTest::keyClicks(host, "localhost");
    // The six modes of libpq and the empty choice.
    QCOMPARE(mode->count(), 7);
    QVERIFY(!note->isVisible());
    // Chosen on purpose: the switch to a remote host below must not let this mode survive.
    mode->setCurrentIndex(mode->findData("disable"));

    host->clear();
    QTest::keyClicks(host, "db.example.hu");
    QStringList offered;
    for (int i = 0; i < mode->count(); ++i)
        offered << mode->itemData(i).toString();
    QCOMPARE(offered, (QStringList{"require", "verify-ca", "verify-full"}));
    // The chosen disable is no longer offered, so the selection falls on the weakest mode that
    // still encrypts.
    QCOMPARE(mode->currentData().toString(), QStringLiteral("require"));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Nem helyi kiszolgálóhoz csak titkosított (TLS) kapcsolat választható."));

    // A stronger mode chosen stays while the host changes.
    mode->setCurrentIndex(mode->findData("verify-full"));
    // The host becomes "db.example.hux", still remote, and the list is judged anew; the selection
    // must not slip back to require.
    QTest::keyClicks(host, "x");
    QCOMPARE(mode->currentData().toString(), QStringLiteral("verify-full"));
    QCOMPARE(fields.location().sslMode, QStringLiteral("verify-full"));

    // Back to a local server: every mode again, the chosen one kept.
    host->setText("/run/postgresql");
    QCOMPARE(mode->count(), 7);
    QCOMPARE(mode->currentData().toString(), QStringLiteral("verify-full"));
    QVERIFY(!note->isVisible());

    // A weak mode given for a remote server is raised.
    DbLocation weak = ServerLocation();
    weak.sslMode = "disable";
    // Here the weak mode comes from the program and not from a choice in the combo box, and it
    // must be raised all the same.
    fields.setLocation(weak);
    QCOMPARE(fields.location().sslMode, QStringLiteral("require"));
}

void TestDbSettings::engineChoiceShowsItsFields()
{
    DbConnectionFields fields;
    fields.show();
    auto *motor = fields.findChild<QComboBox *>("cbMotor");
    QCOMPARE(motor->itemText(0), QStringLiteral("Helyi adatbázis fájl (SQLite)"));
    QCOMPARE(motor->itemText(1), QStringLiteral("PostgreSQL kiszolgáló"));
    // The spy is set up before the engine changes, as it records only signals sent after it
    // exists. How many arrive is left open.
    QSignalSpy changed(&fields, &DbConnectionFields::changed);
    QVERIFY(fields.findChild<QLineEdit *>("edUtvonal")->isVisible());
    QVERIFY(!fields.findChild<QLineEdit *>("edKiszolgalo")->isVisible());
    // Index 1 is the PostgreSQL entry, as the captions checked above confirm.
    motor->setCurrentIndex(1);
    QVERIFY(!changed.isEmpty());
    QVERIFY(!fields.findChild<QLineEdit *>("edUtvonal")->isVisible());
    // The object name doubles as the failure message, so a failing run tells which field stayed
    // hidden.
    for (const char *name : {"edKiszolgalo", "edPort", "edNev", "edFelhasznalo"})
        QVERIFY2(fields.findChild<QLineEdit *>(name)->isVisible(), name);
    QVERIFY(fields.findChild<QComboBox *>("cbSslMod")->isVisible());
    QCOMPARE(fields.location().engine, DbEngine::PostgreSQL);
}

void TestDbSettings::folderPicker()
{
    DbConnectionFields fields;
    fields.setLocation(DbLocation::SQLiteFolder("/old"));
    QStringList asked;
    // The picker given here answers in place of a real folder dialog, which would wait for a user.
    // It records each question and returns a folder the first time and an empty text, meaning
    // cancelled, the second time.
    fields.setFolderPicker([&asked](QWidget *, const QString &title, const QString &current) {
        asked << title + "|" + current;
        return asked.size() == 1 ? QStringLiteral("/picked") : QString();
    });
    fields.findChild<QPushButton *>("btnUtvonal")->click();
    fields.findChild<QPushButton *>("btnUtvonal")->click();  // cancelled: stays
    // The second question starts from "/picked", so the first answer had already reached the field
    // before the button was pressed again.
    QCOMPARE(asked, (QStringList{"Adatbázis mappa választás|/old", "Adatbázis mappa választás|/picked"}));
    QCOMPARE(fields.location().folder, QStringLiteral("/picked"));
}

void TestDbSettings::passwordAskedMasked()
{
    DbLocation location = ServerLocation();
    QString shownPrompt;
    // The handler is registered first because AskDbPassword returns only after its modal dialog is
    // closed, and the handler is what closes it.
    WhenModalNamed("frm_DbJelszo", [&shownPrompt](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("edText");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // The texts of all labels are joined, so the comparison at the end also fails if the
        // dialog gains another label with text.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            shownPrompt += label->text();
        // The blank inside the password must come back unchanged.
        QTest::keyClicks(edit, "Titok 1");
        Click(dialog, "btnOK");
    });
    QString password;
    // The true makes the prompt begin with the sentence that the server did not accept the
    // password; the second line names the server as host:port/database.
    QVERIFY(AskDbPassword(location, true, password));
    QCOMPARE(password, QStringLiteral("Titok 1"));
    QCOMPARE(shownPrompt, QStringLiteral("A kiszolgáló nem fogadta el a jelszót.\n"
                                         "Jelszó a(z) db.example.hu:6543/flotta adatbázishoz:"));
}

void TestDbSettings::passwordCancelled()
{
    // Something is typed before cancelling, so the test would notice if the typed text were handed
    // over anyway.
    WhenModalNamed("frm_DbJelszo", [](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>("edText"), "nem kell");
        Click(dialog, "btnMegsem");
    });
    // A value set beforehand shows that cancelling leaves the caller's variable untouched instead
    // of emptying it.
    QString password = "előző";
    QVERIFY(!AskDbPassword(ServerLocation(), false, password));
    QCOMPARE(password, QStringLiteral("előző"));
}

// The main function made here creates a QApplication, which the widgets need. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestDbSettings)
#include "tst_dbsettings.moc"
