#include "documents/CommentsFile.h"

#include <QStringEncoder>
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

// A file in UTF-16 LE with its mark.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
}

// The comments of a file that must read as text.
QStringList commentsOf(const QByteArray& bytes)
{
    const auto contents = CommentsFile::read(bytes);
    EXPECT_TRUE(contents.has_value());
    return contents ? contents->comments : QStringList();
}
} // namespace

TEST(CommentsFile, EmptyCommentsWithAndWithoutTheMark)
{
    const QStringList empty(99, QString());
    EXPECT_EQ(CommentsFile::write(empty, true), kMark + QByteArray(99, '\n'));
    EXPECT_EQ(CommentsFile::write(empty, false), QByteArray(99, '\n'));
    EXPECT_EQ(commentsOf(kMark + QByteArray(99, '\n')), empty);
    EXPECT_EQ(commentsOf(QByteArray(99, '\n')), empty);
    EXPECT_EQ(commentsOf(QByteArray()), empty);
}

TEST(CommentsFile, ShortAndLongFiles)
{
    const QStringList fifty = commentsOf(numbered(50).join(QLatin1Char('\n')).toUtf8() + '\n');
    ASSERT_EQ(fifty.size(), 99);
    EXPECT_EQ(fifty[49], QStringLiteral("line 49"));
    EXPECT_TRUE(fifty[50].isEmpty());
    EXPECT_TRUE(fifty[98].isEmpty());

    const QStringList long120 = commentsOf(numbered(120).join(QStringLiteral("\r\n")).toUtf8());
    ASSERT_EQ(long120.size(), 99);
    EXPECT_EQ(long120[98], QStringLiteral("line 98"));

    // Old Mac line ends read the same.
    const QStringList oldMac = commentsOf("a\rb\r");
    ASSERT_EQ(oldMac.size(), 99);
    EXPECT_EQ(oldMac[1], QStringLiteral("b"));
}

TEST(CommentsFile, MergeOfThreeLines)
{
    QStringList comments(99, QString());
    comments[0] = QStringLiteral("Clean");
    comments[5] = QStringLiteral("Lead");
    const QStringList merged = CommentsFile::merge(comments, commentsOf("one\ntwo\nthree\n"));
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
        file = CommentsFile::write(commentsOf(file), true); // saved again and again
    ASSERT_TRUE(file.startsWith(kMark));
    EXPECT_FALSE(file.mid(3).startsWith(kMark)) << "the mark never grows";
    const QStringList back = commentsOf(file);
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
    const QStringList comments = commentsOf(file);
    ASSERT_EQ(comments.size(), 99);
    EXPECT_EQ(comments[0], QStringLiteral("a"));
    EXPECT_EQ(comments[1], QStringLiteral("b"));
    EXPECT_EQ(commentsOf(CommentsFile::write(comments, true)), comments);
}

TEST(CommentsFile, EncodingByMarkThenUtf8ThenWindows1252)
{
    using E = CommentsFile::Encoding;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString comment; // the first
        E encoding;
    } cases[] = {
        {"empty", {}, {}, E::Utf8},
        {"ASCII", "plain\n", QStringLiteral("plain"), E::Utf8},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC\n", QStringLiteral("Caf\u00e9 \u20ac"), E::Utf8},
        {"UTF-8 mark", kMark + "Caf\xC3\xA9", QStringLiteral("Caf\u00e9"), E::Utf8},
        {"Latin-1", "Caf\xE9 cr\xE8me", QStringLiteral("Caf\u00e9 cr\u00e8me"), E::Windows1252},
        // 80-9F are Windows-1252's own; its five unassigned codes stay as their own characters.
        {"Windows-1252 high codes", "\x80\x81\x8A\x8D\x8F\x90\x93\x94\x9D\x9F\xA0\xFF",
         QStringLiteral("\u20ac\u0081\u0160\u008d\u008f\u0090\u201c\u201d\u009d\u0178\u00a0\u00ff"), E::Windows1252},
        {"Windows-1252 single quotes", "\x91quoted\x92", QStringLiteral("\u2018quoted\u2019"), E::Windows1252},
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
        const auto read = CommentsFile::read(c.bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->comments[0], c.comment);
        EXPECT_EQ(read->encoding, c.encoding);
        EXPECT_EQ(read->notUtf8(), c.encoding != E::Utf8);
        // Written back as UTF-8 and read again, every character is the same.
        EXPECT_EQ(commentsOf(CommentsFile::write(read->comments, true)), read->comments);
        EXPECT_EQ(CommentsFile::read(CommentsFile::write(read->comments, false))->encoding, E::Utf8);
    }
    const QStringList utf16 = commentsOf(QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    ASSERT_EQ(utf16.size(), 99);
    EXPECT_EQ(utf16[0], QStringLiteral("a"));
    EXPECT_EQ(utf16[1], QStringLiteral("b")) << "UTF-16 lines end where their characters do";
}

