/*
 * Draws an SVG file as an icon at whatever size is asked for. Both paint() and actualSize() go
 * through pixmap(), which looks in the application-wide QPixmapCache first and only on a miss
 * checks the file, parses it, draws it and stores the result. A missing or invalid file gives an
 * empty pixmap.
 */
#include "SvgIconEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

SvgIconEngine::SvgIconEngine(const QString &fileName) : m_fileName(fileName) {}

SvgIconEngine::~SvgIconEngine() = default;

QSvgRenderer *SvgIconEngine::renderer()
{
    // Parsed on the first cache miss only, then kept for other sizes and modes.
    if (!m_renderer)
        m_renderer = std::make_unique<QSvgRenderer>(m_fileName);
    return m_renderer.get();
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    if (size.isEmpty())
        return {};
    // Engines of the same file, clones included, share entries; the icon state is left out because
    // it does not change the drawing.
    const QString cacheKey = QStringLiteral("flottix-svg:") + m_fileName + u':'
                             + QString::number(size.width()) + u'x' + QString::number(size.height()) + u':'
                             + QString::number(int(mode));
    QPixmap drawn;
    if (QPixmapCache::find(cacheKey, &drawn))
        return drawn;
    if (isNull())
        return {};
    QSvgRenderer *svg = renderer();
    if (!svg->isValid()) {
        m_state = State::Null;
        return {};
    }
    QSize actual = svg->defaultSize();
    // A 48x24 picture asked for at 32x32 becomes 32x16; a very thin one can round down to a zero
    // side, which the next check catches.
    actual = actual.isEmpty() ? size : actual.scaled(size, Qt::KeepAspectRatio);
    if (actual.isEmpty())
        return {};
    QImage image(actual, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved from.
        QPainter painter(&image);
        svg->render(&painter);
    }
    drawn = QPixmap::fromImage(std::move(image));
    // The style and palette need a QApplication; without one, the other modes get the normal
    // picture.
    if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        if (!styled.isNull())
            drawn = styled;
    }
    QPixmapCache::insert(cacheKey, drawn);
    return drawn;
}

void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // Drawn in device pixels to stay sharp: a 16x16 rectangle at ratio 2 asks for 32x32.
    const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    painter->drawPixmap(rect, drawn);
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return pixmap(size, mode, state).size();
}

QIconEngine *SvgIconEngine::clone() const
{
    // The copy starts with no renderer and parses the file itself if it must draw.
    return new SvgIconEngine(m_fileName);
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("FlottixSvg");
}

bool SvgIconEngine::isNull()
{
    // Whether the file is there is asked once; whether it is a picture, when it is
    // first drawn.
    if (m_state == State::Unknown)
        m_state = QFile::exists(m_fileName) ? State::Present : State::Null;
    return m_state == State::Null;
}

QIcon SvgIcon(const QString &fileName)
{
    return QIcon(new SvgIconEngine(fileName));
}
