// The database going away under an open card: the PostgreSQL server restarted or
// stopped (a private server of this test, so that the other tests' server is left
// alone), and the SQLite file vanishing from its folder (a network share gone).
#include "ShellTestSupport.h"

#include "core/Database.h"
#include "DbSettings.h"
#include "Tfrm_Main.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSqlQuery>

#include <optional>

namespace {

const QString Lost = QStringLiteral("A kapcsolat az adatbázis-kiszolgálóval megszakadt");
const QString Reconnected = QStringLiteral("A program újra kapcsolódott.");
const QString TryAgain = QStringLiteral("Megpróbálja most újra?");
const QString CloseUnsaved = QStringLiteral("Bezárja a kártyát mentés nélkül?");

// A PostgreSQL server in a folder of its own (scripts/pg-server.sh).
class PrivateServer
{
public:
    ~PrivateServer() { run(QStringLiteral("stop")); }
    bool isValid() const { return m_dir.isValid(); }
    // Starts the server; connection gets the FLOTTIX_TEST_PG value for it.
    bool start(QString *connection = nullptr)
    {
        const std::optional<QByteArray> out = run(QStringLiteral("start"));
        if (out && connection)
            *connection = QString::fromUtf8(*out).trimmed();
        return out.has_value();
    }
    bool stop() { return run(QStringLiteral("stop")).has_value(); }

private:
    std::optional<QByteArray> run(const QString &action)
    {
        QProcess script;
        script.start(QStringLiteral(FLOTTIX_SOURCE_DIR "/scripts/pg-server.sh"), {action, m_dir.path()});
        if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit
            || script.exitCode() != 0) {
            qWarning("pg-server.sh %s: %s", qPrintable(action), script.readAllStandardError().constData());
            return std::nullopt;
        }
        return script.readAllStandardOutput();
    }
    QTemporaryDir m_dir;
};

}  // namespace

class TestConnectionLost : public QObject
{
    Q_OBJECT
public:
    explicit TestConnectionLost(const QString &) {}

private slots:
    void cleanup();
    void serverRestartedUnderOpenCard();
    void serverStoppedUnderOpenCard();
    void sqliteFileVanishedUnderOpenCard();
    void sqliteFileGoneForGood();

private:
    bool startServer();
    QWidget *startWithCard(const QString &colour);
    QString storedColour();
    // Answers each question by what it asks: the answer of the first of answers
    // whose text the question holds (No when none); every box is recorded.
    void answer(const QList<QPair<QString, std::function<bool()>>> &answers);

    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<Tfrm_Main> m_main;
    int m_vehicle = -1;
};

void TestConnectionLost::cleanup()
{
    m_main.reset();
    m_bed.reset();
    m_server.reset();
}

// The private server, and the test bed's database on it.
bool TestConnectionLost::startServer()
{
    if (!TestBed::Unavailable(DbEngine::PostgreSQL).isEmpty())
        return false;
    m_server = std::make_unique<PrivateServer>();
    QString connection;
    if (!m_server->isValid() || !m_server->start(&connection))
        return false;
    const QByteArray shared = qgetenv("FLOTTIX_TEST_PG");
    qputenv("FLOTTIX_TEST_PG", connection.toUtf8());
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::PostgreSQL);
    qputenv("FLOTTIX_TEST_PG", shared);
    return m_bed->isValid();
}

// The program started on the bed's database with one vehicle, its card opened and a
// colour typed into it; null when any of it fails.
QWidget *TestConnectionLost::startWithCard(const QString &colour)
{
    if (!PrepareProgramFolders(*m_bed))
        return nullptr;
    if (m_bed->location().engine == DbEngine::PostgreSQL) {
        DbLocation location = m_bed->location();
        location.folder = G().BaseFolder + "/Data";
        if (!WriteDbLocation(location))
            return nullptr;
    }
    m_main = std::make_unique<Tfrm_Main>();
    if (m_main->startFailed())
        return nullptr;
    m_main->showMain();
    Database::Exec(Database::Default(),
                   "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES ('KLM-482', 87510, 1);");
    QSqlQuery last = Database::Query(Database::Default(), "SELECT MAX(jarmu) FROM jarmu;");
    if (!last.next())
        return nullptr;
    m_vehicle = last.value(0).toInt();
    m_main->OpenVehicleCard(m_vehicle);
    if (m_main->mdiArea()->subWindowList().size() != 1)
        return nullptr;
    QWidget *card = m_main->mdiArea()->subWindowList().first()->widget();
    card->findChild<QLineEdit *>("edSzin")->setText(colour);
    return card;
}

// Read through a connection of its own, after the program has ended.
QString TestConnectionLost::storedColour()
{
    QString colour = QStringLiteral("(nincs)");
    {
        DbLocation location = m_bed->location();
        if (location.engine == DbEngine::SQLite)
            location.folder = G().BaseFolder + "/Data";
        QSqlDatabase check = Database::Connect(location, "check");
        QSqlQuery query = Database::Query(check, "SELECT szin FROM jarmu WHERE jarmu = :j",
                                          {{"j", m_vehicle}});
        if (query.next())
            colour = query.value(0).toString();
    }
    Database::Close("check");
    return colour;
}

