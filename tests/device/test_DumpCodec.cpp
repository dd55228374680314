/*
 * Tests the codec between the preset memory (1600 preset bytes, a 10-byte channel block and a
 * 22-byte switch block) and the 2352-byte SysEx dump. It covers the seven-into-eight bit packing,
 * the fixed header, fillers and end byte of a built dump, and round trips through build and
 * unpack. It also covers the Unread record, which holds the dump bytes unpack does not turn into
 * memory so that build can put them back. The layout the tests rely on is a 7-byte header and
 * packed groups up to byte 1838. A 7F run fills 1839-2310, and channels sit at 2311-2317 and
 * 2319-2321 around a gap byte at 2318. A short 7F run fills 2322-2328, switches take 2329-2350,
 * and F7 is at 2351.
 */
#include "device/DumpCodec.h"
#include "tests/support/GeneratedDump.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {
// Mirror of the three memory blocks; the defaulted == lets a whole round trip be checked with one
// comparison.
struct Memory {
    std::array<std::uint8_t, 1600> presets{};
    std::array<std::uint8_t, 10> channels{};
    std::array<std::uint8_t, 22> switches{};
    bool operator==(const Memory&) const = default;
};

// Presets get full 8-bit values so that bit 7 has to pass through the packing byte. Channels are
// kept to 0-15 and switches to 7 bits, the ranges in which a built dump carries those bytes
// unchanged.
Memory randomMemory(unsigned seed)
{
    std::mt19937 rng(seed);
    Memory m;
    for (auto& b : m.presets)
        b = static_cast<std::uint8_t>(rng());
    for (auto& b : m.channels)
        b = static_cast<std::uint8_t>(rng() % 16);
    for (auto& b : m.switches)
        b = static_cast<std::uint8_t>(rng() & 0x7F);
    return m;
}

// The device byte defaults to 1 and is written into byte 4 as given: 1 gives 0x01 and 16 gives
// 0x10.
DumpCodec::Dump build(const Memory& m, std::uint8_t device = 1)
{
    DumpCodec::Dump d{};
    DumpCodec::build(d, m.presets, m.channels, m.switches, device);
    return d;
}
} // namespace

TEST(DumpCodec, PacksSevenBytesIntoEight)
{
    // Each group of seven bytes keeps its low seven bits in place and gathers the bit 7s into an
    // eighth byte, bit i for byte i. In the first case bytes 0, 2, 4 and 6 have bit 7 set, giving
    // 0x55; in the third case bytes 0 and 6 give 0x41.
    struct {
        std::array<std::uint8_t, 7> in;
        std::array<std::uint8_t, 8> out;
    } cases[] = {
        {{0x81, 0x02, 0x83, 0x04, 0x85, 0x06, 0x87}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x55}},
        {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{0xFF, 0, 0, 0, 0, 0, 0x80}, {0x7F, 0, 0, 0, 0, 0, 0, 0x41}},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 8> out{};
        DumpCodec::packGroup(c.in.data(), out.data());
        EXPECT_EQ(out, c.out);
    }
}

