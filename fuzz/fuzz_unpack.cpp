// Any bytes, taken as a dump: unpacking must never read beyond them.
#include "device/DumpCodec.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Copy into an exactly sized heap block so AddressSanitizer sees any read past the end.
    std::vector<std::uint8_t> dump(data, data + size);
    std::array<std::uint8_t, 1600> presets{};
    std::array<std::uint8_t, 10> channels{};
    std::array<std::uint8_t, 22> switches{};
    if (DumpCodec::unpack(dump, presets, channels, switches)) {
        // A dump that unpacks packs back to the same presets.
        DumpCodec::Dump again{};
        DumpCodec::build(again, presets, channels, switches, 1);
        std::array<std::uint8_t, 1600> presets2{};
        std::array<std::uint8_t, 10> c2{};
        std::array<std::uint8_t, 22> s2{};
        DumpCodec::unpack(again, presets2, c2, s2);
        // A built dump is wire-safe: channels go out as 0-15 and switch bytes as 7 bits.
        for (std::size_t i = 0; i < channels.size(); ++i)
            channels[i] &= 0x0F;
        for (std::size_t i = 0; i < switches.size(); ++i)
            switches[i] &= 0x7F;
        if (presets2 != presets || c2 != channels || s2 != switches)
            __builtin_trap();
    }
    return 0;
}
