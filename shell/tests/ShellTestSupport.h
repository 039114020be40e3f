#pragma once

// What the shell tests share: a program-like start in a temporary data home, the
// recorded message boxes and the recorded desktop openings.

#include "FlottixApplication.h"
#include "FlottixResources.h"
#include "Folders.h"
#include "Globals.h"
#include "Messages.h"

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Records every message box and answers AskYesNo with m_answer.
class MessageLog
{
public:
    MessageLog()
    {
        SetMessageResponder([this](const MessageRecord &record) {
            records.append(record);
            return answer;
        });
    }
    ~MessageLog() { SetMessageResponder(nullptr); }
    QStringList texts() const
    {
        QStringList list;
        for (const MessageRecord &r : records)
            list << r.text;
        return list;
    }
    QList<MessageRecord> records;
    bool answer = false;
};

// Receives the URLs the program hands to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// Runs a test object under the program's own application class, with the shared
// data location in a temporary folder, so BaseFolder is <tmp>/Flottix.
#define FLOTTIX_SHELL_TEST_MAIN(TestClass)                                      \
    int main(int argc, char *argv[])                                            \
    {                                                                           \
        QTemporaryDir dataHome;                                                 \
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());                     \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                \
        FlottixApplication app(argc, argv);                                     \
        InitFlottixResources();                                                 \
        TestClass test(dataHome.path());                                        \
        return QTest::qExec(&test, argc, argv);                                 \
    }
