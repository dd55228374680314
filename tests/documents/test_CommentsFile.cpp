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

TEST(CommentsFile, EncodingByMarkThenUtf8ThenWindows1252)
{
    using E = CommentsFile::Encoding;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
        E encoding;
    } cases[] = {
        {"empty", {}, {}, E::Utf8},
        {"ASCII", "plain\n", QStringLiteral("plain\n"), E::Utf8},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC\n", QStringLiteral("Caf\u00e9 \u20ac\n"), E::Utf8},
        {"UTF-8 mark", kMark + "Caf\xC3\xA9", QStringLiteral("Caf\u00e9"), E::Utf8},
        {"Latin-1", "Caf\xE9 cr\xE8me", QStringLiteral("Caf\u00e9 cr\u00e8me"), E::Windows1252},
        // 80-9F are Windows-1252's own; its five unassigned codes stay as their own characters.
        {"Windows-1252 high codes", "\x80\x81\x8A\x8D\x8F\x90\x93\x94\x9D\x9F\xA0\xFF",
         QStringLiteral("\u20ac\u0081\u0160\u008d\u008f\u0090\u201c\u201d\u009d\u0178\u00a0\u00ff"), E::Windows1252},
        {"UTF-8 cut short at the end", "Caf\xC3", QStringLiteral("Caf\u00c3"), E::Windows1252},
        {"UTF-8 mark, then Latin-1", kMark + "Caf\xE9", QStringLiteral("Caf\u00e9"), E::Windows1252},
        {"UTF-16 LE", QByteArray("\xFF\xFE" "C\0a\0f\0\xE9\0\xAC\x20", 12), QStringLiteral("Caf\u00e9\u20ac"),
         E::Utf16LE},
        {"UTF-16 BE", QByteArray("\xFE\xFF" "\0C\0a\0f\0\xE9\x20\xAC", 12), QStringLiteral("Caf\u00e9\u20ac"),
         E::Utf16BE},
        // A pair is one character; a half of one is no character and reads as a replacement.
        {"UTF-16 pair and halves", QByteArray("\xFF\xFE" "\x3C\xD8\xB5\xDF" "\x00\xDF" "a\0" "\x3D\xD8", 12),
         QStringLiteral("\U0001F3B5\ufffda\ufffd"), E::Utf16LE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommentsFile::Decoded d = CommentsFile::decode(c.bytes);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.encoding, c.encoding);
        EXPECT_EQ(d.notUtf8(), c.encoding != E::Utf8);
        // Written back as UTF-8 and read again, every character is the same.
        const QStringList comments = CommentsFile::read(c.bytes);
        EXPECT_EQ(CommentsFile::read(CommentsFile::write(comments, true)), comments);
        EXPECT_EQ(CommentsFile::decode(CommentsFile::write(comments, false)).encoding, E::Utf8);
    }
    const QStringList utf16 = CommentsFile::read(QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    ASSERT_EQ(utf16.size(), 99);
    EXPECT_EQ(utf16[0], QStringLiteral("a"));
    EXPECT_EQ(utf16[1], QStringLiteral("b")) << "UTF-16 lines end where their characters do";
}
