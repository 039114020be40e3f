/*
 * Paints a logo entry and reports its size. Both methods take RowHeight as the logo's edge, so the
 * hint of 5 + 48 + 5 = 58 by 48 pixels has room for the picture.
 */
#include "LogoPickerDelegate.h"

#include "BrandLogos.h"

#include <QPainter>

void LogoPickerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const QPixmap logo = BrandLogo(index.row(), RowHeight);
    // Centres the logo vertically: a row 60 pixels high leaves 12 spare, so it starts 6 down.
    const int top = option.rect.top() + (option.rect.height() - RowHeight) / 2;
    painter->drawPixmap(QRect(option.rect.left() + LeftMargin, top, RowHeight, RowHeight), logo);
}

QSize LogoPickerDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    return QSize(LeftMargin + RowHeight + LeftMargin, RowHeight);
}
