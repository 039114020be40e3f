/*
 * Turns each page into one byte buffer and back. append() and at() must agree on the order, types
 * and precision of the values, because the stream holds no field names. Item names and pictures go
 * into lists shared by all pages and the buffers hold only their indexes; entries are only ever
 * added, so stored indexes stay valid.
 */
#include "PackedPages.h"

#include "ReportLayout.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// One bit for each style, so they combine: bold and continued give 5.
enum Flag : quint8 { Bold = 1, Italic = 2, Continued = 4 };

}  // namespace

int PackedPages::nameIndex(const QString &name)
{
    auto found = m_nameIndex.find(name);
    if (found == m_nameIndex.end()) {
        found = m_nameIndex.insert(name, int(m_names.size()));
        m_names.append(name);
    }
    return *found;
}

// Gives -1 for a null picture, which at() reads as "no picture".
int PackedPages::pictureIndex(const QImage &picture)
{
    if (picture.isNull())
        return -1;
    auto found = m_pictureIndex.find(picture.cacheKey());
    if (found == m_pictureIndex.end()) {
        found = m_pictureIndex.insert(picture.cacheKey(), int(m_pictures.size()));
        m_pictures.append(picture);
    }
    return *found;
}

void PackedPages::append(const ReportPage &page)
{
    QByteArray packed;
    QDataStream out(&packed, QIODevice::WriteOnly);
    // Floating-point values take 4 bytes instead of 8; at() must set the same precision or it
    // would read out of step.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(page.items.size());
    for (const PageItem &item : page.items) {
        const quint8 flags = (item.bold ? Bold : 0) | (item.italic ? Italic : 0)
                             | (item.continued ? Continued : 0);
        out << quint8(item.kind) << quint32(nameIndex(item.name)) << item.rect.x() << item.rect.y()
            << item.rect.width() << item.rect.height() << item.text << item.fontSize << flags
            << quint32(item.align.toInt()) << qint32(pictureIndex(item.picture));
    }
    // Frees the spare room the buffer gained while growing.
    packed.squeeze();
    m_pages.append(packed);
}

// The index must be from 0 to size() - 1.
ReportPage PackedPages::at(int index) const
{
    ReportPage page;
    QDataStream in(m_pages.at(index));
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    quint32 count = 0;
    in >> count;
    page.items.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        PageItem item;
        quint8 kind = 0;
        quint32 name = 0;
        double x = 0, y = 0, width = 0, height = 0;
        quint8 flags = 0;
        quint32 align = 0;
        qint32 picture = -1;
        in >> kind >> name >> x >> y >> width >> height >> item.text >> item.fontSize >> flags >> align
            >> picture;
        item.kind = PageItem::Kind(kind);
        item.name = m_names.at(name);
        item.rect = QRectF(x, y, width, height);
        item.bold = flags & Bold;
        item.italic = flags & Italic;
        item.continued = flags & Continued;
        item.align = Qt::Alignment::fromInt(int(align));
        if (picture >= 0)
            item.picture = m_pictures.at(picture);
        page.items.append(item);
    }
    return page;
}
