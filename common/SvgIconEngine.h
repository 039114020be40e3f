#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QString>

#include <memory>

class QSvgRenderer;

// An icon drawn from an SVG file when it is first shown, at the size it is shown.
// Qt's own SVG icons read their file once when the icon is made and again when it is
// drawn; a window with many actions whose menus are closed draws few of them.
// Drawn pixmaps are kept in the application's pixmap cache by file name, size and mode
// (the program's resource files do not change while it runs), so the icons of every
// window of the same action share them. A disabled or selected icon has the look the
// style gives it.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString &fileName);
    ~SvgIconEngine() override;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QSvgRenderer *renderer();

    enum class State { Unknown, Present, Null };

    QString m_fileName;
    State m_state = State::Unknown;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

// The icon of an SVG file of the program's resources (":/icons/uj.svg").
QIcon SvgIcon(const QString &fileName);
