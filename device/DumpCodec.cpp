/*
 * Turns the FCB1010's memory into its 2352-byte dump and back. build writes the header, 229 groups
 * that pack seven preset bytes into eight, the fillers, the channel entries and the switch bytes.
 * unpack reverses this, restoring each bit 7 from its group's eighth byte. It can also keep the
 * unread bytes so the next build sends them back unchanged.
 */
#include "device/DumpCodec.h"

#include <algorithm>

namespace DumpCodec {

// Example: source byte 0x85 at m = 2 gives out[2] = 0x05 and sets bit 2 of out[7].
void packGroup(const std::uint8_t* src, std::uint8_t* out)
{
    std::uint8_t high = 0;
    for (int m = 0; m < 7; ++m) {
        out[m] = src[m] & 0x7F;
        high |= static_cast<std::uint8_t>((src[m] >> 7) << m);
    }
    out[7] = high;
}

Unread Unread::fillers()
{
    Unread u;
    u.longRun.fill(0x7F);
    u.shortRun.fill(0x7F);
    return u;
}

void build(Dump& out, std::span<const std::uint8_t, 1600> presets, std::span<const std::uint8_t, 10> channels,
           std::span<const std::uint8_t, 22> switches, std::uint8_t deviceByte, const Unread& unread)
{
    constexpr auto data = [](std::uint8_t b) { return static_cast<std::uint8_t>(b & 0x7F); };
    static constexpr std::uint8_t header[] = {0xF0, 0x00, 0x20, 0x32, 0x00, 0x0C, 0x0F};
    std::copy(std::begin(header), std::end(header), out.begin());
    // The header's fifth byte is overwritten with the device byte.
    out[4] = static_cast<std::uint8_t>(deviceByte & 0x7F);

    // 228 whole groups of preset bytes, then 1596-1599 with three zero bytes.
    int pos = kPackedStart;
    // 1600 = 228 × 7 + 4, so only four preset bytes reach the last group; its other three places
    // come from unread.tail.
    for (int g = 0; g < kGroups - 1; ++g, pos += 8)
        packGroup(presets.data() + g * 7, out.data() + pos);
    std::uint8_t last[7] = {};
    std::copy(presets.begin() + (kGroups - 1) * 7, presets.end(), last);
    std::copy(unread.tail.begin(), unread.tail.end(), last + 4);
    packGroup(last, out.data() + pos);

    std::transform(unread.longRun.begin(), unread.longRun.end(), out.begin() + kPackedEnd, data);
    // Channel bytes keep only their low nibble; entries 7 to 9 land one place further on, past the
    // gap byte.
    for (int n = 0; n < 10; ++n)
        out[static_cast<std::size_t>(channelPosition(n))] =
            static_cast<std::uint8_t>(channels[static_cast<std::size_t>(n)] & 0x0F);
    out[kChannelGap] = data(unread.gap);
    std::transform(unread.shortRun.begin(), unread.shortRun.end(), out.begin() + channelPosition(9) + 1, data);
    std::transform(switches.begin(), switches.end(), out.begin() + kSwitchStart, data);
    out[kDumpSize - 1] = 0xF7;
}

bool unpack(std::span<const std::uint8_t> dump, std::span<std::uint8_t, 1600> presets,
            std::span<std::uint8_t, 10> channels, std::span<std::uint8_t, 22> switches, Unread* unread)
{
    if (dump.size() < static_cast<std::size_t>(kMinReadable))
        return false;
    if (unread) {
        // The last packed group starts eight bytes before kPackedEnd; its places 4 to 6 hold the
        // tail, with their bit 7 in byte 7.
        const std::uint8_t* lastGroup = dump.data() + kPackedEnd - 8;
        for (int m = 4; m < 7; ++m)
            unread->tail[static_cast<std::size_t>(m - 4)] =
                static_cast<std::uint8_t>(lastGroup[m] | (((lastGroup[7] >> m) & 1) << 7));
        std::copy_n(dump.begin() + kPackedEnd, unread->longRun.size(), unread->longRun.begin());
        unread->gap = dump[kChannelGap];
        std::copy_n(dump.begin() + channelPosition(9) + 1, unread->shortRun.size(), unread->shortRun.begin());
    }
    for (int g = 0; g < kGroups; ++g) {
        const std::uint8_t* in = dump.data() + kPackedStart + g * 8;
        for (int m = 0; m < 7; ++m) {
            const int place = g * 7 + m;
            // Stops at 1600, so the tail places of the last group are not written into presets.
            if (place >= 1600)
                break;
            presets[static_cast<std::size_t>(place)] =
                static_cast<std::uint8_t>(in[m] | (((in[7] >> m) & 1) << 7));
        }
    }
    for (int n = 0; n < 10; ++n)
        channels[static_cast<std::size_t>(n)] = dump[static_cast<std::size_t>(channelPosition(n))];
    // Switch bytes are copied as they came, without masking.
    std::copy_n(dump.begin() + kSwitchStart, 22, switches.begin());
    return true;
}

} // namespace DumpCodec
