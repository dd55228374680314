/*
 * Tests the window helpers: gCenterAllWindow places a window over its parent and, when modal, runs
 * it through the scripted interaction; gRowColour and gPaintMyRows give table rows alternating
 * colours.
 */
#include "app/WindowHelpers.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

// The parent is at (100,80) and sized 800x500. The expected top-left is the parent's position plus
// half the size difference, truncated toward zero. For example, 300x101 gives (800-300)/2 = 250
// and (500-101)/2 = 399/2 = 199, so the window goes to (350,279).
TEST(CenterAllWindow, PlacesTheWindowOverItsParentHalvingTowardZero)
{
    QWidget parent;
    parent.setGeometry(100, 80, 800, 500);
    const struct {
        QSize size;
        QPoint topLeft;
    } cases[] = {
        {{901, 300}, {50, 180}},  // 101 wider: -101 / 2 is -50
        {{700, 400}, {150, 130}}, // 100 narrower: 50 to the right
        {{800, 500}, {100, 80}},
        {{300, 101}, {350, 279}}, // odd difference: 399 / 2 is 199
    };
    for (const auto& c : cases) {
        QDialog window;
        window.resize(c.size);
        window.show();
        GLOBAL_VARS::gCenterAllWindow(&window, &parent, false);
        EXPECT_EQ(window.geometry().topLeft(), c.topLeft) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(window.size(), c.size);
        EXPECT_FALSE(window.isVisible()) << "left hidden for the caller to fill and show";
    }
}

TEST(CenterAllWindow, ModalRunsTheDialogThroughTheUserInteractionSeam)
{
    auto& ui = ScriptedInteraction::install();
    QWidget parent;
    parent.setGeometry(0, 0, 600, 400);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("About Vorn"));
    dialog.resize(200, 100);
    QPoint placedAt;
    ui.dialogAnswers.push_back([&](QDialog* shown) {
        placedAt = shown->geometry().topLeft();
        return int(QDialog::Accepted);
    });
    GLOBAL_VARS::gCenterAllWindow(&dialog, &parent, true);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs.front(), QStringLiteral("About Vorn"));
    // Centred over the 600x400 parent at (0,0): (600-200)/2 = 200 and (400-100)/2 = 150.
    EXPECT_EQ(placedAt, QPoint(200, 150));
}

TEST(PaintMyRows, EvenRowsAreTintedAndOddRowsWhite)
{
    for (const auto& [row, colour] : {std::pair{0, QColor(0xED, 0xF3, 0xFE)}, std::pair{1, QColor(Qt::white)},
                                      std::pair{2, QColor(0xED, 0xF3, 0xFE)}, std::pair{7, QColor(Qt::white)}}) {
        EXPECT_EQ(GLOBAL_VARS::gRowColour(row), colour) << row;
        QImage cell(40, 20, QImage::Format_RGB32);
        cell.fill(Qt::black);
        {
            QPainter g(&cell);
            GLOBAL_VARS::gPaintMyRows(g, QRect(0, 0, 30, 20), row);
        }
        EXPECT_EQ(cell.pixelColor(0, 0), colour) << row;
        EXPECT_EQ(cell.pixelColor(29, 19), colour) << row;
        // The painted rect is 30 wide, so x = 30 lies outside it and must stay black.
        EXPECT_EQ(cell.pixelColor(30, 0), QColor(Qt::black)) << "only the cell is painted";
    }
}
