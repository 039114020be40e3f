#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Draws a right flag ("I" = yes, anything else = no) as a picture instead of its
// letter: the cell is cleared and the picture drawn PictureOffset pixels right of
// the cell's left edge, at its top.
class RightsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int PictureOffset = 32;
    static constexpr int PictureSize = 16;

    explicit RightsDelegate(QObject *parent = nullptr);

    // The picture a flag value is drawn with.
    static QString PictureFor(const QVariant &flag);
    // Where the picture goes in a cell.
    static QRect PictureRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QIcon m_yes;
    QIcon m_no;
};
