// The floor-board picture lines up with the buttons the window puts on it: nothing of the
// name plate's red rule lies behind a switch.

#include "app/Pictures.h"
#include "tests/support/VornHarness.h"

#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
bool isRed(QRgb c) { return qRed(c) > 110 && qRed(c) > 2 * qGreen(c) && qRed(c) > 2 * qBlue(c); }
} // namespace

TEST(BoardPicture, RedRuleStaysClearOfTheSwitches)
{
    VornHarness h;
    auto* w = h.open();
    const QImage board = Pictures::FCBLANK().toImage();
    ASSERT_EQ(board.size(), QSize(931, 299));

    int ruleLength = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
            ruleLength += isRed(board.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(ruleLength, 150) << "the name plate has its red rule";

    std::vector<QPushButton*> switches(w->footButton.begin(), w->footButton.end());
    switches.push_back(w->footButtonUP);
    switches.push_back(w->footButtonDown);
    for (QPushButton* b : switches) {
        SCOPED_TRACE(b->objectName().toStdString());
        ASSERT_EQ(b->parentWidget(), w->FCBcanvas);
        // The switch and the well it stands in.
        const QRect behind = b->geometry().adjusted(-3, -3, 3, 3).intersected(board.rect());
        int red = 0;
        for (int y = behind.top(); y <= behind.bottom(); ++y)
            for (int x = behind.left(); x <= behind.right(); ++x)
                red += isRed(board.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(red, 0);
    }
}
