// Any bytes as a preferences file: reading never fails, and once written back (which
// settles values the reader had to replace, such as an empty device number) a file reads
// as what was written.
#include "app/PreferencesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Preferences settled = decodePreferences(encodePreferences(decodePreferences(bytes)));
    if (decodePreferences(encodePreferences(settled)) != settled)
        __builtin_trap();
    return 0;
}
