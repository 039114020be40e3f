#pragma once

#include <QStyledItemDelegate>

// Draws one entry of the logo picker: the logo of the entry's number, 5 pixels from
// the left edge, on the highlight colour when selected and on the window colour
// otherwise; 48 pixels high, no text.
class LogoPickerDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 48;
    static constexpr int LeftMargin = 5;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
