#include "ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void ShellOpen(const QString &target)
{
    if (target.isEmpty())
        return;
    const QUrl url(target);
    // A path, or a Windows-like drive path, is a local file; anything with a scheme
    // (http, https, mailto, file) goes to the desktop as it is.
    if (url.scheme().size() > 1 && !QFileInfo(target).isAbsolute())
        QDesktopServices::openUrl(url);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}
