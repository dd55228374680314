/*
 * Tests MatrixEntry, the rules for typing into the matrix list. They cover how cell text becomes a
 * number, the value range allowed per column and base, Tab, Shift+Tab and Return moves with
 * wrap-around, digit shortcuts that enable or disable a column, the context menu per column and
 * the note name list.
 */
#include "matrix/MatrixEntry.h"
#include "tests/matrix/MixedBases.h"

#include <gtest/gtest.h>

TEST(MatrixEntry, CellTextReadsAsItsLeadingNumber)
{
    struct {
        const char* text;
        int expected;
    } cases[] = {{"", 0}, {"64", 64}, {"12.7", 12}, {"-1", -1}, {"+5", 5}, {"x3", 0}, {"130abc", 130}, {"-", 0}};
    // Only a leading sign and digits count, and reading stops at the first other character, so
    // "12.7" gives 12 and "130abc" gives 130. With no digits the result is 0, as for "x3" and "-".
    for (auto c : cases)
        EXPECT_EQ(MatrixEntry::leadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(MatrixEntry, RangeByColumnAndBase)
{
    // Base 1 moves a column of its own kind from 0..127 to 1..128. Columns 7, 10, 13, 14, 16 and
    // 17 stay at 0..127 whatever the base. Columns 8 and 11 give 0..128 in either base.
    struct {
        int column;
        int base; // the column's own base; the other kinds get the other one
        int min, max;
    } cases[] = {{1, 0, 0, 127},   {1, 1, 1, 128},  {5, 1, 1, 128},  {6, 1, 1, 128},  {9, 0, 0, 127},
                 {6, 0, 0, 127},   {9, 1, 1, 128},  {12, 0, 0, 127}, {15, 1, 1, 128},
                 {7, 1, 0, 127},   {10, 1, 0, 127}, {8, 1, 0, 128},  {11, 0, 0, 128}, {12, 1, 1, 128},
                 {15, 0, 0, 127},  {13, 1, 0, 127}, {14, 1, 0, 127}, {16, 1, 0, 127}, {17, 1, 0, 127}};
    for (auto c : cases) {
        const MixedBases b = mixedBases(c.column, c.base);
        const auto r = MatrixEntry::entryRange(c.column, b.pc, b.cc, b.exp);
        ASSERT_TRUE(r.has_value()) << c.column;
        EXPECT_EQ(r->min, c.min) << c.column << "/" << c.base;
        EXPECT_EQ(r->max, c.max) << c.column << "/" << c.base;
    }
    EXPECT_FALSE(MatrixEntry::entryRange(0, 0, 0, 0).has_value());
    EXPECT_FALSE(MatrixEntry::entryRange(18, 0, 0, 0).has_value());
    // Each base belongs to its own columns.
    ASSERT_TRUE(MatrixEntry::entryRange(6, 1, 0, 1) && MatrixEntry::entryRange(12, 0, 0, 1));
    EXPECT_EQ(MatrixEntry::entryRange(6, 1, 0, 1)->min, 0);
    EXPECT_EQ(MatrixEntry::entryRange(12, 0, 0, 1)->max, 128);
}

TEST(MatrixEntry, TabShiftTabAndReturnMoves)
{
    using M = MatrixEntry::Move;
    struct {
        int row, column;
        M key;
        int toRow, toColumn;
    } cases[] = {
        {5, 1, M::Tab, 5, 2},        {5, 6, M::Tab, 5, 7},        {5, 7, M::Tab, 5, 9},   {5, 10, M::Tab, 5, 12},
        {5, 17, M::Tab, 6, 1},       {99, 17, M::Tab, 0, 1},      {5, 2, M::BackTab, 5, 1}, {5, 9, M::BackTab, 5, 7},
        {5, 12, M::BackTab, 5, 10},  {5, 1, M::BackTab, 4, 17},   {0, 1, M::BackTab, 99, 17},
        {5, 13, M::BackTab, 5, 12},  {5, 3, M::Return, 6, 3},     {99, 14, M::Return, 0, 14},
    };
    // Tab skips columns 8 and 11 (7 to 9, 10 to 12), and after column 17 it goes to column 1 of
    // the next row. Row 99 wraps to row 0, and Shift+Tab runs the same path backwards. Return
    // keeps the column and moves down one row, wrapping from 99 to 0.
    for (auto c : cases) {
        const auto to = MatrixEntry::move({c.row, c.column}, c.key);
        EXPECT_EQ(to, (MatrixEntry::Cell{c.toRow, c.toColumn})) << c.row << "," << c.column << " key " << int(c.key);
    }
}

TEST(MatrixEntry, DigitKeysAndTheirShiftedCharacters)
{
    const char* digits = "1234567890";
    const char* shifted = "!@#$%^&*()";
    const int columns[] = {1, 2, 3, 4, 5, 6, 9, 12, 15, 18};
    // Digit i and the character above it on the keyboard choose the same column. The plain digit
    // enables that column and the shifted character disables it.
    for (int i = 0; i < 10; ++i) {
        const auto on = MatrixEntry::digitKey(QString(QLatin1Char(digits[i])));
        const auto off = MatrixEntry::digitKey(QString(QLatin1Char(shifted[i])));
        ASSERT_TRUE(on && off) << i;
        EXPECT_EQ(on->column, columns[i]);
        EXPECT_TRUE(on->enable);
        EXPECT_EQ(off->column, columns[i]);
        EXPECT_FALSE(off->enable);
    }
    // Only one mapped character counts, so a longer string, a letter or a control character gives
    // no key.
    for (const char* other : {"a", "-", "", "12", "\b"})
        EXPECT_FALSE(MatrixEntry::digitKey(QString::fromLatin1(other))) << other;
}

TEST(MatrixEntry, ContextMenuItemsPerColumn)
{
    auto items = [](int column) { return MatrixEntry::contextMenuItems(column).join(QLatin1Char('|')); };
    // Toggle columns list enable and disable first, then a "-" separator and value entry. Columns
    // 8 and 11 have no value entry, and value-only columns offer just the entry.
    EXPECT_EQ(items(3), QStringLiteral("Enable - PC# 3|Disable - PC# 3|-|Enter a Value"));
    EXPECT_EQ(items(6), QStringLiteral("Enable - CC#1|Disable - CC#1|-|Enter a Value"));
    EXPECT_EQ(items(8), QStringLiteral("Enable - CC#1 Relay|Disable - CC#1 Relay"));
    EXPECT_EQ(items(9), QStringLiteral("Enable - CC#2|Disable - CC#2|-|Enter a Value"));
    EXPECT_EQ(items(11), QStringLiteral("Enable - CC#2 Relay|Disable - CC#2 Relay"));
    EXPECT_EQ(items(12), QStringLiteral("Enable - Pedal A|Disable - Pedal A|-|Enter a Value"));
    EXPECT_EQ(items(15), QStringLiteral("Enable - Pedal B|Disable - Pedal B|-|Enter a Value"));
    EXPECT_EQ(items(18), QStringLiteral("Enable - Note|Disable - Note|-|Enter a Value"));
    for (int column : {7, 10, 13, 14, 16, 17})
        EXPECT_EQ(items(column), QStringLiteral("Enter a Value")) << column;
}

TEST(MatrixEntry, SequentialNoteNamesCarryBothSpellings)
{
    const QStringList names = MatrixEntry::sequentialNoteNames();
    ASSERT_EQ(names.size(), 128);
    // There is one name per note 0..127, with 60 as C3. Each sharp also carries its flat spelling.
    // Octave 0 has no number, as index 25 shows.
    EXPECT_EQ(names[0], QStringLiteral("C-2"));
    EXPECT_EQ(names[1], QStringLiteral("C#-2/Db-2"));
    EXPECT_EQ(names[25], QStringLiteral("C#/Db"));
    EXPECT_EQ(names[60], QStringLiteral("C3"));
    EXPECT_EQ(names[63], QStringLiteral("D#3/Eb3"));
    EXPECT_EQ(names[64], QStringLiteral("E3"));
    EXPECT_EQ(names[127], QStringLiteral("G8"));
}