TEST(DumpCodec, BuiltDumpHasItsFixedBytesEverywhere)
{
    Memory m = randomMemory(1);
    // A first preset byte of FF puts 7F in byte 7 and its bit 7 into bit 0 of the first packing
    // byte, byte 14.
    m.presets[0] = 0xFF;
    for (auto [device, expected] : {std::pair{1, 0x01}, std::pair{16, 0x10}}) {
        const auto d = build(m, static_cast<std::uint8_t>(device));
        const std::uint8_t header[] = {0xF0, 0x00, 0x20, 0x32, static_cast<std::uint8_t>(expected), 0x0C, 0x0F};
        EXPECT_TRUE(std::equal(std::begin(header), std::end(header), d.begin()));
        EXPECT_EQ(d[7], 0x7F);              // preset byte FF: low part ...
        EXPECT_EQ(d[14] & 0x01, 0x01);      // ... and its bit 7 in the packing byte
        EXPECT_EQ(d[GeneratedDump::kLastGroup + 7] & 0x70, 0); // the three zero fillers of the last group
        // Every byte of the packed groups is a data byte. The 1600 presets fill 228 groups of
        // seven and four bytes of a 229th, so the groups take 229 × 8 = 1832 bytes, from 7 to
        // 1838.
        for (int i = 7; i < 1839; ++i)
            ASSERT_LT(d[static_cast<std::size_t>(i)], 0x80) << i;
        for (int i = 1839; i <= 2310; ++i)
            ASSERT_EQ(d[static_cast<std::size_t>(i)], 0x7F) << i;
        for (int i = 2322; i <= 2328; ++i)
            ASSERT_EQ(d[static_cast<std::size_t>(i)], 0x7F) << i;
        // The gap between the two channel runs is written as 00, unlike the 7F runs around it.
        EXPECT_EQ(d[2318], 0x00);
        EXPECT_EQ(d[2351], 0xF7);
        // Channels 0-6 sit before the gap and channels 7-9 after it.
        EXPECT_TRUE(std::equal(m.channels.begin(), m.channels.begin() + 7, d.begin() + 2311));
        EXPECT_TRUE(std::equal(m.channels.begin() + 7, m.channels.end(), d.begin() + 2319));
        EXPECT_TRUE(std::equal(m.switches.begin(), m.switches.end(), d.begin() + 2329));
    }
}

TEST(DumpCodec, RoundTripOfRandomMemories)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Memory m = randomMemory(seed);
        const auto d = build(m);
        Memory back;
        ASSERT_TRUE(DumpCodec::unpack(d, back.presets, back.channels, back.switches));
        ASSERT_EQ(back, m) << "seed " << seed;
    }
}

TEST(DumpCodec, UnpackIgnoresHeaderFillersAndEndButRefusesShortBuffers)
{
    const Memory m = randomMemory(3);
    auto d = build(m);
    // The header, the device byte, a byte of the long filler run, the gap and the end byte are all
    // altered, yet unpack returns the same memory. Unpack therefore reads only the packed groups,
    // the channel bytes and the switch block.
    d[0] = 0x00;
    d[4] = 0x55;
    d[1900] = 0x12;
    d[2318] = 0x33;
    d[2351] = 0x00;
    Memory back;
    ASSERT_TRUE(DumpCodec::unpack(d, back.presets, back.channels, back.switches));
    EXPECT_EQ(back, m);

    // A refused buffer must leave the outputs as they were, so the 0xAA presets have to survive.
    // 2351 bytes, without the final F7, is already enough for unpack.
    Memory untouched;
    untouched.presets.fill(0xAA);
    const Memory before = untouched;
    EXPECT_FALSE(DumpCodec::unpack(std::span(d).first(2350), untouched.presets, untouched.channels,
                                   untouched.switches));
    EXPECT_EQ(untouched, before);
    EXPECT_TRUE(DumpCodec::unpack(std::span(d).first(2351), untouched.presets, untouched.channels,
                                  untouched.switches));
}

TEST(DumpCodec, LatchBits)
{
    std::array<std::uint8_t, 22> sw{};
    // Switch 1 latches by bit 2 of byte 5 of the switch block, and switch 2 by bit 6 of byte 0;
    // neither bit turns on the other switch's check.
    sw[5] = 0x04;
    EXPECT_TRUE(DumpCodec::switch1Latches(sw));
    EXPECT_FALSE(DumpCodec::switch2Latches(sw));
    sw = {};
    sw[0] = 0x40;
    EXPECT_FALSE(DumpCodec::switch1Latches(sw));
    EXPECT_TRUE(DumpCodec::switch2Latches(sw));
}

