#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Window placement kept in the INI file, in the section named after the window's
// objectName, keys "Left", "Top", "Width", "Height".
//
// "Left" and "Top" are the position of the window's frame (FrameGeometryOf), and
// "Width" and "Height" the size of its inside (what size() gives), so that saving
// and restoring puts a window back where it was, under any window manager. A
// window with no saved position opens centred over its owner. The whole frame is
// kept inside G().WorkArea.

// Fixed-size dialogs: position only.
void LoadFormPos(QWidget *form);
void SaveFormPos(QWidget *form);

// Resizable windows: position and size (default: designedSize).
void LoadFormBounds(QWidget *form, const QSize &designedSize);
void SaveFormBounds(QWidget *form);

// Fits a rectangle into the work area: if left > the right edge, left = the work
// area's left; a left before the work area's left becomes it; if left + width >
// the right edge: when width is less than the work area's width, left = right -
// width, else left = the work area's left and width = the work area's width; the
// same for top/height/bottom. Computed in 64 bits, so stored values of any size
// give a rectangle inside the work area. Without a work area (no screen) the
// values are only bounded to what a window can have.
QRect ClampToWorkArea(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &workArea);
QRect ClampToWorkArea(const QRect &stored, const QRect &workArea);

// The frame a top-level window has around its inside; before the window manager
// has framed it, that of the owner or of another framed window of the program.
QMargins FrameMarginsOf(const QWidget *form);

// The frame of a top-level window as the window manager has it now. QWidget's
// frameGeometry() and pos() take the frame's margins from the last move or resize the
// window was told of, which may have come before it was framed (they then give the
// inside's place until the next one).
QRect FrameGeometryOf(const QWidget *form);

// Puts the top-left corner of the window's frame at framePos, also when the window
// is created but not yet framed (a window manager would otherwise take the point
// for the inside's corner).
void MoveFrameTo(QWidget *form, const QPoint &framePos);

// Places the whole frame of a window about to be shown at frame (clamped to the
// work area), its inside sized to what the frame leaves. Once the window manager
// has framed the window, the frame is put there again with the real frame's
// margins; afterFitted runs when that changed the window.
void PlaceFrame(QWidget *form, const QRect &frame, std::function<void()> afterFitted = {});