void TestConnectionLost::answer(const QList<QPair<QString, std::function<bool()>>> &answers)
{
    SetMessageResponder([this, answers](const MessageRecord &record) {
        m_bed->messages.records.append(record);
        for (const auto &[part, reply] : answers) {
            if (record.text.contains(part))
                return reply();
        }
        return false;
    });
}

// A restart ends the card's connection; the next action says so in Hungarian,
// connects again and keeps what was typed; saving again stores it.
void TestConnectionLost::serverRestartedUnderOpenCard()
{
    if (!startServer())
        QSKIP("no PostgreSQL test server (scripts/test.sh starts one)");
    QWidget *card = startWithCard(QStringLiteral("ezüst"));
    QVERIFY(card);
    QVERIFY(m_server->stop());
    QVERIFY(m_server->start());
    answer({});

    m_main->command("aJarmuBezar")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    const MessageRecord shown = m_bed->messages.records.first();
    QVERIFY2(shown.text.startsWith(Lost) && shown.text.contains(Reconnected), qPrintable(shown.text));
    QVERIFY2(!shown.text.contains("FATAL") && !shown.text.contains("57P01"), qPrintable(shown.text));
    QCOMPARE(shown.caption, QStringLiteral("Figyelmeztetés"));
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(card->findChild<QLineEdit *>("edSzin")->text(), QStringLiteral("ezüst"));

    // Closed again, the card saves what was typed, and the program ends.
    QVERIFY(m_main->close());
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(storedColour(), QStringLiteral("ezüst"));
}

// A server that stays down: the user may try again; closing asks what to do with
// the typed data. Kept, the card stays open until the server is back and saves then.
void TestConnectionLost::serverStoppedUnderOpenCard()
{
    if (!startServer())
        QSKIP("no PostgreSQL test server (scripts/test.sh starts one)");
    QWidget *card = startWithCard(QStringLiteral("sötétkék"));
    QVERIFY(card);
    QVERIFY(m_server->stop());
    int tries = 0;
    answer({{TryAgain, [&tries] { return ++tries < 3; }}, {CloseUnsaved, [] { return false; }}});

    // Closing the program: each failed try asks again, then the card asks before it
    // gives up what was typed; kept, the program stays open.
    QVERIFY(!m_main->close());
    QCOMPARE(tries, 3);
    QStringList texts = m_bed->messages.texts();
    QCOMPARE(texts.size(), 4);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(texts.at(i).startsWith(Lost) && texts.at(i).endsWith(TryAgain), qPrintable(texts.at(i)));
    QVERIFY2(texts.at(3).contains(CloseUnsaved), qPrintable(texts.at(3)));
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(card->findChild<QLineEdit *>("edSzin")->text(), QStringLiteral("sötétkék"));

    // The server back: the next action connects again before it runs, and closing
    // saves what was typed without a word.
    QVERIFY(m_server->start());
    m_bed->messages.records.clear();
    QVERIFY(m_main->close());
    QCOMPARE(m_bed->messages.texts(), QStringList());
    QCOMPARE(storedColour(), QStringLiteral("sötétkék"));
}

// The file moves away (the share is gone) and comes back while the user is asked.
void TestConnectionLost::sqliteFileVanishedUnderOpenCard()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::SQLite);
    QWidget *card = startWithCard(QStringLiteral("bordó"));
    QVERIFY(card);
    const QString path = Database::Default().databaseName();
    const QString away = path + ".elveszett";
    QVERIFY(QFile::rename(path, away));
    answer({{TryAgain, [&] { return QFile::rename(away, path); }}});

    m_main->command("aJarmuBezar")->trigger();
    QStringList texts = m_bed->messages.texts();
    QCOMPARE(texts.size(), 2);
    const QString fileLost = "Az adatbázis fájl nem érhető el a helyén (" + QDir::toNativeSeparators(path)
                             + ")";
    QVERIFY2(texts.at(0).startsWith(fileLost) && texts.at(0).endsWith(TryAgain), qPrintable(texts.at(0)));
    QVERIFY2(texts.at(1).startsWith(fileLost) && texts.at(1).contains(Reconnected), qPrintable(texts.at(1)));
    QCOMPARE(card->findChild<QLineEdit *>("edSzin")->text(), QStringLiteral("bordó"));

    QVERIFY(m_main->close());
    QCOMPARE(m_bed->messages.texts(), texts);
    QCOMPARE(storedColour(), QStringLiteral("bordó"));
}

// The file does not come back: closing asks, the user gives up what was typed, the
// program ends, and no new empty database was made in the file's place.
void TestConnectionLost::sqliteFileGoneForGood()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase, DbEngine::SQLite);
    QVERIFY(startWithCard(QStringLiteral("bordó")));
    const QString path = Database::Default().databaseName();
    QVERIFY(QFile::remove(path));
    answer({{CloseUnsaved, [] { return true; }}});

    QVERIFY(m_main->close());
    const QStringList texts = m_bed->messages.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.at(0).endsWith(TryAgain), qPrintable(texts.at(0)));
    QVERIFY2(texts.at(1).contains(CloseUnsaved), qPrintable(texts.at(1)));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(G().BaseFolder + "/Data/" + Database::FileName));
}

FLOTTIX_SHELL_TEST_MAIN(TestConnectionLost)
#include "tst_connectionlost.moc"