// A dump made here and the dumps recorded from a real FCB1010 (read from the shared fixtures
// folder when it is there): unpacked and packed again, they come back byte for byte.
TEST(DumpCodec, DumpsUnpackAndPackBackByteForByte)
{
    const GeneratedDump generated = GeneratedDump::make();
    for (const DumpSource& source : dumpSources()) {
        SCOPED_TRACE(source.name.toStdString());
        const QByteArray& bytes = source.bytes;
        ASSERT_EQ(bytes.size(), DumpCodec::kDumpSize);
        std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size()));
        Memory m;
        ASSERT_TRUE(DumpCodec::unpack(raw, m.presets, m.channels, m.switches));
        if (source.name == QLatin1String("generated")) {
            EXPECT_EQ(m.presets, generated.presets);
            EXPECT_EQ(m.channels, generated.channels);
            EXPECT_EQ(m.switches, generated.switches);
        } else {
            // What the recorded unit holds in its first preset and its channel block.
            const std::array<std::uint8_t, 16> preset0 = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x80,
                                                          0x00, 0x01, 0x00, 0x7F, 0x02, 0x00, 0x7F, 0x01};
            EXPECT_TRUE(std::equal(preset0.begin(), preset0.end(), m.presets.begin()));
            EXPECT_EQ(m.channels, (std::array<std::uint8_t, 10>{}));
        }

        // Rebuilding with the dump's own device byte, raw[4], keeps the header equal to the
        // recorded one.
        const auto again = build(m, raw[4]);
        // Preset records, channel block and switch block come back byte for byte. A real unit
        // keeps other data in the last group's three filler places and in the 7F fillers, which
        // are not part of the preset memory: only the bytes and bits that carry presets compare.
        const int lastGroup = GeneratedDump::kLastGroup;
        EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + lastGroup + 4, again.begin()));
        // lastGroup + 7 is the last packing byte. Its bits 0-3 come from the group's four preset
        // bytes and build leaves bits 4-6 zero, so the rebuilt byte must equal the recorded byte's
        // low four bits.
        EXPECT_EQ(raw[lastGroup + 7] & 0x0F, again[lastGroup + 7]);
        Memory back;
        ASSERT_TRUE(DumpCodec::unpack(again, back.presets, back.channels, back.switches));
        EXPECT_EQ(back, m);
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(again[static_cast<std::size_t>(DumpCodec::channelPosition(n))],
                      raw[static_cast<std::size_t>(DumpCodec::channelPosition(n))]);
        EXPECT_TRUE(std::equal(raw.begin() + 2329, raw.begin() + 2351, again.begin() + 2329));

        // With the bytes Vorn does not read kept from the dump, the whole dump comes back.
        DumpCodec::Unread unread;
        // With an Unread pointer, unpack also keeps the last group's three filler places, both 7F
        // runs and the gap, and build writes those back in place of its own fillers.
        ASSERT_TRUE(DumpCodec::unpack(raw, m.presets, m.channels, m.switches, &unread));
        EXPECT_NE(unread, DumpCodec::Unread::fillers()); // the dump keeps data there
        DumpCodec::Dump exact{};
        DumpCodec::build(exact, m.presets, m.channels, m.switches, raw[4], unread);
        EXPECT_TRUE(std::equal(raw.begin(), raw.end(), exact.begin()));
    }
}

