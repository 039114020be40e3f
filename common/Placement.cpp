#include "Placement.h"

#include "Globals.h"
#include "Ini.h"
#include "WorkAreaFit.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

// What the INI reader gives back for a key that holds no number.
constexpr int kNotStored = std::numeric_limits<int>::min();

// One edge of the clamping: start and length against the near and far edges of the
// work area.
void clampAxis(qint64 &start, qint64 &length, qint64 nearEdge, qint64 farEdge)
{
    if (start > farEdge || start < nearEdge)
        start = nearEdge;
    if (start + length > farEdge) {
        if (length < farEdge - nearEdge) {
            start = farEdge - length;
        } else {
            start = nearEdge;
            length = farEdge - nearEdge;
        }
    }
}

qint64 bounded(qint64 value, qint64 low, qint64 high)
{
    return std::clamp(value, low, high);
}

// The frame of a window of the given inside size, centred over its owner (or, for
// a window without one, over the work area).
QPoint centredFramePos(const QWidget *form, const QSize &frameSize)
{
    QRect over = G().WorkArea;
    const QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        over = FrameGeometryOf(owner);
    return QPoint(over.x() + (over.width() - frameSize.width()) / 2,
                  over.y() + (over.height() - frameSize.height()) / 2);
}

// The stored left and top, or nothing when either is missing.
std::optional<QPoint> storedPos(const QString &section)
{
    const int left = IniReadInt(section, kLeft, kNotStored);
    const int top = IniReadInt(section, kTop, kNotStored);
    if (left == kNotStored || top == kNotStored)
        return std::nullopt;
    return QPoint(left, top);
}

} // namespace

QRect ClampToWorkArea(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &workArea)
{
    width = std::max<qint64>(width, 0);
    height = std::max<qint64>(height, 0);
    if (workArea.isEmpty()) {
        // Without a known work area (no screen) only what a window can have.
        const qint64 most = QWIDGETSIZE_MAX;
        return QRect(int(bounded(left, -most, most)), int(bounded(top, -most, most)),
                     int(std::min(width, most)), int(std::min(height, most)));
    }
    // The work area's right and bottom edges as the first pixel outside it.
    clampAxis(left, width, workArea.x(), qint64(workArea.x()) + workArea.width());
    clampAxis(top, height, workArea.y(), qint64(workArea.y()) + workArea.height());
    return QRect(int(left), int(top), int(width), int(height));
}

QRect ClampToWorkArea(const QRect &stored, const QRect &workArea)
{
    return ClampToWorkArea(stored.x(), stored.y(), stored.width(), stored.height(), workArea);
}

QMargins FrameMarginsOf(const QWidget *form)
{
    if (const QWindow *own = form->windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    // Not framed yet: the window manager frames the windows of one program alike.
    QList<const QWidget *> others;
    if (form->parentWidget())
        others << form->parentWidget()->window();
    if (const QWidget *active = QApplication::activeWindow())
        others << active;
    for (const QWidget *other : QApplication::topLevelWidgets())
        others << other;
    for (const QWidget *other : std::as_const(others)) {
        if (other == form || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        if (const QWindow *window = other->windowHandle(); window && !window->frameMargins().isNull())
            return window->frameMargins();
    }
    return QMargins();
}

QRect FrameGeometryOf(const QWidget *form)
{
    if (const QWindow *window = form->windowHandle(); window && window->handle())
        return window->frameGeometry();
    return form->frameGeometry();
}

void MoveFrameTo(QWidget *form, const QPoint &framePos)
{
    QWindow *window = form->windowHandle();
    const bool framed = window && !window->frameMargins().isNull();
    if (!window || framed || window->isVisible()) {
        // The platform knows the frame (or there is no window yet): a move is the
        // frame's.
        form->move(framePos);
        return;
    }
    // Created but not yet framed: a window manager puts the inside where it is
    // asked, and keeps it there when the window changes size before it is mapped.
    // The inside goes where the frame, as the other windows have it, leaves it.
    const QMargins estimate = FrameMarginsOf(form);
    if (!estimate.isNull()) {
        form->move(framePos + QPoint(estimate.left(), estimate.top()));
        return;
    }
    // Nothing to go by (the first window of the program): ask for the frame's
    // position; the window is settled once it is framed (PlaceFrame).
    form->move(framePos);
    window->setFramePosition(framePos);
}

void PlaceFrame(QWidget *form, const QRect &frame, std::function<void()> afterFitted)
{
    // The window is created first, so that its frame is known where the platform
    // knows it before showing.
    form->winId();
    const QMargins margins = FrameMarginsOf(form);
    const QRect fitted = ClampToWorkArea(frame, G().WorkArea);
    form->resize(fitted.size().shrunkBy(margins).expandedTo(QSize(1, 1)));
    MoveFrameTo(form, fitted.topLeft());
    WorkAreaFit::Watch(form, fitted, std::move(afterFitted));
}

void LoadFormPos(QWidget *form)
{
    const QMargins margins = FrameMarginsOf(form);
    const QSize frameSize = form->size().grownBy(margins);
    const QPoint framePos = storedPos(form->objectName()).value_or(centredFramePos(form, frameSize));
    // A fixed-size dialog keeps its size; only its position is clamped (in 64 bits: a
    // hand-edited position may be near the largest int, where a QRect's right edge
    // overflows).
    const QRect fitted = ClampToWorkArea(framePos.x(), framePos.y(), frameSize.width(), frameSize.height(),
                                         G().WorkArea);
    MoveFrameTo(form, fitted.topLeft());
    WorkAreaFit::Watch(form, QRect(fitted.topLeft(), QSize()), {});
}

void SaveFormPos(QWidget *form)
{
    const QString section = form->objectName();
    const QPoint framePos = FrameGeometryOf(form).topLeft();
    IniWriteInt(section, kLeft, framePos.x());
    IniWriteInt(section, kTop, framePos.y());
}

void LoadFormBounds(QWidget *form, const QSize &designedSize)
{
    const QString section = form->objectName();
    const QMargins margins = FrameMarginsOf(form);
    qint64 width = IniReadInt(section, kWidth, designedSize.width());
    qint64 height = IniReadInt(section, kHeight, designedSize.height());
    if (width <= 0 || height <= 0) {
        width = designedSize.width();
        height = designedSize.height();
    }
    // The frame's size, in 64 bits: a hand-edited size may be near the largest int.
    const QSize frameSize = ClampToWorkArea(0, 0, width + margins.left() + margins.right(),
                                            height + margins.top() + margins.bottom(), G().WorkArea)
                                .size();
    const QPoint framePos = storedPos(section).value_or(centredFramePos(form, frameSize));
    const QRect fitted = ClampToWorkArea(framePos.x(), framePos.y(), frameSize.width(), frameSize.height(),
                                         G().WorkArea);
    form->resize(fitted.size().shrunkBy(margins).expandedTo(QSize(1, 1)));
    MoveFrameTo(form, fitted.topLeft());
    WorkAreaFit::Watch(form, QRect(fitted.topLeft(), QSize()), {});
}

void SaveFormBounds(QWidget *form)
{
    const QString section = form->objectName();
    const QPoint framePos = FrameGeometryOf(form).topLeft();
    IniWriteInt(section, kLeft, framePos.x());
    IniWriteInt(section, kTop, framePos.y());
    IniWriteInt(section, kWidth, form->width());
    IniWriteInt(section, kHeight, form->height());
}
