// Where the main window starts from a stored position, with the screens now attached.

#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

// Each case pins where a stored position survives against the screens now attached, with the
// laptop as the primary screen. The edge cases show the thresholds: 100 pixels of the window must
// stay on a screen across, and the top 24 pixels must stay on a screen down.
TEST(WindowPlacement, StoredPositionIsKeptOnlyWhileTheWindowCanBeGrabbed)
{
    const QRect laptop(0, 0, 1366, 768);
    const QRect rightMonitor(1366, 0, 1920, 1080);
    const QRect leftMonitor(-1280, 200, 1280, 1024);
    const QSize window(932, 590);
    // (1366 - 932) / 2 = 217 and (768 - 590) / 2 = 89, so a rejected position lands at (217, 89).
    const QPoint centredOnLaptop((1366 - 932) / 2, (768 - 590) / 2);
    struct Case {
        const char* what;
        QPoint stored;
        QList<QRect> screens;
        QPoint expected;
    } cases[] = {
        {"on the one screen", {120, 80}, {laptop}, {120, 80}},
        {"on the second monitor while it is attached", {1500, 100}, {laptop, rightMonitor}, {1500, 100}},
        {"on a monitor left of the primary one", {-900, 300}, {laptop, leftMonitor}, {-900, 300}},
        {"on a second monitor that is gone", {1500, 100}, {laptop}, centredOnLaptop},
        {"far outside, as from a damaged file", {-30000, 25000}, {laptop, rightMonitor}, centredOnLaptop},
        {"hanging over the right edge, grip still reachable", {1366 - 100, 300}, {laptop}, {1366 - 100, 300}},
        {"hanging over the right edge, too little to grab", {1366 - 99, 300}, {laptop}, centredOnLaptop},
        {"title strip above the top edge", {200, -5}, {laptop}, centredOnLaptop},
        {"title strip just inside the bottom edge", {200, 768 - 24}, {laptop}, {200, 768 - 24}},
        {"title strip cut by the bottom edge", {200, 768 - 23}, {laptop}, centredOnLaptop},
        {"in the gap between two screens of different heights", {-900, 50}, {laptop, leftMonitor}, centredOnLaptop},
    };
    // In the gap case, the strip at y 50 runs from x -900 to 32. That is above the left monitor,
    // which starts at y 200, and only 32 pixels of it reach the laptop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::startPosition(c.stored, window, c.screens, laptop), c.expected);
    }
}

TEST(WindowPlacement, WindowLargerThanThePrimaryScreenStartsAtItsCorner)
{
    const QRect small(100, 50, 800, 480);
    // The 932 by 590 window does not fit in the 800 by 480 primary screen, so it starts at that
    // screen's top-left corner, (100, 50), not centred on it.
    EXPECT_EQ(WindowPlacement::startPosition({5000, 5000}, QSize(932, 590), {small}, small), QPoint(100, 50));
}
