#include "Download.h"

#include "FileError.h"
#include "SafeFile.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Lets events through for the given time.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const char *const TooLarge = "flottixTooLarge";

// An absolute web address (http or https, with a host), or an error text. Other
// schemes (file, data, qrc) would read local or built-in content instead of the
// network.
QString addressError(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QStringLiteral("Érvénytelen cím: %1").arg(url.toString());
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("Nem támogatott cím: %1").arg(url.toString());
    return QString();
}

// Starts the request; a reply whose announced or received size passes the limit is
// aborted and marked, so that nothing of it is saved.
QNetworkReply *startDownload(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64 total) {
                         if (received > DownloadSizeLimit || total > DownloadSizeLimit) {
                             reply->setProperty(TooLarge, true);
                             reply->abort();
                         }
                     });
    return reply;
}

// Writes the body of a finished reply to the file when the download succeeded; the
// file appears only complete. Returns the error text, empty on success.
QString saveReply(QNetworkReply *reply, const QString &fileName)
{
    if (reply->property(TooLarge).toBool() || reply->bytesAvailable() > DownloadSizeLimit)
        return QStringLiteral("A letöltött fájl nagyobb a megengedett %1 MB-nál.")
            .arg(DownloadSizeLimit / (1024 * 1024));
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP %1").arg(status.toInt());

    try {
        SafeFile::WriteWhole(fileName, reply->readAll());
    } catch (const FileError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

bool DownloadFile(const QString &address, const QString &fileName, int timeoutMs)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!addressError(url).isEmpty())
        return false;
    QNetworkAccessManager manager;

    QNetworkReply *reply = startDownload(manager, url);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    timeout.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    return saveReply(reply, fileName).isEmpty();
}

bool DownloadFileWait(const QString &address, const QString &fileName, QString &errorText,
                      bool deleteFile)
{
    const QUrl url(address, QUrl::StrictMode);
    errorText = addressError(url);
    if (!errorText.isEmpty()) {
        waitMs(100);
        return false;
    }
    QNetworkAccessManager manager;

    // A file left from an earlier run must not count as this download.
    QFile::remove(fileName);
    QNetworkReply *reply = startDownload(manager, url);
    const QMetaObject::Connection saving = QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, fileName, &errorText] { errorText = saveReply(reply, fileName); });

    bool found = false;
    for (int check = 0; check < 101; ++check) {
        if (QFileInfo::exists(fileName)) {
            found = true;
            break;
        }
        if (reply->isFinished())
            break;  // failed: no file will come
        waitMs(100);
    }
    if (found) {
        errorText.clear();
        if (deleteFile)
            QFile::remove(fileName);
    } else if (errorText.isEmpty()) {
        errorText = QStringLiteral("A letöltés nem fejeződött be időben.");
    }
    // A download still running when we give up ends here, without a file.
    QObject::disconnect(saving);
    reply->abort();
    waitMs(100);
    return found;
}
