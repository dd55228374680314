/*
 * Tests the helpers that edit one 16-byte preset record inside the global memory gFCB. Bit 7 of a
 * byte is a flag that is set and cleared apart from the byte's low seven value bits. Setters mark
 * gMadeChanges while pedal limits do not, and out-of-range presets or fields change nothing. Each
 * test starts from gResetState(), which the checks rely on to leave gFCB all zero and the mark
 * cleared.
 */
#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"

#include <gtest/gtest.h>

using namespace PresetRecord;

class PresetRecordTest : public ::testing::Test {
protected:
    void SetUp() override { GLOBAL_VARS::gResetState(); }
    // Record p starts at byte p × 16, so at(37, 1) is gFCB[593].
    std::uint8_t& at(int preset, int b) { return GLOBAL_VARS::gFCB[static_cast<std::size_t>(preset * 16 + b)]; }
};

TEST_F(PresetRecordTest, KernelsKeepTheOtherBitsAndMarkModified)
{
    struct {
        int value;
        bool set;
        int expected;
    } flags[] = {{0x85, false, 0x05}, {0x05, true, 0x85}, {0xFF, false, 0x7F}};
    for (auto c : flags) {
        GLOBAL_VARS::gMadeChanges = false;
        EXPECT_EQ(toggle7thBit(c.value, c.set), c.expected);
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    }
    // togValue keeps bit 7 of the old byte and takes the low seven bits of the new value. 0x85
    // with 200 gives 0x80 | 0x48 = 0xC8, and 0x05 with 0x80 gives 0x00.
    struct {
        int oldV, newV, expected;
    } values[] = {{0x85, 3, 0x83}, {0x05, 0x7F, 0x7F}, {0x80, 0, 0x80},
                  // a value of 128 or more must not reach the flag bit
                  {0x05, 0x80, 0x00}, {0x85, 200, 0x80 | (200 & 0x7F)}};
    for (auto c : values) {
        GLOBAL_VARS::gMadeChanges = false;
        EXPECT_EQ(togValue(c.oldV, c.newV), c.expected) << c.oldV << " " << c.newV;
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    }
}

TEST_F(PresetRecordTest, FlagAndValueOfOneByteAreIndependent)
{
    const int p = 37;
    at(p, CC1Controller) = 12;
    setFlag(p, ccControllerByte(0), true); // CC1 off keeps its controller number
    EXPECT_EQ(at(p, CC1Controller), 0x80 | 12);
    setValue(p, ccControllerByte(0), 20); // still off, number changed
    EXPECT_EQ(at(p, CC1Controller), 0x80 | 20);

    at(p, CC2Value) = 33;
    setFlag(p, ccValueByte(1), true); // switch 2 on, CC2 value kept
    EXPECT_EQ(at(p, CC2Value), 0x80 | 33);
    setValue(p, ccValueByte(1), 64); // switch stays on
    EXPECT_EQ(at(p, CC2Value), 0x80 | 64);

    // Only the current record changes.
    for (int q = 0; q < 100; ++q) {
        if (q == p)
            continue;
        for (int b = 0; b < 16; ++b)
            ASSERT_EQ(at(q, b), 0) << q << ":" << b;
    }
}

TEST_F(PresetRecordTest, SettersMarkEvenWhenTheByteIsUnchanged)
{
    // Clearing a flag that is already clear still marks the memory changed.
    setFlag(5, Note, false);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(at(5, Note), 0);
}

TEST_F(PresetRecordTest, PedalLimitsAreWholeBytesAndDoNotMark)
{
    const int bytes[] = {PedalAMin, PedalAMax, PedalBMin, PedalBMax};
    for (int type = 0; type < 4; ++type) {
        // Types 0 to 3 pick PedalAMin, PedalAMax, PedalBMin and PedalBMax, and the value is stored
        // whole, so 200 keeps its bit 7.
        setPedalLimit(9, type, 200);
        EXPECT_EQ(at(9, bytes[type]), 200);
    }
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

TEST_F(PresetRecordTest, NoCurrentPresetOrBadFieldChangesNothing)
{
    // kNoPreset, negative numbers, and 100 and above all lie outside presets 0-99 and are ignored.
    for (int preset : {kNoPreset, -7, 100, 1000}) {
        setFlag(preset, Note, true);
        setValue(preset, PC1, 9);
        setPedalLimit(preset, 0, 9);
    }
    // Byte index 16 is past the end of the record and pedal type 4 is past the four limits; both
    // are refused without setting the mark.
    setFlag(0, 16, true);
    setPedalLimit(0, 4, 9);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    for (auto b : GLOBAL_VARS::gFCB)
        ASSERT_EQ(b, 0);
}

TEST_F(PresetRecordTest, AllElementsOffMeansEveryFlagAtRest)
{
    auto r = kAllOff;
    EXPECT_TRUE(allElementsOff(r));
    r[CC1Value] |= 0x80; // switch 1 on
    EXPECT_FALSE(allElementsOff(r));
    r = kAllOff;
    r[3] = 0x05; // PC4 on
    EXPECT_FALSE(allElementsOff(r));
}

TEST(GlobalVars, SetWindowModifiedOnlySetsTheMark)
{
    GLOBAL_VARS::gResetState();
    // A null window is accepted; the call sets gMadeChanges to the value given, and a second true
    // keeps it true.
    GLOBAL_VARS::gSetWindowModified(nullptr, true);
    GLOBAL_VARS::gSetWindowModified(nullptr, true);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    GLOBAL_VARS::gSetWindowModified(nullptr, false);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}
