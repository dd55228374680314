// The MIDI loopback test end to end: the real main window on the virtual network with a
// loopback cable as its only port, Help > LoopBack Test, the test message through the real
// router, and time driven by calling the window's timer handlers.

#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "app/Pictures.h"
#include "device/DumpCodec.h"
#include "loopback/LoopbackMessage.h"
#include "loopback/loopbackWND.h"
#include "mainwindow/Canvas.h"
#include "tests/loopback/LoopRig.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <utility>

using Result = loopbackWND::Result;
using Results = std::array<Result, 6>;

namespace {

constexpr Result Y = Result::Same;
constexpr Result X = Result::Different;
constexpr Result O = Result::None;
constexpr Results kAllSame{Y, Y, Y, Y, Y, Y};

Results results(const loopbackWND& lw)
{
    Results r{};
    for (int n = 0; n < 6; ++n)
        r[static_cast<std::size_t>(n)] = lw.result(n);
    return r;
}

// The echo comes back, then 1 s, then one part every 0.5 s; each mark shows in its own tick.
void verify(loopbackWND& lw)
{
    ASSERT_TRUE(lw.recvTimer->isActive());
    EXPECT_EQ(lw.recvTimer->interval(), 1000);
    lw.recvTimer_Action();
    for (int step = 0; step < 6; ++step) {
        ASSERT_TRUE(lw.verifyTimer->isActive()) << step;
        EXPECT_EQ(lw.verifyTimer->interval(), 500);
        EXPECT_FALSE(lw.sendBTN->isEnabled()) << step;
        lw.verifyTimer_Action();
        EXPECT_NE(lw.result(step), Result::None) << step;
    }
    EXPECT_FALSE(lw.verifyTimer->isActive());
}

// Test pressed, the message sent to its end, the echo played back, the verification run to
// its end. `waits` gets the length of each wait between blocks, in ms.
Results runTest(LoopRig& rig, loopbackWND& lw, std::vector<int>* waits = nullptr)
{
    lw.sendBTN->click();
    EXPECT_FALSE(lw.sendBTN->isEnabled());
    const std::vector<int> w = rig.h.finishSend();
    if (waits)
        *waits = w;
    EXPECT_TRUE(lw.SYSEXTIMEOUT->isActive()) << "the wait for the echo starts when the message has gone out";
    rig.cable->flush();
    EXPECT_FALSE(lw.SYSEXTIMEOUT->isActive()) << "the router stops the time-out before it hands over";
    verify(lw);
    return results(lw);
}

bool marksShown(const loopbackWND& lw, const Results& r)
{
    for (std::size_t n = 0; n < 6; ++n) {
        const QPixmap& shown = lw.progressCanvas[n]->backdrop();
        const QPixmap* expected = r[n] == Y ? &Pictures::Check_Mark() : r[n] == X ? &Pictures::X_Mark() : nullptr;
        if (expected ? shown.cacheKey() != expected->cacheKey() : !shown.isNull())
            return false;
    }
    return true;
}

} // namespace

TEST(LoopbackTest, PerfectEchoInEverySendStyleAndPieceSize)
{
    const char* labels[] = {"FAST", "Block", "Single", "Unknown"};
    for (int style = 0; style < 4; ++style) {
        for (int piece : {0, 256, 1}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", echo pieces " << piece);
            LoopRig rig;
            GLOBAL_VARS::gSYSEXSendStyle = style;
            rig.cable->setEcho({piece, false, {}, {}});
            std::vector<int> waits;
            rig.withWindow([&](loopbackWND& lw) {
                EXPECT_EQ(lw.windowTitle(), QStringLiteral("MIDI Loopback Test"));
                EXPECT_EQ(lw.sendStyle->text(), QString::fromLatin1(labels[style]));
                EXPECT_EQ(lw.sendingST->text(), rig.w->midiOutPortPU->currentText());
                EXPECT_EQ(lw.receiveST->text(), rig.w->midiInPortPU->currentText());
                EXPECT_TRUE(lw.sendBTN->isEnabled());
                EXPECT_TRUE(marksShown(lw, {O, O, O, O, O, O}));

                EXPECT_EQ(runTest(rig, lw, &waits), kAllSame);
                EXPECT_TRUE(marksShown(lw, kAllSame));
                EXPECT_TRUE(lw.sendBTN->isEnabled());
                EXPECT_FALSE(lw.timeoutST->isVisibleTo(&lw));
            });
            // What went out was one test message: the dump of the memory with our identification.
            ASSERT_EQ(rig.cable->messages().size(), 1u);
            DumpCodec::Dump dump{};
            DumpCodec::build(dump, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays, 0x01);
            const DumpCodec::Dump expected = LoopbackMessage::make(dump);
            EXPECT_EQ(rig.cable->messages()[0],
                      QByteArray(reinterpret_cast<const char*>(expected.data()), LoopbackMessage::kSize));
            // Pauses only in the block style; the other styles let the event loop run between blocks.
            std::vector<int> pauses;
            std::copy_if(waits.begin(), waits.end(), std::back_inserter(pauses), [](int ms) { return ms > 0; });
            EXPECT_EQ(pauses, std::vector<int>(style == 1 ? 18 : 0, 200));
            EXPECT_TRUE(rig.h.ui.boxes.empty());
            EXPECT_FALSE(rig.w->link->loopbackListening());
        }
    }
}

