#include "documents/CommentsFile.h"

#include <gtest/gtest.h>

namespace {
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}
const QByteArray kMark("\xEF\xBB\xBF", 3);
} // namespace

TEST(CommentsFile, EmptyCommentsWithAndWithoutTheMark)
{
    const QStringList empty(99, QString());
    EXPECT_EQ(CommentsFile::write(empty, true), kMark + QByteArray(99, '\n'));
    EXPECT_EQ(CommentsFile::write(empty, false), QByteArray(99, '\n'));
    EXPECT_EQ(CommentsFile::read(kMark + QByteArray(99, '\n')), empty);
    EXPECT_EQ(CommentsFile::read(QByteArray(99, '\n')), empty);
    EXPECT_EQ(CommentsFile::read(QByteArray()), empty);
}

TEST(CommentsFile, ShortAndLongFiles)
{
    const QStringList fifty = CommentsFile::read(numbered(50).join(QLatin1Char('\n')).toUtf8() + '\n');
    ASSERT_EQ(fifty.size(), 99);
    EXPECT_EQ(fifty[49], QStringLiteral("line 49"));
    EXPECT_TRUE(fifty[50].isEmpty());
    EXPECT_TRUE(fifty[98].isEmpty());

    const QStringList long120 = CommentsFile::read(numbered(120).join(QStringLiteral("\r\n")).toUtf8());
    ASSERT_EQ(long120.size(), 99);
    EXPECT_EQ(long120[98], QStringLiteral("line 98"));

    // Old Mac line ends read the same.
    const QStringList oldMac = CommentsFile::read("a\rb\r");
    ASSERT_EQ(oldMac.size(), 99);
    EXPECT_EQ(oldMac[1], QStringLiteral("b"));
}

TEST(CommentsFile, MergeOfThreeLines)
{
    QStringList comments(99, QString());
    comments[0] = QStringLiteral("Clean");
    comments[5] = QStringLiteral("Lead");
    const QStringList merged = CommentsFile::merge(comments, CommentsFile::read("one\ntwo\nthree\n"));
    ASSERT_EQ(merged.size(), 99);
    EXPECT_EQ(merged[0], QStringLiteral("Clean one"));
    EXPECT_EQ(merged[1], QStringLiteral(" two"));
    EXPECT_EQ(merged[2], QStringLiteral(" three"));
    EXPECT_EQ(merged[3], QStringLiteral(" "));
    EXPECT_EQ(merged[5], QStringLiteral("Lead "));
}

TEST(CommentsFile, RoundTripKeepsEveryCommentInItsLine)
{
    QStringList comments(99, QString());
    comments[0] = QStringLiteral("Gr\u00fc\u00dfe \u266B"); // non-ASCII survives as UTF-8
    comments[1] = QStringLiteral("two\nlines\r\nand\u2028more\u2029end\rx");
    comments[2] = QStringLiteral("after");
    QByteArray file = CommentsFile::write(comments, true);
    for (int i = 0; i < 3; ++i)
        file = CommentsFile::write(CommentsFile::read(file), true); // saved again and again
    ASSERT_TRUE(file.startsWith(kMark));
    EXPECT_FALSE(file.mid(3).startsWith(kMark)) << "the mark never grows";
    const QStringList back = CommentsFile::read(file);
    ASSERT_EQ(back.size(), 99);
    EXPECT_EQ(back[0], comments[0]);
    EXPECT_EQ(back[1], QStringLiteral("two lines and more end x"));
    EXPECT_EQ(back[2], QStringLiteral("after"));
    EXPECT_EQ(file.count('\n'), 99);
}

TEST(CommentsFile, MarksInsideCommentsNeitherGrowNorShift)
{
    // Four marks at the start of the file, and one at the start of another line.
    const QByteArray file = kMark + kMark + kMark + kMark + "a\n" + kMark + "b\n";
    const QStringList comments = CommentsFile::read(file);
    ASSERT_EQ(comments.size(), 99);
    EXPECT_EQ(comments[0], QStringLiteral("a"));
    EXPECT_EQ(comments[1], QStringLiteral("b"));
    EXPECT_EQ(CommentsFile::read(CommentsFile::write(comments, true)), comments);
}
