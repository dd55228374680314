// The value a pedal sends: its minimum plus the reading, never outside 0-127.

#include "floorboard/SimPlayer.h"

#include <climits>
#include <gtest/gtest.h>

TEST(SimPlayer, PedalValueStaysWithinADataByte)
{
    struct Case {
        int minimum, reading, sent;
    };
    for (const Case c : {Case{20, 0, 20}, Case{20, 80, 100}, Case{0, 127, 127}, Case{120, 50, 127},
                         Case{200, 0, 127}, Case{-5, 0, 0}, Case{INT_MAX, 127, 127}, Case{INT_MIN, 0, 0}})
        EXPECT_EQ(SimPlayer::pedalValue(c.minimum, c.reading), c.sent) << c.minimum << " + " << c.reading;
}
