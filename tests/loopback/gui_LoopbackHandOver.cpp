// The router hands the returning test message to the loopback window only while that window
// is open; everything else, before, during and after, is the router's as usual.

#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "loopback/LoopbackMessage.h"
#include "loopback/loopbackWND.h"
#include "tests/loopback/LoopRig.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The test message as the window builds it from the memory.
std::vector<std::uint8_t> echo(mainWND* w)
{
    w->buildSysex();
    const DumpCodec::Dump m = LoopbackMessage::make(w->sysexFCB);
    return {m.begin(), m.end()};
}

// The pedalboard's current-preset reply: bank b, foot button f (0-9).
std::vector<std::uint8_t> presetReply(int b, int f)
{
    return {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(f), 0xF7};
}

bool handedOver(const loopbackWND& lw) { return lw.recvTimer->isActive() || !lw.receiveSYSEX.empty(); }

} // namespace

TEST(LoopbackHandOver, OnlyTheOpenWindowGetsTheEchoAndTheRouterKeepsTheRest)
{
    struct Closing {
        const char* what;
        std::function<void(loopbackWND&)> close; // empty: the window is dismissed from outside
    } closings[] = {
        {"Close button", [](loopbackWND& lw) { lw.closeBTN->click(); }},
        {"rejected (Escape)", [](loopbackWND& lw) { lw.reject(); }},
        {"dismissed", {}},
    };
    for (const Closing& closing : closings) {
        LoopRig rig;
        mainWND* w = rig.w;
        const auto memory = GLOBAL_VARS::gFCB;
        EXPECT_FALSE(w->link->loopbackListening());
        rig.arrives(echo(w)); // before the window ever opened: ignored
        EXPECT_EQ(GLOBAL_VARS::gFCB, memory);

        rig.withWindow([&](loopbackWND& lw) {
            EXPECT_TRUE(w->link->loopbackListening());
            EXPECT_EQ(w->link->loopbackOwner(), &lw);
            // The pedalboard's own messages stay the router's while the window is open.
            rig.arrives(presetReply(3, 7));
            EXPECT_EQ(w->presetNumber, 37) << closing.what;
            EXPECT_FALSE(handedOver(lw)) << closing.what;
            // The echo is the window's: its time-out stops, its verification waits to start.
            lw.SYSEXTIMEOUT->start();
            rig.arrives(echo(w));
            EXPECT_FALSE(lw.SYSEXTIMEOUT->isActive()) << closing.what;
            EXPECT_TRUE(lw.recvTimer->isActive()) << closing.what;
            EXPECT_EQ(lw.receiveSYSEX, echo(w)) << closing.what;
            EXPECT_EQ(GLOBAL_VARS::gFCB, memory) << closing.what;
            lw.recvTimer->stop();
            lw.receiveSYSEX.clear();

            if (!closing.close)
                return;
            closing.close(lw);
            // Closed, though not yet gone: an echo now is nobody's.
            EXPECT_FALSE(w->link->loopbackListening()) << closing.what;
            EXPECT_TRUE((w->link->loopbackOwner() == nullptr)) << closing.what;
            rig.arrives(echo(w));
            EXPECT_FALSE(handedOver(lw)) << closing.what;
            EXPECT_EQ(GLOBAL_VARS::gFCB, memory) << closing.what;
        });

        // After the window: echoes are ignored, the pedalboard's messages handled as ever.
        EXPECT_FALSE(w->link->loopbackListening()) << closing.what;
        EXPECT_TRUE((w->link->loopbackOwner() == nullptr)) << closing.what;
        rig.arrives(echo(w));
        EXPECT_EQ(GLOBAL_VARS::gFCB, memory) << closing.what;
        rig.arrives(presetReply(5, 2));
        EXPECT_EQ(w->presetNumber, 52) << closing.what;
        EXPECT_TRUE(rig.h.ui.boxes.empty()) << qPrintable(rig.h.ui.boxTexts().join(QLatin1Char('|')));
    }
}

TEST(LoopbackHandOver, ADumpThatArrivesWhileTheWindowIsOpenIsTakenAsADump)
{
    LoopRig rig;
    mainWND* w = rig.w;
    std::array<std::uint8_t, 1600> presets{};
    for (std::size_t i = 0; i < presets.size(); ++i)
        presets[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::array<std::uint8_t, 10> channels{};
    std::array<std::uint8_t, 22> switches{};
    DumpCodec::Dump dump{};
    DumpCodec::build(dump, presets, channels, switches, 1);
    rig.withWindow([&](loopbackWND& lw) {
        rig.arrives({dump.begin(), dump.end()});
        EXPECT_FALSE(handedOver(lw));
        EXPECT_EQ(GLOBAL_VARS::gFCB, presets);
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    });
}
