// Group copy and paste through the real main window: the menus of the four editor boxes,
// what a paste writes and shows, and nothing without a current preset.

#include "app/GLOBAL_VARS.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct GroupPaste : testing::Test {
    VornHarness h{{.withFcb = false, .prepare = {}}};
    mainWND* w = h.open();

    void show(int preset) { h.showPreset(preset); }
    // A click on a box with the given button; a scripted answer picks the menu item.
    QStringList click(int box, const QString& choose = {}, Qt::MouseButton button = Qt::RightButton)
    {
        h.ui.menus.clear();
        if (!choose.isEmpty())
            h.ui.menuAnswers.push_back(choose);
        QTest::mouseClick(w->footBoardGB[static_cast<std::size_t>(box)], button, {}, QPoint(4, 4));
        h.ui.menuAnswers.clear();
        return h.ui.menus.empty() ? QStringList() : h.ui.menus.back();
    }
};

} // namespace

TEST_F(GroupPaste, MenusFollowTheClipboard)
{
    show(0);
    const QStringList copyOnly{QStringLiteral("Copy")};
    for (int box = 0; box < 4; ++box)
        EXPECT_EQ(click(box), copyOnly) << "before any copy, box " << box;
    EXPECT_EQ(click(3, QStringLiteral("Copy")), copyOnly);
    EXPECT_EQ(click(0), copyOnly) << "the note was copied, not the programs";
    EXPECT_EQ(click(3), (QStringList{"Copy", "-", "Paste"}));
    // No menu on the other boxes, nor on a plain click.
    for (int box : {5, 7, 8, 12})
        EXPECT_TRUE(click(box).isEmpty()) << "box " << box;
    EXPECT_TRUE(click(0, {}, Qt::LeftButton).isEmpty());
}

TEST_F(GroupPaste, PasteWritesTheSnapshotsBytesAndMarksTheDocument)
{
    // Preset 00-1: PC3 off at program 9; preset 03-4 has PC3 on at 20.
    GLOBAL_VARS::gFCB[2] = 0x80 | 8;
    GLOBAL_VARS::gFCB[3 * 16 + 2] = 19;
    show(0);
    click(0, QStringLiteral("Copy"));
    GLOBAL_VARS::gFCB[2] = 5; // the snapshot does not follow later edits
    show(3);
    const auto before = presetRecord(3);
    click(0, QStringLiteral("Paste 3"));
    auto expected = before;
    expected[2] = 0x80 | 8;
    EXPECT_EQ(presetRecord(3), expected) << "only byte 2 changes, its off flag included";
    EXPECT_EQ(w->pcPU[2]->currentText(), QStringLiteral("9"));
    EXPECT_FALSE(w->pcCB[2]->isChecked());
    EXPECT_FALSE(cellAt(w->matrixLB, 3, 3)->data(Qt::UserRole).toBool()) << "the matrix row shows it off";
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);

    // The pedals: "Paste B" writes bytes 12-14 only.
    for (int b = 9; b < 15; ++b)
        GLOBAL_VARS::gFCB[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(0x80 | b);
    show(0);
    click(2, QStringLiteral("Copy"));
    show(3);
    const auto pedals = presetRecord(3);
    click(2, QStringLiteral("Paste B"));
    auto withB = pedals;
    for (int b = 12; b < 15; ++b)
        withB[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(0x80 | b);
    EXPECT_EQ(presetRecord(3), withB);
}

TEST_F(GroupPaste, NothingHappensWithoutACurrentPreset)
{
    show(5);
    click(1, QStringLiteral("Copy"));
    const auto memory = GLOBAL_VARS::gFCB;
    const auto buffer = w->copyBuffer;
    w->footButtonUP_Action(); // no preset current
    GLOBAL_VARS::gMadeChanges = false;
    click(1, QStringLiteral("Paste All"));
    w->copyFromTo = 1;
    w->CMFloorBoardAction(QStringLiteral("Copy"));
    EXPECT_EQ(GLOBAL_VARS::gFCB, memory);
    EXPECT_EQ(w->copyBuffer, buffer);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}
