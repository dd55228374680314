// Any 16 bytes as preset 99: a name taken from it is always one that stays inside the
// Comments folder, and embedding it again gives back the same name.
#include "documents/CommentsLink.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, 16> record{};
    std::copy_n(data, std::min<std::size_t>(size, 16), record.begin());
    const auto name = CommentsLink::linkedName(record);
    if (!name)
        return 0;
    if (name->isEmpty() || name->size() > 16 || name->contains(QLatin1Char('/')) ||
        name->contains(QLatin1Char('\\')) || name->startsWith(QLatin1Char('.')))
        __builtin_trap();
    std::array<std::uint8_t, 16> again = record;
    CommentsLink::embed(again, *name);
    if (CommentsLink::linkedName(again) != name)
        __builtin_trap();
    return 0;
}
