/*
 * Checks the byte layout that FcbBits::write produces and FcbBits::read accepts. The layout is a
 * two-byte big-endian entry count, a one-byte comments flag, a two-byte description length and the
 * UTF-8 description. Each entry is then a 16-byte record, followed by a one-byte length and a
 * UTF-8 comment only when the flag is 1. read returns an empty optional and sets a reason for any
 * file that strays from this layout, trailing bytes included. write cuts over-long texts back to a
 * whole UTF-8 character.
 */
#include "documents/FcbBits.h"

#include <gtest/gtest.h>

namespace {
// Makes a record with all 16 bytes equal, so that after a round trip each record can still be told
// apart by its fill byte.
std::array<std::uint8_t, 16> filled(std::uint8_t b)
{
    std::array<std::uint8_t, 16> r;
    r.fill(b);
    return r;
}
} // namespace

TEST(FcbBits, TwoEntriesWithADescriptionAndComments)
{
    FcbBits::Bits bits;
    bits.description = QStringLiteral("Gig\n\u00e9");
    bits.withComments = true;
    bits.records = {filled(0x80), filled(0x01)};
    bits.comments = {QString(), QStringLiteral("\u00fc")};
    // Worked layout: "Gig\n" plus é is 6 UTF-8 bytes, hence 0006. The empty first comment is
    // written as a single 0 length byte, and ü is written as 02 C3 BC.
    const QByteArray expected = QByteArray::fromHex("0002" "01" "0006") + "Gig\n\xC3\xA9" +
                                QByteArray(16, '\x80') + QByteArray(1, '\0') + QByteArray(16, '\x01') +
                                QByteArray::fromHex("02C3BC");
    EXPECT_EQ(FcbBits::write(bits), expected);
    const auto back = FcbBits::read(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->description, bits.description);
    EXPECT_TRUE(back->withComments);
    EXPECT_EQ(back->records, bits.records);
    EXPECT_EQ(back->comments, bits.comments);
}

TEST(FcbBits, RoundTripWithoutComments)
{
    FcbBits::Bits bits;
    bits.records = {filled(0x10), filled(0x20), filled(0x30)};
    // These comments are ignored because withComments is false: nothing of them is written and
    // they come back empty.
    bits.comments = {QStringLiteral("not written")};
    const QByteArray file = FcbBits::write(bits);
    // Five header bytes and three records of 16, with no length byte after any entry.
    EXPECT_EQ(file.size(), 5 + 16 * 3);
    const auto back = FcbBits::read(file);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->withComments);
    EXPECT_EQ(back->records, bits.records);
    EXPECT_TRUE(back->comments.isEmpty());
    EXPECT_TRUE(back->description.isEmpty());

    // Five zero bytes mean count 0, flag 0 and an empty description, the smallest file read
    // accepts.
    const auto none = FcbBits::read(QByteArray::fromHex("0000000000"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->records.empty());
}

TEST(FcbBits, LongTextsAreCutAtACharacterBoundary)
{
    FcbBits::Bits bits;
    bits.withComments = true;
    bits.records = {filled(0)};
    // 254 ASCII bytes and a two-byte character: the character does not fit whole in 255.
    bits.comments = {QString(254, QLatin1Char('a')) + QStringLiteral("\u00e9")};
    // 16383 two-byte characters make 32766 bytes, and "xyz" brings the total to 32769. The cut at
    // 32767 therefore keeps only the "x".
    bits.description = QString(16383, QStringLiteral("\u00e9").at(0)) + QStringLiteral("xyz"); // 32766 + 3 bytes
    const auto back = FcbBits::read(FcbBits::write(bits));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->comments.size(), 1);
    // 254 plus the 2 bytes of é is 256, over the 255 limit, so the whole é is dropped rather than
    // half of it.
    EXPECT_EQ(back->comments[0], QString(254, QLatin1Char('a')));
    EXPECT_EQ(back->description.toUtf8().size(), 32767);
    EXPECT_TRUE(back->description.endsWith(QStringLiteral("\u00e9x")));
}

// The largest file Import reads is the largest that the fields can make.
TEST(FcbBits, TheLargestFileHoldsEveryFieldAtItsLongest)
{
    FcbBits::Bits bits;
    bits.withComments = true;
    bits.description = QString(FcbBits::kMaxDescription, QLatin1Char('d'));
    for (int k = 0; k < FcbBits::kMaxEntries; ++k) {
        bits.records.push_back(filled(std::uint8_t(k)));
        bits.comments << QString(FcbBits::kMaxComment, QLatin1Char('c'));
    }
    const QByteArray file = FcbBits::write(bits);
    // Every field is ASCII at its longest, so the size is 5 + kMaxDescription + kMaxEntries × (16
    // + 1 + kMaxComment).
    EXPECT_EQ(file.size(), FcbBits::kLargestFile);
    const auto back = FcbBits::read(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->records, bits.records);
    EXPECT_EQ(back->comments, bits.comments);
}

TEST(FcbBits, MalformedFilesAreRefused)
{
    // A valid file: count 1, flag 1, description "ab", one record of 0x05 bytes and the one-byte
    // comment "c".
    const QByteArray good = QByteArray::fromHex("0001" "01" "0002") + "ab" + QByteArray(16, '\x05') + "\x01" "c";
    ASSERT_TRUE(FcbBits::read(good));
    struct Case {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"only a count", QByteArray::fromHex("0001")},
        {"negative count", QByteArray::fromHex("FFFF" "00" "0000")},
        {"more entries than presets", QByteArray::fromHex("0065" "00" "0000") + QByteArray(101 * 16, '\0')},
        {"flag of 2", QByteArray(good).replace(2, 1, "\x02")},
        {"negative description length", QByteArray::fromHex("0000" "00" "8000")},
        {"description past the end", QByteArray::fromHex("0000" "00" "0010") + "abc"},
        {"truncated record", good.left(5 + 2 + 10)},
        {"comment past the end", good.left(good.size() - 1)},
        {"comment length missing", good.left(5 + 2 + 16)},
        {"bytes after the last entry", good + "x"},
    };
    // The cut points are chosen to land in each field. 5+2+10 ends inside the record. 5+2+16 ends
    // just after it, so the comment length is missing. 0x8000 and FFFF are lengths that read as
    // negative, and 0065 asks for 101 entries.
    for (const Case& c : cases) {
        QString why;
        EXPECT_FALSE(FcbBits::read(c.file, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}
