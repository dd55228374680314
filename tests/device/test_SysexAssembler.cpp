#include "device/SysexAssembler.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

std::vector<std::uint8_t> sysex(int length)
{
    std::vector<std::uint8_t> m(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 0x7F);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

MidiPacketList chunked(const std::vector<std::uint8_t>& bytes, std::size_t size)
{
    MidiPacketList list;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        list.push_back({0, {bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + size)}});
    return list;
}

struct Recorder {
    SysexAssembler assembler;
    std::vector<std::vector<std::uint8_t>> messages;
    int overflows = 0;
    int requestTimers = 0;
    std::vector<std::vector<std::uint8_t>> controlChanges;
    bool follow = false;

    Recorder()
    {
        assembler.setHandlers({
            .message = [this](const std::uint8_t* m, int n) { messages.emplace_back(m, m + n); },
            .overflow = [this] { ++overflows; },
            .followChannelMessages = [this] { return follow; },
            .startRequestTimer = [this] { ++requestTimers; },
            .controlChange = [this](const MidiPacket& p) { controlChanges.push_back(p.data); },
        });
    }
    void feed(std::vector<std::uint8_t> bytes) { assembler.read({{0, std::move(bytes)}}); }
};

} // namespace

TEST(SysexAssembler, ADumpArrivesWholeHoweverItIsCut)
{
    const auto dump = sysex(2352);
    for (std::size_t chunk : {std::size_t{2352}, std::size_t{256}, std::size_t{3}, std::size_t{1}}) {
        Recorder r;
        r.assembler.read(chunked(dump, chunk));
        ASSERT_EQ(r.messages.size(), 1u) << chunk;
        EXPECT_EQ(r.messages[0], dump) << chunk;
        EXPECT_FALSE(r.assembler.collecting());
        EXPECT_EQ(r.assembler.largestSysexStart(), static_cast<int>(std::min<std::size_t>(chunk, 2352)));
    }
    // Chunks may also come one packet list at a time.
    Recorder r;
    for (const auto& p : chunked(dump, 256))
        r.assembler.read({p});
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].size(), 2352u);
}

TEST(SysexAssembler, EveryByteButRealTimeInsideASysexBelongsToIt)
{
    Recorder r;
    r.follow = true;
    r.feed({0xF0, 0x00, 0x20});
    r.feed({0xF8});             // clock: not part of it, does not end it
    r.feed({0xFE});             // active sensing likewise
    r.feed({0xB0, 0x07, 0x40}); // a status byte
    r.feed({0xF0, 0x01});       // a new F0 does not restart
    r.feed({0x02, 0xF7, 0x90, 0x3C, 0x00}); // bytes after the F7 are not looked at
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], (std::vector<std::uint8_t>{0xF0, 0x00, 0x20, 0xB0, 0x07, 0x40, 0xF0, 0x01, 0x02, 0xF7}));
    EXPECT_EQ(r.requestTimers, 0);
    EXPECT_TRUE(r.controlChanges.empty());
}

TEST(SysexAssembler, AWholeMessageThenMoreInOnePacketHandsOnTheMessageOnly)
{
    Recorder r;
    r.follow = true;
    r.feed({0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x03, 0x07, 0xF7, 0x90, 0x3C, 0x00});
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].size(), 9u);
    EXPECT_EQ(r.requestTimers, 0);
}

TEST(SysexAssembler, TheBufferIsNeverOverrun)
{
    {
        Recorder r; // 9,999 bytes including F0 and F7 is the longest message taken
        r.assembler.read(chunked(sysex(9999), 256));
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].size(), 9999u);
        EXPECT_EQ(r.overflows, 0);
    }
    for (int length : {10000, 10001, 20000}) {
        Recorder r;
        r.assembler.read(chunked(sysex(length), 256));
        EXPECT_TRUE(r.messages.empty()) << length;
        EXPECT_EQ(r.overflows, 1) << length;
        // The remains begin with data bytes and are ignored; the next message is clean.
        r.feed({0xF0, 0x11, 0xF7});
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], (std::vector<std::uint8_t>{0xF0, 0x11, 0xF7}));
    }
    for (int first : {10000, 12000}) {
        Recorder r; // a first packet that alone does not fit
        auto m = sysex(first);
        r.feed(m);
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(r.overflows, 1);
        EXPECT_FALSE(r.assembler.collecting());
        EXPECT_EQ(r.assembler.offset(), 0);
    }
    {
        Recorder r; // first packet of 9,999 bytes without F7: the next byte would be the 10,000th
        auto m = sysex(9999);
        m.back() = 0x00;
        r.feed(m);
        EXPECT_TRUE(r.assembler.collecting());
        r.feed({0xF7});
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(r.overflows, 1);
    }
}

