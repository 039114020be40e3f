#include "Download.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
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

// An absolute address whose scheme the network layer can fetch, or an error text.
QString addressError(const QUrl &url, const QNetworkAccessManager &manager)
{
    if (!url.isValid() || url.isRelative())
        return QStringLiteral("Érvénytelen cím: %1").arg(url.toString());
    if (!manager.supportedSchemes().contains(url.scheme(), Qt::CaseInsensitive))
        return QStringLiteral("Nem támogatott cím: %1").arg(url.toString());
    return QString();
}

QNetworkReply *startDownload(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager.get(request);
}

// Writes the body of a finished reply to the file when the download succeeded; the
// file appears only complete. Returns the error text, empty on success.
QString saveReply(QNetworkReply *reply, const QString &fileName)
{
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP %1").arg(status.toInt());

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0 || !file.commit())
        return file.errorString();
    return QString();
}

} // namespace

bool DownloadFile(const QString &address, const QString &fileName, int timeoutMs)
{
    QNetworkAccessManager manager;
    const QUrl url(address, QUrl::StrictMode);
    if (!addressError(url, manager).isEmpty())
        return false;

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
    QNetworkAccessManager manager;
    const QUrl url(address, QUrl::StrictMode);
    errorText = addressError(url, manager);
    if (!errorText.isEmpty()) {
        waitMs(100);
        return false;
    }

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
