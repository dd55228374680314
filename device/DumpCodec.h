#pragma once
// The FCB1010's 2352-byte memory dump: header, 7-in-8 packed preset records,
// fillers, the channel block and the raw switch block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace DumpCodec {

constexpr int kDumpSize = 2352;
constexpr int kPackedStart = 7;
constexpr int kSourceBytes = 1603;   // 1600 preset bytes and three zero bytes that fill the last group
constexpr int kGroups = 229;
constexpr int kPackedEnd = kPackedStart + kGroups * 8; // 1839, first filler position
constexpr int kChannelStart = 2311;
constexpr int kChannelGap = 2318;
constexpr int kSwitchStart = 2329;
// A dump to be read must reach at least its last switch byte.
constexpr int kMinReadable = kSwitchStart + 22;       // 2351

using Dump = std::array<std::uint8_t, kDumpSize>;

// Position of channel block entry n (0-9); entry 7 and on skip the gap byte.
constexpr int channelPosition(int n) { return n < 7 ? kChannelStart + n : kChannelStart + 1 + n; }

// Packs 7 source bytes into 8: the seven low parts, then a byte whose bit m is bit 7 of source byte m.
void packGroup(const std::uint8_t* src7, std::uint8_t* out8);

// Builds a whole dump. deviceByte is the device number 1-16 as it goes on the wire (midiChannel + 1).
void build(Dump& out, std::span<const std::uint8_t, 1600> presets, std::span<const std::uint8_t, 10> channels,
           std::span<const std::uint8_t, 22> switches, std::uint8_t deviceByte);

// Unpacks a dump into the three blocks. Header, fillers and the final F7 are not tested;
// a buffer shorter than kMinReadable is refused (false) and nothing is written.
bool unpack(std::span<const std::uint8_t> dump, std::span<std::uint8_t, 1600> presets,
            std::span<std::uint8_t, 10> channels, std::span<std::uint8_t, 22> switches);

// Latch flags read from the switch block.
constexpr bool switch1Latches(std::span<const std::uint8_t, 22> sw) { return (sw[5] & 0x04) == 0x04; }
constexpr bool switch2Latches(std::span<const std::uint8_t, 22> sw) { return (sw[0] & 0x40) == 0x40; }

} // namespace DumpCodec
