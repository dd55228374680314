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
        // A dump that unpacks packs back to the same preset area.
        DumpCodec::Dump again{};
        DumpCodec::build(again, presets, channels, switches, 1);
        std::array<std::uint8_t, 1600> presets2{};
        std::array<std::uint8_t, 10> c2{};
        std::array<std::uint8_t, 22> s2{};
        DumpCodec::unpack(again, presets2, c2, s2);
        if (presets2 != presets || c2 != channels || s2 != switches)
            __builtin_trap();
    }
    return 0;
}
