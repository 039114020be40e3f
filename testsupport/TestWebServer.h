#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

// A small web server on 127.0.0.1 for the tests of what the program downloads from
// the maker's web server. It answers HTTP GET requests for the paths it was given
// (the query part of a request is not matched) and 404 otherwise, and records every
// requested target.
class TestWebServer : public QObject
{
    Q_OBJECT
public:
    TestWebServer();

    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool listen();
    // "http://127.0.0.1:<port>/"
    QString baseAddress() const;
    // Makes it the program's web base address (INI "Web", "Cim").
    void useAsWebBase() const;

    // The answer for a path such as "/eszkozok/programok.php".
    void serve(const QByteArray &path, const QByteArray &body, int status = 200);

    // The targets requested, path and query, in order.
    QList<QByteArray> requests;

private:
    void answer(QTcpSocket *socket);

    struct Answer
    {
        QByteArray body;
        int status = 200;
    };
    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
};
