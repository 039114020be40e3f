/*
 * Answers HTTP requests from a table of prepared replies, driven by the socket signals, so the
 * test must let its event loop run. The bytes of a connection are gathered until the request head
 * is complete; then the target is recorded, looked up and answered, and the connection closed.
 * Call listen before baseAddress or useAsWebBase, since there is no port to report until then.
 */
#include "TestWebServer.h"

#include "Ini.h"

#include <QTcpSocket>

TestWebServer::TestWebServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool TestWebServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost);
}

QString TestWebServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void TestWebServer::useAsWebBase() const
{
    IniWriteText(QStringLiteral("Web"), QStringLiteral("Cim"), baseAddress());
}

void TestWebServer::serve(const QByteArray &path, const QByteArray &body, int status)
{
    m_answers.insert(path, {body, status});
}

void TestWebServer::answer(QTcpSocket *socket)
{
    // A request can arrive in several pieces, so what came so far is kept on the socket and joined
    // with the next piece.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;

    const QByteArray target = request.left(request.indexOf("\r\n")).split(' ').value(1);
    requests.append(target);
    // "/a.php?x=1" is looked up as "/a.php".
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    const auto found = m_answers.constFind(path);
    const Answer reply = found != m_answers.constEnd() ? *found : Answer{"nincs ilyen", 404};
    socket->write("HTTP/1.0 " + QByteArray::number(reply.status) + " Valasz\r\n"
                  "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size())
                  + "\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}
