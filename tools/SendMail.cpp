/*
 * Starts xdg-email as a detached process without waiting for it, so success does not mean a mail
 * was composed or sent.
 */
#include "SendMail.h"

#include <QFileInfo>
#include <QProcess>

int SendMapiMail(const QString &subject, const QString &body, const QString &attachment)
{
    const QStringList arguments = {QStringLiteral("--subject"), subject, QStringLiteral("--body"), body,
                                   QStringLiteral("--attach"), QFileInfo(attachment).absoluteFilePath()};
    return QProcess::startDetached(QStringLiteral("xdg-email"), arguments) ? 0 : -1;
}
