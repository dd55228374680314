// Reading reference list files, listing their folders for the popup and checking dropped numbers.

#include "editor/ReferenceList.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ReferenceList::Kind;
using ReferenceList::Row;

namespace {

// Builds the expected Row for a comparison: the fields fill the cells in order and fieldCount
// becomes how many were given, so row({"5", "Expression"}) has fieldCount 2. The caller must pass
// no more fields than cells has room for.
Row row(std::initializer_list<const char*> fields)
{
    Row r;
    int i = 0;
    for (const char* f : fields)
        r.cells[static_cast<std::size_t>(i++)] = QString::fromUtf8(f);
    r.fieldCount = i;
    return r;
}

// Writes a one-row list to path; the folder tests need only that a file of that name exists.
void touch(const QString& path) { writeFile(path, "1,x\n"); }

} // namespace

// Traced against the expectations: the comment line, the empty line and the lone "12" give no row.
// The five-field line is cut to four cells, so "spare" is dropped, and the leading blank of " Pan"
// stays in its cell.
TEST(ReferenceListParse, EveryLineKind)
{
    // A comment, an empty line, a lone number, two fields, five fields, a blank-led remark.
    const auto rows = ReferenceList::parse("//Control list\n\n12\n5,Expression\n7,Volume,0,127,spare\n"
                                           "9, Pan\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], row({"5", "Expression"}));
    EXPECT_EQ(rows[1], row({"7", "Volume", "0", "127"}));
    EXPECT_EQ(rows[2], row({"9", " Pan"})) << "blanks are kept";
}

TEST(ReferenceListParse, LinesAndText)
{
    struct Case {
        const char* what;
        QByteArray text;
        std::vector<Row> rows;
    } cases[] = {
        {"CR LF line ends", "1,A\r\n2,B\r\n", {row({"1", "A"}), row({"2", "B"})}},
        {"CR line ends", "1,A\r2,B\r", {row({"1", "A"}), row({"2", "B"})}},
        {"no line end at the end", "1,A\n2,B", {row({"1", "A"}), row({"2", "B"})}},
        // A comma ends the remark, as the format says; the rest shows in the next column.
        {"comma inside a remark", "5,Clean, bright,0,127\n", {row({"5", "Clean", " bright", "0"})}},
        {"empty remark", "3,\n", {row({"3", ""})}},
        {"comment only at the line's start", " //x,y\n", {row({" //x", "y"})}},
        {"UTF-8", "1,Ma\xC3\xAFs\n", {row({"1", "Ma\xC3\xAFs"})}},
        {"Latin-1 when not UTF-8", "1,Ma\xEFs\n", {row({"1", "Ma\xC3\xAFs"})}},
        {"byte-order mark", "\xEF\xBB\xBF" "1,A\n", {row({"1", "A"})}},
        {"nothing", "", {}},
    };
    // The Latin-1 case expects the same row as the UTF-8 case, and the byte-order mark case
    // expects the mark gone so the first cell reads "1".
    for (const Case& c : cases)
        EXPECT_EQ(ReferenceList::parse(c.text), c.rows) << c.what;
}

// Every kind has four headings. Program and note lists fill the last two with a single blank, and
// only control lists name Min and Max. Each kind also has its own drag type.
TEST(ReferenceListParse, HeadingsAndDragTypes)
{
    EXPECT_EQ(ReferenceList::headings(Kind::Program), QStringList({"PC", "Remark", " ", " "}));
    EXPECT_EQ(ReferenceList::headings(Kind::Note), QStringList({"Note", "Remark", " ", " "}));
    EXPECT_EQ(ReferenceList::headings(Kind::Control), QStringList({"CC", "Remark", "Min", "Max"}));
    EXPECT_EQ(ReferenceList::dragType(Kind::Program), "BWPC");
    EXPECT_EQ(ReferenceList::dragType(Kind::Control), "BWCC");
    EXPECT_EQ(ReferenceList::dragType(Kind::Note), "BWNT");
}

// By these cases numberIn trims surrounding blanks, so " 7 " gives 7, but takes no sign, no
// decimal point and no empty text. The range comes from the kind: programs run 1 to 128, so 0 and
// 129 fail, while control numbers accept 0 and refuse 200. An eleven-digit text fails rather than
// landing in range.
TEST(ReferenceListNumbers, OnlyWholeNumbersInRange)
{
    struct Case {
        const char* field;
        Kind kind;
        std::optional<int> number;
    } cases[] = {
        {"1", Kind::Program, 1},     {"128", Kind::Program, 128}, {"0", Kind::Program, std::nullopt},
        {"129", Kind::Program, std::nullopt},                     {"0", Kind::Control, 0},
        {"127", Kind::Note, 127},    {"200", Kind::Control, std::nullopt},
        {"abc", Kind::Note, std::nullopt},                        {" 7 ", Kind::Control, 7},
        {"-1", Kind::Control, std::nullopt},                      {"+5", Kind::Control, std::nullopt},
        {"5.5", Kind::Control, std::nullopt},                     {"", Kind::Control, std::nullopt},
        {"99999999999", Kind::Control, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReferenceList::numberIn(QString::fromLatin1(c.field), ReferenceList::lowestNumber(c.kind),
                                          ReferenceList::highestNumber(c.kind)),
                  c.number)
            << '"' << c.field << '"';
}

// A dot-led file is left out and a listed name loses its extension. Separators follow the program
// group and the control group, even when the control folder is missing, while three missing
// folders give no entries at all.
TEST(ReferenceListFolders, NamesHiddenItemsAndSeparators)
{
    QTemporaryDir root;
    const QString programs = root.filePath("Preset Reference");
    const QString controls = root.filePath("Control Reference");
    const QString notes = root.filePath("Control Surface Reference");
    for (const QString& f : {programs, controls, notes})
        ASSERT_TRUE(QDir().mkpath(f));
    touch(programs + "/A.txt");
    touch(programs + "/.hidden");
    touch(controls + "/B");

    const auto entries = ReferenceList::listFolders(programs, controls, notes);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].kind, Kind::Program);
    EXPECT_EQ(entries[0].path, programs + "/A.txt");
    EXPECT_TRUE(entries[1].separator);
    EXPECT_EQ(entries[2].name, "B");
    EXPECT_EQ(entries[2].kind, Kind::Control);
    EXPECT_TRUE(entries[3].separator);

    // A note list goes last, with its kind; a missing folder adds nothing.
    touch(notes + "/Mackie Control");
    const auto withNotes = ReferenceList::listFolders(programs, root.filePath("missing"), notes);
    ASSERT_EQ(withNotes.size(), 4u);
    EXPECT_TRUE(withNotes[1].separator);
    EXPECT_TRUE(withNotes[2].separator);
    EXPECT_EQ(withNotes[3].name, "Mackie Control");
    EXPECT_EQ(withNotes[3].kind, Kind::Note);

    EXPECT_TRUE(ReferenceList::listFolders(root.filePath("x"), root.filePath("y"), root.filePath("z")).empty());
}

