// The window side of the preset memory: unpacking a dump and loading the default data.

#include "app/GLOBAL_VARS.h"
#include "device/DefaultImage.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

TEST(MemoryWindow, UnpackingADumpFillsChannelsAndLatchLabelsWithoutMarking)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    std::array<std::uint8_t, 1600> presets{};
    std::array<std::uint8_t, 10> channels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 20};
    std::array<std::uint8_t, 22> switches{};
    switches[5] = 0x04; // switch 1 latches, switch 2 does not
    DumpCodec::Dump dump{};
    DumpCodec::build(dump, presets, channels, switches, 3);
    dump[DumpCodec::channelPosition(9)] = 20; // building masks it; a dump from elsewhere may carry it
    GLOBAL_VARS::gMadeChanges = false;
    w->buildFCBListSysx(dump.data(), static_cast<int>(dump.size()));
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal, channels); // the popups did not write back
    for (std::size_t n = 0; n < 9; ++n)
        EXPECT_EQ(w->fcbMIDIChannel[n]->currentIndex(), channels[n]);
    EXPECT_EQ(w->fcbMIDIChannel[9]->currentIndex(), 20 & 0x0F); // the channel it is sent on
    EXPECT_TRUE(GLOBAL_VARS::gSw1Latch);
    EXPECT_FALSE(GLOBAL_VARS::gSw2Latch);
    EXPECT_FALSE(w->StaticText1[16]->isHidden());
    EXPECT_TRUE(w->StaticText1[17]->isHidden());
    EXPECT_EQ(w->midiChannel, 0); // the dump's device byte changes nothing

    // Too short to be a dump: nothing changes.
    GLOBAL_VARS::gFCB.fill(0x11);
    w->buildFCBListSysx(dump.data(), DumpCodec::kMinReadable - 1);
    EXPECT_EQ(GLOBAL_VARS::gFCB[0], 0x11);

    // The default data keep the switch block and latches, and put every channel on 1.
    GLOBAL_VARS::gMadeChanges = true;
    w->setDefaultFCBData();
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(GLOBAL_VARS::gFCBRelays, switches);
    EXPECT_TRUE(GLOBAL_VARS::gSw1Latch);
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal, (std::array<std::uint8_t, 10>{}));
    for (QComboBox* popup : w->fcbMIDIChannel)
        EXPECT_EQ(popup->currentIndex(), 0);
    const QByteArray image = DefaultImage::make();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data())));
}

TEST(MemoryWindow, SettersWorkOnTheCurrentPresetOnly)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->setFootButton(4);
    EXPECT_EQ(w->presetNumber, 4);
    GLOBAL_VARS::gMadeChanges = false;
    w->togPCValue(0, 99);
    EXPECT_EQ(GLOBAL_VARS::gFCB[4 * 16] & 0x7F, 99);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);

    w->footButtonUP_Action(); // no preset is current after bank up
    EXPECT_EQ(w->presetNumber, PresetRecord::kNoPreset);
    EXPECT_FALSE(w->testFootButtonON());
    const auto before = GLOBAL_VARS::gFCB;
    GLOBAL_VARS::gMadeChanges = false;
    w->togPCValue(0, 5);
    w->toggleRelayState(0, true);
    w->togExpressPedalChange(0, 9);
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->bankNumber, 1);
}
