#include "documents/OpenedFile.h"

#include "device/DumpCodec.h"
#include "device/FcbProtocol.h"

#include <algorithm>

namespace OpenedFile {

namespace {
constexpr std::array<std::uint8_t, 4> kDumpHeader = {0xF0, 0x00, 0x20, 0x32};
}

Kind judge(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    if (size >= kDumpHeader.size() && std::equal(kDumpHeader.begin(), kDumpHeader.end(), bytes.begin())) {
        if (size < static_cast<std::size_t>(DumpCodec::kMinReadable))
            return Kind::Refused; // cut short: its presets are incomplete
        if (size == static_cast<std::size_t>(DumpCodec::kDumpSize) && bytes[size - 1] != 0xF7)
            return Kind::Refused;
        const auto body = bytes.subspan(1, DumpCodec::kMinReadable - 1);
        if (std::any_of(body.begin(), body.end(), [](std::uint8_t b) { return b >= 0x80; }))
            return Kind::Refused;
        if (bytes[5] != FcbProtocol::kFcb1010 || bytes[6] != FcbProtocol::kDumpCommand)
            return Kind::Refused;
        return Kind::Dump;
    }
    if (size < static_cast<std::size_t>(kDataFileSize) || size > static_cast<std::size_t>(kLongestDataFile))
        return Kind::Refused;
    const auto channels = bytes.subspan(1600, 10);
    if (std::any_of(channels.begin(), channels.end(), [](std::uint8_t c) { return c > 15; }))
        return Kind::Refused;
    return Kind::DataFile;
}

std::array<std::uint8_t, kDataFileSize> dataFileImage(std::span<const std::uint8_t, 1600> presets,
                                                      std::span<const std::uint8_t, 10> channels)
{
    std::array<std::uint8_t, kDataFileSize> image{};
    std::copy(presets.begin(), presets.end(), image.begin());
    // A dump may carry a channel byte above 15; the unit uses its low four bits, the window shows
    // and sends those, and a data file holds only 0-15. Writing the raw byte would make a file that
    // Open refuses.
    std::transform(channels.begin(), channels.end(), image.begin() + 1600,
                   [](std::uint8_t c) { return static_cast<std::uint8_t>(c & 0x0F); });
    return image;
}

} // namespace OpenedFile