// Every kept byte of the generated dump differs from the filler Vorn writes in its place, so
// a kept byte replaced by its filler shows in the round trips.
TEST(DumpCodec, GeneratedDumpKeepsNoFillerWhereVornKeepsBytes)
{
    const QByteArray bytes = GeneratedDump::make().bytes;
    ASSERT_EQ(bytes.size(), DumpCodec::kDumpSize);
    DumpCodec::Unread kept;
    Memory m;
    ASSERT_TRUE(DumpCodec::unpack(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 2352u),
                                  m.presets, m.channels, m.switches, &kept));
    const DumpCodec::Unread filler = DumpCodec::Unread::fillers();
    for (std::size_t i = 0; i < kept.tail.size(); ++i)
        EXPECT_NE(kept.tail[i], filler.tail[i]) << "tail " << i;
    for (std::size_t i = 0; i < kept.longRun.size(); ++i)
        EXPECT_NE(kept.longRun[i], filler.longRun[i]) << "long run " << i;
    EXPECT_NE(kept.gap, filler.gap);
    for (std::size_t i = 0; i < kept.shortRun.size(); ++i)
        EXPECT_NE(kept.shortRun[i], filler.shortRun[i]) << "short run " << i;
    // Bytes 1 to 2350 are all below 0x80, so the first F0 and the last F7 are the only status
    // bytes.
    for (int i = 1; i < DumpCodec::kDumpSize - 1; ++i)
        ASSERT_LT(static_cast<std::uint8_t>(bytes[i]), 0x80) << i;
}

TEST(DumpCodec, KeptBytesGoBackWhereTheyCameFrom)
{
    const Memory m = randomMemory(5);
    DumpCodec::Unread kept = DumpCodec::Unread::fillers();
    // tail holds the last group's three filler places. 0x81 shows that a kept tail byte comes back
    // with its bit 7 as well.
    kept.tail = {0x81, 0x02, 0x7F};
    kept.longRun[0] = 0x11;
    kept.longRun.back() = 0x22;
    kept.gap = 0x33;
    kept.shortRun = {1, 2, 3, 4, 5, 6, 7};
    DumpCodec::Dump d{};
    DumpCodec::build(d, m.presets, m.channels, m.switches, 1, kept);
    // The long run's first and last kept bytes land at 1839 and 2310, the gap at 2318, and the
    // short run at 2322 to 2328.
    EXPECT_EQ(d[1839], 0x11);
    EXPECT_EQ(d[2310], 0x22);
    EXPECT_EQ(d[2318], 0x33);
    EXPECT_EQ(d[2322], 1);
    EXPECT_EQ(d[2328], 7);
    Memory back;
    DumpCodec::Unread again;
    ASSERT_TRUE(DumpCodec::unpack(d, back.presets, back.channels, back.switches, &again));
    EXPECT_EQ(back, m);
    EXPECT_EQ(again, kept);
}

TEST(DumpCodec, NoByteFromMemoryCanPutAStatusByteInsideTheDump)
{
    // Channel bytes go out as the channel they stand for (0-15), every other byte with 7 bits.
    struct Case {
        std::uint8_t channel;
        std::uint8_t onWire;
    } cases[] = {{0x0F, 0x0F}, {0x10, 0x00}, {0x14, 0x04}, {0x8F, 0x0F}, {0xFF, 0x0F}};
    for (const Case& c : cases) {
        Memory m = randomMemory(c.channel);
        m.channels.fill(c.channel);
        // Switch bytes of 0xC5 must go out as 0x45, losing only bit 7.
        m.switches.fill(0xC5);
        DumpCodec::Unread odd = DumpCodec::Unread::fillers();
        // Every kept byte is given a status value (F7, F0, 0x90, FF) and the device byte is 0x81,
        // yet none of them may appear as a status byte between the dump's first and last byte.
        odd.longRun.fill(0xF7);
        odd.gap = 0xF0;
        odd.shortRun.fill(0x90);
        odd.tail.fill(0xFF);
        DumpCodec::Dump d{};
        DumpCodec::build(d, m.presets, m.channels, m.switches, 0x81, odd);
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(d[static_cast<std::size_t>(DumpCodec::channelPosition(n))], c.onWire);
        EXPECT_EQ(d[2329], 0x45);
        for (std::size_t i = 1; i + 1 < d.size(); ++i)
            ASSERT_LT(d[i], 0x80) << i;
        EXPECT_EQ(d[0], 0xF0);
        EXPECT_EQ(d[2351], 0xF7);
    }
}
