#include "app/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

QPoint startPosition(QPoint stored, QSize windowSize, const QList<QRect>& screens, const QRect& primary)
{
    const QRect grip(stored, QSize(std::max(windowSize.width(), 1), kGripHeight));
    const int needed = std::min(kGripWidth, grip.width());
    for (const QRect& screen : screens) {
        const QRect onIt = grip.intersected(screen);
        if (onIt.width() >= needed && onIt.height() >= kGripHeight)
            return stored;
    }
    if (!primary.isValid())
        return stored;
    // Centred on the primary screen; a window larger than the screen keeps its top-left corner on it.
    const int left = primary.left() + std::max(0, (primary.width() - windowSize.width()) / 2);
    const int top = primary.top() + std::max(0, (primary.height() - windowSize.height()) / 2);
    return {left, top};
}

} // namespace WindowPlacement
