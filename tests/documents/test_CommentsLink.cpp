#include "device/PresetRecord.h"
#include "documents/CommentsLink.h"

#include <gtest/gtest.h>

TEST(CommentsLink, NameRoundTripKeepsTheFlags)
{
    auto record = PresetRecord::kAllOff;
    CommentsLink::embed(record, QStringLiteral("My Rig"));
    EXPECT_TRUE(PresetRecord::allElementsOff(record)); // still a free preset
    EXPECT_EQ(CommentsLink::extract(record), QStringLiteral("My Rig"));

    CommentsLink::embed(record, QStringLiteral("A name longer than sixteen"));
    EXPECT_EQ(CommentsLink::extract(record), QStringLiteral("A name longer th"));
    EXPECT_EQ(CommentsLink::extract(record).size(), 16);

    CommentsLink::embed(record, QString());
    EXPECT_EQ(CommentsLink::extract(record), QString(16, QLatin1Char(' ')));
}

TEST(CommentsLink, OnlyRealNamesAreFileNames)
{
    auto record = PresetRecord::kAllOff;
    EXPECT_FALSE(CommentsLink::isFileName(CommentsLink::extract(record))); // never named: control characters
    for (const char* bad : {"Untitled", "                ", "a/b", ""})
        EXPECT_FALSE(CommentsLink::isFileName(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(CommentsLink::isFileName(QStringLiteral("Live set 3")));
}
