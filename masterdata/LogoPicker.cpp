/*
 * Fills a combo box with one icon entry without text per logo, in ascending order, so that entry
 * index and logo number are the same.
 */
#include "LogoPicker.h"

#include "BrandLogos.h"
#include "LogoPickerDelegate.h"

#include <QIcon>

LogoPicker::LogoPicker(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new LogoPickerDelegate(this));
    // The closed list shows the selected logo through the entry's icon.
    const int size = LogoPickerDelegate::RowHeight;
    setIconSize(QSize(size, size));
    for (int number = 0; number < BrandLogoCount; ++number)
        addItem(QIcon(BrandLogo(number, size)), QString());
    setMaxVisibleItems(6);
    setCurrentIndex(0);
}

void LogoPicker::selectLogo(const QVariant &kep)
{
    bool ok = false;
    // A null leaves ok false, as does text that is not a number, so both end at entry 0.
    const int number = kep.isNull() ? -1 : kep.toInt(&ok);
    setCurrentIndex(ok && number >= 0 && number < count() ? number : 0);
}
