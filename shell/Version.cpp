#include "Version.h"

#include "Ini.h"

QString WebBaseAddress()
{
    QString base = IniReadText(QStringLiteral("Web"), QStringLiteral("Cim"),
                               QStringLiteral("https://flottix.example/"));
    if (!base.endsWith('/'))
        base += '/';
    return base;
}

QString MakerMailAddress()
{
    return IniReadText(QStringLiteral("Web"), QStringLiteral("Email"),
                       QStringLiteral("info@flottix.example"));
}
