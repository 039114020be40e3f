#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

// Settles a window's frame once the window manager has framed it: a window placed
// before it was shown only had its frame estimated, and a window manager may have
// placed it by its own rules. With a target the frame is put there (its inside
// sized to what the real frame leaves; a target without a valid size keeps the
// inside size the window was placed with, grown to what its layout needs since),
// always clamped into the work area. It watches the window until its first exposure or
// until it is hidden.
//
// Nothing is taken from the window's size as Qt reports it at that exposure: a busy
// window manager may still be passing the window through the sizes it had before
// (even its size before it was created), and a fitting by them would make them real.
class WorkAreaFit : public QObject
{
    Q_OBJECT
public:
    // Owned by form; afterFitted runs when the fitting changed the window.
    static void Watch(QWidget *form, std::optional<QRect> target, std::function<void()> afterFitted);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkAreaFit(QWidget *form, std::optional<QRect> target, std::function<void()> afterFitted);
    void fit();

    QWidget *m_form;
    std::optional<QRect> m_target;
    std::function<void()> m_afterFitted;
    QSize m_placedSize;
    bool m_done = false;
    bool m_watchesWindow = false;
};
