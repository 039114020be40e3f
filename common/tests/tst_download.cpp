/*
 * Tests HTTP downloads to disk against a small server that the test object runs itself on the
 * loopback address, so no outside network is needed. A data row names a kind of target; one method
 * turns it into a URL, the server picks its answer from the path of that URL, and the test
 * compares the return value and the file with the row. Server and download share one thread, so an
 * answer can only be sent while the download call runs the event loop. The start-up step must have
 * opened the server and chosen the closed port before an address is built.
 */
#include "Download.h"
#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

enum class Target {
    Served,
    AtLimit,          // exactly DownloadSizeLimit bytes
    OverLimit,        // one byte more, its length announced
    OverLimitStream,  // one byte more, no length announced
    Missing,
    ClosedPort,
    BadAddress,
    UnsupportedScheme,
    LocalFile,        // file:// of a file that exists
    DataAddress       // data: holds its content itself
};

// 70000 bytes are 273 full rounds of 0 to 255 and then 0 to 111, so a download that treats the
// body as text, stops at a NUL or loses a later chunk no longer matches.
QByteArray servedBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += char(i % 256);  // every byte value, NUL and CR LF included
    return bytes;
}

QByteArray sizedBytes(qint64 size)
{
    return QByteArray(size, 'x');
}

// A file that cannot be opened and an empty one both give an empty array; the callers compare with
// content that is not empty, so either case fails the test.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Target)

class TestDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void downloadFile_data();
    void downloadFile();
    void downloadFileWait_data();
    void downloadFileWait();
    void fullDiskKeepsTheOldFile();

private:
    void answer(QTcpSocket *socket);
    QString address(Target target) const;

    QTcpServer m_server;
    quint16 m_closedPort = 0;
    // The bytes a download of target should write.
    static QByteArray expectedBytes(Target target);

    QTemporaryDir m_dir;
    QString m_file;
    QString m_localFile;  // a file beside, that a file:// address would read
};

void TestDownload::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_localFile = m_dir.filePath(QStringLiteral("helyi.txt"));
    QFile local(m_localFile);
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write("57|Helyi|Szöveg");
    local.close();

    // A port nobody listens on: taken and given back.
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_closedPort = probe.serverPort();
    }

    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // The loop empties the queue of waiting connections until null comes back. With the socket
        // as context object, its handlers go away together with it.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// Qt Test runs this before each data row, so a row that writes no old file starts with none;
// remove() just returns false when nothing is there.
void TestDownload::init()
{
    m_file = m_dir.filePath(QStringLiteral("letoltott.txt"));
    QFile::remove(m_file);
}

// A minimal HTTP/1.0 server: "/adat.bin" is served, everything else is 404.
void TestDownload::answer(QTcpSocket *socket)
{
    // A request can arrive in pieces, each raising readyRead. The part read so far is kept as a
    // property of its own socket, so parallel connections do not mix, and nothing is answered
    // until the blank line that ends the headers.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;

    // For the request line "GET /adat.bin HTTP/1.1" the second word is the path; value(1) gives an
    // empty array when there is none, which ends in the 404 branch.
    const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
    QByteArray status = "200 OK";
    QByteArray body;
    bool announceLength = true;
    if (path == "/adat.bin") {
        body = servedBytes();
    } else if (path == "/hatar.bin") {
        body = sizedBytes(DownloadSizeLimit);
    } else if (path == "/nagy.bin") {
        body = sizedBytes(DownloadSizeLimit + 1);
    } else if (path == "/folyam.bin") {
        body = sizedBytes(DownloadSizeLimit + 1);
        announceLength = false;  // the end of the connection ends the body
    } else {
        status = "404 Not Found";
        body = "nincs ilyen";
    }
    QByteArray head = "HTTP/1.0 " + status + "\r\nContent-Type: application/octet-stream\r\n";
    if (announceLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    socket->write(head + "\r\n" + body);
    // Closing waits until the bytes queued by write() are sent; an abort here would cut long
    // bodies short.
    socket->disconnectFromHost();
}

QString TestDownload::address(Target target) const
{
    // Only the http addresses pass through arg(). In the data: address "%7C" is an escaped '|',
    // and arg() would take its "%7" for a place marker.
    const QString local = QStringLiteral("http://127.0.0.1:%1/%2");
    switch (target) {
    case Target::Served: return local.arg(m_server.serverPort()).arg(QStringLiteral("adat.bin"));
    case Target::AtLimit: return local.arg(m_server.serverPort()).arg(QStringLiteral("hatar.bin"));
    case Target::OverLimit: return local.arg(m_server.serverPort()).arg(QStringLiteral("nagy.bin"));
    case Target::OverLimitStream: return local.arg(m_server.serverPort()).arg(QStringLiteral("folyam.bin"));
    case Target::Missing: return local.arg(m_server.serverPort()).arg(QStringLiteral("nincs.txt"));
    case Target::ClosedPort: return local.arg(m_closedPort).arg(QStringLiteral("adat.bin"));
    case Target::BadAddress: return QStringLiteral("nem egy cím");
    case Target::UnsupportedScheme: return QStringLiteral("gopher://127.0.0.1/adat.bin");
    case Target::LocalFile: return QUrl::fromLocalFile(m_localFile).toString();
    case Target::DataAddress: return QStringLiteral("data:text/plain,57%7CHir%7CSzoveg");
    }
    return QString();
}

// Meaningful only for the targets that succeed, Served and AtLimit; for the others it returns the
// served bytes too, and the tests do not ask.
QByteArray TestDownload::expectedBytes(Target target)
{
    return target == Target::AtLimit ? sizedBytes(DownloadSizeLimit) : servedBytes();
}

void TestDownload::downloadFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("oldFile");  // a file of that name exists before
    QTest::addColumn<bool>("result");

    QTest::newRow("served") << Target::Served << false << true;
    QTest::newRow("served over an old file") << Target::Served << true << true;
    QTest::newRow("404") << Target::Missing << false << false;
    QTest::newRow("404 keeps the old file") << Target::Missing << true << false;
    QTest::newRow("closed port") << Target::ClosedPort << false << false;
    QTest::newRow("closed port keeps the old file") << Target::ClosedPort << true << false;
    QTest::newRow("bad address") << Target::BadAddress << false << false;
    QTest::newRow("unsupported scheme") << Target::UnsupportedScheme << false << false;
    QTest::newRow("local file refused") << Target::LocalFile << false << false;
    QTest::newRow("data address refused") << Target::DataAddress << false << false;
    QTest::newRow("exactly the size limit") << Target::AtLimit << false << true;
    QTest::newRow("over the limit, announced") << Target::OverLimit << false << false;
    QTest::newRow("over the limit keeps the old file") << Target::OverLimit << true << false;
    QTest::newRow("over the limit, streamed") << Target::OverLimitStream << false << false;
}

