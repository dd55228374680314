// Any bytes as a V-AMP or Bass V-AMP file: the reader stays inside the data, and a file it
// takes gives a list of exactly 125 lines with no control byte but its line ends.
#include "editor/PresetListBuilders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto kind = PresetListBuilders::vampKind(bytes);
    const auto names = PresetListBuilders::readVampNames(bytes, kind);
    if (!names)
        return 0;
    if (names->size() > std::size_t(PresetListBuilders::kVampPrograms))
        __builtin_trap();
    for (const QByteArray& name : *names)
        if (name.size() != 16)
            __builtin_trap();
    const QByteArray list = PresetListBuilders::vampList(*names);
    if (list.count('\n') != PresetListBuilders::kVampPrograms)
        __builtin_trap();
    for (char c : list)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
            __builtin_trap();
    return 0;
}
