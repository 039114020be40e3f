#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Window placement kept in the INI file, in the section named after the window's
// objectName, keys "Left", "Top", "Width", "Height".

// Fixed-size dialogs: position only, default 10/10, no clamping.
void LoadFormPos(QWidget *form);
void SaveFormPos(QWidget *form);

// Resizable windows: position and size (default: designedSize), clamped to
// G().WorkArea.
void LoadFormBounds(QWidget *form, const QSize &designedSize);
void SaveFormBounds(QWidget *form);

// The clamping of LoadFormBounds: if left > right edge, left = 0; if top > bottom
// edge, top = 0; if left + width > right: when width < right, left = right - width,
// else left = 0 and width = right; the same for top/height/bottom.
QRect ClampToWorkArea(const QRect &stored, const QRect &workArea);
