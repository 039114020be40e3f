#pragma once

// What the shell tests add to the shared test fixture: a program-like start in a
// temporary data home and the recorded desktop openings.

#include "FlottixApplication.h"
#include "FlottixResources.h"
#include "Folders.h"
#include "Globals.h"
#include "TestBed.h"
#include "TestHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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

// The program's own folders in the bed, as a start finds them: BaseFolder
// <bed>/Flottix with its INI file, a work area of 1024 x 700.
inline bool PrepareProgramFolders(const TestBed &bed)
{
    ResolveFolders();
    G().BaseFolder = bed.folder() + "/Flottix";
    G().IniFileName = G().BaseFolder + "/Flottix.ini";
    G().WorkArea = QRect(0, 0, 1024, 700);
    return QDir().mkpath(G().BaseFolder);
}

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
