/*
 * Reads the maker's mail address from the configuration, with a default.
 */
#include "Version.h"

#include "Ini.h"

QString MakerMailAddress()
{
    return IniReadText(QStringLiteral("Web"), QStringLiteral("Email"),
                       QStringLiteral("info@flottix.example"));
}
