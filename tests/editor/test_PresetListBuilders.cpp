// Reading V-AMP, Bass V-AMP and PODxt preset files into reference lists.

#include "editor/PresetListBuilders.h"
#include "editor/ReferenceList.h"

#include <QFile>
#include <gtest/gtest.h>


using PresetListBuilders::VampKind;

namespace {

// A V-AMP SysEx file: header, count records of the given length with "Name k" at the kind's
// name offset, closing F7.
QByteArray vampFile(VampKind kind, int count, int length = 64)
{
    // Nine header bytes, with the count at byte 7 and the record length at byte 8, so the cases
    // below can rewrite either one in place.
    QByteArray data = QByteArray::fromHex("F000203200") + char(kind == VampKind::BassVAmp ? 0x13 : 0x11) + '\x01' +
                      char(count) + char(length);
    // Name offset for each kind; a record must be at least offset + 16 bytes long to hold its
    // name.
    const int offset = kind == VampKind::BassVAmp ? 40 : 32;
    for (int k = 0; k < count; ++k) {
        // Filled with 0x05, so the bytes outside the name are not blanks.
        QByteArray record(length, '\x05');
        const QByteArray name = QByteArray("Name ").append(QByteArray::number(k)).leftJustified(16, ' ');
        record.replace(offset, 16, name);
        data += record;
    }
    return data + '\xF7';
}

QList<QByteArray> lines(const QByteArray& list)
{
    // Splitting on '\n' leaves an empty last piece when the text ends with a line end; the helper
    // checks that piece and drops it.
    QList<QByteArray> l = list.split('\n');
    EXPECT_TRUE(l.last().isEmpty()) << "every line ends with a line end";
    l.removeLast();
    return l;
}

// A PODxt bundle: some filler, then per name a marker and the name on every second byte.
QByteArray podxtFile(const QList<QByteArray>& names, bool markerAtStart = false)
{
    // Filler before the first marker, unless the test wants the marker at byte 0.
    QByteArray data = markerAtStart ? QByteArray() : QByteArray("L6B bundle head");
    for (const QByteArray& name : names) {
        // The marker padded with 0x01 to 21 bytes, then the name with a zero after each character,
        // then four closing bytes that start with zeros.
        QByteArray preset = QByteArray("L6PAPINF").leftJustified(21, '\x01');
        for (char c : name)
            preset += QByteArray(1, c) + '\x00';
        preset += QByteArray("\x00\x00\x00\x09", 4);
        data += preset;
    }
    return data;
}

} // namespace

TEST(VampReader, KindAndNamesAtTheirOffsets)
{
    EXPECT_EQ(PresetListBuilders::vampKind(vampFile(VampKind::BassVAmp, 1)), VampKind::BassVAmp);
    EXPECT_EQ(PresetListBuilders::vampKind(vampFile(VampKind::VAmp, 1)), VampKind::VAmp);
    // A file of a single byte is taken as a V-AMP file.
    EXPECT_EQ(PresetListBuilders::vampKind("\xF0"), VampKind::VAmp);

    for (VampKind kind : {VampKind::VAmp, VampKind::BassVAmp}) {
        // The record length is 60 here, not 64, so the reader must take the length from the
        // header.
        const auto names = PresetListBuilders::readVampNames(vampFile(kind, 3, 60), kind);
        ASSERT_TRUE(names);
        ASSERT_EQ(names->size(), 3u);
        EXPECT_EQ(names->at(2), "Name 2          ");
        // Record 2's name lies at 9 + 2 * 60 + offset: 161 in a V-AMP, 169 in a Bass V-AMP file.
        EXPECT_EQ(vampFile(kind, 3, 60).mid(kind == VampKind::BassVAmp ? 169 : 161, 6), "Name 2");
    }
}

TEST(VampReader, ListHasOneLineForEachOf125Programs)
{
    // The list always has 125 lines. Counts past 125 are cut off, and lines past the file's count
    // carry only "n,", so a count of 0 gives 125 bare numbers.
    struct Case {
        int count;
        int named; // lines that carry a name
    } cases[] = {{3, 3}, {124, 124}, {125, 125}, {126, 125}, {200, 125}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The record length is 49, one byte more than the 32 + 16 = 48 a V-AMP name needs.
        const auto names = PresetListBuilders::readVampNames(vampFile(VampKind::VAmp, c.count, 49),
                                                             VampKind::VAmp);
        ASSERT_TRUE(names);
        const auto l = lines(PresetListBuilders::vampList(*names));
        ASSERT_EQ(l.size(), 125);
        for (int n = 1; n <= 125; ++n) {
            const QByteArray expected = QByteArray::number(n) + ',' +
                                        (n <= c.named ? QByteArray("Name ").append(QByteArray::number(n - 1))
                                                            .leftJustified(16, ' ')
                                                      : QByteArray());
            ASSERT_EQ(l[n - 1], expected);
        }
    }
}