TEST(CommentsFile, OneStrayByteChangesOnlyItsOwnLine)
{
    // 98 lines of UTF-8 and one line of Latin-1 among them.
    QByteArray file = kMark;
    for (int i = 0; i < 99; ++i)
        file += i == 40 ? QByteArray("Caf\xE9\n") : "Caf\xC3\xA9 " + QByteArray::number(i) + '\n';
    const auto read = CommentsFile::read(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->encoding, CommentsFile::Encoding::Windows1252);
    EXPECT_EQ(read->comments[39], QStringLiteral("Caf\u00e9 39"));
    EXPECT_EQ(read->comments[40], QStringLiteral("Caf\u00e9"));
    // Written back, every UTF-8 line is byte for byte what it was; the other is now UTF-8.
    QByteArray expected = file;
    expected.replace("Caf\xE9\n", "Caf\xC3\xA9\n");
    EXPECT_EQ(CommentsFile::write(read->comments, true, read->rest), expected);
}

TEST(CommentsFile, InAFileWithAWindows1252LineEveryLineKeepsItsLetters)
{
    // "Straße…" in Windows-1252 ends in DF 85, which UTF-8 reads as one letter of N'Ko.
    const QByteArray strasse("Stra\xDF\x85");
    const QByteArray cafe("Caf\xE9\n"); // Windows-1252, and not UTF-8
    struct Case {
        const char* what;
        QByteArray line;     // the first line
        QByteArray others;   // the lines after it
        QString comment;     // the first comment as read
    } cases[] = {
        // Windows-1252 lines that are UTF-8 by chance, of letters from U+0500 to U+07FF.
        {"\"Straße…\" in a file with a line that is not UTF-8", strasse, cafe, QStringLiteral("Stra\u00df\u2026")},
        {"\"Maß²\"", "Ma\xDF\xB2", cafe, QStringLiteral("Ma\u00df\u00b2")},
        {"\"Ö»\"", "\xD6\xBB", cafe, QStringLiteral("\u00d6\u00bb")},
        // Windows-1252 lines that are not UTF-8.
        {"\"Größe»\"", "Gr\xF6\xDF" "e\xBB", cafe, QStringLiteral("Gr\u00f6\u00dfe\u00bb")},
        {"an accented capital before a quote", "\xC4\x93Ton\x94", cafe, QStringLiteral("\u00c4\u201cTon\u201d")},
        {"the line that is not UTF-8 itself", "Caf\xE9", cafe, QStringLiteral("Caf\u00e9")},
        // A file whose comments are all UTF-8 is UTF-8 only.
        {"where the file's other lines are all UTF-8", strasse, "Caf\xC3\xA9\n", QStringLiteral("Stra\u07c5")},
        {"where only a line after the 99th is not UTF-8", strasse, QByteArray(98, '\n') + cafe,
         QStringLiteral("Stra\u07c5")},
        // UTF-8 lines added to such a file spell European letters, or need three bytes.
        {"Latin-1 letters in UTF-8", "Caf\xC3\xA9 cr\xC3\xA8me", cafe, QStringLiteral("Caf\u00e9 cr\u00e8me")},
        {"Latin Extended in UTF-8", "\xC5\x81\xC3\xB3\x64\xC5\xBA Dvo\xC5\x99\xC3\xA1k \xC5\x9B\x63ie\xC5\xBCka", cafe,
         QStringLiteral("\u0141\u00f3d\u017a Dvo\u0159\u00e1k \u015bcie\u017cka")},
        {"Greek in UTF-8", "\xCE\xA9mega", cafe, QStringLiteral("\u03a9mega")},
        {"Cyrillic in UTF-8", "\xD0\x96\xD0\x96", cafe, QStringLiteral("\u0416\u0416")},
        {"the euro sign in UTF-8", "5 \xE2\x82\xAC \xCE\xA9", cafe, QStringLiteral("5 \u20ac \u03a9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = CommentsFile::read(c.line + '\n' + c.others);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->comments[0], c.comment);
        // Saved, every comment is the same letters, now in UTF-8.
        EXPECT_EQ(commentsOf(CommentsFile::write(read->comments, true, read->rest)), read->comments);
    }
}

TEST(CommentsFile, LinesAfterThe99thComeBackAsTheyWere)
{
    const QByteArray latin1Line("Caf\xE9\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray rest; // what is written back after the 99 comments
    } cases[] = {
        {"500 lines", numbered(500).join(QLatin1Char('\n')).toUtf8() + '\n',
         numbered(500).mid(99).join(QLatin1Char('\n')).toUtf8() + '\n'},
        {"CRLF, the last line without its end", numbered(120).join(QStringLiteral("\r\n")).toUtf8(),
         numbered(120).mid(99).join(QStringLiteral("\r\n")).toUtf8()},
        // The rest is no comment: a line of it that is not UTF-8 stays as it was.
        {"Latin-1 after the 99th", QByteArray(99, '\n') + latin1Line + "end", latin1Line + "end"},
        {"an empty line after the 99th", QByteArray(100, '\n'), "\n"},
        {"99 lines", QByteArray(99, '\n'), {}},
        // Written back as UTF-8, the rest must be UTF-8 too.
        {"UTF-16", utf16le(QString(99, QLatin1Char('\n')) + QStringLiteral("\u00fcber\r\n")), "\xC3\xBC" "ber\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = CommentsFile::read(c.bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->rest, c.rest);
        const QByteArray written = CommentsFile::write(read->comments, false, read->rest);
        EXPECT_TRUE(written.endsWith(c.rest));
        EXPECT_EQ(written.size(), CommentsFile::write(read->comments, false).size() + c.rest.size());
    }
    // A file of LF lines written by Vorn comes back whole, byte for byte.
    const QByteArray five = kMark + numbered(500).join(QLatin1Char('\n')).toUtf8() + '\n';
    const auto read = CommentsFile::read(five);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(CommentsFile::write(read->comments, true, read->rest), five);
}

TEST(CommentsFile, ASaveKeepsTheOneKindOfLineEndTheFileHad)
{
    const auto lines = [](int count, const char* end) { return numbered(count).join(QLatin1String(end)).toUtf8(); };
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray lineEnd;
        bool whole; // written back unchanged, it is the file byte for byte
    } cases[] = {
        {"CRLF, 120 lines", lines(120, "\r\n") + "\r\n", "\r\n", true},
        {"CRLF, the last line without its end", lines(120, "\r\n"), "\r\n", true},
        {"CR, 120 lines", lines(120, "\r") + "\r", "\r", true},
        {"LF, 120 lines", lines(120, "\n") + "\n", "\n", true},
        {"CRLF, 3 lines", lines(3, "\r\n") + "\r\n", "\r\n", false},
        // The first line end is the file's.
        {"CRLF, then LF", "a\r\nb\nc\n", "\r\n", false},
        {"UTF-16 with CRLF", utf16le(numbered(120).join(QLatin1String("\r\n"))), "\r\n", false},
        {"one line without its end", "a", "\n", false},
        {"a new file", {}, "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = CommentsFile::read(c.bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->lineEnd, c.lineEnd);
        if (c.whole) {
            EXPECT_EQ(CommentsFile::write(read->comments, false, read->rest, read->lineEnd), c.bytes);
        }
        // With a comment changed, every comment's line ends the same way; the rest is as it came.
        QStringList changed = read->comments;
        changed[5] = QStringLiteral("five");
        const QByteArray written = CommentsFile::write(changed, false, read->rest, read->lineEnd);
        ASSERT_TRUE(written.endsWith(read->rest));
        const QByteArray commentLines = written.chopped(read->rest.size());
        EXPECT_EQ(commentLines.count(c.lineEnd), 99);
        EXPECT_EQ(commentLines.count('\r') + commentLines.count('\n'), 99 * c.lineEnd.size());
        const auto back = CommentsFile::read(written);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->comments, changed);
        EXPECT_EQ(back->rest, read->rest);
        EXPECT_EQ(back->lineEnd, c.lineEnd);
    }
    // A CR file whose lines after the 99th start with an empty one: a CR before it would make one
    // CRLF of the two, so the 99th line ends in CRLF and the empty line stays.
    const QByteArray crThenEmpty = lines(99, "\r") + "\n\nafter";
    const auto read = CommentsFile::read(crThenEmpty);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->rest, "\nafter");
    EXPECT_EQ(CommentsFile::write(read->comments, false, read->rest, read->lineEnd), lines(99, "\r") + "\r\n\nafter");
    EXPECT_EQ(CommentsFile::read(CommentsFile::write(read->comments, false, read->rest, read->lineEnd))->rest,
              read->rest);
}

TEST(CommentsFile, BytesThatAreNotTextAreRefused)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool text;
    } cases[] = {
        {"the start of a SysEx dump", QByteArray("\xF0\x00\x20\x32\x00\x0C\x0F\x00\x00\xF7", 10), false},
        {"one NUL", QByteArray("Clean\nCr\0unch\n", 14), false},
        {"a control byte", "Clean\x01\n", false},
        {"form feed", "Clean\n\x0CLead\n", false},
        {"end-of-file mark", "Clean\n\x1A", false},
        {"unit separator, the last control byte", "Clean\x1F\n", false},
        {"DEL", "Clean\x7F\n", false},
        {"a NUL after the 99th line", QByteArray(120, '\n') + QByteArray(1, '\0'), false},
        {"after a UTF-8 mark", kMark + QByteArray("a\0", 2), false},
        {"UTF-16 holding a NUL character", utf16le(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), false},
        {"UTF-16, whose bytes hold NULs", utf16le(QStringLiteral("Clean\r\nLead\r\n")), true},
        {"tab, CR and LF", "Clean\tsolo\r\nLead\rCrunch\n", true},
        {"Windows-1252", "Caf\xE9\x81\x9D\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommentsFile::read(c.bytes).has_value(), c.text);
    }
}

