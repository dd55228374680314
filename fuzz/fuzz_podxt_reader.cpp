// Any bytes as a PODxt bundle: the reader stays inside the data and ends, no name holds a zero
// byte, and the list has one line per name after its two comment lines, with no control byte
// but its line ends. fuzz_podxt_reader.dict and seeds/ give it the marker that starts a name.
#include "editor/PresetListBuilders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto names = PresetListBuilders::readPodxtNames(bytes);
    for (const QByteArray& name : names)
        if (name.contains('\0'))
            __builtin_trap();
    const QByteArray list = PresetListBuilders::podxtList(names);
    if (list.count('\n') != static_cast<qsizetype>(names.size()) + 2)
        __builtin_trap();
    for (char c : list)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
            __builtin_trap();
    return 0;
}