TEST(VampReader, NameBytesAsText)
{
    // Each byte is the character of its code; control bytes and commas become blanks so the row
    // stays whole, in its columns, and holds no hidden bytes; blanks alone are no name.
    struct Case {
        const char* what;
        QByteArray name; // the 16 bytes in the file
        QByteArray text; // the name in the list
    } cases[] = {
        {"padded name", QByteArray("Clean").leftJustified(16, ' '), QByteArray("Clean").leftJustified(16, ' ')},
        {"line breaks and a byte above 127", QByteArray("Br\xFCll\nA\rB,C").leftJustified(16, '\0'),
         QByteArray("Br\xC3\xBCll A B C").leftJustified(17, ' ')},
        {"a comma", QByteArray("Lead, hot").leftJustified(16, ' '), QByteArray("Lead  hot").leftJustified(16, ' ')},
        {"commas only", QByteArray(",,,").leftJustified(16, ' '), {}},
        {"bell, escape and delete", QByteArray("A\x07" "B\x1B" "C\x7F" "D\x1F").leftJustified(16, ' '),
         QByteArray("A B C D ").leftJustified(16, ' ')},
        {"16 blanks", QByteArray(16, ' '), {}},
        {"16 zero bytes", QByteArray(16, '\0'), {}},
        {"control bytes and blanks only", QByteArray("\x01\x1F \x7F\t").leftJustified(16, '\0'), {}},
    };
    // One 48-byte record per case, each just big enough for its name at offset 32; the loop writes
    // each case's 16 bytes at 9 + 48 * k + 32.
    QByteArray file = vampFile(VampKind::VAmp, int(std::size(cases)), 48);
    for (std::size_t k = 0; k < std::size(cases); ++k)
        file.replace(qsizetype(9 + 48 * k + 32), 16, cases[k].name);
    const auto names = PresetListBuilders::readVampNames(file, VampKind::VAmp);
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), std::size(cases));
    const auto l = lines(PresetListBuilders::vampList(*names));
    ASSERT_GE(l.size(), qsizetype(std::size(cases)) + 1);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        EXPECT_EQ(names->at(k), cases[k].name) << "the name is read unchanged";
        // The list line is k + 1, a comma and the cleaned text; for "Br\xFC..." it is 17 bytes,
        // because that byte becomes two bytes in UTF-8.
        EXPECT_EQ(l[qsizetype(k)], QByteArray::number(qulonglong(k + 1)) + ',' + cases[k].text);
        // A PODxt name is written the same way, between its number and its channel.
        const auto p = lines(PresetListBuilders::podxtList({cases[k].name}));
        ASSERT_EQ(p.size(), 3);
        EXPECT_EQ(p[2], "1," + cases[k].text + ",1A");
        // Read back as a reference list, the name stays in its column and the channel in its own.
        const auto vampRows = ReferenceList::parse(l[qsizetype(k)]);
        ASSERT_EQ(vampRows.size(), 1u);
        EXPECT_EQ(vampRows[0].fieldCount, 2);
        const auto podRows = ReferenceList::parse(p[2]);
        ASSERT_EQ(podRows.size(), 1u);
        EXPECT_EQ(podRows[0].fieldCount, 3);
        EXPECT_EQ(podRows[0].cells[2], QStringLiteral("1A"));
    }
    // The line after the last case has its number but no name.
    EXPECT_EQ(l[qsizetype(std::size(cases))], QByteArray::number(qulonglong(std::size(cases) + 1)) + ',');
}

