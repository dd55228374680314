// The floor board and the mini window: foot buttons, bank keys, digits and lamps, the view
// button, and the mini window following the floor board while simulation mode is on.

#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "floorboard/butWND.h"
#include "tests/support/VornHarness.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects the bytes of each packet sent to the window's current destination, in send order. It
// then clears the network records, so the next call sees only newer sends; calls that ignore the
// result simply discard what came before.
std::vector<Bytes> channelSends(VornHarness& h)
{
    std::vector<Bytes> out;
    for (const auto& rec : h.net->packetSends())
        if (rec.destination == h.w->currentDest)
            for (const MidiPacket& p : rec.list)
                out.push_back(p.data);
    h.net->clearRecords();
    return out;
}

// Which mini buttons carry the lit mark.
std::vector<int> litMiniButtons(const butWND& mini)
{
    std::vector<int> lit;
    // A mini button counts as lit when it has an icon.
    for (int i = 0; i < 10; ++i)
        if (!mini.butMB[static_cast<std::size_t>(i)]->icon().isNull())
            lit.push_back(i);
    return lit;
}

// Cuts a picture-sized rectangle at the given point from the canvas and compares it with the
// picture. Both are converted to RGB32 first, so equal pixels held in different image formats
// compare equal.
bool sameImage(const QImage& canvas, QPoint at, const QPixmap& picture)
{
    const QImage part = canvas.copy(QRect(at, picture.size())).convertToFormat(QImage::Format_RGB32);
    return part == picture.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each case starts in bank from with foot button 2 pressed, then steps the bank once from the
// floor board or from the mini window. Banks wrap both ways (9 up gives 0, 0 down gives 9), and
// the mini window shows the bank with a leading 0, as in "09". A bank step ends the current
// preset: nothing lit, nothing sent and both pedal boxes cleared.
TEST(FloorBoard, BankKeysWrapAndTheMiniWindowFollows)
{
    struct Case {
        const char* what;
        int from;
        // Exactly one of the two member pointers is set in each case, and the loop calls whichever
        // it is.
        void (mainWND::*floorKey)();
        void (butWND::*miniArrow)();
        int to;
    };
    const std::vector<Case> cases{
        {"floor up from 9", 9, &mainWND::footButtonUP_Action, nullptr, 0},
        {"floor down from 0", 0, &mainWND::footButtonDown_Action, nullptr, 9},
        {"floor up from 4", 4, &mainWND::footButtonUP_Action, nullptr, 5},
        {"mini up from 9", 9, nullptr, &butWND::bankSEL_Up, 0},
        {"mini down from 0", 0, nullptr, &butWND::bankSEL_Down, 9},
    };
    for (const Case& c : cases) {
        VornHarness h;
        mainWND* w = h.open();
        w->BUTSymMode->click();
        ASSERT_TRUE(w->miniWindow);
        w->bankNumber = c.from;
        w->footButton_MouseDown(2);
        ASSERT_EQ(litMiniButtons(*w->miniWindow), std::vector<int>{2}) << c.what;
        // A range and value set without sending, so the check below can tell whether the mini
        // pedal received them.
        w->expressSlider[0]->setRangeQuietly(30, 90);
        w->expressSlider[0]->setValQuietly(12);
        // Discards the sends of the press, so the check after the bank step sees only what the
        // step sent.
        channelSends(h);
        if (c.floorKey)
            (w->*c.floorKey)();
        else
            (w->miniWindow->*c.miniArrow)();
        EXPECT_EQ(w->bankNumber, c.to) << c.what;
        EXPECT_EQ(w->miniWindow->STbankNumber->text(), QStringLiteral("0%1").arg(c.to)) << c.what;
        EXPECT_FALSE(w->testFootButtonON()) << c.what;
        EXPECT_EQ(w->presetNumber, PresetRecord::kNoPreset) << c.what;
        EXPECT_TRUE(litMiniButtons(*w->miniWindow).empty()) << c.what;
        EXPECT_TRUE(channelSends(h).empty()) << c.what;
        EXPECT_FALSE(w->epCC[0]->isChecked() || w->epCC[1]->isChecked()) << c.what;
        // Only the mini window's own arrows copy the floor-board pedals into it.
        const invertSlider* mini = w->miniWindow->expression[0];
        const bool copied = c.miniArrow != nullptr;
        EXPECT_EQ(mini->minimum() == 30 && mini->maximum() == 90 && mini->getVal() == 12, copied) << c.what;
    }
}

TEST(FloorBoard, MiniButtonsChooseAndPlayThePreset)
{
    VornHarness h;
    mainWND* w = h.open();
    h.tick();
    h.deliver();
    // All channel entries are zero, so messages go out on the first channel, as the 0xC0, 0x90 and
    // 0xB0 status bytes below show.
    GLOBAL_VARS::gFCBGlobal.fill(0);
    // Only the first program change, pedal A (controller 9 over 0 to 127) and note 61 are on; bit
    // 7 marks the other fields off.
    std::array<std::uint8_t, 16> r{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0, 0x80, 0, 9, 0, 127, 0x80, 0, 127, 61};
    r[0] = 39;
    // Records are 16 bytes each in gFCB, so preset 39 starts at byte 39 * 16. With bank 3, mini
    // button 9, labelled "0", addresses it.
    std::copy(r.begin(), r.end(), GLOBAL_VARS::gFCB.begin() + 39 * 16);
    w->BUTSymMode->click();
    w->bankNumber = 3;
    channelSends(h);

    ASSERT_TRUE(w->miniWindow);
    butWND& mini = *w->miniWindow;
    EXPECT_EQ(mini.butMB[9]->text(), QStringLiteral("0"));
    mini.butMB_MouseDown(9);
    EXPECT_EQ(w->presetNumber, 39);
    EXPECT_EQ(w->litFootButton, 9);
    EXPECT_EQ(litMiniButtons(mini), std::vector<int>{9});
    mini.butMB_MouseUp(9);
    EXPECT_EQ(channelSends(h), (std::vector<Bytes>{{0xC0, 39}, {0x90, 61, 100}, {0x80, 61, 0}}));

    // Pedal B of the mini window sends pedal B's control change; the floor-board pedal stays.
    r[12] = 74;
    std::copy(r.begin(), r.end(), GLOBAL_VARS::gFCB.begin() + 39 * 16);
    mini.expression[1]->setValQuietly(0);
    const int boardB = w->expressSlider[1]->getVal();
    mini.expression[1]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(channelSends(h), (std::vector<Bytes>{{0xB0, 74, 1}}));
    EXPECT_EQ(w->expressSlider[1]->getVal(), boardB);

    // A floor-board press lights the mini button but leaves the mini pedals alone.
    r[10] = 10, r[11] = 20;
    std::copy(r.begin(), r.end(), GLOBAL_VARS::gFCB.begin() + 34 * 16);
    w->footButton_MouseDown(4);
    EXPECT_EQ(w->expressSlider[0]->minimum(), 10);
    EXPECT_EQ(litMiniButtons(mini), std::vector<int>{4});
    EXPECT_EQ(mini.expression[0]->minimum(), 0);
    mini.butMB_MouseDown(4);
    EXPECT_EQ(mini.expression[0]->minimum(), 10);
}

TEST(FloorBoard, SimShowsTheMiniWindowWhereItWasLeft)
{
    VornHarness h;
    mainWND* w = h.open();
    w->footButtonUP_Action(); // no button lit
    w->BUTSymMode->click();
    ASSERT_TRUE(w->miniWindow);
    butWND* mini = w->miniWindow;
    // With Sim on, the mini window is a tool window kept on top with no close, minimize or
    // maximize buttons, and the Sim button shows only an icon. Turning Sim off destroys the window
    // and brings back the "Sim" text.
    EXPECT_TRUE(GLOBAL_VARS::gShowingMINIButWND);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_EQ(mini->windowTitle(), QStringLiteral("FCB1010 Mini"));
    EXPECT_EQ(mini->size(), QSize(226, 64));
    const Qt::WindowFlags flags = mini->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool) && flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint) || flags.testFlag(Qt::WindowMinimizeButtonHint)
                 || flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(litMiniButtons(*mini).empty());
    EXPECT_EQ(mini->STbankNumber->text(), QStringLiteral("01"));
    EXPECT_EQ(w->BUTSymMode->iconSize(), Pictures::SIMGreenON().size());
    EXPECT_TRUE(w->BUTSymMode->text().isEmpty());
    EXPECT_TRUE(w->butWNDLeft != 0 && w->butWNDTop != 0); // its first place, centred, is stored

    // The place the window was left in is stored and used by the next window Sim opens.
    mini->move(300, 200);
    w->BUTSymMode->click();
    EXPECT_FALSE(GLOBAL_VARS::gShowingMINIButWND);
    EXPECT_FALSE(w->miniWindow);
    EXPECT_EQ(w->BUTSymMode->text(), QStringLiteral("Sim"));
    // Runs the pending deferred deletion, so the old window is gone before the next click builds a
    // new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->BUTSymMode->click();
    ASSERT_TRUE(w->miniWindow);
    EXPECT_EQ(w->miniWindow->pos(), QPoint(300, 200));

    // The place outlives the run: the preferences keep it.
    w->miniWindow->move(320, 240);
    // Closing and reopening shows that the place comes back from the preferences, while Sim starts
    // off, so no mini window exists yet.
    h.closeQuietly();
    mainWND* again = h.open();
    EXPECT_EQ(QPoint(again->butWNDLeft, again->butWNDTop), QPoint(320, 240));
    EXPECT_FALSE(again->miniWindow);
}

