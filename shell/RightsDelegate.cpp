/*
 * Paints a flag cell in two passes: the style draws the emptied cell, then the picture goes on
 * top. Both icons are created once in the constructor, and paint chooses between them by comparing
 * the path from PictureFor with YesPicture.
 */
#include "RightsDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {
const QString YesPicture = QStringLiteral(":/icons/jog_igen.svg");
const QString NoPicture = QStringLiteral(":/icons/jog_nem.svg");
}  // namespace

RightsDelegate::RightsDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_yes(YesPicture), m_no(NoPicture)
{
}

QString RightsDelegate::PictureFor(const QVariant &flag)
{
    return flag.toString() == QLatin1String("I") ? YesPicture : NoPicture;
}

QRect RightsDelegate::PictureRect(const QRect &cell)
{
    // A cell 12 pixels high gets a 12 by 12 picture, so it does not reach into the next row.
    const int size = qMin(PictureSize, cell.height());
    return QRect(cell.left() + PictureOffset, cell.top(), size, size);
}

void RightsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    // The cell without its letter: background (and selection) only.
    QStyleOptionViewItem cell(option);
    // This fills in the text and icon from the model, so they can be cleared only afterwards.
    initStyleOption(&cell, index);
    cell.text.clear();
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    const QIcon &picture = PictureFor(index.data()) == YesPicture ? m_yes : m_no;
    picture.paint(painter, PictureRect(option.rect));
}
