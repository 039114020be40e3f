/*
 * Maps a logo number to its two-digit resource path (7 gives logo07.svg) and renders it as a
 * square pixmap.
 */
#include "BrandLogos.h"

#include "SvgIconEngine.h"

#include <QIcon>

QString BrandLogoPath(int number)
{
    if (number < 0 || number >= BrandLogoCount)
        number = 0;
    return QStringLiteral(":/logos/logo%1.svg").arg(number, 2, 10, QLatin1Char('0'));
}

QPixmap BrandLogo(int number, int size)
{
    return SvgIcon(BrandLogoPath(number)).pixmap(size, size);
}
