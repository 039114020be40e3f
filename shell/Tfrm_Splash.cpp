/*
 * Shows a picture that waits, fades and removes itself. start() centres and shows the window and
 * starts m_delay, whose timeout starts m_fade, which calls fadeStep() until the window closes.
 */
#include "Tfrm_Splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

Tfrm_Splash::Tfrm_Splash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frm_Splash"));
    // close() also deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(600, 200);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::gray);
    setPalette(pal);

    m_delay.setSingleShot(true);
    m_delay.setInterval(1000);
    m_fade.setInterval(21);
    connect(&m_delay, &QTimer::timeout, &m_fade, qOverload<>(&QTimer::start));
    connect(&m_fade, &QTimer::timeout, this, &Tfrm_Splash::fadeStep);
}

void Tfrm_Splash::start()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - rect().center());
    }
    show();
    m_delay.start();
}

void Tfrm_Splash::fadeStep()
{
    // From 255 the 22nd step gives 35, still drawn at about 0.14; the 23rd gives 25 and closes,
    // roughly half a second after fading began.
    m_opacity -= 10;
    if (m_opacity <= 33) {
        m_fade.stop();
        close();
        return;
    }
    setWindowOpacity(m_opacity / 255.0);
}

void Tfrm_Splash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QSvgRenderer picture(QStringLiteral(":/splash.svg"));
    picture.render(&painter, rect());
}
