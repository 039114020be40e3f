/*
 * Runs CheckNews against a local test web server and looks at what it leaves behind: the request
 * sent, the visible news window, recorded messages and errors, and the number kept in the INI
 * settings. init builds a new bed and server and diverts http links into a list; cleanup undoes
 * this in reverse order. The tests work on that shared state, so the server's answer or the INI
 * value has to be set before CheckNews is called.
 */
#include "Ini.h"
#include "NewsFeed.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "TestWebServer.h"
#include "Tfrm_Hirfolyam.h"

#include "LinkLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

// The news check of the start: what the server answers decides whether the news
// window appears; "Többet ne mutassa" keeps the number for the next check.
class TestNews : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot called "open" that takes a
    // QUrl.
    void open(const QUrl &url) { opened.append(url); }

private slots:
    void init();
    void cleanup();

    void newsIsShownAndRemembered_data();
    void newsIsShownAndRemembered();
    void nothingShown_data();
    void nothingShown();
    void noServerShowsNothing();
    void linkOpensTheNewsPage();

private:
    // The news windows open now.
    static QList<Tfrm_Hirfolyam *> newsWindows();

    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<TestWebServer> m_server;
};

void TestNews::init()
{
    // Qt Test calls init before each data row, not just once per test function, so a row starts
    // with its own bed, server and empty list of opened addresses.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    m_server = std::make_unique<TestWebServer>();
    QVERIFY(m_server->listen());
    m_server->useAsWebBase();
    opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
}

void TestNews::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // A failed check returns from its test function at once, so a window can still be open here.
    // It is deleted while the server and the bed still exist.
    qDeleteAll(newsWindows());
    m_server.reset();
    m_bed.reset();
}

QList<Tfrm_Hirfolyam *> TestNews::newsWindows()
{
    QList<Tfrm_Hirfolyam *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The visibility check leaves out a window that is closed but still waiting to be deleted.
        if (auto *news = qobject_cast<Tfrm_Hirfolyam *>(w); news && news->isVisible())
            windows.append(news);
    }
    return windows;
}

void TestNews::newsIsShownAndRemembered_data()
{
    QTest::addColumn<bool>("tick");
    // The number expected in the INI after OK, and also the hir value of the second request.
    QTest::addColumn<QString>("nextAsks");

    QTest::newRow("ticked: stored") << true << "57";
    QTest::newRow("not ticked: asked again") << false << "0";
}

void TestNews::newsIsShownAndRemembered()
{
    QFETCH(bool, tick);
    QFETCH(QString, nextAsks);

    m_server->serve("/hirfolyam.php", "57|Új verzió|Szöveg");
    CheckNews(nullptr);
    // Comparing the whole list also proves that one request was sent. hir is 0 because no number
    // has been stored yet.
    QCOMPARE(m_server->requests, QList<QByteArray>{"/hirfolyam.php?prg=22&hir=0"});
    QCOMPARE(newsWindows().size(), 1);
    // The QPointer turns null when the window is destroyed, which the wait after the OK click
    // relies on.
    QPointer<Tfrm_Hirfolyam> window = newsWindows().first();
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Hírek"));
    QCOMPARE(window->findChild<QLabel *>("lblCim")->text(), QStringLiteral("Új verzió"));
    QCOMPARE(window->findChild<QLabel *>("lblSzoveg")->text(), QStringLiteral("Szöveg"));
    QCOMPARE(window->findChild<QLabel *>("lblLink")->text(), m_server->baseAddress() + "hirek.php?hir=57");
    QVERIFY(QFile::exists(m_bed->filePath("hirkov.txt")));

    window->findChild<QCheckBox *>("cbNeMutassa")->setChecked(tick);
    window->findChild<QPushButton *>("btnOK")->click();
    // Runs the event loop while waiting, so a deletion that is put off until then can still
    // happen.
    QTRY_VERIFY(window.isNull());  // closed and freed
    QCOMPARE(IniReadText("frm_Hirfolyam", "Hir", "0"), nextAsks);

    // The next start asks for the news after the one not to be shown again.
    m_server->serve("/hirfolyam.php", "0");
    CheckNews(nullptr);
    QCOMPARE(m_server->requests.last(), "/hirfolyam.php?prg=22&hir=" + nextAsks.toLatin1());
    QVERIFY(newsWindows().isEmpty());
}

void TestNews::nothingShown_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("no news") << QByteArray("0") << 200;
    QTest::newRow("empty answer") << QByteArray() << 200;
    QTest::newRow("garbage") << QByteArray("<html><body>Karbantartás</body></html>") << 200;
    // This body and the next are well-formed news, so only the status can be the reason that
    // nothing is shown.
    QTest::newRow("not found") << QByteArray("57|Régi|Szöveg") << 404;
    QTest::newRow("server error") << QByteArray("57|Régi|Szöveg") << 500;
    // The beginning is valid news as well; the 2,097,152 bytes of text after it make the size the
    // reason for refusal.
    QTest::newRow("too large") << QByteArray("58|Nagy|") + QByteArray(2 * 1024 * 1024, 'x') << 200;
}

void TestNews::nothingShown()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    // A number other than the default 0 shows both that the request uses the stored value and that
    // a useless answer leaves it alone.
    IniWriteText("frm_Hirfolyam", "Hir", "12");
    m_server->serve("/hirfolyam.php", body, status);
    CheckNews(nullptr);
    QCOMPARE(m_server->requests, QList<QByteArray>{"/hirfolyam.php?prg=22&hir=12"});
    QVERIFY(newsWindows().isEmpty());
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(IniReadText("frm_Hirfolyam", "Hir", "0"), QStringLiteral("12"));
}

void TestNews::noServerShowsNothing()
{
    // A port nobody listens on.
    quint16 port = 0;
    {
        // Listening without a port number lets the system pick a free one. The probe closes at the
        // end of the block, so connections to that port are then refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    IniWriteText("Web", "Cim", QStringLiteral("http://127.0.0.1:%1/").arg(port));
    CheckNews(nullptr);
    QVERIFY(newsWindows().isEmpty());
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());

    // Nor does a base address that is no web address.
    IniWriteText("Web", "Cim", QUrl::fromLocalFile(m_bed->folder()).toString());
    // The file holds well-formed news, so there would be something to show if it were read.
    QFile local(m_bed->filePath("hirfolyam.php"));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write("57|Helyi|Szöveg");
    local.close();
    CheckNews(nullptr);
    QVERIFY(newsWindows().isEmpty());
}

void TestNews::linkOpensTheNewsPage()
{
    // The tags matter: a QLabel left at its default AutoText would take this for rich text and
    // show it in bold.
    m_server->serve("/hirfolyam.php", "60|Cím|<b>nem formázott</b>");
    CheckNews(nullptr);
    QCOMPARE(newsWindows().size(), 1);
    Tfrm_Hirfolyam *window = newsWindows().first();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The server's text is shown as text.
    QCOMPARE(window->findChild<QLabel *>("lblSzoveg")->textFormat(), Qt::PlainText);
    auto *link = window->findChild<LinkLabel *>("lblLink");
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(m_server->baseAddress() + "hirek.php?hir=60")});
    // Closing without OK keeps nothing.
    window->close();
    // "0" is also the default passed here, so this holds when nothing was stored; a stored 60
    // would fail it.
    QCOMPARE(IniReadText("frm_Hirfolyam", "Hir", "0"), QStringLiteral("0"));
}

QTEST_MAIN(TestNews)
#include "tst_news.moc"