TEST(FloorBoard, ViewButtonSelectsOnlyTheCurrentRow)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    mainWND* w = h.open();
    w->bankNumber = 4;
    // Bank 4, button 7 is preset 47, the matrix row the view button selects.
    w->setFootButton(7);
    auto selectedRows = [w] {
        std::vector<int> rows;
        for (const QModelIndex& i : w->matrixLB->selectionModel()->selectedRows())
            rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // The first click shows the matrix page and selects the current row. The second returns to
    // page 0, where the button shows the spreadsheet icon again and no row stays selected.
    w->BtnView_Action();
    EXPECT_EQ(w->PagePanel1->currentIndex(), 1);
    EXPECT_EQ(selectedRows(), std::vector<int>{47});
    w->BtnView_Action();
    EXPECT_EQ(w->PagePanel1->currentIndex(), 0);
    EXPECT_EQ(w->BtnView->icon().pixmap(24, 24).toImage(), QIcon(Pictures::spreadSheeticon()).pixmap(24, 24).toImage());
    EXPECT_TRUE(selectedRows().empty());

    // Another selected row stays selected beside the current one.
    w->matrixLB->selectionModel()->select(w->matrixLB->model()->index(3, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->BtnView_Action();
    EXPECT_EQ(selectedRows(), (std::vector<int>{3, 47}));
    w->BtnView_Action();

    // With no preset current, the matrix opens with nothing selected, the earlier row 3 included.
    w->footButtonDown_Action(); // no preset current
    w->BtnView_Action();
    EXPECT_TRUE(selectedRows().empty());
}

TEST(FloorBoard, DigitsAndLampsFollowTheBankAndThePedalBoxes)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    mainWND* w = h.open();
    w->bankNumber = 9;
    w->setFootButton(0);
    w->epCC[0]->setChecked(true);
    w->epCC[1]->setChecked(false);
    QImage board = w->FCBcanvas->grab().toImage();
    // The two digits show the bank with a leading 0, here 0 then 9, and pedal A's lamp is drawn
    // only while its box is checked. The points are where the board draws each picture.
    EXPECT_TRUE(sameImage(board, {573, 6}, Pictures::D(0)));
    EXPECT_TRUE(sameImage(board, {596, 6}, Pictures::D(9)));
    EXPECT_TRUE(sameImage(board, {711, 11}, Pictures::butPEDAL()));
    EXPECT_FALSE(sameImage(board, {853, 11}, Pictures::butPEDAL()));

    // Stepping up wraps bank 9 to 0 and clears the pedal boxes, so the second digit reads 0 and
    // lamp A goes dark.
    w->footButtonUP_Action();
    board = w->FCBcanvas->grab().toImage();
    EXPECT_TRUE(sameImage(board, {596, 6}, Pictures::D(0)));
    EXPECT_FALSE(sameImage(board, {711, 11}, Pictures::butPEDAL()));
}

// Pictures of Sim mode, run by hand as the other screenshots are:
//   QT_QPA_PLATFORM=offscreen build/bin/vorn_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*SimScreenshot*'
TEST(FloorBoard, DISABLED_SimScreenshot)
{
    VornHarness h;
    // Fills all 100 records. The first program change carries the preset number, and pedal A uses
    // controller 7 over 0 to 127. Pedal B's controller has bit 7 set, so it is off, and the note
    // is on.
    for (std::size_t p = 0; p < 1600; p += 16) {
        h.fcb->presets()[p] = static_cast<std::uint8_t>(p / 16);
        h.fcb->presets()[p + 9] = 0x07;
        h.fcb->presets()[p + 10] = 0x00;
        h.fcb->presets()[p + 11] = 0x7F;
        h.fcb->presets()[p + 12] = 0x80 | 0x0B;
        h.fcb->presets()[p + 15] = 0x3C;
    }
    h.fcb->setCurrentPreset(2, 3);
    mainWND* w = h.open();
    h.tick();
    h.deliver();
    w->BUTSymMode->click();
    w->footButton_MouseDown(6);
    w->footButton_MouseUp(6);
    ASSERT_TRUE(w->miniWindow);
    w->miniWindow->setupSliders();
    w->expressSlider[0]->setValQuietly(80);
    w->miniWindow->expression[0]->setValQuietly(80);
    // Pictures go to the folder in VORN_SCREENSHOT_DIR, or to /tmp when that variable is unset or
    // empty.
    const QString dir = qEnvironmentVariableIsEmpty("VORN_SCREENSHOT_DIR") ? QStringLiteral("/tmp")
                                                                          : qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    const QPixmap board = w->grab();
    const QPixmap mini = w->miniWindow->grab();
    // The board and the mini window sit side by side on white, 16 pixels apart, with the mini
    // window 16 pixels down.
    QPixmap both(board.width() + 16 + mini.width(), board.height());
    both.fill(Qt::white);
    {
        QPainter g(&both);
        g.drawPixmap(0, 0, board);
        g.drawPixmap(board.width() + 16, 16, mini);
    }
    ASSERT_TRUE(both.save(dir + QStringLiteral("/simmode.png")));
    ASSERT_TRUE(mini.save(dir + QStringLiteral("/mini.png")));
}