void TestDownload::downloadFile()
{
    QFETCH(Target, target);
    QFETCH(bool, oldFile);
    QFETCH(bool, result);

    const QByteArray old = "régi tartalom";
    if (oldFile) {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    QCOMPARE(DownloadFile(address(target), m_file), result);
    // On failure the target must look as it did before the call: old content unchanged, or still
    // no file.
    if (result)
        QCOMPARE(readFile(m_file), expectedBytes(target));
    else if (oldFile)
        QCOMPARE(readFile(m_file), old);
    else
        QVERIFY(!QFile::exists(m_file));
}

void TestDownload::downloadFileWait_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<bool>("result");
    // Separate from the result: with deleteFile set, the served row returns true and yet no file
    // remains.
    QTest::addColumn<bool>("fileLeft");

    QTest::newRow("served, kept") << Target::Served << false << true << true;
    QTest::newRow("served, deleted") << Target::Served << true << true << false;
    QTest::newRow("404") << Target::Missing << false << false << false;
    QTest::newRow("closed port") << Target::ClosedPort << false << false << false;
    QTest::newRow("bad address") << Target::BadAddress << false << false << false;
    QTest::newRow("unsupported scheme") << Target::UnsupportedScheme << false << false << false;
    QTest::newRow("local file refused") << Target::LocalFile << false << false << false;
    QTest::newRow("data address refused") << Target::DataAddress << false << false << false;
    QTest::newRow("exactly the size limit") << Target::AtLimit << false << true << true;
    QTest::newRow("over the limit, announced") << Target::OverLimit << false << false << false;
    QTest::newRow("over the limit, streamed") << Target::OverLimitStream << false << false << false;
}

void TestDownload::downloadFileWait()
{
    QFETCH(Target, target);
    QFETCH(bool, deleteFile);
    QFETCH(bool, result);
    QFETCH(bool, fileLeft);

    // Starting with text left from an earlier error, a successful call passes only if it empties
    // the string.
    QString errorText = QStringLiteral("előző hiba");
    QCOMPARE(DownloadFileWait(address(target), m_file, errorText, deleteFile), result);
    QCOMPARE(errorText.isEmpty(), result);
    QCOMPARE(QFile::exists(m_file), fileLeft);
    if (fileLeft)
        QCOMPARE(readFile(m_file), expectedBytes(target));
}

// A download onto a full disk fails and leaves the older file byte for byte, with no
// part of the answer beside it.
void TestDownload::fullDiskKeepsTheOldFile()
{
    FullDisk disk(512 * 1024);
    if (!disk.isReady())
        QSKIP(qPrintable(disk.reason()));
    const QString file = disk.filePath(QStringLiteral("hirek.txt"));
    const QByteArray old = "57|Régi hír|A flotta költségei 2024-ben";
    {
        QFile older(file);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(old);
    }
    disk.fill(64 * 1024);
    // The body is as large as the size limit still allows, so the refusal has to come from the
    // lack of space.
    QVERIFY(!DownloadFile(address(Target::AtLimit), file));
    QCOMPARE(readFile(file), old);
    // Hidden files are listed as well, because .filler is one and a left-over temporary file might
    // be; entryList sorts by name, so the order is fixed.
    QCOMPARE(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral(".filler"), QStringLiteral("hirek.txt")}));
}

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
