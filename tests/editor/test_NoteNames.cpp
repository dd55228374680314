/*
 * Checks note names in both namings: naming 0 calls note 0 "C-2", naming 1 calls it "C-1", and
 * octave 0 is printed with no digit.
 */
#include "editor/NoteNames.h"

#include <gtest/gtest.h>

TEST(NoteNames, BothNamings)
{
    struct {
        int note, naming;
        const char* expected;
    } cases[] = {{0, 0, "C-2"},  {12, 0, "C-1"}, {24, 0, "C"},  {25, 0, "C#"}, {36, 0, "C1"}, {60, 0, "C3"},
                 {69, 0, "A3"},  {127, 0, "G8"}, {0, 1, "C-1"}, {12, 1, "C"},  {24, 1, "C1"}, {60, 1, "C4"},
                 {127, 1, "G9"}, {11, 0, "B-2"}, {59, 0, "B2"}, {11, 1, "B-1"}, {59, 1, "B3"}};
    for (auto c : cases)
        EXPECT_EQ(NoteNames::name(c.note, c.naming), QString::fromLatin1(c.expected)) << c.note << "/" << c.naming;
    EXPECT_EQ(NoteNames::names(1).size(), 128);
    // removeDuplicates() returning 0 shows that all 128 names differ.
    EXPECT_EQ(NoteNames::names(0).removeDuplicates(), 0);
}
