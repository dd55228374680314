// Any bytes, judged as a file chosen in File > Open: the judgement reads only what is there,
// and a file it accepts can be taken without reading past its end.
#include "device/DumpCodec.h"
#include "documents/OpenedFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file(data, data + size);
    std::array<std::uint8_t, 1600> presets{};
    std::array<std::uint8_t, 10> channels{};
    std::array<std::uint8_t, 22> switches{};
    switch (OpenedFile::judge(file)) {
    case OpenedFile::Kind::Dump:
        if (!DumpCodec::unpack(file, presets, channels, switches))
            __builtin_trap();
        break;
    case OpenedFile::Kind::DataFile:
        if (size < OpenedFile::kDataFileSize)
            __builtin_trap();
        for (std::size_t i = 1600; i < 1610; ++i)
            if (file[i] > 15)
                __builtin_trap();
        break;
    case OpenedFile::Kind::Refused: break;
    }
    return 0;
}
