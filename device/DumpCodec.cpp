#include "device/DumpCodec.h"

#include <algorithm>

namespace DumpCodec {

void packGroup(const std::uint8_t* src, std::uint8_t* out)
{
    std::uint8_t high = 0;
    for (int m = 0; m < 7; ++m) {
        out[m] = src[m] & 0x7F;
        high |= static_cast<std::uint8_t>((src[m] >> 7) << m);
    }
    out[7] = high;
}

void build(Dump& out, std::span<const std::uint8_t, 1600> presets, std::span<const std::uint8_t, 10> channels,
           std::span<const std::uint8_t, 22> switches, std::uint8_t deviceByte)
{
    static constexpr std::uint8_t header[] = {0xF0, 0x00, 0x20, 0x32, 0x00, 0x0C, 0x0F};
    std::copy(std::begin(header), std::end(header), out.begin());
    out[4] = deviceByte;

    // 228 whole groups of preset bytes, then 1596-1599 with three zero bytes.
    int pos = kPackedStart;
    for (int g = 0; g < kGroups - 1; ++g, pos += 8)
        packGroup(presets.data() + g * 7, out.data() + pos);
    std::uint8_t last[7] = {};
    std::copy(presets.begin() + (kGroups - 1) * 7, presets.end(), last);
    packGroup(last, out.data() + pos);

    std::fill(out.begin() + kPackedEnd, out.begin() + kChannelStart, 0x7F);
    for (int n = 0; n < 10; ++n)
        out[static_cast<std::size_t>(channelPosition(n))] = channels[static_cast<std::size_t>(n)];
    out[kChannelGap] = 0x00;
    std::fill(out.begin() + channelPosition(9) + 1, out.begin() + kSwitchStart, 0x7F);
    std::copy(switches.begin(), switches.end(), out.begin() + kSwitchStart);
    out[kDumpSize - 1] = 0xF7;
}

bool unpack(std::span<const std::uint8_t> dump, std::span<std::uint8_t, 1600> presets,
            std::span<std::uint8_t, 10> channels, std::span<std::uint8_t, 22> switches)
{
    if (dump.size() < static_cast<std::size_t>(kMinReadable))
        return false;
    for (int g = 0; g < kGroups; ++g) {
        const std::uint8_t* in = dump.data() + kPackedStart + g * 8;
        for (int m = 0; m < 7; ++m) {
            const int place = g * 7 + m;
            if (place >= 1600)
                break;
            presets[static_cast<std::size_t>(place)] =
                static_cast<std::uint8_t>(in[m] | (((in[7] >> m) & 1) << 7));
        }
    }
    for (int n = 0; n < 10; ++n)
        channels[static_cast<std::size_t>(n)] = dump[static_cast<std::size_t>(channelPosition(n))];
    std::copy_n(dump.begin() + kSwitchStart, 22, switches.begin());
    return true;
}

} // namespace DumpCodec
