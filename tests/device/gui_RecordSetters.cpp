// Every record setter of the main window against the whole preset memory: which byte of the
// current record it writes, which bits of that byte, and that nothing else changes.

#include "app/GLOBAL_VARS.h"
#include "tests/support/VornHarness.h"

#include <gtest/gtest.h>

namespace {

// Flag writes only bit 0x80 of the byte, Value only the low seven bits, WholeByte all eight, as
// the expected value below computes.
enum class Writes { Flag, Value, WholeByte };

struct Setter {
    const char* name;
    // Offset 0 to 15 within the 16-byte record.
    int byte; // within the record
    Writes writes;
    std::function<void(mainWND*, int)> call; // the argument: the flag (0/1) or the value
};

// Two fillings whose bits are each other's complement, so every bit of the written byte
// has been both 0 and 1 before the call.
std::array<std::uint8_t, 1600> filling(bool inverted)
{
    // The multiply-add step keeps the same seed for both fillings, and only the top byte of each
    // state is kept; XOR with 0xFF makes the inverted filling the exact complement of the other.
    std::array<std::uint8_t, 1600> m{};
    std::uint32_t x = 12345;
    for (auto& b : m) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>((x >> 24) ^ (inverted ? 0xFF : 0x00));
    }
    return m;
}

// The first byte where the memory differs from what was expected, for the message.
QString firstDifference(const std::array<std::uint8_t, 1600>& expected)
{
    // Names the first mismatch as preset i / 16 and byte i % 16, with both bytes in two-digit hex;
    // returns an empty string when the memory matches.
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (GLOBAL_VARS::gFCB[i] != expected[i])
            return QStringLiteral("preset %1 byte %2: %3 instead of %4")
                .arg(i / 16)
                .arg(i % 16)
                .arg(GLOBAL_VARS::gFCB[i], 2, 16, QLatin1Char('0'))
                .arg(expected[i], 2, 16, QLatin1Char('0'));
    return {};
}

} // namespace

