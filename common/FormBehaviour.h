#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// The behaviour every window shares, attached with one call in its constructor:
//  - on show: font size G().FontSize and placement from the INI file
//    (position only, or position and size for resizable windows);
//  - on close/hide: placement written back (BoundsLoadPositionSave: a resizable
//    window that restores its size but stores only its position);
//  - Enter moves the focus to the next control (not in multi-line editors, not on
//    buttons);
//  - the focused edit field is painted in FocusColor.
class FormBehaviour : public QObject
{
    Q_OBJECT
public:
    enum class Placement { None, Position, Bounds, BoundsLoadPositionSave };

    static FormBehaviour *Attach(QWidget *form, Placement placement, bool enterAsTab = true);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormBehaviour(QWidget *form, Placement placement, bool enterAsTab);
    QWidget *m_form;
    Placement m_placement;
    bool m_enterAsTab;
    QSize m_designedSize;
    bool m_placed = false;
};

// Applies FontSize to a window and its children.
void ApplyFontSize(QWidget *form, int pointSize);

// Paints the focused edit field of the whole application in FocusColor; installed
// once at start (idempotent).
void InstallFocusColouring();
