#include "WorkAreaFit.h"

#include "Globals.h"
#include "Placement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

void WorkAreaFit::Watch(QWidget *form, std::optional<QRect> target, std::function<void()> afterFitted)
{
    // One watcher per window: a newer placement replaces an unfinished one.
    for (WorkAreaFit *old : form->findChildren<WorkAreaFit *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    new WorkAreaFit(form, target, std::move(afterFitted));
}

WorkAreaFit::WorkAreaFit(QWidget *form, std::optional<QRect> target, std::function<void()> afterFitted)
    : QObject(form), m_form(form), m_target(target), m_afterFitted(std::move(afterFitted)),
      m_placedSize(form->size())
{
    form->installEventFilter(this);
    if (QWindow *window = form->windowHandle()) {
        window->installEventFilter(this);
        m_watchesWindow = true;
    }
}

bool WorkAreaFit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_done)
        return false;
    if (watched == m_form && event->type() == QEvent::Show) {
        // A window placed before it was created has its window now.
        if (QWindow *window = m_form->windowHandle(); window && !m_watchesWindow) {
            window->installEventFilter(this);
            m_watchesWindow = true;
        }
    } else if (watched == m_form && event->type() == QEvent::Hide) {
        m_done = true;
        deleteLater();
    } else if (watched != m_form && event->type() == QEvent::Expose) {
        const QWindow *window = m_form->windowHandle();
        // A window manager that does not frame the window leaves nothing to fit.
        if (window && window->isExposed() && !window->frameMargins().isNull()) {
            m_done = true;
            fit();
            deleteLater();
        }
    }
    return false;
}

void WorkAreaFit::fit()
{
    const QMargins margins = m_form->windowHandle()->frameMargins();
    QRect wanted;
    if (m_target && m_target->size().isValid()) {
        wanted = *m_target;
    } else {
        // The inside keeps the size the program gave it; a layout that grew since (a
        // font set on showing) is taken by the bounds.
        const QSize inside = m_placedSize.expandedTo(m_form->minimumSize()).boundedTo(m_form->maximumSize());
        const QPoint framePos = m_target ? m_target->topLeft() : FrameGeometryOf(m_form).topLeft();
        wanted = QRect(framePos, inside.grownBy(margins));
    }
    // The inside's rectangle from the real frame, so that nothing depends on when
    // the window manager's last word on the position and size arrived.
    const QRect inside = ClampToWorkArea(wanted, G().WorkArea).marginsRemoved(margins);
    if (inside == m_form->windowHandle()->geometry())
        return;
    m_form->setGeometry(inside);
    if (m_afterFitted)
        m_afterFitted();
}
