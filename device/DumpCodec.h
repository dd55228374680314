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

// The bytes of a dump that Vorn does not read: the three places that fill the last packed
// group, the long filler run, the byte between channel entries 6 and 7 and the short filler
// run. A real unit keeps data there, so they are taken from the last dump seen and go back
// unchanged; fillers() is what a dump carries while no dump has been seen.
struct Unread {
    std::array<std::uint8_t, 3> tail{};                                  // source bytes 1600-1602
    std::array<std::uint8_t, kChannelStart - kPackedEnd> longRun{};               // 1839-2310
    std::uint8_t gap = 0;                                                // 2318
    std::array<std::uint8_t, 7> shortRun{};                              // 2322-2328
    static Unread fillers();
    bool operator==(const Unread&) const = default;
};

// Position of channel block entry n (0-9); entry 7 and on skip the gap byte.
constexpr int channelPosition(int n) { return n < 7 ? kChannelStart + n : kChannelStart + 1 + n; }

// Packs 7 source bytes into 8: the seven low parts, then a byte whose bit m is bit 7 of source byte m.
void packGroup(const std::uint8_t* src7, std::uint8_t* out8);

// Builds a whole dump. deviceByte is the device number 1-16 as it goes on the wire (midiChannel + 1).
// Channel bytes go out masked to 0-15 and every other byte to 7 bits, so no value in memory
// (from a file, say) can put a status byte inside the message.
void build(Dump& out, std::span<const std::uint8_t, 1600> presets, std::span<const std::uint8_t, 10> channels,
           std::span<const std::uint8_t, 22> switches, std::uint8_t deviceByte,
           const Unread& unread = Unread::fillers());

// Unpacks a dump into the three blocks. Header, fillers and the final F7 are not tested;
// a buffer shorter than kMinReadable is refused (false) and nothing is written. When asked,
// the bytes Vorn does not read are kept in *unread.
bool unpack(std::span<const std::uint8_t> dump, std::span<std::uint8_t, 1600> presets,
            std::span<std::uint8_t, 10> channels, std::span<std::uint8_t, 22> switches,
            Unread* unread = nullptr);

// Latch flags read from the switch block.
constexpr bool switch1Latches(std::span<const std::uint8_t, 22> sw) { return (sw[5] & 0x04) == 0x04; }
constexpr bool switch2Latches(std::span<const std::uint8_t, 22> sw) { return (sw[0] & 0x40) == 0x40; }

} // namespace DumpCodec