TEST(LoopbackTest, FaultsShowOnlyUnderTheirParts)
{
    struct Case {
        const char* what;
        VirtualLoopback::Echo echo;
        Results expected;
    } cases[] = {
        {"a data byte changed", {256, false, {}, 1000}, {Y, Y, Y, Y, X, Y}},
        {"the device byte changed", {0, false, {}, 4}, kAllSame},
        {"truncated", {0, false, 2000, {}}, {Y, Y, Y, Y, X, X}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopRig rig;
        rig.cable->setEcho(c.echo);
        rig.withWindow([&](loopbackWND& lw) {
            EXPECT_EQ(runTest(rig, lw), c.expected);
            EXPECT_TRUE(marksShown(lw, c.expected));
            EXPECT_TRUE(lw.sendBTN->isEnabled());
        });
    }
}

TEST(LoopbackTest, TruncatedEchoAfterAGoodTestShowsCrosses)
{
    // The receive buffer still holds the whole earlier echo beyond the short one's end:
    // only what came back this time may count.
    LoopRig rig;
    rig.withWindow([&](loopbackWND& lw) {
        EXPECT_EQ(runTest(rig, lw), kAllSame);
        rig.cable->setEcho({0, false, 2000, {}});
        const Results second = runTest(rig, lw);
        EXPECT_EQ(second, (Results{Y, Y, Y, Y, X, X}));
        EXPECT_TRUE(marksShown(lw, second));
    });
}

TEST(LoopbackTest, SecondEchoDuringAVerificationStartsItAgain)
{
    LoopRig rig;
    rig.cable->setEcho({0, false, {}, 1000});
    rig.withWindow([&](loopbackWND& lw) {
        lw.sendBTN->click();
        rig.cable->flush();
        lw.recvTimer_Action();
        for (int step = 0; step <= LoopbackMessage::kDataPart; ++step)
            lw.verifyTimer_Action();
        ASSERT_EQ(lw.result(LoopbackMessage::kDataPart), X);

        // A whole copy comes back while ETX is still to come: ETX is compared with it, then
        // every part again from STX; the cross under DATA stays until Test is pressed.
        MidiPacket whole;
        whole.data.assign(lw.sentSYSEX.begin(), lw.sentSYSEX.end());
        rig.h.net->deliver(rig.cable->source(), {whole});
        ASSERT_TRUE(lw.verifyTimer->isActive());
        lw.verifyTimer_Action();
        EXPECT_EQ(lw.result(5), Y);
        verify(lw);
        EXPECT_EQ(results(lw), (Results{Y, Y, Y, Y, X, Y}));
        EXPECT_TRUE(lw.sendBTN->isEnabled());
    });
}

TEST(LoopbackTest, NoEchoTimesOutAndOnlyANewWindowTestsAgain)
{
    LoopRig rig;
    rig.cable->setEcho({0, true, {}, {}});
    rig.withWindow([&](loopbackWND& lw) {
        lw.sendBTN->click();
        ASSERT_TRUE(lw.SYSEXTIMEOUT->isActive());
        EXPECT_EQ(lw.SYSEXTIMEOUT->interval(), 5000);
        rig.cable->flush();
        EXPECT_FALSE(lw.timeoutST->isVisibleTo(&lw));
        lw.SYSEXTIMEOUT_Action();
        EXPECT_FALSE(lw.SYSEXTIMEOUT->isActive());
        EXPECT_TRUE(lw.timeoutST->isVisibleTo(&lw));
        EXPECT_EQ(lw.timeoutST->text(), QStringLiteral("SYSEX TIME OUT!"));
        EXPECT_FALSE(lw.sendBTN->isEnabled());
        EXPECT_TRUE(marksShown(lw, {O, O, O, O, O, O}));
        lw.closeBTN->click();
        EXPECT_FALSE(rig.w->link->loopbackListening());
    });

    rig.cable->setEcho({});
    rig.withWindow([&](loopbackWND& lw) {
        EXPECT_TRUE(lw.sendBTN->isEnabled());
        EXPECT_FALSE(lw.timeoutST->isVisibleTo(&lw));
        EXPECT_TRUE(marksShown(lw, {O, O, O, O, O, O}));
        EXPECT_EQ(runTest(rig, lw), kAllSame);
    });
}

TEST(LoopbackTest, LateEchoIsStillVerifiedButNotOnceTheWindowHasClosed)
{
    LoopRig rig;
    const auto before = GLOBAL_VARS::gFCB;
    rig.withWindow([&](loopbackWND& lw) {
        lw.sendBTN->click();
        lw.SYSEXTIMEOUT_Action();
        rig.cable->flush();
        verify(lw);
        EXPECT_EQ(results(lw), kAllSame);
        EXPECT_TRUE(lw.sendBTN->isEnabled());
        EXPECT_TRUE(lw.timeoutST->isVisibleTo(&lw)) << "until Test is pressed again";

        lw.sendBTN->click(); // this echo is still on its way when the window closes
    });
    EXPECT_TRUE((rig.w->link->loopbackOwner() == nullptr));
    EXPECT_EQ(rig.cable->flush(), 1);
    EXPECT_EQ(GLOBAL_VARS::gFCB, before) << "our own message is never taken for a dump";
}

TEST(LoopbackTest, BlockStyleSendsEighteenBlocksWithPausesThenTheRest)
{
    LoopRig rig;
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    std::vector<std::size_t> sentAtPause;
    std::vector<int> waits;
    rig.withWindow([&](loopbackWND& lw) {
        rig.h.net->clearRecords();
        lw.sendBTN->click();
        waits = rig.h.finishSend([&] { sentAtPause.push_back(rig.h.net->sysexSends().size()); });
    });
    const auto& sends = rig.h.net->sysexSends();
    ASSERT_EQ(sends.size(), 19u);
    for (std::size_t k = 0; k < 18; ++k)
        EXPECT_EQ(sends[k].data.size(), 128) << k;
    ASSERT_EQ(sends[18].data.size(), 48);
    EXPECT_EQ(static_cast<std::uint8_t>(sends[18].data.back()), 0xF7);
    std::vector<std::size_t> expected(18);
    std::iota(expected.begin(), expected.end(), 1u);
    EXPECT_EQ(sentAtPause, expected) << "a pause after each 128-byte block, none after the last";
    EXPECT_EQ(waits, std::vector<int>(18, 200));
    for (const auto& s : sends)
        EXPECT_EQ(s.destination, rig.cable->destination());
}

TEST(LoopbackTest, EachSendStyleCutsTheMessageItsOwnWay)
{
    struct Case {
        int style;
        std::size_t pieces;
        int pieceSize; // of every piece but the last
        int lastSize;
    } cases[] = {{0, 1, 2352, 2352}, {1, 19, 128, 48}, {2, 2352, 1, 1}, {3, 784, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        LoopRig rig;
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        rig.withWindow([&](loopbackWND& lw) {
            rig.h.net->clearRecords();
            lw.sendBTN->click();
            rig.h.finishSend();
        });
        const auto& sends = rig.h.net->sysexSends();
        ASSERT_EQ(sends.size(), c.pieces);
        for (std::size_t k = 0; k + 1 < sends.size(); ++k)
            ASSERT_EQ(sends[k].data.size(), c.pieceSize) << k;
        EXPECT_EQ(sends.back().data.size(), c.lastSize);
    }
}

TEST(LoopbackTest, RefusingOutputShowsTheErrorBox)
{
    constexpr int kCode = -10833;
    const QString identify = QStringLiteral("Unable to identify midi device\nError : -10833");
    const QString send = QStringLiteral("Unable to send SYSEX\nError : -10833");
    struct Case {
        int style;
        bool refuseOnce; // the output refuses one request only
        QStringList boxes;
        std::size_t requests;
        qsizetype bytesBack; // what reached the cable
    } cases[] = {
        {0, false, {identify}, 1, 0},
        {1, false, {send}, 1, 0},
        {2, false, {send}, 1, 0}, // one box, not one per refused byte
        {3, false, {send}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.refuseOnce ? ", once" : ""));
        LoopRig rig;
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        rig.h.net->failSysexTo(rig.cable->destination(), kCode);
        if (c.refuseOnce)
            rig.h.ui.onBox = [&](const ScriptedInteraction::Box&) {
                rig.h.net->failSysexTo(rig.cable->destination(), 0);
            };
        rig.withWindow([&](loopbackWND& lw) {
            rig.h.net->clearRecords();
            lw.sendBTN->click();
            // Whatever the send met, the test goes on and waits for an echo.
            EXPECT_FALSE(lw.sendBTN->isEnabled());
            EXPECT_TRUE(lw.SYSEXTIMEOUT->isActive());
        });
        EXPECT_EQ(rig.h.ui.boxTexts(), c.boxes);
        EXPECT_EQ(rig.h.net->sysexSends().size(), c.requests);
        qsizetype back = 0;
        for (const auto& s : rig.h.net->sysexSends())
            back += s.result == 0 ? s.data.size() : 0;
        EXPECT_EQ(back, c.bytesBack);
    }
}

TEST(LoopbackTest, MessageIsBuiltOnOpeningAndSaveAsSysexStaysAProperDump)
{
    LoopRig rig;
    DumpCodec::Dump firstMessage{};
    rig.withWindow([&](loopbackWND& lw) {
        firstMessage = lw.sentSYSEX;
        GLOBAL_VARS::gFCB[0] ^= 0x01; // a change while the window is open
        EXPECT_EQ(runTest(rig, lw), kAllSame);
    });
    rig.withWindow([&](loopbackWND& lw) {
        EXPECT_NE(lw.sentSYSEX, firstMessage) << "a new opening takes the memory as it is now";
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("after.syx"));
    rig.h.ui.fileAnswers.push_back(path);
    rig.w->Event_EnableMenuItems();
    QAction* save = rig.w->menuBar1->item(QStringLiteral("FileSaveAsSYSEX"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    DumpCodec::Dump dump{};
    DumpCodec::build(dump, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays, 0x01);
    EXPECT_EQ(saved, QByteArray(reinterpret_cast<const char*>(dump.data()), DumpCodec::kDumpSize));
    EXPECT_EQ(saved.left(4), QByteArray::fromHex("f0002032"));
}

// Pictures of the window after a good and after a failed test: run by hand with
//   QT_QPA_PLATFORM=offscreen build/bin/vorn_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
// VORN_SCREENSHOT_DIR chooses the folder (default /tmp).
TEST(LoopbackTest, DISABLED_Screenshots)
{
    const QString dir = qEnvironmentVariableIsEmpty("VORN_SCREENSHOT_DIR") ? QStringLiteral("/tmp")
                                                                          : qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    LoopRig rig;
    rig.withWindow([&](loopbackWND& lw) {
        runTest(rig, lw);
        EXPECT_TRUE(lw.grab().save(dir + QStringLiteral("/vorn-loopback-good.png")));
        rig.cable->setEcho({0, false, 2000, {}});
        runTest(rig, lw);
        EXPECT_TRUE(lw.grab().save(dir + QStringLiteral("/vorn-loopback-truncated.png")));
    });
    rig.cable->setEcho({0, true, {}, {}});
    rig.withWindow([&](loopbackWND& lw) {
        lw.sendBTN->click();
        lw.SYSEXTIMEOUT_Action();
        EXPECT_TRUE(lw.grab().save(dir + QStringLiteral("/vorn-loopback-timeout.png")));
    });
}

TEST(LoopbackTest, TestCannotBePressedAgainWhileItsMessageIsSent)
{
    LoopRig rig;
    GLOBAL_VARS::gSYSEXSendStyle = 1; // blocks with pauses, in which the window takes clicks
    rig.withWindow([&](loopbackWND& lw) {
        rig.h.net->clearRecords();
        bool enabledInPause = true;
        bool first = true;
        lw.sendBTN->click();
        rig.h.finishSend([&] {
            if (!std::exchange(first, false))
                return;
            enabledInPause = lw.sendBTN->isEnabled();
            lw.sendBTN->click();
        });
        EXPECT_FALSE(enabledInPause);
        qsizetype sent = 0;
        for (const auto& s : rig.h.net->sysexSends())
            sent += s.data.size();
        EXPECT_EQ(sent, LoopbackMessage::kSize) << "the message went out once";
    });
}

// Closing the window does not stop its send; a window opened again meanwhile starts none, and
// its Test button must not stay off as if one had started.
TEST(LoopbackTest, AWindowOpenedAgainWhileItsEarlierSendRunsCanTestAgain)
{
    LoopRig rig;
    GLOBAL_VARS::gSYSEXSendStyle = 1; // blocks with pauses: the send outlives the window
    rig.withWindow([&](loopbackWND& lw) {
        lw.sendBTN->click();
        EXPECT_TRUE(rig.w->link->sendRunning());
    });
    rig.withWindow([&](loopbackWND& lw) {
        lw.sendBTN->click();
        EXPECT_TRUE(lw.sendBTN->isEnabled());
        EXPECT_FALSE(lw.SYSEXTIMEOUT->isActive());
    });
    rig.h.finishSend();
    EXPECT_FALSE(rig.w->link->sendRunning());
}