TEST(VampReader, FilesThatNameNothing)
{
    struct Case {
        const char* what;
        std::vector<QByteArray> names;
        bool namesAnything;
    } cases[] = {
        {"no names", {}, false},
        {"blank and empty names", {QByteArray(16, ' '), QByteArray(), QByteArray(16, '\0')}, false},
        {"control bytes only", {QByteArray("\x07\x1B\x7F\n")}, false},
        {"one name among blanks", {QByteArray(16, ' '), QByteArray("  x").leftJustified(16, ' ')}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetListBuilders::namesAnything(c.names), c.namesAnything) << c.what;
}

TEST(VampReader, FilesShorterThanTheirHeaderSays)
{
    // Four 60-byte Bass V-AMP records, 9 + 4 * 60 + 1 = 250 bytes in all.
    const QByteArray whole = vampFile(VampKind::BassVAmp, 4, 60);
    // The reader must refuse each of these. "records run past the end" keeps three whole records
    // and 20 bytes of the fourth; "name beyond the last record" sets the record length to 30,
    // below the Bass V-AMP name offset of 40.
    struct Case {
        const char* what;
        QByteArray data;
        VampKind kind;
    } cases[] = {
        {"empty", {}, VampKind::VAmp},
        {"header cut", whole.left(8), VampKind::BassVAmp},
        {"records run past the end", whole.left(9 + 3 * 60 + 20), VampKind::BassVAmp},
        // The last record is whole, but a name 40 bytes into a 30-byte record is not.
        {"name beyond the last record", whole.left(9).replace(8, 1, "\x1E") + QByteArray(4 * 30, ' '),
         VampKind::BassVAmp},
        {"count of 200, 125 records present", vampFile(VampKind::VAmp, 125, 40).replace(7, 1, "\xC8"),
         VampKind::VAmp},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PresetListBuilders::readVampNames(c.data, c.kind)) << c.what;
    // Exactly 9 + 4 * 60 bytes, with all records whole but no closing byte, is still read.
    EXPECT_TRUE(PresetListBuilders::readVampNames(whole.left(9 + 4 * 60), VampKind::BassVAmp))
        << "the closing F7 is not needed";
    // Records just long enough for their name: the last name fills the file's last 16 bytes.
    for (VampKind kind : {VampKind::VAmp, VampKind::BassVAmp}) {
        // 32 + 16 for V-AMP and 40 + 16 for Bass V-AMP: each record ends right where its name
        // does.
        const int length = kind == VampKind::BassVAmp ? 56 : 48;
        // Dropping the closing F7 puts the last name's 16 bytes at the very end of the file.
        const QByteArray endsOnName = vampFile(kind, 2, length).chopped(1);
        ASSERT_EQ(endsOnName.right(16), QByteArray("Name 1").leftJustified(16, ' '));
        const auto names = PresetListBuilders::readVampNames(endsOnName, kind);
        ASSERT_TRUE(names) << "a name that ends on the file's last byte";
        EXPECT_EQ(names->back(), QByteArray("Name 1").leftJustified(16, ' '));
    }
}

TEST(PodxtReader, NamesWithTheirChannels)
{
    const auto names = PresetListBuilders::readPodxtNames(podxtFile({"Clean", "Crunch", "Lead", "Solo", "Bass"}));
    // Channel labels run 1A to 1D and then 2A, four presets to each number.
    const auto l = lines(PresetListBuilders::podxtList(names));
    EXPECT_EQ(l, QList<QByteArray>({"//Line 6 PODxt Preset File List", "//Created by Vorn", "1,Clean,1A",
                                    "2,Crunch,1B", "3,Lead,1C", "4,Solo,1D", "5,Bass,2A"}));
}

TEST(PodxtReader, MarkersAndTheirEdges)
{
    struct Case {
        const char* what;
        QByteArray data;
        std::vector<QByteArray> names;
    } cases[] = {
        {"no marker", "nothing of a PODxt here", {}},
        {"empty data", {}, {}},
        {"marker at the very start", podxtFile({"First", "Next"}, true), {"First", "Next"}},
        {"marker followed by a zero byte", podxtFile({"", "After"}), {"", "After"}},
        {"name running to the end", podxtFile({"Whole"}) + QByteArray("L6PAPINF").leftJustified(21, '\x01') +
                                                  QByteArray("C\0u", 3),
         {"Whole"}},
        {"marker too near the end for a name", podxtFile({"Whole"}) + "L6PAPINF", {"Whole"}},
        {"byte above 127", podxtFile({"Pr\xE9sence"}), {"Pr\xE9sence"}},
    };
    // An empty name right after the padding is kept, a name that runs to the end of the data is
    // dropped, and a marker too near the end to hold a name adds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(PresetListBuilders::readPodxtNames(c.data), c.names) << c.what;

    const auto l = lines(PresetListBuilders::podxtList({"", "Pr\xE9sence"}));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[2], "1,,1A");
    // The byte 0xE9 is written in its two-byte UTF-8 form, as V-AMP names are.
    EXPECT_EQ(l[3], "2,Pr\xC3\xA9sence,1B");
}

TEST(PodxtReader, ChannelLabels)
{
    // The label is n / 4 + 1 followed by a letter chosen by n % 4, so 127 gives 32D and 128 gives
    // 33A; a negative number gives an empty label.
    const std::pair<int, const char*> cases[] = {{0, "1A"}, {3, "1D"}, {4, "2A"}, {127, "32D"}, {128, "33A"},
                                                 {-1, ""}};
    for (const auto& [n, label] : cases)
        EXPECT_EQ(PresetListBuilders::calcPODPresetFromNumber(n), QString::fromLatin1(label)) << n;
}
