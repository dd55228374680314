// Any bytes as a PODxt bundle: the reader stays inside the data and ends, no name holds a zero
// byte, and the list has one line per name after its two comment lines.
#include "editor/PresetListBuilders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto names = PresetListBuilders::readPodxtNames(bytes);
    for (const QByteArray& name : names)
        if (name.contains('\0'))
            __builtin_trap();
    if (PresetListBuilders::podxtList(names).count('\n') != static_cast<qsizetype>(names.size()) + 2)
        __builtin_trap();
    return 0;
}
