// The loopback test message, the pieces of each send style and the comparison of an echo.

#include "device/FcbProtocol.h"
#include "loopback/LoopbackMessage.h"

#include <gtest/gtest.h>
#include <numeric>

using LoopbackMessage::Piece;

namespace {

// Builds a dump whose bytes can be told apart: preset bytes follow i*7 cut to 8 bits (byte 40
// gives 280, stored as 24), channels 0 to 9, one switch byte set to 0x40, and 0x03 as the last
// argument to DumpCodec::build.
DumpCodec::Dump someDump()
{
    DumpCodec::Dump d{};
    std::array<std::uint8_t, 1600> presets{};
    for (std::size_t i = 0; i < presets.size(); ++i)
        presets[i] = static_cast<std::uint8_t>(i * 7);
    std::array<std::uint8_t, 10> channels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<std::uint8_t, 22> switches{};
    switches[3] = 0x40;
    DumpCodec::build(d, presets, channels, switches, 0x03);
    return d;
}

} // namespace

// The identification must start with 0x00, end with 0x7D and have a middle byte below 0x80 that
// differs from the second byte of kBehringer. make must put those three bytes at positions 1 to 3
// and leave the sampled other positions equal to the dump.
TEST(LoopbackMessage, CarriesItsOwnIdentificationThatTheRouterKnows)
{
    const auto& id = GLOBAL_VARS::kLoopbackID;
    EXPECT_EQ(id[0], 0x00);
    EXPECT_EQ(id[2], 0x7D);
    EXPECT_LT(id[1], 0x80);
    EXPECT_NE(id[1], FcbProtocol::kBehringer[1]);

    const DumpCodec::Dump dump = someDump();
    const DumpCodec::Dump message = LoopbackMessage::make(dump);
    EXPECT_EQ(message[1], id[0]);
    EXPECT_EQ(message[2], id[1]);
    EXPECT_EQ(message[3], id[2]);
    // The sampled positions run up to 2351, the last byte of a kSize message; kSize is 2352, as
    // the case tests below prove.
    for (int i : {0, 4, 5, 6, 7, 1000, 2350, 2351})
        EXPECT_EQ(message[static_cast<std::size_t>(i)], dump[static_cast<std::size_t>(i)]) << i;
    // classify, given the whole message, must report it as a Loopback message.
    EXPECT_EQ(FcbProtocol::classify(message.data(), LoopbackMessage::kSize).kind, FcbProtocol::MessageKind::Loopback);
}

// Every style must cut the message into back-to-back pieces. Style 1 gives 18 pieces of 128 bytes
// (2304 bytes), each followed by a pause, and then 48 bytes with no pause: 2304 + 48 = 2352. Style
// 3, and the out-of-range styles 9 and -1, give 784 pieces of 3 bytes (784 * 3 = 2352).
TEST(LoopbackMessage, EachSendStyleCutsTheWholeMessageInOrder)
{
    struct Case {
        int style;
        std::size_t count;
        Piece first;
        Piece last;
        int pauses;
    } cases[] = {
        {0, 1, {0, 2352, false}, {0, 2352, false}, 0},
        {1, 19, {0, 128, true}, {2304, 48, false}, 18},
        {2, 2352, {0, 1, false}, {2351, 1, false}, 0},
        // Block-S, and a value no preferences file should hold: small blocks, never nothing.
        {3, 784, {0, 3, false}, {2349, 3, false}, 0},
        {9, 784, {0, 3, false}, {2349, 3, false}, 0},
        {-1, 784, {0, 3, false}, {2349, 3, false}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> list = LoopbackMessage::pieces(c.style);
        // ASSERT stops this case before front and back are read from a list of the wrong size.
        ASSERT_EQ(list.size(), c.count) << c.style;
        EXPECT_EQ(list.front(), c.first) << c.style;
        EXPECT_EQ(list.back(), c.last) << c.style;
        int at = 0;
        int pauses = 0;
        // Each offset must equal the sum of the lengths before it, so no byte is skipped or sent
        // twice. The bool pauseAfter counts as 0 or 1.
        for (const Piece& p : list) {
            EXPECT_EQ(p.offset, at) << c.style;
            at += p.length;
            pauses += p.pauseAfter;
        }
        EXPECT_EQ(at, LoopbackMessage::kSize) << c.style;
        EXPECT_EQ(pauses, c.pauses) << c.style;
    }
}

// Only styles 0 to 2 have their own labels. Style 3 reads "Unknown" even though pieces gives it
// three-byte blocks.
TEST(LoopbackMessage, StyleLabels)
{
    const std::pair<int, const char*> cases[] = {{0, "FAST"}, {1, "Block"}, {2, "Single"}, {3, "Unknown"}, {4, "Unknown"}};
    for (const auto& [style, label] : cases)
        EXPECT_EQ(LoopbackMessage::styleLabel(style), QString::fromLatin1(label)) << style;
}

// Trailing extra bytes and a change at byte 4 leave every part matching. Changes at bytes 7 and
// 2350 fail only DATA, and a change at byte 2 fails only ID2. Any cut fails DATA and ETX, even
// when it drops a single byte. An empty reply fails all six parts.
TEST(LoopbackMessage, OnlyBytesThatCameBackCount)
{
    const DumpCodec::Dump sent = LoopbackMessage::make(someDump());
    const std::vector<std::uint8_t> whole(sent.begin(), sent.end());
    // Flips the lowest bit of one byte in a copy of the whole message.
    auto changed = [&](int at) {
        auto v = whole;
        v[static_cast<std::size_t>(at)] ^= 0x01;
        return v;
    };
    // Keeps the first keep bytes and closes with 0xF7, so truncated(2350) is 2351 bytes long, one
    // byte short of 2352.
    auto truncated = [&](int keep) {
        std::vector<std::uint8_t> v(whole.begin(), whole.begin() + keep);
        v.push_back(0xF7);
        return v;
    };
    auto longer = whole;
    longer.insert(longer.end(), {0x01, 0x02, 0xF7});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> received;
        std::array<bool, 6> same; // STX ID1 ID2 ID3 DATA ETX
    } cases[] = {
        {"whole", whole, {true, true, true, true, true, true}},
        {"longer", longer, {true, true, true, true, true, true}},
        {"device byte changed", changed(4), {true, true, true, true, true, true}},
        {"first data byte changed", changed(7), {true, true, true, true, false, true}},
        {"last data byte changed", changed(2350), {true, true, true, true, false, true}},
        {"ID2 changed", changed(2), {true, true, false, true, true, true}},
        {"truncated", truncated(2000), {true, true, true, true, false, false}},
        {"one byte short", truncated(2350), {true, true, true, true, false, false}},
        {"header only", truncated(7), {true, true, true, true, false, false}},
        {"nothing", {}, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
        for (int step = 0; step < 6; ++step)
            EXPECT_EQ(LoopbackMessage::partMatches(step, sent, c.received), c.same[static_cast<std::size_t>(step)])
                << c.what << ", part " << LoopbackMessage::kParts[static_cast<std::size_t>(step)].label;
    // A part index outside 0 to 5 never matches.
    EXPECT_FALSE(LoopbackMessage::partMatches(6, sent, whole));
    EXPECT_FALSE(LoopbackMessage::partMatches(-1, sent, whole));
}
