#pragma once
// Where the main window starts: the stored position when the window's top strip (where it
// is grabbed to move it) can be reached on one of the screens now attached, otherwise a place
// on the primary screen. A position stored with another monitor, or read from a damaged
// preferences file, so never leaves the window out of sight.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace WindowPlacement {

// How much of the top strip must lie on one screen: this many pixels wide (or the whole
// window, when narrower) and this many high.
constexpr int kGripWidth = 100;
constexpr int kGripHeight = 24;

// screens: the available areas of the attached screens; primary: the primary one's.
QPoint startPosition(QPoint stored, QSize windowSize, const QList<QRect>& screens, const QRect& primary);

} // namespace WindowPlacement
