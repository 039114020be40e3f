/*
 * Turns a logo number into the path of its SVG resource and a square pixmap.
 */
#include "BrandLogos.h"

#include <QIcon>

QString BrandLogoPath(int number)
{
    if (number < 0 || number >= BrandLogoCount)
        number = 0;
    // Pads to two digits: 7 gives logo07.svg.
    return QStringLiteral(":/logos/logo%1.svg").arg(number, 2, 10, QLatin1Char('0'));
}

QPixmap BrandLogo(int number, int size)
{
    return QIcon(BrandLogoPath(number)).pixmap(size, size);
}
