#pragma once
// Window helpers shared by many windows: centring a window over another, striped list rows.
// Event-loop thread only.

#include <QColor>

class QPainter;
class QRect;
class QWidget;

namespace GLOBAL_VARS {

// Hides `window` and places it centred over `parent` (content areas, screen pixels; an odd
// difference is halved toward zero). With modal false it stays hidden for the caller to fill
// and show. With modal true a QDialog is shown modal within the parent through the user-
// interaction seam and the call returns when it has closed; a window that is no QDialog is
// shown window-modal and the call returns at once. Without a parent the window is centred on
// its screen.
void gCenterAllWindow(QWidget* window, QWidget* parent, bool modal);

// The stripe colour of a list row: even rows #EDF3FE, odd rows white.
QColor gRowColour(int row);

// Fills one cell's background with its row's stripe colour; the list then draws the cell's
// text over it.
void gPaintMyRows(QPainter& g, const QRect& cell, int row);

} // namespace GLOBAL_VARS
