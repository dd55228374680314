/*
 * Tests MatrixCells, the pure helpers behind the matrix list: preset labels with an optional mark,
 * the text and enable tag of each column of a 16-byte preset record, note display styles, and the
 * paint decision for a cell. The cases pin down how each helper depends on the column, on that
 * column's number base and on the row's selection. Nothing needs a window, so each helper is
 * called directly with literal input.
 */
#include "matrix/MatrixCells.h"
#include "tests/matrix/MixedBases.h"

#include <gtest/gtest.h>

TEST(MatrixCells, LabelsAndMark)
{
    // A label is the two-digit bank (preset / 10) and the button within it (preset % 10 + 1), so
    // 36 gives bank 03 and button 7, and 99 gives "09-10".
    struct {
        int preset;
        const char* label;
    } cases[] = {{0, "00-1"}, {9, "00-10"}, {10, "01-1"}, {36, "03-7"}, {99, "09-10"}};
    for (auto c : cases)
        EXPECT_EQ(MatrixCells::presetLabel(c.preset), QString::fromLatin1(c.label));
    // Asking for the mark puts one character before the usual label, and hasMark must tell the two
    // forms apart.
    EXPECT_EQ(MatrixCells::presetLabel(36, true), QStringLiteral("\u202203-7"));
    EXPECT_TRUE(MatrixCells::hasMark(MatrixCells::presetLabel(36, true)));
    EXPECT_FALSE(MatrixCells::hasMark(MatrixCells::presetLabel(36)));
}

TEST(MatrixCells, EveryColumnOfAKnownRecord)
{
    // PC1 off 5, PC2 on 0, PC3 on 127, PC4 off 127, PC5 on 64; CC1 on 7 value 64 switch on;
    // CC2 off 10 value 1 switch off; pedal A on 11 range 0x90..5; pedal B off 12 range 3..127; note off 60.
    const std::uint8_t record[16] = {0x85, 0x00, 0x7F, 0xFF, 0x40, 0x07, 0xC0, 0x8A,
                                     0x01, 0x0B, 0x90, 0x05, 0x8C, 0x03, 0x7F, 0xBC};
    // Columns 7, 10, 13, 14, 16 and 17 show the same text in both bases and have no tag. Columns
    // 8, 11 and 18 show no text, only a tag.
    struct {
        int column;
        const char* base0; // text with the column's base 0
        const char* base1; // text with the column's base 1
        int tag;           // -1: no tag written
    } cases[] = {
        {1, "5", "6", 0},    {2, "0", "1", 1},     {3, "127", "128", 1}, {4, "127", "128", 0}, {5, "64", "65", 1},
        {6, "7", "8", 1},    {7, "64", "64", -1},  {8, "", "", 1},       {9, "10", "11", 0},   {10, "1", "1", -1},
        {11, "", "", 0},     {12, "11", "12", 1},  {13, "144", "144", -1}, {14, "5", "5", -1}, {15, "12", "13", 0},
        {16, "3", "3", -1},  {17, "127", "127", -1}, {18, "", "", 0},
    };
    // mixedBases gives the tested column's kind the base under test and the other kinds the
    // opposite one, so a column that reads the wrong kind's base fails one of the two runs.
    auto cellsWith = [&record](int column, int base) {
        const MixedBases b = mixedBases(column, base);
        return MatrixCells::cells(record, {b.pc, b.cc, b.exp});
    };
    for (auto c : cases) {
        const auto col = static_cast<std::size_t>(c.column);
        SCOPED_TRACE(c.column);
        // The column's own base differs from the other kinds' bases.
        const auto zero = cellsWith(c.column, 0);
        const auto one = cellsWith(c.column, 1);
        EXPECT_EQ(zero[col].text, QString::fromLatin1(c.base0));
        EXPECT_EQ(one[col].text, QString::fromLatin1(c.base1));
        EXPECT_EQ(zero[col].tag.has_value(), c.tag >= 0);
        // Comparing the tag only when one is expected and present keeps a missing tag from being
        // dereferenced after has_value has already failed.
        if (c.tag >= 0 && zero[col].tag) {
            EXPECT_EQ(*zero[col].tag, c.tag == 1);
        }
    }
    // Each base applies to its own kind only.
    const auto mixed = MatrixCells::cells(record, {1, 0, 1});
    EXPECT_EQ(mixed[1].text, QStringLiteral("6"));
    EXPECT_EQ(mixed[6].text, QStringLiteral("7"));
    EXPECT_EQ(mixed[12].text, QStringLiteral("12"));
}

TEST(MatrixCells, NoteColumnDisplays)
{
    // Style 0 is the only one that calls this callback. The "N" prefix proves its result was used
    // rather than a number.
    auto name = [](int n) { return QStringLiteral("N%1").arg(n); };
    EXPECT_EQ(MatrixCells::noteText(60, 0, name), QStringLiteral("N60"));
    EXPECT_EQ(MatrixCells::noteText(60, 1, name), QStringLiteral("60"));
    // Style 2 is two uppercase hex digits, so 60 gives "3C" and 5 is padded to "05". Style 3 is
    // outside the known styles and gives no text.
    EXPECT_EQ(MatrixCells::noteText(60, 2, name), QStringLiteral("3C"));
    EXPECT_EQ(MatrixCells::noteText(5, 2, name), QStringLiteral("05"));
    EXPECT_EQ(MatrixCells::noteText(0x0A, 2, name), QStringLiteral("0A"));
    EXPECT_EQ(MatrixCells::noteText(127, 2, name), QStringLiteral("7F"));
    EXPECT_FALSE(MatrixCells::noteText(60, 3, name).has_value());
}

TEST(MatrixCells, PaintDecision)
{
    using MatrixCells::Box;
    // A tag makes the box green and selection alone makes it grey, but the label column 0 and
    // column 13 never get a box. Each column has at most one bar, 2 on the left or 3 on the right.
    struct {
        bool selected;
        bool tag;
        int column;
        Box box;
        int barLeft, barRight;
    } cases[] = {
        {false, false, 1, Box::None, 0, 0},  {false, true, 1, Box::Green, 0, 0}, {true, false, 1, Box::Grey, 0, 0},
        {true, true, 1, Box::Green, 0, 0},   {true, false, 7, Box::Grey, 0, 0},  {false, false, 5, Box::None, 0, 3},
        {true, true, 5, Box::Green, 0, 3},   {false, true, 6, Box::Green, 2, 0}, {true, false, 8, Box::Grey, 0, 3},
        {false, false, 9, Box::None, 2, 0},  {true, false, 11, Box::Grey, 0, 3}, {true, false, 12, Box::Grey, 2, 0},
        {false, false, 14, Box::None, 0, 3}, {false, false, 15, Box::None, 2, 0}, {true, false, 17, Box::Grey, 0, 3},
        {true, true, 18, Box::Green, 2, 0},  {true, true, 0, Box::None, 0, 0},   {false, true, 0, Box::None, 0, 0},
        {false, false, 13, Box::None, 0, 0},
    };
    for (auto c : cases) {
        const auto p = MatrixCells::paint(c.selected, c.tag, c.column);
        SCOPED_TRACE(testing::Message() << c.selected << c.tag << " col " << c.column);
        EXPECT_EQ(p.box, c.box);
        EXPECT_EQ(p.barLeft, c.barLeft);
        EXPECT_EQ(p.barRight, c.barRight);
        // Selected rows paint their own background, and all but the label column draw black text.
        EXPECT_EQ(p.blackText, c.selected && c.column > 0);
        EXPECT_EQ(p.ownBackground, c.selected) << "no system highlight on a selected row";
    }
}
