/*
 * Places a window centred over its parent or its screen, and can then show it modal. Also gives
 * list rows alternating stripe colours, which gPaintMyRows fills in.
 */
#include "app/WindowHelpers.h"

#include "platform/UserInteraction.h"

#include <QDialog>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace GLOBAL_VARS {

void gCenterAllWindow(QWidget* window, QWidget* parent, bool modal)
{
    if (!window)
        return;
    window->hide();
    QRect over;
    if (parent)
        over = parent->geometry();
    else if (QScreen* screen = window->screen())
        over = screen->availableGeometry();
    if (over.isValid()) {
        // C++ division truncates toward zero, as the placement asks for a window wider than its parent.
        const int left = over.left() + (over.width() - window->width()) / 2;
        const int top = over.top() + (over.height() - window->height()) / 2;
        window->setGeometry(left, top, window->width(), window->height());
    }
    if (!modal)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        UI::instance().execDialog(dialog);
        return;
    }
    window->setWindowModality(Qt::WindowModal);
    window->show();
}

QColor gRowColour(int row) { return row % 2 == 0 ? QColor(0xED, 0xF3, 0xFE) : QColor(Qt::white); }

void gPaintMyRows(QPainter& g, const QRect& cell, int row) { g.fillRect(cell, gRowColour(row)); }

} // namespace GLOBAL_VARS