TEST(CommentsFile, AReloadKeepsWhatWasTypedSince)
{
    QStringList base(99, QString()), typed(99, QString()), file(99, QString());
    base[0] = typed[0] = QStringLiteral("Clean"); // nobody changed it
    file[0] = QStringLiteral("Clean");
    base[1] = typed[1] = QStringLiteral("Lead");  // changed in the file only
    file[1] = QStringLiteral("Lead (theirs)");
    base[2] = file[2] = QStringLiteral("Solo");   // typed here only
    typed[2] = QStringLiteral("Solo (mine)");
    base[3] = QStringLiteral("Delay");            // changed both ways: the typing stays
    typed[3] = QStringLiteral("Delay (mine)");
    file[3] = QStringLiteral("Delay (theirs)");
    typed[4] = QStringLiteral("new (mine)");      // typed here, empty before
    const QStringList kept = CommentsFile::keepTyped(base, typed, file);
    ASSERT_EQ(kept.size(), 99);
    EXPECT_EQ(kept[0], QStringLiteral("Clean"));
    EXPECT_EQ(kept[1], QStringLiteral("Lead (theirs)"));
    EXPECT_EQ(kept[2], QStringLiteral("Solo (mine)"));
    EXPECT_EQ(kept[3], QStringLiteral("Delay (mine)"));
    EXPECT_EQ(kept[4], QStringLiteral("new (mine)"));
    EXPECT_TRUE(kept[5].isEmpty());
}

TEST(CommentsFile, SeenTellsTheBytesVornLeftFromAnyOthers)
{
    CommentsFile::Seen seen;
    EXPECT_FALSE(seen.isAsLeft(QByteArray())) << "nothing seen yet: any file there is someone else's";
    seen.remember(QByteArray("a\n"), QStringList(99, QString()), {}, "\n");
    EXPECT_TRUE(seen.isAsLeft("a\n"));
    EXPECT_FALSE(seen.isAsLeft("b\n")) << "same size, other bytes";
    seen.remember(std::nullopt, QStringList(99, QString()), {}, "\n");
    EXPECT_FALSE(seen.isAsLeft(QByteArray())) << "there was no file: an empty one is someone's";
}
