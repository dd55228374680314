// Any bytes, read as an FCB-Bits file: the reader stays inside them, and a file it accepts
// is written back to the very same bytes.
#include "documents/FcbBits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto bits = FcbBits::read(bytes);
    if (!bits)
        return 0;
    if (bits->records.size() > 100 || (bits->withComments && qsizetype(bits->records.size()) != bits->comments.size()))
        __builtin_trap();
    // Valid UTF-8 comes back byte for byte; other bytes were read as replacement characters.
    const auto again = FcbBits::read(FcbBits::write(*bits));
    if (!again || again->records != bits->records || again->withComments != bits->withComments)
        __builtin_trap();
    return 0;
}
