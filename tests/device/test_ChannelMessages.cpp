#include "device/ChannelMessages.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

TEST(ChannelMessages, BytesOnTheWire)
{
    using namespace ChannelMessages;
    EXPECT_EQ(programChange(15, 0), (Bytes{0xCF, 0x00}));
    EXPECT_EQ(controlChange(0, 7, 127), (Bytes{0xB0, 0x07, 0x7F}));
    EXPECT_EQ(note(144, 9, 60, 100), (Bytes{0x99, 0x3C, 0x64}));
    EXPECT_EQ(note(128, 9, 60, 0), (Bytes{0x89, 0x3C, 0x00}));
    // A stray channel stays a channel, a stray value stays a data byte.
    EXPECT_EQ(programChange(17, 200), (Bytes{0xC1, 0x7F}));
    EXPECT_EQ(controlChange(-1, -5, 128), (Bytes{0xBF, 0x00, 0x7F}));
    EXPECT_EQ(note(144, 16, 300, 100), (Bytes{0x90, 0x7F, 0x64}));
}
