/*
 * Builds the items of a report's bands and finds items and bands again. The Make functions set
 * only what their kind needs and leave the rest at the defaults, for the chained setters to
 * change. The lookups return pointers into the lists, so adding or removing elements can leave
 * such a pointer dangling.
 */
#include "ReportDefinition.h"

BandItem BandItem::MakeText(const QRectF &rect, const QString &text)
{
    BandItem item;
    item.kind = ItemKind::Text;
    item.rect = rect;
    item.text = text;
    return item;
}

BandItem BandItem::MakeField(const QRectF &rect, const QString &field)
{
    BandItem item;
    item.kind = ItemKind::Field;
    item.rect = rect;
    item.field = field;
    // Lets a before-print hook find the item by its field name unless named() changes it.
    item.name = field;
    return item;
}

BandItem BandItem::MakeSum(const QRectF &rect, const QString &field, const QString &mask)
{
    BandItem item;
    item.kind = ItemKind::Total;
    item.total = TotalKind::Sum;
    item.rect = rect;
    item.field = field;
    item.mask = mask;
    item.align = Qt::AlignRight;
    item.bold = true;
    return item;
}

BandItem BandItem::MakeCount(const QRectF &rect, const QString &mask, const QString &suffix)
{
    BandItem item;
    item.kind = ItemKind::Total;
    item.total = TotalKind::Count;
    item.rect = rect;
    item.mask = mask;
    item.suffix = suffix;
    item.bold = true;
    return item;
}

BandItem BandItem::MakeSystem(ItemKind kind, const QRectF &rect, const QString &prefix)
{
    BandItem item;
    item.kind = kind;
    item.rect = rect;
    item.text = prefix;
    return item;
}

BandItem BandItem::MakePicture(const QRectF &rect, const QString &name)
{
    BandItem item;
    item.kind = ItemKind::Picture;
    item.rect = rect;
    item.name = name;
    return item;
}

BandItem BandItem::MakeFrame(const QRectF &rect)
{
    BandItem item;
    item.kind = ItemKind::Frame;
    item.rect = rect;
    return item;
}

BandItem BandItem::MakeLine(double y, double width)
{
    BandItem item;
    item.kind = ItemKind::Line;
    // The height is zero, as the line runs along the top edge; y counts from the top of the band.
    item.rect = QRectF(0, y, width, 0);
    return item;
}

BandItem *BandPrint::item(const QString &name)
{
    for (BandItem &one : items) {
        // The first match wins, so a repeated name hides the later items.
        if (one.name == name)
            return &one;
    }
    return nullptr;
}

ReportBand *ReportDefinition::band(BandKind kind)
{
    for (ReportBand &one : bands) {
        if (one.kind == kind)
            return &one;
    }
    return nullptr;
}

const ReportBand *ReportDefinition::band(BandKind kind) const
{
    // Casting const away picks the other overload; without it this function would call itself
    // endlessly.
    return const_cast<ReportDefinition *>(this)->band(kind);
}