TEST(RecordSetters, EachSetterWritesOnlyItsBitsOfItsByteOfTheCurrentRecord)
{
    using W = Writes;
    const std::vector<Setter> setters = {
        {"toggleProgramChange(0)", 0, W::Flag, [](mainWND* w, int a) { w->toggleProgramChange(0, a); }},
        {"toggleProgramChange(1)", 1, W::Flag, [](mainWND* w, int a) { w->toggleProgramChange(1, a); }},
        {"toggleProgramChange(2)", 2, W::Flag, [](mainWND* w, int a) { w->toggleProgramChange(2, a); }},
        {"toggleProgramChange(3)", 3, W::Flag, [](mainWND* w, int a) { w->toggleProgramChange(3, a); }},
        {"toggleProgramChange(4)", 4, W::Flag, [](mainWND* w, int a) { w->toggleProgramChange(4, a); }},
        {"toggleControlChange(0)", 5, W::Flag, [](mainWND* w, int a) { w->toggleControlChange(0, a); }},
        {"toggleControlChange(1)", 7, W::Flag, [](mainWND* w, int a) { w->toggleControlChange(1, a); }},
        {"toggleRelayState(0)", 6, W::Flag, [](mainWND* w, int a) { w->toggleRelayState(0, a); }},
        {"toggleRelayState(1)", 8, W::Flag, [](mainWND* w, int a) { w->toggleRelayState(1, a); }},
        {"toggleExpressionPedal(0)", 9, W::Flag, [](mainWND* w, int a) { w->toggleExpressionPedal(0, a); }},
        {"toggleExpressionPedal(1)", 12, W::Flag, [](mainWND* w, int a) { w->toggleExpressionPedal(1, a); }},
        {"togNoteOnOFF", 15, W::Flag, [](mainWND* w, int a) { w->togNoteOnOFF(a); }},
        {"togPCValue(0)", 0, W::Value, [](mainWND* w, int a) { w->togPCValue(0, a); }},
        {"togPCValue(1)", 1, W::Value, [](mainWND* w, int a) { w->togPCValue(1, a); }},
        {"togPCValue(2)", 2, W::Value, [](mainWND* w, int a) { w->togPCValue(2, a); }},
        {"togPCValue(3)", 3, W::Value, [](mainWND* w, int a) { w->togPCValue(3, a); }},
        {"togPCValue(4)", 4, W::Value, [](mainWND* w, int a) { w->togPCValue(4, a); }},
        {"togCCValue(0)", 5, W::Value, [](mainWND* w, int a) { w->togCCValue(0, a); }},
        {"togCCValue(1)", 7, W::Value, [](mainWND* w, int a) { w->togCCValue(1, a); }},
        {"togControlChangeValue(0)", 6, W::Value, [](mainWND* w, int a) { w->togControlChangeValue(0, a); }},
        {"togControlChangeValue(1)", 8, W::Value, [](mainWND* w, int a) { w->togControlChangeValue(1, a); }},
        {"togEPValue(0)", 9, W::Value, [](mainWND* w, int a) { w->togEPValue(0, a); }},
        {"togEPValue(1)", 12, W::Value, [](mainWND* w, int a) { w->togEPValue(1, a); }},
        {"togNoteValue", 15, W::Value, [](mainWND* w, int a) { w->togNoteValue(a); }},
        {"togExpressPedalChange(0)", 10, W::WholeByte, [](mainWND* w, int a) { w->togExpressPedalChange(0, a); }},
        {"togExpressPedalChange(1)", 11, W::WholeByte, [](mainWND* w, int a) { w->togExpressPedalChange(1, a); }},
        {"togExpressPedalChange(2)", 13, W::WholeByte, [](mainWND* w, int a) { w->togExpressPedalChange(2, a); }},
        {"togExpressPedalChange(3)", 14, W::WholeByte, [](mainWND* w, int a) { w->togExpressPedalChange(3, a); }},
    };
    // Every byte of the record is written by some setter, the two switches' bytes included.
    std::array<bool, 16> covered{};
    // Marks each byte offset that appears in the table; all 16 must be covered.
    for (const Setter& s : setters)
        covered[static_cast<std::size_t>(s.byte)] = true;
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](bool c) { return c; }));

    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->bankNumber = 5;
    w->setFootButton(7);
    // Bank 5 and foot button 7 make preset 57 current, whose record starts at byte 57 × 16 = 912.
    ASSERT_EQ(w->presetNumber, 57);
    const std::size_t record = 57 * 16;
    const auto channels = GLOBAL_VARS::gFCBGlobal;
    const auto switches = GLOBAL_VARS::gFCBRelays;

    for (const Setter& s : setters) {
        // 0xD5 is above 0x7F, so a value setter must store only 0x55 in the low seven bits; the
        // whole-byte arguments include 0x80, 200 and 0xFF.
        const std::vector<int> arguments = s.writes == W::Flag    ? std::vector<int>{1, 0}
                                           : s.writes == W::Value ? std::vector<int>{0x00, 0x2A, 0x55, 0x7F, 0xD5}
                                                                  : std::vector<int>{0x00, 0x2A, 0x7F, 0x80, 200, 0xFF};
        for (bool inverted : {false, true}) {
            for (int a : arguments) {
                // The memory is refilled before every call, so each call starts from a known byte
                // pattern.
                GLOBAL_VARS::gFCB = filling(inverted);
                GLOBAL_VARS::gMadeChanges = false;
                auto expected = GLOBAL_VARS::gFCB;
                std::uint8_t& b = expected[record + static_cast<std::size_t>(s.byte)];
                switch (s.writes) {
                // For example, with b = 0x3A and a flag of 1, the expected byte is 0xBA.
                case W::Flag: b = static_cast<std::uint8_t>((b & 0x7F) | (a ? 0x80 : 0x00)); break;
                // A value never reaches the flag, however large.
                case W::Value: b = static_cast<std::uint8_t>((b & 0x80) | (a & 0x7F)); break;
                case W::WholeByte: b = static_cast<std::uint8_t>(a); break;
                }
                s.call(w, a);
                // All 1600 bytes are compared, so a write to any other record or byte fails.
                EXPECT_EQ(GLOBAL_VARS::gFCB, expected)
                    << s.name << " with " << a << (inverted ? " (inverted)" : "") << ": "
                    << qPrintable(firstDifference(expected));
                // The whole-byte setter leaves the mark to its caller; every other one marks.
                EXPECT_EQ(GLOBAL_VARS::gMadeChanges, s.writes != W::WholeByte) << s.name;
                // The channel block, the switch block and the current preset must stay unchanged
                // whichever setter ran.
                EXPECT_EQ(GLOBAL_VARS::gFCBGlobal, channels) << s.name;
                EXPECT_EQ(GLOBAL_VARS::gFCBRelays, switches) << s.name;
                EXPECT_EQ(w->presetNumber, 57) << s.name;
            }
        }
    }
}
