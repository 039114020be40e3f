#include "Placement.h"

#include "Globals.h"
#include "Ini.h"

#include <QWidget>

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

// One edge of the clamping: start and length against the far edge of the work area.
void clampAxis(int &start, int &length, int farEdge)
{
    if (start > farEdge)
        start = 0;
    if (start + length > farEdge) {
        if (length < farEdge) {
            start = farEdge - length;
        } else {
            start = 0;
            length = farEdge;
        }
    }
}

} // namespace

void LoadFormPos(QWidget *form)
{
    const QString section = form->objectName();
    form->move(IniReadInt(section, kLeft, 10), IniReadInt(section, kTop, 10));
}

void SaveFormPos(QWidget *form)
{
    const QString section = form->objectName();
    IniWriteInt(section, kLeft, form->x());
    IniWriteInt(section, kTop, form->y());
}

QRect ClampToWorkArea(const QRect &stored, const QRect &workArea)
{
    // Without a known work area (no screen) there is nothing to clamp against.
    if (workArea.isEmpty())
        return stored;
    // The work area's right and bottom edges as the first pixel outside it.
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    int left = stored.x();
    int top = stored.y();
    int width = stored.width();
    int height = stored.height();
    clampAxis(left, width, right);
    clampAxis(top, height, bottom);
    return QRect(left, top, width, height);
}

void LoadFormBounds(QWidget *form, const QSize &designedSize)
{
    const QString section = form->objectName();
    const QRect stored(IniReadInt(section, kLeft, 10), IniReadInt(section, kTop, 10),
                       IniReadInt(section, kWidth, designedSize.width()),
                       IniReadInt(section, kHeight, designedSize.height()));
    const QRect placed = ClampToWorkArea(stored, G().WorkArea);
    form->move(placed.topLeft());
    form->resize(placed.size());
}

void SaveFormBounds(QWidget *form)
{
    const QString section = form->objectName();
    IniWriteInt(section, kLeft, form->x());
    IniWriteInt(section, kTop, form->y());
    IniWriteInt(section, kWidth, form->width());
    IniWriteInt(section, kHeight, form->height());
}
