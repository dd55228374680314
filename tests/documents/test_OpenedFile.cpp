#include "documents/OpenedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <vector>

namespace {
std::vector<std::uint8_t> file(std::size_t size, bool header, bool closingF7 = true)
{
    std::vector<std::uint8_t> bytes(size, 0x05);
    if (header && size >= 7) {
        // F0 00 20 32, device 1, the FCB1010's model and dump bytes.
        const std::uint8_t head[] = {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x0F};
        std::copy(std::begin(head), std::end(head), bytes.begin());
    } else if (header && size >= 4) {
        bytes[0] = 0xF0;
        bytes[1] = 0x00;
        bytes[2] = 0x20;
        bytes[3] = 0x32;
    }
    if (size == 2352 && closingF7)
        bytes.back() = 0xF7;
    return bytes;
}
} // namespace

TEST(OpenedFile, JudgedByHeaderLengthAndChannels)
{
    using K = OpenedFile::Kind;
    auto channel16 = file(1610, false);
    channel16[1609] = 16;
    // A byte of 80 hex or above between F0 and the last switch byte, and the dump of another model
    // or of another command: Save As SYSEX would write other bytes than were read.
    const auto with = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const auto dump = file(2352, true);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        K kind;
    } cases[] = {
        {"2352 dump", file(2352, true), K::Dump},
        {"2352 without F7", file(2352, true, false), K::Refused},
        {"2352 without header", file(2352, false), K::Refused},
        {"2351 dump without its F7", file(2351, true), K::Dump},
        {"2351 without header", file(2351, false), K::Refused},
        {"2353 dump", file(2353, true), K::Dump},
        {"2353 without header", file(2353, false), K::Refused},
        {"truncated dump of 2000", file(2000, true), K::Refused},
        {"dump of 2350, one byte short of its last switch byte", file(2350, true), K::Refused},
        {"truncated dump of 4", file(4, true), K::Refused},
        {"1610 data file", file(1610, false), K::DataFile},
        {"2000 data file", file(2000, false), K::DataFile},
        {"2350 data file", file(2350, false), K::DataFile},
        {"1609 bytes", file(1609, false), K::Refused},
        {"empty", {}, K::Refused},
        {"channel byte of 16", channel16, K::Refused},
        {"status byte in a preset", with(dump, 100, 0x90), K::Refused},
        {"F7 inside the dump", with(dump, 2000, 0xF7), K::Refused},
        {"status byte as device number", with(dump, 4, 0x80), K::Refused},
        {"status byte as the last switch byte", with(dump, 2350, 0xFF), K::Refused},
        {"status byte as the last switch byte of a 2351-byte dump", with(file(2351, true), 2350, 0x80),
         K::Refused},
        {"model byte of another unit", with(dump, 5, 0x0D), K::Refused},
        {"model byte 00", with(dump, 5, 0x00), K::Refused},
        {"another command than the dump", with(dump, 6, 0x0E), K::Refused},
        {"data bytes of 7F", with(with(dump, 4, 0x7F), 1000, 0x7F), K::Dump},
        {"longer dump with a status byte beyond its end", with(file(2360, true), 2355, 0xF0), K::Dump},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenedFile::judge(c.bytes), c.kind) << c.what;
}

// A dump can carry channel bytes above 15 (the unit reads their low four bits); Save must still
// write a data file that Open takes, with the channels the window showed.
TEST(OpenedFile, SavedDataFileAlwaysOpensAgain)
{
    std::array<std::uint8_t, 1600> presets{};
    presets.fill(0x2A);
    const std::array<std::uint8_t, 10> channels = {0, 15, 16, 0x1F, 0x7F, 3, 0x45, 9, 10, 0x20};
    const auto image = OpenedFile::dataFileImage(presets, channels);
    EXPECT_EQ(OpenedFile::judge(image), OpenedFile::Kind::DataFile);
    for (std::size_t n = 0; n < channels.size(); ++n)
        EXPECT_EQ(image[1600 + n], channels[n] & 0x0F) << "channel " << n;
    EXPECT_TRUE(std::equal(presets.begin(), presets.end(), image.begin()));
}