TEST(SysexAssembler, LargestStartPacketIsRecorded)
{
    Recorder r;
    auto big = sysex(300);
    big.back() = 0x00;
    r.feed(big);
    EXPECT_EQ(r.assembler.largestSysexStart(), 300);
    r.assembler.empty();
    r.feed({0xF0, 0x01, 0xF7});
    EXPECT_EQ(r.assembler.largestSysexStart(), 300);
}

TEST(SysexAssembler, EmptyDropsAHalfMessage)
{
    Recorder r;
    r.feed({0xF0, 0x00, 0x20});
    r.assembler.empty();
    r.feed({0x32, 0x01, 0xF7}); // a continuation with nothing to continue
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(r.assembler.collecting());
}

TEST(SysexAssembler, ChannelMessagesCountOnlyOnceADumpCame)
{
    struct Case {
        std::vector<std::uint8_t> packet;
        int timersAfterDump;
        bool movesPedal;
    } cases[] = {
        {{0xB3, 0x07, 0x40}, 1, true},        // control change on any channel
        {{0xC9, 0x05}, 1, false},             // program change
        {{0x90, 0x3C, 0x00}, 1, false},       // note-on velocity 0
        {{0x90, 0x3C, 0x40}, 0, false},       // note-on with velocity
        {{0x80, 0x3C, 0x00}, 0, false},       // note-off
        {{0x90, 0x3C}, 0, false},             // too short to carry a velocity
        {{0xB0, 0x07}, 1, false},             // too short to move a pedal
        {{0xE0, 0x00, 0x40}, 0, false},       // pitch bend
        {{0x07, 0x40}, 0, false},             // running data
        {{0xB0, 0x07, 0x40, 0xC0, 0x01}, 1, true}, // only the first message is looked at
    };
    for (const auto& c : cases) {
        Recorder before;
        before.feed(c.packet);
        EXPECT_EQ(before.requestTimers, 0);
        EXPECT_TRUE(before.controlChanges.empty());

        Recorder after;
        after.follow = true;
        after.feed(c.packet);
        EXPECT_EQ(after.requestTimers, c.timersAfterDump) << int(c.packet[0]);
        EXPECT_EQ(after.controlChanges.size(), c.movesPedal ? 1u : 0u) << int(c.packet[0]);
    }
}

TEST(SysexAssembler, ListsArrivingDuringAHandlerWaitTheirTurn)
{
    SysexAssembler a;
    std::vector<std::vector<std::uint8_t>> seen;
    bool nested = false;
    a.setHandlers({.message =
                       [&](const std::uint8_t* m, int n) {
                           seen.emplace_back(m, m + n);
                           if (!nested) {
                               // As a message box's event loop would: more input arrives meanwhile.
                               nested = true;
                               a.read({{0, {0xF0, 0x22}}, {0, {0x23, 0xF7}}});
                               EXPECT_EQ(seen.size(), 1u);
                               EXPECT_EQ(std::vector<std::uint8_t>(m, m + n),
                                         (std::vector<std::uint8_t>{0xF0, 0x11, 0xF7}));
                           }
                       },
                   .overflow = {},
                   .followChannelMessages = {},
                   .startRequestTimer = {},
                   .controlChange = {}});
    a.read({{0, {0xF0, 0x11, 0xF7}}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::vector<std::uint8_t>{0xF0, 0x22, 0x23, 0xF7}));
    EXPECT_FALSE(a.busy());
}