TEST(ReferenceListFolders, ChoosingTheSavedList)
{
    const std::vector<ReferenceList::Entry> entries{
        {"A", "/p/A", Kind::Program, false},
        {"", "", Kind::Program, true},
        {"B", "/c/B", Kind::Control, false},
        {"B", "/n/B", Kind::Note, false},
        {"", "", Kind::Control, true},
    };
    // chooseRow takes the last entry whose name equals the saved one, so the note list B at index
    // 3 beats the control list B. An unknown name falls back to row 0, and an empty list gives -1.
    EXPECT_EQ(ReferenceList::chooseRow(entries, "B"), 3) << "the last equal row";
    EXPECT_EQ(ReferenceList::chooseRow(entries, "A"), 0);
    EXPECT_EQ(ReferenceList::chooseRow(entries, "gone"), 0);
    EXPECT_EQ(ReferenceList::chooseRow(entries, ""), 0) << "an empty choice never picks a separator";
    EXPECT_EQ(ReferenceList::chooseRow({}, ""), -1);
}

// The shown name ends at the first dot, so "a.b.c" keeps only "a"; a name without a dot is shown
// whole.
TEST(ReferenceListFolders, ShownNames)
{
    EXPECT_EQ(ReferenceList::shownName("Mackie Control.txt"), "Mackie Control");
    EXPECT_EQ(ReferenceList::shownName("a.b.c"), "a");
    EXPECT_EQ(ReferenceList::shownName("Behringer V-AMP"), "Behringer V-AMP");
}
